// Editing input through the real main window: key events as a keyboard sends them, the mouse on
// the drawn text, the desktop clipboard and the editor pop-up.

#include "app/frmWireDiagram.h"
#include "editor/ctlEditorView.h"
#include "platform/KeyCodes.h"
#include "support/QtTestHelpers.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestHome.h"
#include "ui/ctlFormStyle.h"
#include "ui/ctlTabGroup.h"
#include "ui/frmMessage.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace pennix;
using pennix::test::currentHome;

namespace {

struct Window {
    frmWireDiagram w{frmWireDiagram::Timers::Manual};
    Window()
    {
        w.setFileDialogs(std::make_unique<test::ScriptedFileDialogs>());
        w.Form_Load();
        w.resize(800, 500);
        w.show();
        test::pumpEvents(20);
    }
    clsEditorBox& doc() { return *w.editor().pDocument(); }
    std::string text() { return doc().pGetText(); }

    // One key as a keyboard sends it: press and release, with the X11 lock bit when Caps Lock is on.
    void key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}, bool capsLock = false)
    {
        const quint32 native = capsLock ? kNativeLockMask : 0;
        QKeyEvent press(QEvent::KeyPress, qtKey, mods, 0, 0, native, text);
        QApplication::sendEvent(&w, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, mods, 0, 0, native, text);
        QApplication::sendEvent(&w, &release);
    }
    void type(const QString& s)
    {
        for (const QChar c : s) {
            const bool upper = c.isUpper();
            key(c.toUpper().unicode(), upper ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
        }
    }
    void ctrl(int qtKey, Qt::KeyboardModifiers more = Qt::NoModifier)
    {
        key(qtKey, Qt::ControlModifier | more, QString(QChar(qtKey >= 'A' && qtKey <= 'Z' ? qtKey - 64 : 0)));
    }

    // The centre of a character cell of the view.
    QPoint cell(int line, int column)
    {
        const ViewLayout& l = w.view()->layout();
        const ViewPlace& p = w.view()->place();
        return {ColumnX(l, column, p.firstVisibleColumn) + l.charWidth / 4,
                LineTopY(l, line, p.firstVisibleLine) + l.lineHeight / 2};
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(at), QPointF(w.view()->mapToGlobal(at)), button, held, mods);
        QApplication::sendEvent(w.view(), &event);
    }
    void press(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, at, b, b, mods);
    }
    void release(QPoint at, Qt::MouseButton b = Qt::LeftButton) { mouse(QEvent::MouseButtonRelease, at, b, Qt::NoButton); }
    void doubleClick(QPoint at)
    {
        press(at);
        release(at);
        mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        release(at);
    }
    std::string selected()
    {
        const std::string all = text();
        const int gap = doc().pGetPstGapPtr() - doc().pGetGapPtr();
        auto pos = [&](int i) { return i <= doc().pGetGapPtr() ? i : i - gap; };
        const int from = pos(doc().pGetSlctStartPtr());
        return all.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(pos(doc().pGetSlctEndPtr()) - from));
    }
    void load(const std::string& content)
    {
        doc().pFileOpenSample(content, "Untitled1.py");
        w.view()->setDocument(w.editor().pDocument());
        w.view()->pRefresh();
    }
};

}  // namespace

TEST(MainWindowInput, KeyEventsTypeWhatTheirKeysShow)
{
    Window win;
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        bool caps;
        std::string typed;
    } cases[] = {
        {Qt::Key_At, Qt::ShiftModifier, "@", false, "@"},
        {Qt::Key_Slash, Qt::NoModifier, "/", false, "/"},
        {Qt::Key_QuoteDbl, Qt::ShiftModifier, "\"", false, "\""},
        {Qt::Key_A, Qt::ShiftModifier, "a", true, "a"},  // Caps Lock with Shift
        {Qt::Key_B, Qt::NoModifier, "B", true, "B"},
        {Qt::Key_C, Qt::ShiftModifier, "C", false, "C"},
        {Qt::Key_Space, Qt::NoModifier, " ", false, " "},
        {Qt::Key_5, Qt::KeypadModifier, "5", false, ""},  // keypad digits type nothing
        {Qt::Key_Plus, Qt::KeypadModifier, "+", false, ""},
        {Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("\xc3\xa9"), false, ""},
        {Qt::Key_Dead_Acute, Qt::NoModifier, "", false, ""},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", false, ""},
        {Qt::Key_A, Qt::ControlModifier, "\x01", false, ""},  // selects all, types nothing
        {Qt::Key_Right, Qt::ShiftModifier, "", false, ""},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", false, ""},  // the selection goes, the text stays
    };
    for (const auto& c : cases) {
        const std::string before = win.text();
        win.key(c.key, c.mods, c.text, c.caps);
        EXPECT_EQ(win.text(), before + c.typed) << "key " << std::hex << c.key;
    }
    // Tab types spaces and keeps the focus; Backspace and Shift+Tab.
    win.w.setFocus();
    win.key(Qt::Key_Tab, Qt::NoModifier, "\t");
    win.key(Qt::Key_Backtab, Qt::ShiftModifier, "");
    EXPECT_EQ(win.text(), "@/\"aBC         ");
    win.type("w");
    win.key(Qt::Key_Backspace, Qt::NoModifier, "\x08");
    win.type("x y");
    win.key(Qt::Key_Backspace, Qt::ControlModifier, "\x08");
    EXPECT_EQ(win.text(), "@/\"aBC         x ");
    // Auto-repeat presses count as presses.
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x", true);
        QApplication::sendEvent(&win.w, &repeat);
    }
    EXPECT_EQ(win.text(), "@/\"aBC         x xxx");
}

TEST(MainWindowInput, ShortcutsUndoZoomAndSave)
{
    Window win;
    win.type("abc");
    win.ctrl(Qt::Key_Z);
    EXPECT_EQ(win.text(), "ab");
    const int zoom = win.w.view()->zoomStep();
    win.key(Qt::Key_Equal, Qt::ControlModifier, "=");
    EXPECT_EQ(win.w.view()->zoomStep(), zoom + 1);
    win.key(Qt::Key_Minus, Qt::ControlModifier, "-");
    win.key(Qt::Key_Minus, Qt::ControlModifier, "-");
    EXPECT_EQ(win.w.view()->zoomStep(), zoom - 1);
    win.key(Qt::Key_0, Qt::ControlModifier, "0");
    EXPECT_EQ(win.w.view()->zoomStep(), 0);
    auto& dialogs = static_cast<test::ScriptedFileDialogs&>(win.w.fileDialogs());
    const std::string path = currentHome().documents + "/typed.py";
    dialogs.fileAnswers.push_back({path});
    win.ctrl(Qt::Key_S);
    EXPECT_EQ(test::readFile(path), "ab");
}

TEST(MainWindowInput, MouseClickDragDoubleAndTripleClick)
{
    Window win;
    win.load("first line\rsecond = value_1\rthird");
    win.press(win.cell(1, 3));
    EXPECT_EQ(win.doc().pGetCaretLine(), 1);
    EXPECT_EQ(win.doc().pGetCaretColumn(), 3);
    win.mouse(QEvent::MouseMove, win.cell(2, 2), Qt::NoButton, Qt::LeftButton);
    win.type("ZZ");  // ignored while the button is held
    win.release(win.cell(2, 2));
    EXPECT_EQ(win.selected(), "ond = value_1\rth");
    win.press(win.cell(0, 1), Qt::LeftButton, Qt::ShiftModifier);
    win.release(win.cell(0, 1));
    EXPECT_EQ(win.selected(), "irst line\rsec");

    win.doubleClick(win.cell(1, 12));
    EXPECT_EQ(win.selected(), "value_1");
    ASSERT_TRUE(win.w.view()->tripleClickArmed());
    win.press(win.cell(1, 12));
    win.release(win.cell(1, 12));
    EXPECT_EQ(win.selected(), "second = value_1\r");
    // The selection shows in the selection colour.
    const QImage image = test::renderWidget(*win.w.view());
    const std::uint32_t back = win.w.view()->colors().SelectedBack;
    const QPoint at = win.cell(1, 4);
    EXPECT_TRUE(test::hasPixel(image, QRect(at.x() - 2, at.y() - 2, 6, 6), qRgb((back >> 16) & 255, (back >> 8) & 255, back & 255)));
    // Typing "#" over the triple-clicked line comments that line alone.
    win.type("#");
    EXPECT_EQ(win.text(), "first line\r#second = value_1\rthird");

    // After the 250 ms a press is an ordinary click again.
    win.doubleClick(win.cell(0, 2));
    ASSERT_TRUE(test::pumpUntil([&] { return !win.w.view()->tripleClickArmed(); }, 5000));
    win.press(win.cell(0, 2));
    win.release(win.cell(0, 2));
    EXPECT_EQ(win.doc().pGetSlctLen(), 0);
    // Clicks in the gutter and below the text clamp.
    win.press(QPoint(8, win.cell(1, 0).y()));
    win.release(QPoint(8, win.cell(1, 0).y()));
    EXPECT_EQ(win.doc().pGetCaretColumn(), 0);
    EXPECT_EQ(win.doc().pGetCaretLine(), 1);
    win.press(win.cell(30, 3));
    win.release(win.cell(30, 3));
    EXPECT_EQ(win.doc().pGetCaretLine(), 2);
    EXPECT_EQ(win.doc().pGetCaretColumn(), 3);
    // A double click on the right half of a word's last letter still selects the word.
    win.doubleClick(win.cell(1, 16) + QPoint(win.w.view()->layout().charWidth / 2, 0));
    EXPECT_EQ(win.selected(), "value_1");
}

TEST(MainWindowInput, ClipboardKeysUseTheDesktopClipboard)
{
    Window win;
    QClipboard* board = QGuiApplication::clipboard();
    win.load("one\rtwo");
    win.doc().pSelectAll();
    win.ctrl(Qt::Key_C);
    EXPECT_EQ(board->text().toStdString(), "one\ntwo") << "stored with this platform's line ends";
    win.ctrl(Qt::Key_X);
    EXPECT_EQ(win.text(), "");
    board->setText("a\r\nb\tc\n");
    win.ctrl(Qt::Key_V);
    EXPECT_EQ(win.text(), "a\rb    c\r");
    board->setText(QString(10001, 'q'));
    win.ctrl(Qt::Key_V);
    frmMessage* message = win.w.findChild<frmMessage*>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(win.text(), "a\rb    c\r");
}

TEST(MainWindowInput, RightClickShowsThePopUpWithItsEnabling)
{
    Window win;
    win.load("x = 1\ry = 2\rz = 3\r");
    QGuiApplication::clipboard()->clear();
    win.press(win.cell(1, 1), Qt::RightButton);
    win.release(win.cell(1, 1), Qt::RightButton);
    QMenu* menu = win.w.editorPopUp();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(test::pumpUntil([&] { return menu->isVisible(); }));
    std::map<int, QAction*> actions;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) actions[a->data().toInt()] = a;
    EXPECT_EQ(actions.size(), 19u) << "Show Library Info only after a library word";
    EXPECT_EQ(actions[16]->text(), "Comment Line or Block");
    EXPECT_EQ(actions[4]->text(), "Cut  (Windows clipboard)");
    for (const int item : {4, 5, 6, 7, 8, 11}) EXPECT_FALSE(actions[item]->isEnabled()) << item;
    for (const int item : {3, 14, 16, 17, 18, 34, 35}) EXPECT_TRUE(actions[item]->isEnabled()) << item;
    menu->close();

    // Lines 1-2 selected with their line ends, then Comment from the pop-up.
    win.press(win.cell(0, 0));
    win.mouse(QEvent::MouseMove, win.cell(2, 0), Qt::NoButton, Qt::LeftButton);
    win.release(win.cell(2, 0));
    win.press(win.cell(1, 1), Qt::RightButton);
    win.release(win.cell(1, 1), Qt::RightButton);
    menu = win.w.editorPopUp();
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions())
        if (a->data().toInt() == 16) {
            EXPECT_TRUE(a->isEnabled());
            a->trigger();
        }
    EXPECT_EQ(win.text(), "#x = 1\r#y = 2\rz = 3\r");
    win.w.pEditorPopUpReturn(PopUpItem::InsertBlankLine);
    EXPECT_EQ(win.doc().pGetContentExtents().lineCount, 5);
}

TEST(MainWindowInput, PopUpCarriesTheBlockCommandsOverTheWholeText)
{
    Window win;
    win.load("a\rb\rc");
    win.doc().pSelectAll();
    win.press(win.cell(1, 0), Qt::RightButton);
    win.release(win.cell(1, 0), Qt::RightButton);
    QMenu* menu = win.w.editorPopUp();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(test::pumpUntil([&] { return menu->isVisible(); }));
    QAction* comment = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "Comment Line or Block") comment = a;
    ASSERT_NE(comment, nullptr);
    comment->trigger();
    EXPECT_EQ(win.text(), "#a\r#b\r#c");
    menu->close();
}

TEST(MainWindowInput, ClickingLeavesTheViewWhereItIs)
{
    Window win;
    std::string text;
    for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\r";
    win.load(text);
    win.doc().pSetCaretPtr(0);
    win.w.view()->pRefresh();
    win.w.view()->pScrollTo(0, ScrollAxis::Vertical);
    const int inView = win.w.view()->layout().linesInView;
    ASSERT_GT(inView, 5);
    win.press(win.cell(inView - 1, 2));
    win.release(win.cell(inView - 1, 2));
    EXPECT_EQ(win.doc().pGetCaretLine(), inView - 1);
    EXPECT_EQ(win.w.view()->place().firstVisibleLine, 0);
    // Keys bring a caret outside the view back into it.
    win.key(Qt::Key_Down);
    win.key(Qt::Key_Down);
    EXPECT_GT(win.w.view()->place().firstVisibleLine, 0);
    const int first = win.w.view()->place().firstVisibleLine;
    EXPECT_GE(win.doc().pGetCaretLine(), first);
    EXPECT_LT(win.doc().pGetCaretLine(), first + inView);
}

namespace {

// 300 lines of 200 characters each, the view at the top left and the caret at a cell.
struct WideWindow : Window {
    WideWindow()
    {
        std::string content;
        for (int i = 0; i < 300; ++i) content += std::string(200, static_cast<char>('a' + i % 26)) + "\r";
        load(content);
    }
    const ViewPlace& place() { return w.view()->place(); }
    int columns() { return w.view()->layout().columnsInView; }
    int lines() { return w.view()->layout().linesInView; }
    void scrollTo(int line, int column)
    {
        w.view()->pScrollTo(line, ScrollAxis::Vertical);
        w.view()->pScrollTo(column, ScrollAxis::Horizontal);
    }
    void clickAt(int line, int column)
    {
        press(cell(line, column));
        release(cell(line, column));
    }
    // The caret's line and column lie inside the lines and columns the view shows.
    ::testing::AssertionResult caretShown()
    {
        const int line = doc().pGetCaretLine();
        const int column = doc().pGetCaretColumn();
        const ViewPlace& p = place();
        if (line >= p.firstVisibleLine && line < p.firstVisibleLine + lines() && column >= p.firstVisibleColumn &&
            column < p.firstVisibleColumn + columns())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "caret " << line << ":" << column << " view " << p.firstVisibleLine
                                             << ":" << p.firstVisibleColumn;
    }
};

}  // namespace

TEST(MainWindowInput, RightAndLeftScrollSidewaysByTheirRules)
{
    WideWindow win;
    win.scrollTo(0, 0);
    win.clickAt(3, 0);
    const int cols = win.columns();
    ASSERT_GT(cols, 10);
    // Right scrolls only once the column it leaves is past the view's last column but one.
    for (int i = 0; i < cols - 1; ++i) win.key(Qt::Key_Right);
    EXPECT_EQ(win.doc().pGetCaretColumn(), cols - 1);
    EXPECT_EQ(win.place().firstVisibleColumn, 0);
    win.key(Qt::Key_Right);
    EXPECT_EQ(win.place().firstVisibleColumn, 1);
    EXPECT_TRUE(win.caretShown());

    // With the caret left of the view, Right makes the column it leaves the first one.
    win.scrollTo(0, cols + 10);
    win.key(Qt::Key_Right);
    EXPECT_EQ(win.doc().pGetCaretColumn(), cols + 1);
    EXPECT_EQ(win.place().firstVisibleColumn, cols);

    // Left scrolls nothing while the caret stays in view, then just enough past the left edge.
    win.key(Qt::Key_Left);
    EXPECT_EQ(win.place().firstVisibleColumn, cols);
    win.key(Qt::Key_Left);
    EXPECT_EQ(win.doc().pGetCaretColumn(), cols - 1);
    EXPECT_EQ(win.place().firstVisibleColumn, cols - 1);

    // Left over the start of the top row goes to the end of the line above and shows it.
    win.scrollTo(10, 0);
    win.clickAt(10, 0);
    win.key(Qt::Key_Left);
    EXPECT_EQ(win.doc().pGetCaretLine(), 9);
    EXPECT_EQ(win.place().firstVisibleLine, 9);
    EXPECT_EQ(win.place().firstVisibleColumn, 200 + 2 - cols);
    EXPECT_TRUE(win.caretShown());
}

TEST(MainWindowInput, EditsAndKeysBringAHiddenCaretBackJustEnough)
{
    WideWindow win;
    const int cols = win.columns();
    // Backspace on the top row joins it to the line above, which becomes the top row.
    win.scrollTo(20, 0);
    win.clickAt(20, 0);
    win.key(Qt::Key_Backspace, Qt::NoModifier, "\b");
    EXPECT_EQ(win.doc().pGetCaretLine(), 19);
    EXPECT_EQ(win.doc().pGetCaretColumn(), 200);
    EXPECT_EQ(win.doc().pGetLineLength(19), 400);
    EXPECT_EQ(win.place().firstVisibleLine, 19);
    EXPECT_EQ(win.place().firstVisibleColumn, 200 + 2 - cols);
    EXPECT_TRUE(win.caretShown());

    // Down scrolls only when the caret would go below the last row; Up above the first.
    const int rows = win.lines();
    win.scrollTo(0, 0);
    win.clickAt(rows - 2, 0);
    win.key(Qt::Key_Down);
    EXPECT_EQ(win.place().firstVisibleLine, 0);
    win.key(Qt::Key_Down);
    EXPECT_EQ(win.place().firstVisibleLine, 1);
    win.scrollTo(40, 0);
    win.clickAt(40, 0);
    win.key(Qt::Key_Up);
    EXPECT_EQ(win.place().firstVisibleLine, 39);

    // A key that moves nothing still brings back a caret scrolled out of sight.
    win.scrollTo(200, 150);
    win.key(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    EXPECT_EQ(win.place().firstVisibleLine, 39);
    EXPECT_EQ(win.place().firstVisibleColumn, 0);
}

TEST(MainWindowInput, TypingPastTheRightEdgeKeepsTwoColumnsFree)
{
    Window win;
    // Narrow enough that the line limit (100 by default) leaves room to type past the edge.
    win.w.resize(500, 400);
    test::pumpEvents(20);
    const int cols = win.w.view()->layout().columnsInView;
    ASSERT_LT(cols + 3, 100);
    win.type(QString(cols - 1, QLatin1Char('x')));
    EXPECT_EQ(win.w.view()->place().firstVisibleColumn, 0);
    win.type("y");
    EXPECT_EQ(win.doc().pGetCaretColumn(), cols);
    EXPECT_EQ(win.w.view()->place().firstVisibleColumn, 2);
    win.type("z");
    EXPECT_EQ(win.w.view()->place().firstVisibleColumn, 2);
    win.type("w");
    EXPECT_EQ(win.w.view()->place().firstVisibleColumn, 4);
    // Enter goes back to column 0, which brings the view back to the left edge.
    win.key(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(win.w.view()->place().firstVisibleColumn, 0);
}

TEST(MainWindowInput, UndoButtonUpdatesTheChangedMarkAndStatus)
{
    Window win;
    win.type("ab");
    ASSERT_TRUE(win.w.tabStrip()->rules().tab(0).needToSave);
    test::clickRowButton(*win.w.runButtons(), 1);
    EXPECT_EQ(win.text(), "a");
    test::clickRowButton(*win.w.runButtons(), 1);
    EXPECT_EQ(win.text(), "");
    // Emptied again, the document has nothing to lose.
    EXPECT_FALSE(win.w.tabStrip()->rules().tab(0).needToSave);
    const auto& status = win.w.view()->status();
    const auto file = std::find_if(status.begin(), status.end(), [](const ViewStatusItem& s) { return s.x == kStatusFileX; });
    ASSERT_NE(file, status.end());
    EXPECT_EQ(file->text, "FileBytes:0  FileLines:1");
}
