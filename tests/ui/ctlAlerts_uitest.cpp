// Notices on a real owner window take turns in the one balloon: each waits for the one before to
// close by its "OK", its time-out or the window system's close, and none is lost to the other
// balloons or to the owner hiding for a while.

#include "ui/ctlAlerts.h"
#include "ui/frmPopUpBalloon.h"
#include "support/QtTestHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <gtest/gtest.h>

#include <memory>

using namespace pennix;

namespace {

struct AlertsFixture {
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<ctlAlerts> alerts;

    AlertsFixture()
    {
        owner = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        owner->setGeometry(120, 90, 640, 420);
        owner->show();
        alerts = std::make_unique<ctlAlerts>(owner.get());
    }
    ~AlertsFixture()
    {
        if (frmPopUpBalloon* b = frmPopUpBalloon::current()) b->pClose();
        alerts.reset();
        owner.reset();
        FlushDeletes();
    }

    static void FlushDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // The balloon showing now, its own timer stopped so the test counts its ticks.
    static frmPopUpBalloon* Shown()
    {
        frmPopUpBalloon* b = frmPopUpBalloon::current();
        if (b != nullptr) b->setTimers(frmPopUpBalloon::Timers::Manual);
        return b;
    }

    static void ClickOk(frmPopUpBalloon* b)
    {
        ASSERT_NE(b, nullptr) << "no balloon to close";
        const BalloonRect& ok = b->balloonLayout().ok;
        test::click(*b, QPoint(ok.x + ok.w / 2, ok.y + ok.h / 2));
        FlushDeletes();
    }
};

// The notice's look and place are those of a single notice.
void ExpectNotice(frmPopUpBalloon* b, const QWidget& owner, const QString& headline, const QString& body)
{
    ASSERT_NE(b, nullptr) << body.toStdString();
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->headline(), headline);
    EXPECT_EQ(b->body(), body);
    EXPECT_EQ(b->pos(), owner.pos() + QPoint(100, 50));
    EXPECT_EQ(b->size(), QSize(420, 110));
}

}  // namespace

TEST(AlertNotices, ThreeNoticesShowInTurnClosedByOkTimeOutAndCloseBox)
{
    AlertsFixture f;
    f.alerts->Notice("File Not Opened", "\"/tmp/a\": first");
    f.alerts->Notice("File Not Opened", "\"/tmp/b\": second");
    f.alerts->Notice("File Not Saved", "\"/tmp/c\": third");
    ExpectNotice(f.Shown(), *f.owner, "File Not Opened", "\"/tmp/a\": first");

    f.ClickOk(f.Shown());
    frmPopUpBalloon* second = f.Shown();
    ExpectNotice(second, *f.owner, "File Not Opened", "\"/tmp/b\": second");
    ASSERT_NE(second, nullptr);

    // Its time-out: eight seconds of 100 ms ticks, as for a single notice.
    for (int i = 0; i < 79; ++i) second->tmrBalloon_Timer();
    EXPECT_EQ(f.Shown(), second) << "closed before its time";
    second->tmrBalloon_Timer();
    f.FlushDeletes();
    ExpectNotice(f.Shown(), *f.owner, "File Not Saved", "\"/tmp/c\": third");

    // The window system's close.
    QCloseEvent close;
    ASSERT_NE(f.Shown(), nullptr);
    QApplication::sendEvent(f.Shown(), &close);
    f.FlushDeletes();
    EXPECT_EQ(frmPopUpBalloon::current(), nullptr);

    // The queue is free again: the next notice shows at once.
    f.alerts->Notice("File Not Opened", "\"/tmp/d\": fourth");
    ExpectNotice(f.Shown(), *f.owner, "File Not Opened", "\"/tmp/d\": fourth");
}

TEST(AlertNotices, ARepeatedNoticeShowsOnce)
{
    AlertsFixture f;
    for (int i = 0; i < 3; ++i) f.alerts->Notice("Clipboard Full", "same");
    f.alerts->Notice("Clipboard Full", "other");
    ExpectNotice(f.Shown(), *f.owner, "Clipboard Full", "same");
    f.ClickOk(f.Shown());
    ExpectNotice(f.Shown(), *f.owner, "Clipboard Full", "other");
    f.ClickOk(f.Shown());
    EXPECT_EQ(frmPopUpBalloon::current(), nullptr);
}

TEST(AlertNotices, ANoticePushedAsideByAnotherBalloonComesBackAfterIt)
{
    AlertsFixture f;
    f.alerts->Notice("File Not Opened", "first");
    f.alerts->Notice("File Not Opened", "second");
    f.alerts->ShowFileOpenAlready();  // takes the balloon at once, as it always has
    frmPopUpBalloon* b = f.Shown();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->body(), "This file is open already.");
    EXPECT_EQ(b->size(), QSize(300, 90));
    f.ClickOk(b);
    ExpectNotice(f.Shown(), *f.owner, "File Not Opened", "first");
    f.ClickOk(f.Shown());
    ExpectNotice(f.Shown(), *f.owner, "File Not Opened", "second");
}

TEST(AlertNotices, NoticesWaitWhileTheOwnerIsHiddenAndShowWhenItIsBack)
{
    AlertsFixture f;
    f.alerts->Notice("File Not Opened", "first");
    f.alerts->Notice("File Not Opened", "second");
    f.owner->hide();  // closes the balloon, as it always has
    f.FlushDeletes();
    EXPECT_EQ(frmPopUpBalloon::current(), nullptr);
    f.alerts->pShowArmed();
    EXPECT_EQ(frmPopUpBalloon::current(), nullptr) << "shown to a hidden owner";
    f.owner->show();
    f.alerts->pShowArmed();  // the owner's next 100 ms tick
    ExpectNotice(f.Shown(), *f.owner, "File Not Opened", "second");
}
