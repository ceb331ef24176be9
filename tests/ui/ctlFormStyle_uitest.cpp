// The full window frame on a real client window, driven by real mouse events: moving by the title
// bar, the resize bands with their cursors and the 100 ms tick, top-resize and left-edge options,
// maximise and restore, minimise, the close behaviours, stay on top, redraws and the drawn look.
// Set PENNIX_SNAPSHOT_DIR to also save the rendered frames as PNG files.

#include "platform/WindowOpacity.h"
#include "ui/ctlFormStyle.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace pennix;

namespace {

// Background of the test client. The render test tells frame pixels from client pixels by exact
// RGB equality with this colour, so no frame part may be painted in it.
const QColor kClientBack(244, 244, 240);

// Mouse events carry both positions; the global one is given explicitly, as the window system
// would, so a test stays right while the window moves under the cursor.
void SendMouse(QWidget* target, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // Positions go in as QPointF, and QApplication::sendEvent delivers the event synchronously, so
    // the widget has handled it by the time this returns and a test can check the result on the
    // next line.
    QMouseEvent event(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // Takes the global position from the widget's current place, which is right only while the
    // window does not move between events; drags that move the window pass the global point
    // themselves.
    SendMouse(target, type, local, target->mapToGlobal(local), button, buttons);
}

// A move with no button held is what the frame reads to pick a cursor shape and to start its
// timer.
void Hover(QWidget* target, QPoint local) { SendMouse(target, QEvent::MouseMove, local, Qt::NoButton, Qt::NoButton); }

// Hovers first so the widget sees the cursor over the point before the press; the press carries
// the button in both fields, and the release carries NoButton as the held buttons.
void Click(QWidget* target, QPoint local, Qt::MouseButton button = Qt::LeftButton)
{
    Hover(target, local);
    SendMouse(target, QEvent::MouseButtonPress, local, button, button);
    SendMouse(target, QEvent::MouseButtonRelease, local, button, Qt::NoButton);
}

// Does nothing unless the variable is set; a failed save is ignored, so snapshots never fail a
// test.
void SaveSnapshot(const QImage& image, const char* name)
{
    if (const char* dir = std::getenv("PENNIX_SNAPSHOT_DIR")) image.save(QString("%1/%2.png").arg(dir, name));
}

// A client that counts the mouse events it receives itself.
class Client final : public QWidget {
public:
    // Counts presses and releases that reach the client's own handlers; a count of 0 after a
    // border press shows the frame consumed it.
    int presses = 0;
    int releases = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

// A window framed as the main window frames itself, at (100, 100), 600 x 400.
struct Framed {
    // The client is the real top-level window, owned here; the frame is created on it in the
    // constructor and reached through the pointer below.
    std::unique_ptr<Client> client = std::make_unique<Client>();
    ctlFormStyle* frame = nullptr;

    // One entry per signal, in the order raised, so tests can check both how many were raised and
    // with which sizes.
    std::vector<QSize> resizes;
    std::vector<QSize> resizeDones;
    int resizeStarts = 0;
    int closeRequests = 0;
    int menuShows = 0;
    int menuHides = 0;
    int helpShows = 0;
    int popUps = 0;
    int backgroundDraws = 0;
    std::vector<bool> stayOnTopClicks;

    // Signals are connected only after all setup, so whatever the setup raises is not counted and
    // every counter starts at zero for the test.
    Framed()
    {
        client->setAutoFillBackground(true);
        QPalette pal = client->palette();
        pal.setColor(QPalette::Window, kClientBack);
        client->setPalette(pal);
        frame = new ctlFormStyle(client.get());
        frame->setuCaption("Pennix");
        frame->setuCaptionPosShift(-40);
        frame->setuMenuButton(true);
        frame->setuHelpButton(true);
        frame->setuMinimizeButton(true);
        frame->setuMaximizeButton(true);
        frame->setuBorderPctBoxs(true);
        frame->setuResizable(true);
        frame->setuAllowTopResize(true);
        frame->setuCaption2("Untitled");
        frame->setuCaption2PosShift(265);
        frame->setuUseBotRightPctBox(true);
        frame->pRefresh();
        // Width from 362 to 2000 and height from 200 to 1080, as the resize cases show:
        // left-to-minimum ends 362 wide, right-to-maximum 2000, bottom-to-minimum 200 high and the
        // corner case 1080 high.
        frame->pUpdateSizeLimits(362, 2000, 200, 1080);
        // Apply::Now puts the geometry in place before the client is shown; (100, 100, 600, 400)
        // is the rectangle the tests compare against.
        frame->pUpdatePosSize(100, 100, 600, 400, ctlFormStyle::Apply::Now);
        client->show();

        QObject::connect(frame, &ctlFormStyle::Resize, [this](int w, int h) { resizes.emplace_back(w, h); });
        QObject::connect(frame, &ctlFormStyle::ResizeDone, [this](int w, int h) { resizeDones.emplace_back(w, h); });
        QObject::connect(frame, &ctlFormStyle::ResizeStart, [this] { ++resizeStarts; });
        QObject::connect(frame, &ctlFormStyle::CloseRequest, [this] { ++closeRequests; });
        QObject::connect(frame, &ctlFormStyle::MenuShow, [this] { ++menuShows; });
        QObject::connect(frame, &ctlFormStyle::MenuHide, [this] { ++menuHides; });
        QObject::connect(frame, &ctlFormStyle::HelpShow, [this] { ++helpShows; });
        QObject::connect(frame, &ctlFormStyle::PopUpMenuShow, [this] { ++popUps; });
        QObject::connect(frame, &ctlFormStyle::BackgroundDraw, [this](int, int) { ++backgroundDraws; });
        QObject::connect(frame, &ctlFormStyle::StayOnTopClick, [this](bool on) { stayOnTopClicks.push_back(on); });
    }

    // Centre of a caption button as the frame lays it out, so clicks follow the layout rather than
    // fixed coordinates.
    QPoint center(CaptionButtonKind kind) const { return frame->captionButtonRect(kind).center(); }
};

}  // namespace

// The frame attaches to a window that is already shown: it sets the frameless hint, keeps the
// window visible and where it was, copies the caption into the window title, and lies across the
// top at the client's full width without taking focus.
TEST(FullFrame, AttachingMakesTheClientFramelessAndKeepsItsPlace)
{
    QWidget client;
    client.setGeometry(130, 90, 500, 300);
    client.show();
    auto* frame = new ctlFormStyle(&client);
    frame->setuCaption("Terminal");
    frame->pRefresh();
    EXPECT_TRUE(client.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(client.isWindow());
    EXPECT_TRUE(client.isVisible());
    EXPECT_EQ(client.geometry(), QRect(130, 90, 500, 300));
    EXPECT_EQ(client.windowTitle(), "Terminal");
    EXPECT_EQ(frame->geometry(), QRect(0, 0, 500, kFrameTitleHeight));
    EXPECT_EQ(frame->focusPolicy(), Qt::NoFocus);
}

TEST(FullFrame, DraggingTheTitleBarMovesTheClient)
{
    Framed f;
    // The global point agrees with the client at (100, 100): local (200, 10) on the bar plus the
    // window origin gives (300, 110).
    const QPoint press(200, 10);
    const QPoint global(300, 110);
    SendMouse(f.frame, QEvent::MouseButtonPress, press, global, Qt::LeftButton, Qt::LeftButton);
    // Only the global position changes while the local one stays put, so the move must follow the
    // global delta: (100, 100) + (-70, 45) gives (30, 145), with no tick needed.
    SendMouse(f.frame, QEvent::MouseMove, press, global + QPoint(-70, 45), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(f.client->pos(), QPoint(30, 145));
    SendMouse(f.frame, QEvent::MouseMove, press, global + QPoint(-150, -120), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(f.client->pos(), QPoint(-50, -20));  // moving is not clamped
    SendMouse(f.frame, QEvent::MouseButtonRelease, press, global + QPoint(-150, -120), Qt::LeftButton, Qt::NoButton);
    // A move after the release, with no button held, must leave the window where it is.
    SendMouse(f.frame, QEvent::MouseMove, press, global, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(f.client->pos(), QPoint(-50, -20));
    EXPECT_EQ(f.client->size(), QSize(600, 400));
    EXPECT_EQ(f.resizeStarts, 0);
    // A press on the title bar raises MenuHide once and starts no resize.
    EXPECT_EQ(f.menuHides, 1);
}

TEST(FullFrame, EachBandShowsItsCursorAndResizesWithinTheLimitsOnTheTick)
{
    // For each band: where to press on the client, how far to drag, which cursor the hover must
    // show, and the client rectangle after one tick.
    const struct {
        const char* name;
        QPoint local;  // on the client, which sits at (100, 100), 600 x 400
        QPoint move;
        Qt::CursorShape cursor;
        QRect expected;
    } cases[] = {
        {"left", {1, 200}, {-60, 0}, Qt::SizeHorCursor, {40, 100, 660, 400}},
        {"left to x 0", {1, 200}, {-900, 0}, Qt::SizeHorCursor, {0, 100, 700, 400}},
        {"left to minimum", {1, 200}, {900, 0}, Qt::SizeHorCursor, {338, 100, 362, 400}},
        {"right", {598, 200}, {75, 30}, Qt::SizeHorCursor, {100, 100, 675, 400}},
        {"right to maximum", {598, 200}, {5000, 0}, Qt::SizeHorCursor, {100, 100, 2000, 400}},
        {"bottom", {300, 398}, {0, -50}, Qt::SizeVerCursor, {100, 100, 600, 350}},
        {"bottom to minimum", {300, 398}, {0, -900}, Qt::SizeVerCursor, {100, 100, 600, 200}},
        {"corner", {598, 395}, {40, 3000}, Qt::SizeFDiagCursor, {100, 100, 640, 1080}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case, so geometry and counters do not carry over.
        Framed f;
        QWidget* client = f.client.get();
        Hover(client, c.local);
        EXPECT_EQ(client->cursor().shape(), c.cursor);
        // Hovering a band starts the frame timer, which later applies the drag.
        EXPECT_TRUE(f.frame->frameTimerActive());

        const QPoint g = client->mapToGlobal(c.local);
        SendMouse(client, QEvent::MouseButtonPress, c.local, g, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(f.resizeStarts, 1);
        EXPECT_EQ(f.client->presses, 0) << "a border press is the frame's";
        // The drag only records where the cursor went; the geometry changes on the next tick.
        SendMouse(client, QEvent::MouseMove, c.local, g + c.move, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(client->geometry(), QRect(100, 100, 600, 400)) << "nothing happens before the tick";
        // The timer handler is called directly instead of waiting for the 100 ms tick.
        f.frame->tmrFrame_Timer();
        // Left-edge drags keep the right edge at 700: 900 left would give x -800, which stops at 0
        // with width 700; 900 right stops at the minimum width 362 with x 700 - 362 = 338. Side
        // bands ignore vertical movement, as the right case's 30 shows.
        EXPECT_EQ(client->geometry(), c.expected);
        // Exactly one Resize per tick, carrying the new size.
        ASSERT_EQ(f.resizes.size(), 1u);
        EXPECT_EQ(f.resizes[0], c.expected.size());
        EXPECT_EQ(f.frame->width(), c.expected.width()) << "the title bar follows";

        // The release ends the resize with one ResizeDone at the final size and, like the press,
        // does not reach the client.
        SendMouse(client, QEvent::MouseButtonRelease, c.local, g + c.move, Qt::LeftButton, Qt::NoButton);
        ASSERT_EQ(f.resizeDones.size(), 1u);
        EXPECT_EQ(f.resizeDones[0], c.expected.size());
        EXPECT_EQ(f.client->releases, 0);
    }
}

TEST(FullFrame, PressesAwayFromTheBordersReachTheClientAndTheCursorComesBack)
{
    Framed f;
    // The client's own cursor, which the frame must put back once the pointer leaves the band.
    f.client->setCursor(Qt::IBeamCursor);
    Hover(f.client.get(), {2, 200});
    EXPECT_EQ(f.client->cursor().shape(), Qt::SizeHorCursor);
    Hover(f.client.get(), {300, 200});
    EXPECT_EQ(f.client->cursor().shape(), Qt::IBeamCursor);  // the client's own cursor returns
    // A tick with the cursor off every band stops the timer.
    f.frame->tmrFrame_Timer();
    EXPECT_FALSE(f.frame->frameTimerActive());

    // Away from the borders, press and release reach the client; the press still raises MenuHide
    // once.
    Click(f.client.get(), {300, 200});
    EXPECT_EQ(f.client->presses, 1);
    EXPECT_EQ(f.client->releases, 1);
    EXPECT_EQ(f.menuHides, 1);
    EXPECT_EQ(f.resizeStarts, 0);
    EXPECT_FALSE(f.frame->pBorderHitTest());
    // y 397 lies within the bottom band of the 400-pixel client, so the hit test turns true.
    Hover(f.client.get(), {300, 397});
    EXPECT_TRUE(f.frame->pBorderHitTest());
}

TEST(FullFrame, TheTopBandOfTheTitleBarResizesWithTopResize)
{
    Framed f;
    // y 1 lies in the top band of the title bar; with top resize on, it shows the vertical cursor.
    Hover(f.frame, {300, 1});
    EXPECT_EQ(f.frame->cursor().shape(), Qt::SizeVerCursor);
    const QPoint g = f.frame->mapToGlobal(QPoint(300, 1));
    SendMouse(f.frame, QEvent::MouseButtonPress, {300, 1}, g, Qt::LeftButton, Qt::LeftButton);
    SendMouse(f.frame, QEvent::MouseMove, {300, 1}, g + QPoint(0, -30), Qt::NoButton, Qt::LeftButton);
    f.frame->tmrFrame_Timer();
    // A top resize keeps the bottom at 500: y moves 30 up to 70 and the height grows to 430.
    EXPECT_EQ(f.client->geometry(), QRect(100, 70, 600, 430));
    SendMouse(f.frame, QEvent::MouseButtonRelease, {300, 1}, g + QPoint(0, -30), Qt::LeftButton, Qt::NoButton);
    // Lower in the title bar is the move area, with the arrow cursor again.
    Hover(f.frame, {300, 12});
    EXPECT_EQ(f.frame->cursor().shape(), Qt::ArrowCursor);
}

TEST(FullFrame, WithoutTopResizeABandPressOnTheTitleBarNeitherMovesNorResizes)
{
    Framed f;
    f.frame->setuAllowTopResize(false);
    // With top resize off, the band shows no resize cursor.
    Hover(f.frame, {2, 10});
    EXPECT_EQ(f.frame->cursor().shape(), Qt::ArrowCursor);
    const QPoint g(102, 110);
    SendMouse(f.frame, QEvent::MouseButtonPress, {2, 10}, g, Qt::LeftButton, Qt::LeftButton);
    // The press in the band still raises ResizeStart, yet neither the drag nor the tick changes
    // the geometry; the release closes the cycle with one ResizeDone at the old size and no
    // Resize.
    EXPECT_EQ(f.resizeStarts, 1);
    SendMouse(f.frame, QEvent::MouseMove, {2, 10}, g + QPoint(-50, -40), Qt::NoButton, Qt::LeftButton);
    f.frame->tmrFrame_Timer();
    EXPECT_EQ(f.client->geometry(), QRect(100, 100, 600, 400));
    SendMouse(f.frame, QEvent::MouseButtonRelease, {2, 10}, g + QPoint(-50, -40), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(f.resizeDones.size(), 1u);
    EXPECT_EQ(f.resizeDones[0], QSize(600, 400));
    EXPECT_TRUE(f.resizes.empty());
}

TEST(FullFrame, DisabledLeftEdgeShowsNoCursorAndItsTitleBarBandMovesTheWindow)
{
    Framed f;
    // The left band on the client stops being a border: no resize cursor, and its press goes to
    // the client.
    f.frame->setuDisableLeftEdgeResize(true);
    Hover(f.client.get(), {1, 200});
    EXPECT_NE(f.client->cursor().shape(), Qt::SizeHorCursor);
    Click(f.client.get(), {1, 200});
    EXPECT_EQ(f.client->presses, 1);  // not a border: the client gets it
    EXPECT_EQ(f.resizeStarts, 0);

    // Global point of title-bar local (1, 10) with the client at (100, 100); the drag of (25, 15)
    // moves the window as any title-bar drag does, with no resize.
    const QPoint g(101, 110);
    SendMouse(f.frame, QEvent::MouseButtonPress, {1, 10}, g, Qt::LeftButton, Qt::LeftButton);
    SendMouse(f.frame, QEvent::MouseMove, {1, 10}, g + QPoint(25, 15), Qt::NoButton, Qt::LeftButton);
    SendMouse(f.frame, QEvent::MouseButtonRelease, {1, 10}, g + QPoint(25, 15), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f.client->geometry(), QRect(125, 115, 600, 400));
    EXPECT_EQ(f.resizeStarts, 0);
}

TEST(FullFrame, MaximiseTakesTheWorkAreaAndRestoreReturns)
{
    Framed f;
    // Maximise fills the screen's available area, not the whole screen.
    const QRect work = f.client->screen()->availableGeometry();
    // One Resize at the work area's size, and the bar widens with it.
    Click(f.frame, f.center(CaptionButtonKind::Maximise));
    EXPECT_EQ(f.client->geometry(), work);
    EXPECT_EQ(f.frame->windowStateValue(), FrameWindowState::Maximised);
    ASSERT_EQ(f.resizes.size(), 1u);
    EXPECT_EQ(f.resizes[0], work.size());
    EXPECT_EQ(f.frame->width(), work.width());
    SaveSnapshot(f.client->grab().toImage(), "full_frame_maximised");

    // A second click on the same button restores the rectangle held before maximising and raises a
    // second Resize.
    Click(f.frame, f.center(CaptionButtonKind::Maximise));
    EXPECT_EQ(f.client->geometry(), QRect(100, 100, 600, 400));
    EXPECT_EQ(f.frame->windowStateValue(), FrameWindowState::Restored);
    ASSERT_EQ(f.resizes.size(), 2u);
    EXPECT_EQ(f.resizes[1], QSize(600, 400));
}

TEST(FullFrame, MinimiseHelpMenuAndPopUpButtons)
{
    Framed f;
    Click(f.frame, f.center(CaptionButtonKind::Minimise));
    EXPECT_TRUE(f.client->isMinimized());
    EXPECT_EQ(f.frame->windowStateValue(), FrameWindowState::Minimised);
    // The window is made normal again so the following clicks reach a shown frame.
    f.client->showNormal();

    Click(f.frame, f.center(CaptionButtonKind::Help));
    EXPECT_EQ(f.helpShows, 1);
    Click(f.frame, f.frame->menuButtonRect().center());
    EXPECT_EQ(f.menuShows, 1);
    // A right click on the caption area raises PopUpMenuShow.
    Click(f.frame, {240, 10}, Qt::RightButton);
    EXPECT_EQ(f.popUps, 1);

    // Press on help, slide onto close, release: no button acts.
    const QPoint help = f.center(CaptionButtonKind::Help);
    const QPoint close = f.center(CaptionButtonKind::Close);
    SendMouse(f.frame, QEvent::MouseButtonPress, help, Qt::LeftButton, Qt::LeftButton);
    SendMouse(f.frame, QEvent::MouseMove, close, Qt::NoButton, Qt::LeftButton);
    SendMouse(f.frame, QEvent::MouseButtonRelease, close, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f.helpShows, 1);
    EXPECT_EQ(f.closeRequests, 0);
}

TEST(FullFrame, CloseButtonFollowsTheCloseOptions)
{
    const struct {
        // Each case sets both close options; visibleAfter says the window stays visible only when
        // stayOpen is set, whatever hide says.
        bool stayOpen, hide;
        bool visibleAfter;
    } cases[] = {{true, false, true}, {true, true, true}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stayOpen " << c.stayOpen << " hide " << c.hide);
        Framed f;
        f.frame->setuStayOpenOnClose(c.stayOpen);
        f.frame->setuHideWhenClosed(c.hide);
        Click(f.frame, f.center(CaptionButtonKind::Close));
        // Every combination raises exactly one CloseRequest and leaves the geometry untouched.
        EXPECT_EQ(f.closeRequests, 1);
        EXPECT_EQ(f.client->isVisible(), c.visibleAfter);
        EXPECT_EQ(f.client->geometry(), QRect(100, 100, 600, 400));
    }
}

TEST(FullFrame, StayOnTopKeepsTheClientWhereItIs)
{
    Framed f;
    // Setting the property alone changes the window flags without hiding or moving the window.
    f.frame->setuStayOnTop(true);
    EXPECT_TRUE(f.client->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(f.client->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(f.client->isVisible());
    EXPECT_EQ(f.client->geometry(), QRect(100, 100, 600, 400));
    EXPECT_TRUE(f.stayOnTopClicks.empty());  // the property raises nothing

    // The button must be enabled before it can be clicked; each click flips the setting and raises
    // StayOnTopClick with the new value.
    f.frame->setuStayOnTopButton(true);
    Click(f.frame, f.frame->stayOnTopButtonRect().center());
    EXPECT_FALSE(f.frame->uStayOnTop());
    EXPECT_FALSE(f.client->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The check mark turns it back on.
    Click(f.frame, f.frame->checkMarkRect().center());
    EXPECT_TRUE(f.client->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Variant 3 is set only for the snapshot below.
    f.frame->setuSkinColor(3);
    SaveSnapshot(f.client->grab().toImage(), "full_frame_stay_on_top_violet");
    EXPECT_EQ(f.stayOnTopClicks, (std::vector<bool>{false, true}));
    EXPECT_EQ(f.client->geometry(), QRect(100, 100, 600, 400));
}

TEST(FullFrame, SecondCaptionPathIsShortenedOnlyInAWideWindow)
{
    Framed f;
    const QString path = "C:\\Users\\student\\Documents\\Pennix\\Projects\\robot arm\\servo test\\main.py";
    // In a window 480 wide the full path is written as given; at 700 it is shortened, keeping the
    // drive and the file name with "..." between them.
    f.frame->setuCaption2(path);
    f.frame->pUpdatePosSize(0, 0, 480, 300, ctlFormStyle::Apply::Now);
    EXPECT_EQ(f.frame->caption2AsWritten(), path);
    f.frame->pUpdatePosSize(0, 0, 700, 300, ctlFormStyle::Apply::Now);
    const QString shortened = f.frame->caption2AsWritten();
    EXPECT_TRUE(shortened.startsWith("C:\\...\\")) << shortened.toStdString();
    EXPECT_TRUE(shortened.endsWith("\\main.py"));
    // New text replaces the shortened one and is written as given.
    f.frame->setuCaption2("Untitled1");
    EXPECT_EQ(f.frame->caption2AsWritten(), "Untitled1");
}

TEST(FullFrame, InactiveResizeKeepsTheBarInStepAndRaisesNothing)
{
    Framed f;
    // pFormSkinRedraw(false) draws the inactive look; a resize in that state keeps the bar's width
    // in step without raising BackgroundDraw.
    f.frame->pFormSkinRedraw(false);
    const int draws = f.backgroundDraws;
    f.frame->pUpdatePosSize(100, 100, 700, 400, ctlFormStyle::Apply::Now);
    EXPECT_EQ(f.frame->width(), 700);
    EXPECT_EQ(f.backgroundDraws, draws);
    // pRefresh brings back the active look and raises exactly one BackgroundDraw.
    f.frame->pRefresh();
    EXPECT_TRUE(f.frame->activeLook());
    EXPECT_EQ(f.backgroundDraws, draws + 1);

    // A client lower than 28 pixels keeps its old title bar.
    f.client->setMinimumSize(1, 1);
    f.client->setGeometry(100, 100, 500, 20);
    EXPECT_EQ(f.frame->width(), 700);
}

TEST(FullFrame, OpacityFollowsThePercent)
{
    Framed f;
    // Percent to opacity: 40 gives about 135/255 and -5 gives about 55/255, within 0.01.
    f.frame->setuTransparencySet(40);
    EXPECT_NEAR(f.client->windowOpacity(), 135 / 255.0, 0.01);
    f.frame->setuTransparencySet(-5);
    EXPECT_NEAR(f.client->windowOpacity(), 55 / 255.0, 0.01);
    // A null window is answered with -1.
    EXPECT_EQ(WindowOpacitySet(nullptr, 50), -1);
}

TEST(FullFrame, RenderedTitleBarIs21PixelsHighAndBordersAre3Wide)
{
    Framed f;
    f.frame->setuCaption2("C:\\Users\\student\\Documents\\Pennix\\Projects\\robot arm\\servo test\\main.py");
    // Grabbing the client takes in the frame's drawing too, as the title-bar checks below rely on;
    // the image is the whole 600 by 400 window.
    const QImage image = f.client->grab().toImage();
    SaveSnapshot(image, "full_frame");
    const int w = image.width();
    const int h = image.height();
    ASSERT_EQ(QSize(w, h), QSize(600, 400));
    auto isBack = [&](int x, int y) { return image.pixelColor(x, y).rgb() == kClientBack.rgb(); };

    // Column 230 crosses the title bar away from the buttons; every row above kFrameTitleHeight is
    // frame, and the first row below it is client.
    for (int y = 0; y < kFrameTitleHeight; ++y) EXPECT_FALSE(isBack(230, y)) << "title bar row " << y;
    EXPECT_TRUE(isBack(230, kFrameTitleHeight));
    // Three pixels on the left, right and bottom are border; the fourth pixel in is client colour.
    for (int x = 0; x < 3; ++x) {
        EXPECT_FALSE(isBack(x, 200)) << "left border " << x;
        EXPECT_FALSE(isBack(w - 1 - x, 200)) << "right border " << x;
        EXPECT_FALSE(isBack(300, h - 1 - x)) << "bottom border " << x;
    }
    EXPECT_TRUE(isBack(3, 200));
    EXPECT_TRUE(isBack(w - 4, 200));
    EXPECT_TRUE(isBack(300, h - 4));
    // The size grip sits inside the corner.
    bool gripDrawn = false;
    // Looks at columns w-21 to w-4 and rows h-38 to h-21 for any pixel not in the client colour.
    for (int y = h - 38; y < h - 20; ++y)
        for (int x = w - 21; x < w - 3; ++x) gripDrawn = gripDrawn || !isBack(x, y);
    EXPECT_TRUE(gripDrawn);

    // The close button turns red under the cursor.
    const QRect close = f.frame->captionButtonRect(CaptionButtonKind::Close);
    Hover(f.frame, close.center());
    const QImage hovered = f.client->grab().toImage();
    SaveSnapshot(hovered, "full_frame_close_hover");
    // A pixel just inside the close button's left edge, near the top, must be strongly red with
    // little green.
    const QColor red = hovered.pixelColor(close.left() + 2, 4);
    EXPECT_GT(red.red(), 180);
    EXPECT_LT(red.green(), 90);

    // Each colour variant paints its own bar.
    std::vector<QRgb> bars;
    // Variants 0 to 3 are each painted and sampled at one title-bar pixel; every pair must differ.
    for (int variant = 0; variant < 4; ++variant) {
        f.frame->setuSkinColor(variant);
        const QImage img = f.client->grab().toImage();
        bars.push_back(img.pixel(230, 10));
        if (variant == 1) SaveSnapshot(img, "full_frame_green");
    }
    for (std::size_t i = 0; i < bars.size(); ++i)
        for (std::size_t k = i + 1; k < bars.size(); ++k) EXPECT_NE(bars[i], bars[k]) << i << " " << k;
}
