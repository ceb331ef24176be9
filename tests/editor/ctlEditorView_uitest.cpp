#include "editor/ctlEditorView.h"

#include "editor/clsEditorBox.h"
#include "editor/modEditor.h"
#include "support/QtTestHelpers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace pennix;

namespace {

struct ViewFixture : ::testing::Test {
    clsEditorBox doc;
    ctlEditorView view;
    EditorColors colors = BuiltInScheme(0);

    void Load(int lines, int width = 10)
    {
        doc.pInit(0, "", "t.txt", EditorConfig{});
        std::string text;
        for (int i = 0; i < lines; ++i) {
            text += std::string(static_cast<std::size_t>(width), 'a' + i % 26);
            if (i + 1 < lines) text += "\r";
        }
        ByteBuffer bytes(text.begin(), text.end());
        doc.pLoadNormalisedText(std::move(bytes));
        view.resize(800, 600);
        view.setColors(colors);
        view.setDocument(&doc);
    }

    QImage Paint()
    {
        QImage image(view.width(), view.height(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        view.paintSurface(p, ctlEditorView::CaretDrawing::Hidden);
        return image;
    }

    static QRgb Rgb(std::uint32_t c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF).rgb(); }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent e(type, at, view.mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    }

    void Wheel(int deltaY, int deltaX = 0)
    {
        const QPoint at(200, 200);
        QWheelEvent e(at, view.mapToGlobal(at), QPoint(), QPoint(deltaX, deltaY), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &e);
    }
};

TEST_F(ViewFixture, WheelMovesOneLinePerNotchAccumulatesPartsAndIgnoresHorizontal)
{
    Load(200);
    EXPECT_EQ(view.place().firstVisibleLine, 0);
    Wheel(-120);
    EXPECT_EQ(view.place().firstVisibleLine, 1);
    Wheel(-360);
    EXPECT_EQ(view.place().firstVisibleLine, 4);
    Wheel(-60);
    EXPECT_EQ(view.place().firstVisibleLine, 4);
    Wheel(-60);
    EXPECT_EQ(view.place().firstVisibleLine, 5);
    Wheel(0, -480);
    EXPECT_EQ(view.place().firstVisibleLine, 5);
    Wheel(120 * 50);  // far up: stops at the top
    EXPECT_EQ(view.place().firstVisibleLine, 0);
    EXPECT_EQ(doc.pGetViewPlace().firstVisibleLine, 0);
}

TEST_F(ViewFixture, ScrollBarArrowsTrackAndThumbDragScrollTheView)
{
    Load(1000);
    const ViewRect bar = view.layout().vbar;
    const int x = bar.x + 8;
    Mouse(QEvent::MouseButtonPress, {x, bar.y + bar.height - 5});  // end arrow
    Mouse(QEvent::MouseButtonRelease, {x, bar.y + bar.height - 5});
    EXPECT_EQ(view.place().firstVisibleLine, 1);
    Mouse(QEvent::MouseButtonPress, {x, bar.y + bar.height - 30});  // track after the thumb
    Mouse(QEvent::MouseButtonRelease, {x, bar.y + bar.height - 30});
    EXPECT_EQ(view.place().firstVisibleLine, 11);

    // Drag the thumb to the end: the last line shows with two empty rows of content below it.
    const int thumbY = bar.y + view.vbar().PartStart(ScrollBarPart::Thumb) + 5;
    Mouse(QEvent::MouseButtonPress, {x, thumbY});
    Mouse(QEvent::MouseMove, {x, thumbY + 2000});
    Mouse(QEvent::MouseButtonRelease, {x, thumbY + 2000});
    EXPECT_EQ(view.place().firstVisibleLine, 1000 + 2 - view.layout().linesInView);
    EXPECT_EQ(view.vbar().thumbOffset, view.vbar().travel);

    // Hovering starts the 250 ms timer; once the pointer has left, a tick clears the hover.
    Mouse(QEvent::MouseMove, {x, bar.y + 5}, Qt::NoButton);
    EXPECT_EQ(view.vbar().partStates[0], 1);
    EXPECT_TRUE(view.hoverTimerActive());
    Mouse(QEvent::MouseMove, {300, 300}, Qt::NoButton);
    view.pViewScrollsTick();
    EXPECT_EQ(view.vbar().partStates[0], 0);
    EXPECT_FALSE(view.hoverTimerActive());
}

TEST_F(ViewFixture, HorizontalBarOnlyForLinesAsLongAsTheView)
{
    Load(5, 20);
    EXPECT_FALSE(view.layout().hbarShown);
    const int shortHeight = view.layout().text.height;
    Load(5, 200);
    EXPECT_TRUE(view.layout().hbarShown);
    EXPECT_EQ(view.layout().text.height, shortHeight - 17);
}

TEST_F(ViewFixture, ZoomWalksTheStepsAndStopsAtTheEnds)
{
    Load(10);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(view.pZoomIn(), 1);
    EXPECT_EQ(view.zoomLabel(), "300%");
    EXPECT_EQ(view.fontHeight(), 42);
    EXPECT_EQ(view.pZoomIn(), 0);
    const int bigLine = view.layout().lineHeight;
    view.pZoomReset();
    for (int i = 0; i < 5; ++i) view.pZoomOut();
    EXPECT_EQ(view.zoomLabel(), "62%");
    EXPECT_EQ(view.pZoomOut(), 0);
    EXPECT_LT(view.layout().lineHeight, bigLine);
}

TEST_F(ViewFixture, RendersBandSelectionUnderlineAndGutterShades)
{
    Load(10);
    Settings settings;
    settings.Editor.LineHighlighing = true;
    settings.Editor.LineLenLimitShown = 80;
    settings.Editor.LineLenLimit = 100;
    view.setSettings(settings);
    view.pHighlightLine(8, ErrorFlag::Set);  // error underline below line 8
    // Select from the middle of line 2 to the middle of line 5 (zero-based 1..4); the caret ends
    // on line 5.
    doc.pSelect(doc.pGetPosFromLineCol(1, 5), doc.pGetPosFromLineCol(4, 5));
    view.pRefresh();
    const QImage img = Paint();
    const ViewLayout& l = view.layout();
    const int cw = l.charWidth;
    auto rowTop = [&](int line) { return LineTopY(l, line, view.place().firstVisibleLine); };

    // Current-line band past the text of the caret's line (zero-based 4).
    EXPECT_EQ(img.pixel(l.text.x + 4 + 40 * cw, rowTop(4) + 2), Rgb(colors.Band));
    // Selection background at the start of a line inside the selection, and not before it.
    EXPECT_EQ(img.pixel(l.text.x + 4, rowTop(2) + 1), Rgb(colors.SelectedBack));
    EXPECT_EQ(img.pixel(l.text.x + 4, rowTop(4) + 1), Rgb(colors.SelectedBack));
    // (past the selection on the caret line the band shows)
    EXPECT_EQ(img.pixel(l.text.x + 4 + 6 * cw, rowTop(4) + 1), Rgb(colors.Band));
    EXPECT_EQ(img.pixel(l.text.x + 4 + 2 * cw, rowTop(1) + 1), Rgb(colors.Background));
    // Error underline under line 8, across the text width.
    EXPECT_EQ(img.pixel(l.text.x + 300, rowTop(8)), qRgb(255, 0, 0));
    EXPECT_EQ(view.pGetErrorLinePos().bottomY, rowTop(8));
    // Line-length marker at column 80.
    EXPECT_EQ(img.pixel(ColumnX(l, 80, 0), l.text.y + 200), Rgb(colors.Band));
    // Gutter: caret row shaded, other rows the plain background.
    EXPECT_EQ(img.pixel(l.gutter.x + 1, rowTop(4) + 1), Rgb(colors.LineNumBackShade20));
    EXPECT_EQ(img.pixel(l.gutter.x + 1, rowTop(2) + 1), Rgb(colors.LineNumBack));
    // Ruler: light grey with a black tick at column 10.
    EXPECT_EQ(img.pixel(2, 44), qRgb(208, 208, 208));
    EXPECT_EQ(img.pixel(ColumnX(l, 10, 0), 44), qRgb(0, 0, 0));

    // Past the text, gutter numbers are dimmer than numbers of existing lines.
    auto brightest = [&](int row) {
        int best = 0;
        for (int x = l.gutter.x; x < l.gutter.x + l.gutter.width; ++x)
            for (int y = rowTop(row); y < rowTop(row) + l.lineHeight; ++y) best = std::max(best, qGray(img.pixel(x, y)));
        return best;
    };
    EXPECT_GT(brightest(2), brightest(15) + 40);

    view.pErrorClear();
    EXPECT_NE(Paint().pixel(l.text.x + 300, rowTop(8)), qRgb(255, 0, 0));
}

TEST_F(ViewFixture, BandAndUnderlineStayInsideTheTextArea)
{
    Load(300);
    view.pHighlightLine(200, ErrorFlag::Set);
    view.pScrollTo(0, ScrollAxis::Vertical);  // caret and error line far below the view
    const QImage img = Paint();
    const ViewLayout& l = view.layout();
    EXPECT_NE(img.pixel(l.text.x + 300, l.status.y + 5), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(l.status.x + 700, l.status.y + 2), Rgb(colors.StatusBack));
}

// The status bar has its own colours, not the gutter's: grey with dark blue text on a light
// background, dark blue with near-white text on a dark one, in every built-in scheme.
TEST_F(ViewFixture, StatusBarColoursFollowTheBackgroundInEveryScheme)
{
    const struct {
        int scheme;
        QRgb back;
        QRgb text;
    } cases[] = {
        {0, qRgb(0x20, 0x20, 0x60), qRgb(0xF0, 0xF0, 0xF0)},  // Dark Mode
        {1, qRgb(0xC0, 0xC0, 0xC0), qRgb(0x00, 0x00, 0x20)},  // Light Mode
        {2, qRgb(0x20, 0x20, 0x60), qRgb(0xF0, 0xF0, 0xF0)},  // Infrared
        {3, qRgb(0x20, 0x20, 0x60), qRgb(0xF0, 0xF0, 0xF0)},  // Vomit
        {4, qRgb(0x20, 0x20, 0x60), qRgb(0xF0, 0xF0, 0xF0)},  // Pastels
        {5, qRgb(0x20, 0x20, 0x60), qRgb(0xF0, 0xF0, 0xF0)},  // Super Blue
    };
    for (const auto& c : cases) {
        colors = BuiltInScheme(c.scheme);
        Load(3);
        view.setStatus({{10, "Col:00  Line:0001"}});
        const QImage img = Paint();
        const ViewLayout& l = view.layout();
        EXPECT_EQ(img.pixel(l.status.x + l.status.width - 4, l.status.y + 2), c.back) << "scheme " << c.scheme;
        // The text's strokes: the pixel of the item farthest from the fill is the text colour, give
        // or take the edge smoothing of a thin face.
        auto distance = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        };
        QRgb farthest = c.back;
        for (int x = l.status.x + 8; x < l.status.x + 80; ++x)
            for (int y = l.status.y; y < l.status.y + l.status.height; ++y)
                if (distance(img.pixel(x, y), c.back) > distance(farthest, c.back)) farthest = img.pixel(x, y);
        EXPECT_LE(distance(farthest, c.text), 24) << "scheme " << c.scheme << " text " << std::hex << farthest;
    }
}

// A host's controls over the right end of the bar: the texts are cut short with an ellipsis before
// them and the mode's picture is left out, so nothing of the bar shows under them.
TEST_F(ViewFixture, StatusTextsEndBeforeTheReservedRightEnd)
{
    Load(3);
    view.resize(500, 300);
    view.pRefresh();
    view.setStatus(EditorStatusTexts{"Col:00  Line:0001", "Zoom:100%", "FileBytes:30  FileLines:2", "CRLF",
                                     "Mode: Circuit Py"});
    view.setStatusMode(1);
    view.setStatusReserve(85);
    const QImage img = Paint();
    const ViewLayout& l = view.layout();
    const QRgb back = Rgb(colors.StatusBack);
    const int end = view.width() - 85 - 4;
    auto textIn = [&](int from, int to) {
        for (int x = from; x < to; ++x)
            for (int y = l.status.y; y < l.status.y + l.status.height; ++y)
                if (img.pixel(x, y) != back) return true;
        return false;
    };
    EXPECT_TRUE(textIn(l.status.x + kStatusModeX, end)) << "the mode text, shortened, still starts";
    EXPECT_FALSE(textIn(end, l.status.x + l.status.width)) << "nothing under the host's controls";

}

}  // namespace

namespace {

TEST_F(ViewFixture, TypingAtTheEndKeepsTheCaretInViewAndTinySurfacesAreIgnored)
{
    Load(3);
    const int inView = view.layout().linesInView;
    doc.pSetCaretPtr(doc.pGetPosFromLineCol(2, 10));
    for (int i = 0; i < inView + 10; ++i) doc.pInsertText("\rxyz");
    view.pRefresh();
    const int caretLine = doc.pGetCaretLine();
    EXPECT_EQ(view.place().firstVisibleLine, caretLine - inView + 3);
    EXPECT_EQ(view.vbar().ScrollValue(), view.place().firstVisibleLine);

    // A resize to under 50 pixels high keeps the last layout.
    const ViewLayout before = view.layout();
    view.resize(800, 30);
    view.pRefresh();
    EXPECT_EQ(view.layout().text.height, before.text.height);
    EXPECT_EQ(view.layout().linesInView, before.linesInView);

    // Scrolling values out of range are clamped.
    view.resize(800, 600);
    view.pScrollTo(-50, ScrollAxis::Vertical);
    EXPECT_EQ(view.place().firstVisibleLine, 0);
    view.pScrollTo(1e9, ScrollAxis::Horizontal);
    EXPECT_EQ(view.place().firstVisibleColumn, 0);  // no line is wider than the view
}

TEST_F(ViewFixture, GutterWidensForLineNumbersPastFourDigits)
{
    Load(50);
    const int narrow = view.layout().gutterWidth;
    Load(12000, 2);
    EXPECT_GT(view.layout().gutterWidth, narrow);
    view.pScrollTo(1e9, ScrollAxis::Vertical);
    const QImage img = Paint();
    // The numbers start inside the gutter, not left of the window.
    bool inkAtLeft = false;
    for (int y = view.layout().text.y; y < view.layout().text.y + 40; ++y)
        if (qGray(img.pixel(0, y)) > 128) inkAtLeft = true;
    EXPECT_FALSE(inkAtLeft);
}

}  // namespace

namespace {

TEST_F(ViewFixture, CaretIsOnePixelWideBlinksAndHidesWhileInactive)
{
    Load(5);
    doc.pSetCaretPtr(doc.pGetPosFromLineCol(1, 3));
    view.pRefresh();
    view.show();
    view.activateWindow();
    ASSERT_TRUE(test::pumpUntil([&] { return view.isActiveWindow(); }));
    ASSERT_TRUE(test::pumpUntil([&] { return view.caretShown(); }));
    const ViewLayout& l = view.layout();
    const PixelPoint at = CaretPixel(l, 1, 3, view.place());
    QImage img = test::renderWidget(view);
    EXPECT_EQ(img.pixel(at.x, at.y + 4), Rgb(colors.Normal));
    EXPECT_NE(img.pixel(at.x + 1, at.y + 4), Rgb(colors.Normal));

    // It blinks at the platform's flash time: within a flash period it goes off once.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0) {
        EXPECT_TRUE(test::pumpUntil([&] { return !view.caretShown(); }, flash + 200));
    }

    // Another active window hides it (losing activation restarts the blink in its on phase, so
    // only the inactivity hides it here).
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(test::pumpUntil([&] { return other.isActiveWindow(); }));
    test::pumpEvents(20);
    EXPECT_FALSE(view.caretShown());
    img = test::renderWidget(view);
    EXPECT_NE(img.pixel(at.x, at.y + 4), Rgb(colors.Normal));
}

}  // namespace

namespace {

TEST_F(ViewFixture, KeywordAndCommentGlyphsTakeTheirClassColours)
{
    doc.pInit(0, "", "t.py", EditorConfig{});
    const std::string text = "def f():\r# note here\rx = 1";
    doc.pLoadNormalisedText(ByteBuffer(text.begin(), text.end()));
    view.resize(800, 600);
    view.setColors(colors);
    view.setDocument(&doc);
    const QImage img = Paint();
    const ViewLayout& l = view.layout();
    auto count = [&](int line, int fromCol, int toCol, std::uint32_t colour) {
        int n = 0;
        const int top = LineTopY(l, line, 0);
        for (int x = ColumnX(l, fromCol, 0); x < ColumnX(l, toCol, 0); ++x)
            for (int y = top; y < top + l.lineHeight; ++y) n += img.pixel(x, y) == Rgb(colour);
        return n;
    };
    EXPECT_GT(count(0, 0, 3, colors.Keyword), 0);  // "def"
    EXPECT_EQ(count(0, 0, 3, colors.Comment), 0);
    EXPECT_GT(count(1, 0, 11, colors.Comment), 0);  // "# note here"
    EXPECT_EQ(count(1, 0, 11, colors.Keyword), 0);
}

}  // namespace

namespace {

// What the view actually repaints: the regions of its paint events.
struct PaintRecorder : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

struct ShownView : ViewFixture {
    PaintRecorder paints;
    int statusCalls = 0;

    void Show(int lines)
    {
        Load(lines);
        view.setStatusSource([this](const std::string& zoom) {
            ++statusCalls;
            EditorStatusTexts texts;
            texts.position = "Col:" + std::to_string(doc.pGetCaretColumn()) + " Line:" + std::to_string(doc.pGetCaretLine());
            texts.zoom = zoom;
            texts.file = "FileLines:" + std::to_string(doc.pGetContentExtents().lineCount);
            return texts;
        });
        view.installEventFilter(&paints);
        view.show();
        ASSERT_TRUE(test::pumpUntil([&] { return !paints.painted.isEmpty(); }));
        test::pumpEvents(20);
    }
    // Runs `act` and returns what the view repainted for it.
    template <typename Fn>
    QRegion PaintedBy(Fn&& act)
    {
        test::pumpEvents(10);
        paints.painted = QRegion();
        act();
        test::pumpEvents(30);
        return paints.painted;
    }
    QRect StatusRect() const
    {
        const ViewRect& s = view.layout().status;
        return {s.x, s.y, s.width, s.height};
    }
};

TEST_F(ShownView, AKeystrokeRepaintsItsLineTheCaretAndTheStatusOnly)
{
    Show(40);
    doc.pSetCaretPtr(doc.pGetPosFromLineCol(5, 4));
    const QRegion painted = PaintedBy([&] { doc.pKeyPress('X', CapsLock::Off, kMaskShift); });
    ASSERT_EQ(doc.pGetCaretColumn(), 5);
    EXPECT_TRUE(painted.contains(view.lineRect(5))) << "the changed line";
    EXPECT_TRUE(painted.contains(StatusRect())) << "the caret's column in the status bar";
    EXPECT_EQ(view.status()[0].text, "Col:5 Line:5");
    EXPECT_FALSE(painted.intersects(view.lineRect(7))) << "a line the key did not touch";
    EXPECT_FALSE(painted.intersects(QRect(0, kRulerTop, view.width(), kRulerHeight))) << "the ruler";
    int area = 0;
    for (const QRect& r : painted) area += r.width() * r.height();
    EXPECT_LT(area, view.width() * view.height() / 5) << "far less than the whole surface";

    // A caret move alone repaints the rows it left and reached.
    const QRegion moved = PaintedBy([&] { doc.pKeyPress(kKeyDown, CapsLock::Off, 0); });
    EXPECT_TRUE(moved.contains(view.lineRect(5)));
    EXPECT_TRUE(moved.contains(view.lineRect(6)));
    EXPECT_FALSE(moved.intersects(view.lineRect(9)));
}

TEST_F(ShownView, ALineBreakRepaintsEverythingBelowAndScrollingRepaintsAll)
{
    Show(40);
    doc.pSetCaretPtr(doc.pGetPosFromLineCol(3, 2));
    const QRegion painted = PaintedBy([&] { doc.pKeyPress(kKeyReturn, CapsLock::Off, 0); });
    const std::int32_t last = view.place().firstVisibleLine + view.layout().linesInView - 1;
    for (const std::int32_t line : {3, 4, 20, last}) EXPECT_TRUE(painted.contains(view.lineRect(line))) << line;
    EXPECT_FALSE(painted.intersects(view.lineRect(1))) << "lines above the break stay";
    EXPECT_EQ(view.status()[2].text, "FileLines:41");

    // A caret taken out of sight brings the view along: a full repaint.
    const QRegion scrolled = PaintedBy([&] { doc.pSetCaretPtr(doc.pGetPosFromLineCol(39, 0)); });
    EXPECT_GT(view.place().firstVisibleLine, 0);
    EXPECT_TRUE(scrolled.contains(view.rect().adjusted(0, kTextTop, 0, 0)));
}

TEST_F(ShownView, EditsUnderTheErrorMarkKeepItsLineAndItRepaintsWhenItChanges)
{
    Show(10);
    const QRegion marked = PaintedBy([&] { doc.pSetErrorMark(6); });
    EXPECT_TRUE(marked.contains(view.lineRect(6))) << "the underline sits below line 6";
    const ViewLayout& l = view.layout();
    auto underlined = [&](std::int32_t line) {
        return Paint().pixel(l.text.x + 300, LineTopY(l, line + 1, view.place().firstVisibleLine)) == qRgb(255, 0, 0);
    };
    EXPECT_TRUE(underlined(6));

    // Typing on the line and breaking lines above leave the mark on its line number.
    doc.pSetCaretPtr(doc.pGetPosFromLineCol(6, 3));
    doc.pInsertText("abc");
    doc.pSetCaretPtr(doc.pGetPosFromLineCol(1, 0));
    doc.pInsertText("\r\r");
    EXPECT_EQ(doc.pGetErrorLine(), 6);
    EXPECT_EQ(view.errorLine(), 6);
    EXPECT_TRUE(underlined(6));

    // Lines removed under it: the mark shows on the last line.
    doc.pSelect(doc.pGetPosFromLineCol(3, 0), doc.pGetPosFromLineCol(11, 0));
    doc.pDeleteSelection();
    ASSERT_EQ(doc.pGetContentExtents().lineCount, 4);
    EXPECT_EQ(doc.pGetErrorLine(), 3);
    EXPECT_TRUE(underlined(3));

    const QRegion cleared = PaintedBy([&] { view.pErrorClear(); });
    EXPECT_TRUE(cleared.contains(view.lineRect(3)));
    EXPECT_EQ(doc.pGetErrorLine(), -1);
    EXPECT_FALSE(underlined(3));
}

TEST_F(ShownView, AMarkClearedOnADocumentNotShownStaysClearedWhenShown)
{
    Show(10);
    clsEditorBox other;
    other.pInit(1, "", "u.py", EditorConfig{});
    const std::string text = "a\rb\rc\rd\re";
    other.pLoadNormalisedText(ByteBuffer(text.begin(), text.end()));
    view.pHighlightLine(3, ErrorFlag::Set);  // on the shown document
    other.pSetErrorMark(2);
    view.setDocument(&other);
    EXPECT_EQ(view.errorLine(), 2);
    view.setDocument(&doc);
    other.pClearErrorMark();  // one call, with the other document out of sight
    EXPECT_EQ(view.errorLine(), 2) << "the shown document keeps its own mark";
    view.setDocument(&other);
    EXPECT_EQ(view.errorLine(), -1);
    const ViewLayout& l = view.layout();
    EXPECT_FALSE(test::hasPixel(Paint(), QRect(l.text.x, l.text.y, l.text.width, l.text.height), qRgb(255, 0, 0)));
}

TEST_F(ShownView, ADocumentThatGoesLeavesTheViewEmpty)
{
    Show(5);
    {
        clsEditorBox brief;
        brief.pInit(1, "", "b.py", EditorConfig{});
        view.setDocument(&brief);
        EXPECT_NE(brief.pGetViewListener(), nullptr);
        EXPECT_EQ(doc.pGetViewListener(), nullptr) << "the document shown before is let go";
    }
    EXPECT_EQ(view.document(), nullptr);
    Paint();  // nothing left to read
    view.setDocument(&doc);
    EXPECT_EQ(view.document(), &doc);
}

}  // namespace
