// "G-Code Tool Paths", "G-Code Info" and "G-Code Properties" driven with real mouse and key events
// on a parsed program; settings writes, tones and help go to recording hooks.
#include "gcode/ctlGCodePicture.h"
#include "gcode/frmGCodeInfo.h"
#include "gcode/frmGCodeToolpathProps.h"
#include "gcode/frmGCodeToolpaths.h"
#include "gcode/modGCode.h"
#include "gcode/modGCodeReport.h"
#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"
#include "support/QtTestHelpers.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormSmallStyle.h"
#include "ui/ctlFormStyle.h"

#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pennix {
namespace {

using test::clickRowButton;
using test::pumpUntil;
using test::sendKey;
using test::sendMouse;

constexpr const char* kProgram =
    "G0 X1 Y1 F10\nG1 X5 Y1\nG1 X5 Y3 F21\nG2 X3 Y3 I-1 J0 F10\nG0 X1 Y1\nM30\n";

struct Viewer {
    Settings settings;
    GCodeResult result;
    std::string program;
    std::vector<std::uint32_t> writes;
    std::vector<int> tones;
    int helps = 0;
    frmGCodeToolpaths w;

    explicit Viewer(std::string text = kProgram, WindowPlace place = {100, 50, 400, 300})
        : settings(Defaults(place)), program(std::move(text)), w(settings, result, Hooks())
    {
    }
    static Settings Defaults(WindowPlace place)
    {
        Settings s;
        s.GCode.Toolpath = place;
        s.GCode.ToolDiaIdx = 0;
        s.GCode.SoundMode = 1;
        return s;
    }
    frmGCodeToolpaths::Hooks Hooks()
    {
        frmGCodeToolpaths::Hooks h;
        h.parse = [this] { GCodeParse(program, result); };
        h.fileName = [] { return std::string("part.nc"); };
        h.writeSettings = [this](std::uint32_t flags) { writes.push_back(flags); };
        h.help = [this](int type, int, int) { helps += type == 15; };
        h.tone = [this](int hz, int ms) {
            if (ms == 15) tones.push_back(hz);
        };
        return h;
    }
    ctlGCodePicture& picture() { return *w.picture(); }
    bool settled() { return pumpUntil([&] { return picture().layerReady(); }, 20000); }
    // A left-button drag in the picture from its centre by (dx, dy), released there.
    void drag(int dx, int dy)
    {
        const QPoint from(picture().width() / 2, picture().height() / 2);
        sendMouse(picture(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        sendMouse(picture(), QEvent::MouseMove, from + QPoint(dx, dy), Qt::NoButton, Qt::LeftButton);
        sendMouse(picture(), QEvent::MouseButtonRelease, from + QPoint(dx, dy), Qt::LeftButton, Qt::NoButton);
    }
    // What the picture shows, painted afresh from the moves for the window's current view.
    QImage expected()
    {
        GCodeViewState v = w.viewState();
        v.pictureWidth = picture().width();
        v.pictureHeight = picture().height();
        return GCodeRenderPicture(result, v, w.stepper().currentMove);
    }
    std::size_t writesOf(std::uint32_t flags) const { return static_cast<std::size_t>(std::count(writes.begin(), writes.end(), flags)); }
};

TEST(GCodeToolpaths, FirstShowPlacesNamesParsesAndDraws)
{
    Viewer v;
    v.w.pShow(nullptr);
    EXPECT_EQ(v.w.geometry(), QRect(100, 50, 400, 300));
    EXPECT_EQ(v.w.frame()->uCaption(), "G-Code Tool Paths");
    EXPECT_EQ(v.w.frame()->uCaption2(), "part.nc");
    EXPECT_EQ(v.picture().geometry(), QRect(3, 106, 394, 172));
    EXPECT_EQ(v.w.summaryBox()->toPlainText().toStdString(),
              [&] {
                  std::string s = GCodeSummaryText(v.result);
                  for (std::size_t at; (at = s.find("\r\n")) != std::string::npos;) s.erase(at, 1);
                  return s;
              }());
    EXPECT_EQ(v.w.blockTextBox()->text(), "G00 X+1.000 Y+1.000 Z 0.000 ");
    // The default window's box is narrower than the line: it shows the line's start.
    EXPECT_LT(v.w.blockTextBox()->width(), v.w.blockTextBox()->fontMetrics().horizontalAdvance(v.w.blockTextBox()->text()));
    EXPECT_EQ(v.w.blockTextBox()->cursorPosition(), 0);
    ASSERT_TRUE(v.settled());
    EXPECT_EQ(v.picture().picture(), v.expected());
    EXPECT_TRUE(v.writes.empty());
    // The help button opens help type 15.
    emit v.w.frame()->HelpShow();
    EXPECT_EQ(v.helps, 1);

    // Stored sizes below 200 are raised and stored back; the window then keeps its own limits.
    Viewer small(kProgram, {10, 20, 150, 120});
    small.w.pShow(nullptr);
    EXPECT_EQ(small.settings.GCode.Toolpath, (WindowPlace{10, 20, 200, 200}));
    EXPECT_EQ(small.writesOf(kSecGCode), 1u);
    EXPECT_EQ(small.w.geometry(), QRect(10, 20, 300, 300));
}

TEST(GCodeToolpaths, PanZoomAndToolThroughTheControls)
{
    Viewer v;
    v.w.pShow(nullptr);
    ASSERT_TRUE(v.settled());
    const double centredX = v.picture().fit().originX;
    // 30 right, release, then 10 left: the new drag replaces the first one's offset.
    v.drag(30, 0);
    v.drag(-10, 0);
    EXPECT_EQ(v.w.viewState().panX, -10);
    ASSERT_TRUE(v.settled());
    EXPECT_DOUBLE_EQ(v.picture().fit().originX, centredX - 10);
    EXPECT_EQ(v.picture().picture(), v.expected());

    const double scale = v.picture().fit().scale;
    clickRowButton(*v.w.zoomRow(), 1);
    EXPECT_EQ(v.w.viewState().zoomLevel, 1);
    EXPECT_DOUBLE_EQ(v.picture().fit().scale, scale * 1.25);
    clickRowButton(*v.w.zoomRow(), 2);
    clickRowButton(*v.w.zoomRow(), 2);
    EXPECT_EQ(v.w.viewState().zoomLevel, -1);
    ASSERT_TRUE(v.settled());
    EXPECT_EQ(v.picture().picture(), v.expected());

    sendKey(*v.w.toolList(), Qt::Key_Down);
    EXPECT_EQ(v.w.toolList()->currentIndex(), 1);
    EXPECT_EQ(v.settings.GCode.ToolDiaIdx, 1);
    EXPECT_EQ(v.writesOf(kSecGCode), 1u);
    sendKey(*v.w.viewList(), Qt::Key_Down);
    EXPECT_TRUE(v.w.viewState().sideView);
    EXPECT_EQ(v.writesOf(kSecGCode), 1u);  // the view is not stored
    ASSERT_TRUE(v.settled());
    EXPECT_EQ(v.picture().picture(), v.expected());
}

TEST(GCodeToolpaths, SteppingPlayAndTones)
{
    Viewer v("G1 X0 Y0 F10\nG1 X1\nG1 X2\nG1 X3\nG1 X4\nG1 X5\nG1 X6\nG1 X7\nG1 X8\nG1 X9 Y1\n");
    v.w.pShow(nullptr);
    v.tones.clear();
    clickRowButton(*v.w.playRow(), 4);  // Fwd: right and level
    EXPECT_EQ(v.w.stepper().currentMove, 1);
    EXPECT_EQ(v.tones, std::vector<int>{580});
    EXPECT_EQ(v.w.blockTextBox()->text(), "G01 X+1.000 Y 0.000 Z 0.000 ");
    clickRowButton(*v.w.playRow(), 1);  // Rev: left
    EXPECT_EQ(v.tones.back(), 480);
    clickRowButton(*v.w.playRow(), 5);  // End: right and up
    EXPECT_EQ(v.w.stepper().currentMove, 9);
    EXPECT_EQ(v.tones.back(), 520);
    clickRowButton(*v.w.playRow(), 0);  // Start
    EXPECT_EQ(v.w.stepper().currentMove, 0);

    v.tones.clear();
    clickRowButton(*v.w.playRow(), 2);  // Play: nine 50 ms ticks to the last move, then it stops
    EXPECT_TRUE(v.w.playing());
    ASSERT_TRUE(pumpUntil([&] { return !v.w.playing(); }, 5000));
    EXPECT_EQ(v.w.stepper().currentMove, 9);
    EXPECT_EQ(v.tones.size(), 9u);
    EXPECT_EQ(v.w.blockTextBox()->text(), "G01 X+9.000 Y+1.000 Z 0.000 ");
    // Play at the last move stops at the next tick; no tone without sound.
    v.settings.GCode.SoundMode = 0;
    v.tones.clear();
    clickRowButton(*v.w.playRow(), 2);
    ASSERT_TRUE(pumpUntil([&] { return !v.w.playing(); }, 1000));
    clickRowButton(*v.w.playRow(), 1);
    EXPECT_EQ(v.w.stepper().currentMove, 8);
    EXPECT_TRUE(v.tones.empty());

    // A shorter parse keeps the move within its moves; no moves: nothing to step, no block text.
    v.program = "G1 X0 Y0\nG1 X1 Y1\n";
    v.w.pShow(nullptr);
    EXPECT_EQ(v.w.stepper().currentMove, 1);
    v.program = "(empty)\n";
    v.w.pShow(nullptr);
    clickRowButton(*v.w.playRow(), 2);
    EXPECT_FALSE(v.w.playing());
    EXPECT_EQ(v.w.blockTextBox()->text(), "");
}

TEST(GCodeToolpaths, PositionIsWrittenTwoTicksAfterItSettles)
{
    Viewer v;
    v.w.pShow(nullptr);
    v.w.tmrPlace_Timer();
    v.w.frame()->pUpdatePosSize(160, 90, 500, 350, ctlFormStyle::Apply::Now);
    v.w.tmrPlace_Timer();
    EXPECT_EQ(v.settings.GCode.Toolpath, (WindowPlace{160, 90, 500, 350}));
    EXPECT_TRUE(v.writes.empty());
    v.w.tmrPlace_Timer();
    EXPECT_TRUE(v.writes.empty());
    v.w.tmrPlace_Timer();
    EXPECT_EQ(v.writes, std::vector<std::uint32_t>{kSecGCode});
    v.w.tmrPlace_Timer();
    EXPECT_EQ(v.writes.size(), 1u);
    // The resize laid the window out again.
    EXPECT_EQ(v.picture().geometry(), QRect(3, 106, 494, 222));
}

TEST(GCodeToolpaths, PropertiesWindowPlaceSoundAndCoalescedRefresh)
{
    Viewer v;
    v.w.pShow(nullptr);
    clickRowButton(*v.w.zoomRow(), 0);
    frmGCodeToolpathProps* props = v.w.propsWindow();
    ASSERT_NE(props, nullptr);
    EXPECT_TRUE(props->isVisible());
    EXPECT_EQ(props->frame()->uCaption(), "G-Code Properties");
    EXPECT_EQ(props->geometry(), QRect(500 - 150, 50 + 50, 250, 198));
    EXPECT_EQ(props->soundList()->currentIndex(), 1);
    sendKey(*props->soundList(), Qt::Key_Up);
    EXPECT_EQ(v.settings.GCode.SoundMode, 0);
    EXPECT_EQ(v.writesOf(kSecGCode), 1u);
    // The extents boxes keep nothing but write the section as typed.
    test::typeText(*props->extentsX(), "12");
    EXPECT_EQ(v.writesOf(kSecGCode), 3u);
    EXPECT_EQ(v.settings.GCode.Toolpath, (WindowPlace{100, 50, 400, 300}));
    // A refresh within 200 ms of the last one is drawn at the end of the interval, not lost.
    ctlFormSmallStyle& frame = *props->frame();
    frame.pRefresh();
    const int before = frame.redrawCount();
    frame.pRefresh();
    frame.pRefresh();
    EXPECT_EQ(frame.redrawCount(), before);
    EXPECT_TRUE(pumpUntil([&] { return frame.redrawCount() == before + 1; }, 1000));
    test::click(*props->okButton(), QPoint(5, 5));
    EXPECT_FALSE(props->isVisible());
    // The small button at the top right opens it too.
    clickRowButton(*v.w.propsButton(), 0);
    EXPECT_TRUE(props->isVisible());
}

TEST(GCodeToolpaths, InfoListsUsedOrAllCodesAndRefillsAfterAParse)
{
    Viewer v("G0 X0 Y0\nG1 X1\nG54.1 G1 X2\n");
    v.w.pShow(nullptr);
    test::click(*v.w.infoButton(), QPoint(5, 5));
    frmGCodeInfo* info = v.w.infoWindow();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->frame()->uCaption(), "G-Code Info");
    const QString used = info->textBox()->toPlainText();
    EXPECT_TRUE(used.startsWith("G00    Rapid Move")) << used.toStdString();
    EXPECT_EQ(used.count('\n'), 2);
    EXPECT_TRUE(QFontInfo(info->textBox()->font()).fixedPitch());
    sendKey(*info->optionList(), Qt::Key_Down);
    EXPECT_EQ(info->textBox()->toPlainText().count('\n'), 72);  // 73 rows
    sendKey(*info->optionList(), Qt::Key_Up);
    // A later parse refills the open list.
    v.program = "G2 X1 Y1 I1\n";
    v.w.pShow(nullptr);
    EXPECT_EQ(info->textBox()->toPlainText(), "G02  Clockwise Arc Feed Move    Calls:1");
}

TEST(GCodeToolpaths, InfoButtonCoversNoOtherControlAtAnySize)
{
    Viewer v;
    v.w.pShow(nullptr);
    for (const int width : {300, 400, 480, 559, 560, 700, 1600}) {
        for (const int height : {300, 1000}) {
            v.w.resize(width, height);
            const QRect button = v.w.infoButton()->geometry();
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            EXPECT_TRUE(v.w.rect().contains(button));
            EXPECT_TRUE(v.w.infoButton()->isVisible());
            for (const QWidget* other :
                 {static_cast<const QWidget*>(v.w.summaryBox()), static_cast<const QWidget*>(v.w.picture()),
                  static_cast<const QWidget*>(v.w.toolList()), static_cast<const QWidget*>(v.w.viewList()),
                  static_cast<const QWidget*>(v.w.propsButton())})
                EXPECT_FALSE(button.intersects(other->geometry())) << other->objectName().toStdString();
            // The summary keeps a useful width beside it.
            EXPECT_GE(v.w.summaryBox()->width(), 150);
        }
    }
}

// The frame's title bar is raised whenever it lays itself out; controls that sit in it must stay
// above it, or they can be neither seen nor clicked.
TEST(GCodeToolpaths, TitleBarControlsStayClickableAfterResizes)
{
    const auto onTop = [](QWidget& window, QWidget* control) {
        QWidget* at = window.childAt(control->geometry().center());
        return at == control || control->isAncestorOf(at);
    };
    Viewer v;
    v.w.pShow(nullptr);
    for (const QSize size : {QSize(400, 300), QSize(700, 500), QSize(450, 320)}) {
        v.w.resize(size);
        SCOPED_TRACE(std::to_string(size.width()));
        EXPECT_TRUE(onTop(v.w, v.w.toolList()));
        EXPECT_TRUE(onTop(v.w, v.w.viewList()));
        EXPECT_TRUE(onTop(v.w, v.w.propsButton()));
        EXPECT_TRUE(onTop(v.w, v.w.infoButton()));
    }
    test::click(*v.w.infoButton(), QPoint(5, 5));
    frmGCodeInfo* info = v.w.infoWindow();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(onTop(*info, info->optionList()));
    info->resize(500, 400);
    EXPECT_TRUE(onTop(*info, info->optionList()));
}

TEST(GCodeToolpaths, BurstOfDragsEndsPaintedAtTheLastOffset)
{
    std::string big;
    for (int k = 0; k < 100000; ++k)
        big += "G1 X" + std::to_string(k % 97) + " Y" + std::to_string((k * 7) % 53) + " F" + (k % 3 ? "10\n" : "30\n");
    Viewer v(big);
    v.w.pShow(nullptr);
    ASSERT_TRUE(v.settled());
    const int before = v.picture().layersDone();
    const QPoint from(v.picture().width() / 2, v.picture().height() / 2);
    sendMouse(v.picture(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int k = 1; k <= 50; ++k)
        sendMouse(v.picture(), QEvent::MouseMove, from + QPoint(k, -k / 2), Qt::NoButton, Qt::LeftButton);
    // While the new layer is painted, the last finished one is shown shifted by the pan.
    EXPECT_FALSE(v.picture().layerReady());
    sendMouse(v.picture(), QEvent::MouseButtonRelease, from + QPoint(50, -25), Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(v.settled());
    EXPECT_EQ(v.w.viewState().panX, 50);
    EXPECT_EQ(v.w.viewState().panY, -25);
    EXPECT_LE(v.picture().layersDone(), before + 2);  // superseded layers were never finished
    EXPECT_EQ(v.picture().picture(), v.expected());
}

}  // namespace
}  // namespace pennix
