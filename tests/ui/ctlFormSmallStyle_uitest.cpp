// The small window frame on a real client window: moving by the title bar, the close and help
// buttons, the look a caption gives, borders, stay-on-top, opacity and redraw coalescing; and how
// both frames mark a window that has an owner.
// Set PENNIX_SNAPSHOT_DIR to also save the rendered frames as PNG files.

#include "ui/ctlFormSmallStyle.h"
#include "ui/ctlFormStyle.h"
#include "support/QtTestHelpers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace pennix;
using pennix::test::pumpEvents;
using pennix::test::renderWidget;

namespace {

// Sends a mouse event to the frame at a point in the frame's coordinates, with the matching global
// position, as the window system would deliver it.
void SendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPointF global = target->mapToGlobal(QPointF(local));
    QMouseEvent event(type, QPointF(local), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void Click(QWidget* target, QPoint local)
{
    SendMouse(target, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
    SendMouse(target, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
}

QPoint Center(const SmallFrameRect& r) { return QPoint(r.x + r.w / 2, r.y + r.h / 2); }

void SaveSnapshot(const QImage& image, const char* name)
{
    if (const char* dir = std::getenv("PENNIX_SNAPSHOT_DIR")) image.save(QString("%1/%2.png").arg(dir, name));
}

struct Dialog {
    std::unique_ptr<QWidget> client = std::make_unique<QWidget>();
    ctlFormSmallStyle* frame = nullptr;

    explicit Dialog(const QString& caption, QRect geometry = QRect(120, 140, 320, 180))
    {
        client->setGeometry(geometry);
        client->setAutoFillBackground(true);
        QPalette pal = client->palette();
        pal.setColor(QPalette::Window, QColor(240, 240, 240));
        client->setPalette(pal);
        frame = new ctlFormSmallStyle(client.get());
        frame->setuCaption(caption);
        frame->pRefresh();
        client->show();
    }
};

}  // namespace

TEST(SmallFrame, AttachingMakesTheClientAFramelessWindowTitledByTheCaption)
{
    Dialog d("Terminal Properties");
    EXPECT_TRUE(d.client->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(d.client->isWindow());
    EXPECT_EQ(d.client->geometry(), QRect(120, 140, 320, 180));
    EXPECT_EQ(d.client->windowTitle(), "Terminal Properties");
    EXPECT_EQ(d.frame->parentWidget(), d.client.get());
    EXPECT_EQ(d.frame->geometry(), QRect(0, 0, 320, 21));
    EXPECT_EQ(d.frame->focusPolicy(), Qt::NoFocus);
}

TEST(SmallFrame, DraggingTheTitleBarMovesTheWindow)
{
    Dialog d("Find");
    const QPoint start = d.client->pos();
    const QPoint grab(60, 10);
    const QPoint globalGrab = d.frame->mapToGlobal(grab);
    SendMouse(d.frame, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    // Each move carries its global position; the local one changes as the window follows.
    for (QPoint step : {QPoint(10, 5), QPoint(40, 25), QPoint(-30, 60)}) {
        const QPoint global = globalGrab + step;
        QMouseEvent move(QEvent::MouseMove, QPointF(d.frame->mapFromGlobal(global)), QPointF(global), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d.frame, &move);
        EXPECT_EQ(d.client->pos(), start + step);
    }
    const QPoint dropped = d.client->pos();
    SendMouse(d.frame, QEvent::MouseButtonRelease, d.frame->mapFromGlobal(globalGrab + QPoint(-30, 60)), Qt::LeftButton,
              Qt::NoButton);
    // After the release, moving the mouse no longer moves the window.
    SendMouse(d.frame, QEvent::MouseMove, QPoint(100, 10), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(d.client->pos(), dropped);

    // A press on the close button never starts a move.
    SendMouse(d.frame, QEvent::MouseButtonPress, Center(d.frame->layout().close), Qt::LeftButton, Qt::LeftButton);
    SendMouse(d.frame, QEvent::MouseMove, Center(d.frame->layout().close) + QPoint(-150, 40), Qt::NoButton,
              Qt::LeftButton);
    EXPECT_EQ(d.client->pos(), dropped);
}

TEST(SmallFrame, CloseButtonHidesRaisesOrCloses)
{
    struct Case {
        bool hideWhenClosed;
        bool raiseEvent;
        bool visibleAfter;
        int closeRequests;
    } const cases[] = {
        {false, false, false, 0},  // the client is closed
        {true, false, false, 0},   // hidden
        {false, true, true, 1},    // the client decides
        {true, true, false, 0},    // hiding wins over the event
    };
    for (const auto& c : cases) {
        Dialog d("Find");
        d.frame->setuHideWhenClosed(c.hideWhenClosed);
        d.frame->setuRaiseEventForClose(c.raiseEvent);
        int requests = 0;
        QObject::connect(d.frame, &ctlFormSmallStyle::CloseRequest, [&] { ++requests; });
        const QPoint close = Center(d.frame->layout().close);
        EXPECT_EQ(close, QPoint(320 - 45 + 21, 11));
        Click(d.frame, close);
        EXPECT_EQ(d.client->isVisible(), c.visibleAfter) << c.hideWhenClosed << c.raiseEvent;
        EXPECT_EQ(requests, c.closeRequests) << c.hideWhenClosed << c.raiseEvent;
        EXPECT_TRUE(d.frame->closing());
    }
}

TEST(SmallFrame, AClickNeedsPressAndReleaseOnTheSameButton)
{
    Dialog d("Help");
    d.frame->setuShowHelp(true);
    int helps = 0;
    QObject::connect(d.frame, &ctlFormSmallStyle::HelpShow, [&] { ++helps; });
    const SmallFrameLayout l = d.frame->layout();
    EXPECT_EQ(l.help, (SmallFrameRect{320 - 72, 2, 27, 18}));

    // Pressed on close, released on help: neither acts.
    SendMouse(d.frame, QEvent::MouseButtonPress, Center(l.close), Qt::LeftButton, Qt::LeftButton);
    SendMouse(d.frame, QEvent::MouseButtonRelease, Center(l.help), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(helps, 0);
    EXPECT_TRUE(d.client->isVisible());
    EXPECT_FALSE(d.frame->closing());

    Click(d.frame, Center(l.help));
    EXPECT_EQ(helps, 1);
    EXPECT_TRUE(d.client->isVisible());

    // Without the help button the same spot is plain title bar.
    d.frame->setuShowHelp(false);
    Click(d.frame, Center(l.help));
    EXPECT_EQ(helps, 1);
}

TEST(SmallFrame, HoveringTheCloseButtonTurnsItRed)
{
    Dialog d("Find");
    const SmallFrameRect close = d.frame->layout().close;
    const QPoint face(close.x + 4, close.y + 9);  // beside the glyph
    auto isRed = [&] {
        const QColor px = renderWidget(*d.client).pixelColor(face);
        return px.red() > px.blue() + 80;
    };
    EXPECT_FALSE(isRed());
    SendMouse(d.frame, QEvent::MouseMove, Center(close), Qt::NoButton, Qt::NoButton);
    SaveSnapshot(renderWidget(*d.client), "smallframe_close_hover");
    EXPECT_TRUE(isRed());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(d.frame, &leave);
    EXPECT_FALSE(isRed());
}

TEST(SmallFrame, TheCaptionChoosesTheColourOfBarAndBorders)
{
    enum class Hue { Red, Amber, Blue, Slate };
    struct Case {
        const char* caption;
        bool construct;
        Hue hue;
        const char* snapshot;
    } const cases[] = {
        {"Code Error", false, Hue::Red, "smallframe_error"},
        {"Alert", false, Hue::Amber, "smallframe_alert"},
        {"Help - Terminal", false, Hue::Blue, "smallframe_help"},
        {"Find", false, Hue::Blue, "smallframe_message"},
        {"Terminal Properties", false, Hue::Slate, "smallframe_properties"},
        {"Code Error", true, Hue::Slate, "smallframe_construct"},
    };
    for (const auto& c : cases) {
        Dialog d(c.caption);
        d.frame->setuConstruct(c.construct);
        d.frame->setuShowHelp(true);
        const QImage image = renderWidget(*d.client);
        SaveSnapshot(image, c.snapshot);
        // Sample the plain bar between the caption and the buttons, and the left border.
        for (const QColor px : {image.pixelColor(200, 12), image.pixelColor(1, 100)}) {
            switch (c.hue) {
            case Hue::Red:
                EXPECT_GT(px.red(), px.green() + 80) << c.caption;
                EXPECT_GT(px.red(), px.blue() + 80) << c.caption;
                break;
            case Hue::Amber:
                EXPECT_GT(px.red(), px.blue() + 80) << c.caption;
                EXPECT_GT(px.green(), px.blue() + 40) << c.caption;
                break;
            case Hue::Blue:
                EXPECT_GT(px.blue(), px.red() + 60) << c.caption;
                break;
            case Hue::Slate:
                EXPECT_GT(px.blue(), px.red()) << c.caption;
                EXPECT_LT(px.blue() - px.red(), 60) << c.caption;
                break;
            }
        }
    }
}

TEST(SmallFrame, BarIs21PixelsAndBordersAre3)
{
    Dialog d("Find");
    const QImage image = renderWidget(*d.client);
    const QColor background(240, 240, 240);
    const int w = image.width();
    const int h = image.height();
    EXPECT_NE(image.pixelColor(150, 20), background);
    EXPECT_EQ(image.pixelColor(150, 21), background);
    for (int x = 0; x < 3; ++x) {
        EXPECT_NE(image.pixelColor(x, 100), background) << x;
        EXPECT_NE(image.pixelColor(w - 1 - x, 100), background) << x;
    }
    EXPECT_EQ(image.pixelColor(3, 100), background);
    EXPECT_EQ(image.pixelColor(w - 4, 100), background);
    EXPECT_NE(image.pixelColor(150, h - 3), background);
    EXPECT_EQ(image.pixelColor(150, h - 4), background);
}

TEST(SmallFrame, CaptionIsWrittenInWhiteAndNeverUnderTheButtons)
{
    Dialog d("Find");
    d.frame->setuShowHelp(true);
    auto whitePixels = [](const QImage& image, int x0, int x1) {
        int n = 0;
        for (int y = 3; y < 19; ++y)
            for (int x = x0; x < x1; ++x)
                if (image.pixelColor(x, y).lightness() > 235) ++n;
        return n;
    };
    const SmallFrameLayout l = d.frame->layout();
    EXPECT_GT(whitePixels(renderWidget(*d.client), 8, 40), 10);

    d.frame->setuCaption(QString("A very long caption ").repeated(8));
    const QImage image = renderWidget(*d.client);
    SaveSnapshot(image, "smallframe_longcaption");
    EXPECT_GT(whitePixels(image, 8, 200), 100);
    // Nothing white between the caption's room and the help button.
    EXPECT_EQ(whitePixels(image, l.captionClip.x + l.captionClip.w, l.help.x - 1), 0);
}

TEST(SmallFrame, TheBarFollowsTheClientsWidthAtOnce)
{
    Dialog d("Find");
    d.frame->pRefresh();  // a second redraw inside 200 ms is coalesced ...
    d.client->resize(500, 180);
    // ... but the bar already spans the new width and the close button sits at its right end.
    EXPECT_EQ(d.frame->geometry(), QRect(0, 0, 500, 21));
    const QImage image = renderWidget(*d.client);
    EXPECT_EQ(image.pixelColor(500 - 45 + 21, 11), QColor(Qt::white));  // the middle of the close glyph
    EXPECT_NE(image.pixelColor(497, 100), QColor(240, 240, 240));      // the right border moved too

    // A client too low for a bar keeps the bar it had.
    d.client->resize(400, 20);
    EXPECT_EQ(d.frame->geometry(), QRect(0, 0, 500, 21));
}

TEST(SmallFrame, RedrawsCloserThan200msAreCoalescedNotDropped)
{
    Dialog d("Find");
    const int first = d.frame->redrawCount();
    EXPECT_EQ(first, 1);
    d.frame->pRefresh();
    d.frame->pRefresh();
    d.frame->pRefresh();
    // On a loaded machine the first of the three may come more than 200 ms after the window's own
    // redraw and draw at once; the later ones are always joined into one deferred redraw.
    const int drawnAtOnce = d.frame->redrawCount() - first;
    EXPECT_LE(drawnAtOnce, 1);
    ASSERT_TRUE(pennix::test::pumpUntil([&] { return d.frame->redrawCount() == first + drawnAtOnce + 1; }, 2000));
    pumpEvents(250);
    EXPECT_EQ(d.frame->redrawCount(), first + drawnAtOnce + 1);
}

TEST(SmallFrame, StayOnTopAndOpacity)
{
    Dialog d("Find");
    const QRect before = d.client->geometry();
    d.frame->setuStayOnTop(true);
    EXPECT_TRUE(d.client->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(d.client->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(d.client->isVisible());
    EXPECT_EQ(d.client->geometry(), before);
    d.frame->setuStayOnTop(false);
    EXPECT_FALSE(d.client->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(d.client->isVisible());

    struct Case {
        int percent;
        int alpha;
    } const cases[] = {{-5, 55}, {40, 135}, {250, 255}};
    for (const auto& c : cases) {
        d.frame->setuTransparencySet(c.percent);
        EXPECT_NEAR(d.client->windowOpacity(), c.alpha / 255.0, 0.01) << c.percent;
    }
}

TEST(SmallFrame, ACloseRequestHandlerMayDeleteTheClient)
{
    auto* client = new QWidget;
    client->resize(300, 150);
    auto* frame = new ctlFormSmallStyle(client);
    frame->setuRaiseEventForClose(true);
    frame->pRefresh();
    client->show();
    QPointer<QWidget> watch(client);
    QObject::connect(frame, &ctlFormSmallStyle::CloseRequest, [client] { delete client; });
    Click(frame, Center(frame->layout().close));
    EXPECT_TRUE(watch.isNull());
}

namespace {

// X11 window managers keep a window above its owner only when it is marked transient for it, and Qt
// marks dialogs and tools so, never a plain window: an owned framed window must be a dialog whose
// window handle names its owner's, or an alert sinks behind the window it blocks when that is
// clicked. A window without an owner stays a plain window.
TEST(OwnedWindows, FramedWindowsWithAnOwnerAreTransientDialogs)
{
    QWidget owner(nullptr, Qt::Window);
    owner.resize(400, 300);
    owner.show();
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
    };
    const Case cases[] = {
        {"small frame", [](QWidget* o) {
             auto* w = new QWidget(o, Qt::Window);
             new ctlFormSmallStyle(w);
             return w;
         }},
        {"full frame", [](QWidget* o) {
             auto* w = new QWidget(o, Qt::Window);
             new ctlFormStyle(w);
             return w;
         }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> owned(c.make(&owner));
        owned->resize(200, 100);
        owned->show();
        pumpEvents(5);
        EXPECT_EQ(owned->windowType(), Qt::Dialog) << c.name;
        EXPECT_TRUE(owned->windowFlags().testFlag(Qt::FramelessWindowHint)) << c.name;
        ASSERT_NE(owned->windowHandle(), nullptr) << c.name;
        EXPECT_EQ(owned->windowHandle()->transientParent(), owner.windowHandle()) << c.name;

        std::unique_ptr<QWidget> alone(c.make(nullptr));
        EXPECT_EQ(alone->windowType(), Qt::Window) << c.name;
    }
}

}  // namespace
