// The balloon notice on a real owner window: following the owner, closing on its time, on "OK",
// when the owner hides, minimises or is destroyed, the help call, flashing, and what it looks like.
// Set PENNIX_SNAPSHOT_DIR to also save the rendered balloons as PNG files.

#include "ui/frmPopUpBalloon.h"
#include "support/QtTestHelpers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace pennix;
using pennix::test::renderWidget;

namespace {

// An owner that offers help by name, as the windows that show balloons with "Help" do.
class HelpfulOwner : public QWidget {
    Q_OBJECT
public:
    HelpfulOwner() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {}
    int helpCalls = 0;
public slots:
    // Declared as a slot in a Q_OBJECT class, with the .moc file included at the end, so Qt's
    // meta-object system knows it by name. The help test counts the calls through helpCalls.
    void pPopUpBalloonHelp() { ++helpCalls; }
};

// Writes nothing unless PENNIX_SNAPSHOT_DIR is set. When it is set, the image goes to
// <dir>/<name>.png, and the result of save() is ignored, so a snapshot can never fail a test.
void SaveSnapshot(const QImage& image, const char* name)
{
    if (const char* dir = std::getenv("PENNIX_SNAPSHOT_DIR")) image.save(QString("%1/%2.png").arg(dir, name));
}

// Builds the event with both the widget-local point and its screen point from mapToGlobal, then
// delivers it with sendEvent, which runs the handler before it returns, so the caller can check
// the effect at once. `buttons` is the button state after the event: held for a press, NoButton
// for a release.
void SendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(local), target->mapToGlobal(QPointF(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A press and a release at the same point. The OK check further down sends them separately, to
// show that releasing somewhere else does not count.
void Click(QWidget* target, QPoint local)
{
    SendMouse(target, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
    SendMouse(target, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
}

// Uses integer halves, so a rect at x 385 that is 36 wide gives x 385 + 18 = 403.
QPoint Center(const BalloonRect& r) { return QPoint(r.x + r.w / 2, r.y + r.h / 2); }

// Lets a closed balloon be destroyed, as the event loop would.
void FlushDeletes()
{
    // Sending the DeferredDelete events here destroys a widget that called deleteLater, so a
    // QPointer to it reads null before the next check. processEvents then runs whatever else is
    // queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The default owner is at (200, 200) and 640 x 420, and is shown before any balloon is attached to
// it. The unique_ptr deletes it when the test returns.
std::unique_ptr<QWidget> MakeOwner(QRect geometry = QRect(200, 200, 640, 420))
{
    // Every window of the program is frameless, so its top-left corner is its geometry's.
    auto owner = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    owner->setGeometry(geometry);
    owner->show();
    return owner;
}

// Switches the balloon to Manual timers, so only the test's own tmrBalloon_Timer calls advance it.
// A null result from a Show call passes through unchanged, so the following ASSERT still catches
// it.
frmPopUpBalloon* Manual(frmPopUpBalloon* balloon)
{
    if (balloon != nullptr) balloon->setTimers(frmPopUpBalloon::Timers::Manual);
    return balloon;
}

// Pixels of `image` inside `r` that are darker than the balloon's red, i.e. black text.
int DarkPixels(const QImage& image, const BalloonRect& r)
{
    // Counts pixels whose red channel is under 100. The balloon's fill is (255, 0, 0), so neither
    // the fill nor red text is counted, while black text is; a count of 0 means the words are not
    // showing.
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (image.pixelColor(x, y).red() < 100) ++n;
    return n;
}

}  // namespace

TEST(Balloon, FileOpenNoticeSitsAtTheOwnersCornerPlus100By50)
{
    auto owner = MakeOwner();
    QPointer<frmPopUpBalloon> b = Manual(frmPopUpBalloon::ShowFileOpenAlready(owner.get()));
    ASSERT_TRUE(b);
    // The owner's corner (200, 200) plus (100, 50) gives (300, 250); the file-open notice is 300 x
    // 90.
    EXPECT_EQ(b->geometry(), QRect(300, 250, 300, 90));
    EXPECT_EQ(b->headline(), "Error");
    EXPECT_EQ(b->body(), "This file is open already.");
    EXPECT_EQ(b->windowTitle(), "Error");
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(frmPopUpBalloon::current(), b.data());

    // A second notice reuses the one balloon with the new content.
    frmPopUpBalloon* again = frmPopUpBalloon::ShowUploadError(owner.get());
    // ShowUploadError hands back the very same widget, so b stays valid. It now reports the new
    // texts and a width of 250 at the same spot.
    EXPECT_EQ(again, b.data());
    EXPECT_EQ(b->geometry(), QRect(300, 250, 250, 90));
    EXPECT_EQ(b->headline(), "Upload Error");
    EXPECT_EQ(b->body(), "Ensure that board is\nconnected");
    b->pClose();
    FlushDeletes();
    // After pClose and the flush, the widget is destroyed and current() no longer returns it.
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(frmPopUpBalloon::current(), nullptr);
}

TEST(Balloon, ShowsWithoutTakingTheFocusAndStaysAboveItsOwner)
{
    auto owner = MakeOwner();
    owner->activateWindow();
    // Makes the owner the active window directly, so the check made after showing the balloon
    // measures only the balloon's own effect on focus.
    QApplication::setActiveWindow(owner.get());
    QPointer<frmPopUpBalloon> b = Manual(frmPopUpBalloon::ShowFileOpenAlready(owner.get()));
    ASSERT_TRUE(b);
    // Lets the queued show and activation events run. Had the balloon taken the focus,
    // activeWindow would now be the balloon and not the owner.
    pennix::test::pumpEvents(50);
    EXPECT_EQ(QApplication::activeWindow(), owner.get());
    EXPECT_TRUE(b->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(b->parentWidget(), owner.get());  // a tool window of the owner: kept above it
    EXPECT_TRUE(b->windowFlags().testFlag(Qt::FramelessWindowHint));
    b->pClose();
    FlushDeletes();
}

TEST(Balloon, FollowsTheOwnerAndClosesWhenItMinimises)
{
    auto owner = MakeOwner();
    QPointer<frmPopUpBalloon> b = Manual(frmPopUpBalloon::ShowFileOpenAlready(owner.get()));
    ASSERT_TRUE(b);
    // Moves the owner by (+30, -10). The balloon follows on the next tick, to (300 + 30, 250 - 10)
    // = (330, 240).
    owner->move(owner->pos() + QPoint(30, -10));
    b->tmrBalloon_Timer();
    EXPECT_EQ(b->pos(), QPoint(330, 240));
    // A second tick with the owner standing still leaves the balloon where it is: its offset is
    // kept from the owner, not added again on each tick.
    b->tmrBalloon_Timer();
    EXPECT_EQ(b->pos(), QPoint(330, 240));

    owner->showMinimized();
    QCoreApplication::processEvents();
    // The minimised state arrives through events, and a tick then closes the balloon. The `if (b)`
    // covers the case where processEvents has already closed it.
    if (b) b->tmrBalloon_Timer();
    FlushDeletes();
    EXPECT_TRUE(b.isNull());
}

TEST(Balloon, ClosesWhenTheOwnerHides)
{
    auto owner = MakeOwner();
    QPointer<frmPopUpBalloon> b = Manual(frmPopUpBalloon::ShowUploadError(owner.get()));
    ASSERT_TRUE(b);
    owner->hide();
    // Hiding the owner is enough: the next tick finds it not visible and closes the balloon.
    if (b) b->tmrBalloon_Timer();
    FlushDeletes();
    EXPECT_TRUE(b.isNull());
}

TEST(Balloon, DisplayTimeFiveClosesOnTheTwentyFifthTickAndZeroNever)
{
    auto owner = MakeOwner();
    QPointer<frmPopUpBalloon> b = Manual(frmPopUpBalloon::pShowBalloon(
        300, 260, owner.get(), "Note", "Half a second is five ticks.", BalloonTail::None, 5, 0, BalloonHelp::Hidden,
        0, 0, BalloonIcon::Shown, 0));
    ASSERT_TRUE(b);
    // A display time of 5 means 25 ticks, so after 24 ticks the balloon must still exist.
    for (int tick = 1; tick < 25; ++tick) b->tmrBalloon_Timer();
    FlushDeletes();
    ASSERT_FALSE(b.isNull());
    b->tmrBalloon_Timer();
    FlushDeletes();
    EXPECT_TRUE(b.isNull());

    b = Manual(frmPopUpBalloon::pShowBalloon(300, 260, owner.get(), "Note", "Stays.", BalloonTail::None, 0, 0,
                                             BalloonHelp::Hidden, 0, 0, BalloonIcon::Shown, 0));
    // A display time of 0 sets no time limit, so even 200 ticks leave the balloon open.
    for (int tick = 0; tick < 200; ++tick) b->tmrBalloon_Timer();
    FlushDeletes();
    ASSERT_FALSE(b.isNull());
    // "OK" closes it; a press that slides off the button does not.
    const QPoint ok = Center(b->balloonLayout().ok);
    // Presses on OK and releases at (100, 60), which is off the button, so the balloon stays.
    SendMouse(b, QEvent::MouseButtonPress, ok, Qt::LeftButton, Qt::LeftButton);
    SendMouse(b, QEvent::MouseButtonRelease, QPoint(100, 60), Qt::LeftButton, Qt::NoButton);
    FlushDeletes();
    ASSERT_FALSE(b.isNull());
    Click(b, ok);
    FlushDeletes();
    EXPECT_TRUE(b.isNull());
}

TEST(Balloon, HelpCallsTheOwnerByNameAndStaysOpen)
{
    HelpfulOwner owner;
    owner.setGeometry(200, 200, 640, 420);
    owner.show();
    QPointer<frmPopUpBalloon> b = Manual(frmPopUpBalloon::pShowBalloon(
        260, 300, &owner, "Port", "Pick the board's port first.", BalloonTail::None, 0, 0, BalloonHelp::Shown, 0, 0,
        BalloonIcon::Shown, 0));
    ASSERT_TRUE(b);
    // The help button calls the owner's slot once and leaves the balloon open.
    Click(b, Center(b->balloonLayout().help));
    EXPECT_EQ(owner.helpCalls, 1);
    FlushDeletes();
    ASSERT_FALSE(b.isNull());

    // An owner without a help operation: the click does nothing and the balloon stays.
    auto plain = MakeOwner();
    // The plain QWidget has no pPopUpBalloonHelp slot, so the click finds nothing to call. The
    // first owner's count stays at 1.
    b = Manual(frmPopUpBalloon::pShowBalloon(260, 300, plain.get(), "Port", "No help here.", BalloonTail::None, 0, 0,
                                             BalloonHelp::Shown, 0, 0, BalloonIcon::Shown, 0));
    Click(b, Center(b->balloonLayout().help));
    FlushDeletes();
    EXPECT_FALSE(b.isNull());
    EXPECT_EQ(owner.helpCalls, 1);
    b->pClose();
    FlushDeletes();
}

TEST(Balloon, AnOwnerDestroyedWhileItIsOpenClosesItSafely)
{
    auto* owner = new HelpfulOwner;
    owner->setGeometry(200, 200, 640, 420);
    owner->show();
    QPointer<frmPopUpBalloon> b = Manual(frmPopUpBalloon::pShowBalloon(
        260, 300, owner, "Gone", "The owner goes first.", BalloonTail::None, 5, 0, BalloonHelp::Shown, 0, 0,
        BalloonIcon::Shown, 3));
    ASSERT_TRUE(b);
    // The balloon's parent is its owner, as the focus test checks, so deleting the owner takes the
    // balloon with it. current() returns null afterwards.
    delete owner;
    FlushDeletes();
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(frmPopUpBalloon::current(), nullptr);
    // A new balloon for a new owner starts afresh.
    auto next = MakeOwner();
    // A later Show for a different owner builds a balloon bound to that owner.
    b = Manual(frmPopUpBalloon::ShowFileOpenAlready(next.get()));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->owner(), next.get());
    b->pClose();
    FlushDeletes();
}

TEST(Balloon, RedFillBlueFrameAndNothingOutsideTheRoundedCorners)
{
    auto owner = MakeOwner();
    frmPopUpBalloon* b = Manual(frmPopUpBalloon::ShowFileOpenAlready(owner.get()));
    ASSERT_NE(b, nullptr);
    const QImage image = renderWidget(*b);
    SaveSnapshot(image, "balloon_file_open");
    ASSERT_EQ(image.size(), QSize(300, 90));
    const QColor red(255, 0, 0), blue(0, 0, 255);
    // Points in the body away from the text show the fill colour, and the midpoints of all four
    // edges show the blue frame.
    EXPECT_EQ(image.pixelColor(8, 60), red);
    EXPECT_EQ(image.pixelColor(150, 80), red);
    for (QPoint edge : {QPoint(0, 45), QPoint(299, 45), QPoint(150, 0), QPoint(150, 89)})
        EXPECT_EQ(image.pixelColor(edge), blue) << edge.x() << "," << edge.y();
    // The corners of the square are cut away: transparent in the image and outside the window's shape.
    for (QPoint corner : {QPoint(0, 0), QPoint(2, 2), QPoint(299, 0), QPoint(0, 89), QPoint(299, 89), QPoint(296, 86)}) {
        EXPECT_EQ(image.pixelColor(corner).alpha(), 0) << corner.x() << "," << corner.y();
        // The corners of the square are cut away by the window's mask. Qt passes mouse input
        // outside a widget's mask through to whatever lies below.
        EXPECT_FALSE(b->mask().contains(corner)) << corner.x() << "," << corner.y();
    }
    // (15, 1) is on the top edge just past the rounding, and (150, 45) is the middle of the
    // balloon; both lie inside the shape.
    EXPECT_TRUE(b->mask().contains(QPoint(15, 1)));
    EXPECT_TRUE(b->mask().contains(QPoint(150, 45)));

    // ShowUploadError reuses the widget that b points to, so b is still the balloon that is closed
    // below.
    SaveSnapshot(renderWidget(*Manual(frmPopUpBalloon::ShowUploadError(owner.get()))), "balloon_upload_error");
    b->pClose();
    FlushDeletes();
}

TEST(Balloon, TailPointsAtTheSpot)
{
    auto owner = MakeOwner();
    // Width 50 and height 20 are under the minimum, so the body falls back to 430 x 100, and the
    // downward tail adds 40 to the height. The window is placed so that the tip at (50, 140) lands
    // on (500, 500): x is 500 - 50 = 450 and y is 500 - 140 = 360.
    frmPopUpBalloon* b = Manual(frmPopUpBalloon::pShowBalloon(
        500, 500, owner.get(), "Here", "The tail's tip touches the point.", BalloonTail::Down, 0, 0,
        BalloonHelp::Shown, 50, 20, BalloonIcon::Hidden, 0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->geometry(), QRect(450, 360, 430, 140));
    const QImage image = renderWidget(*b);
    SaveSnapshot(image, "balloon_tail_help");
    EXPECT_EQ(image.pixelColor(55, 110), QColor(255, 0, 0));  // inside the tail
    EXPECT_EQ(image.pixelColor(50, 110), QColor(0, 0, 255));  // its vertical edge
    EXPECT_EQ(image.pixelColor(100, 110).alpha(), 0);         // beside it: nothing
    // (50, 138) is just above the tip, inside the tail. (120, 120) is below the body and to the
    // right of the tail, so it is outside the shape.
    EXPECT_TRUE(b->mask().contains(QPoint(50, 138)));
    EXPECT_FALSE(b->mask().contains(QPoint(120, 120)));
    b->pClose();
    FlushDeletes();
}

TEST(Balloon, ThreeFlashesBlankTheTextOnTicksTwoFourAndSix)
{
    auto owner = MakeOwner();
    // Asks for a 300 x 90 balloon with a flash count of 3. The body text rect is taken from the
    // balloon's own layout, so the pixel count covers only the words.
    frmPopUpBalloon* b = Manual(frmPopUpBalloon::pShowBalloon(
        300, 260, owner.get(), "Error", "This file is open already.", BalloonTail::None, 0, 0, BalloonHelp::Hidden,
        300, 90, BalloonIcon::Shown, 3));
    ASSERT_NE(b, nullptr);
    const BalloonRect text = b->balloonLayout().bodyText;
    EXPECT_GT(DarkPixels(renderWidget(*b), text), 50);
    // Each tick steps the flash counter, which starts at 7 for three flashes. Ticks 2, 4 and 6
    // paint the text red, the others black, and from tick 7 on it stays black.
    for (int tick = 1; tick <= 8; ++tick) {
        b->tmrBalloon_Timer();
        const bool red = tick == 2 || tick == 4 || tick == 6;
        const int dark = DarkPixels(renderWidget(*b), text);
        // Red text on the red balloon: the words blink out.
        if (red) {
            EXPECT_EQ(dark, 0) << "tick " << tick;
        } else {
            EXPECT_GT(dark, 50) << "tick " << tick;
        }
    }
    b->pClose();
    FlushDeletes();
}

TEST(Balloon, TheRunningTimerClosesTheBalloonByItself)
{
    auto owner = MakeOwner();
    // This is the only test that leaves the timers running. A display time of 1 is 5 ticks of 100
    // ms, and the balloon must close and be deleted while pumpUntil runs events.
    QPointer<frmPopUpBalloon> b = frmPopUpBalloon::pShowBalloon(300, 260, owner.get(), "Soon", "Gone in half a second.",
                                                                BalloonTail::None, 1, 0, BalloonHelp::Hidden, 0, 0,
                                                                BalloonIcon::Shown, 0);
    ASSERT_TRUE(b);
    EXPECT_TRUE(pennix::test::pumpUntil([&] { return b.isNull(); }, 10000));
}

TEST(Balloon, NoOwnerShowsNothing)
{
    // Without an owner, nothing is created and there is no current balloon.
    EXPECT_EQ(frmPopUpBalloon::ShowFileOpenAlready(nullptr), nullptr);
    EXPECT_EQ(frmPopUpBalloon::current(), nullptr);
}

#include "frmPopUpBalloon_uitest.moc"
