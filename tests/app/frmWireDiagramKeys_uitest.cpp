// The keys every editor has, as key events through the real main window and its view: Page Down
// turns the view with the caret, Home / Shift+End / Delete empties a line in one undo step,
// Ctrl+A then typing replaces the text.

#include "app/frmWireDiagram.h"
#include "editor/ctlEditorView.h"
#include "support/QtTestHelpers.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <string>

using namespace pennix;

namespace {

// Builds the main window with manual timers and scripted file dialogs, runs its load step, shows
// it at 800x500 and pumps events so the shown window has a layout before the first key arrives.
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
    // Sends the press and then the release to the main window itself, not to the view, so the
    // window's own key routing is what the test exercises; `text` carries the typed character or
    // control code, for example "\x7f" for Delete.
    void key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, mods, 0, 0, 0, text);
        QApplication::sendEvent(&w, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, mods, 0, 0, 0, text);
        QApplication::sendEvent(&w, &release);
    }
    void load(const std::string& content)
    {
        // Replaces the document's content under the name "Untitled1.py", then binds the view to
        // the document again and refreshes it so its layout reflects the new text.
        doc().pFileOpenSample(content, "Untitled1.py");
        w.view()->setDocument(w.editor().pDocument());
        w.view()->pRefresh();
    }
};

}  // namespace

TEST(MainWindowKeys, PageKeysTurnTheViewWithTheCaretAndStopAtTheEnds)
{
    Window win;
    std::string text;
    for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\r";
    win.load(text + "end");
    win.key(Qt::Key_Home, Qt::ControlModifier);
    win.key(Qt::Key_Right);
    win.key(Qt::Key_Right);
    const int inView = win.w.view()->layout().linesInView;
    ASSERT_GT(inView, 5);
    EXPECT_EQ(win.w.view()->place().firstVisibleLine, 0);

    win.key(Qt::Key_PageDown);
    EXPECT_EQ(win.doc().pGetCaretLine(), inView - 1);
    EXPECT_EQ(win.doc().pGetCaretColumn(), 2);
    EXPECT_EQ(win.w.view()->place().firstVisibleLine, inView - 1) << "the caret keeps its row";
    win.key(Qt::Key_PageDown);
    EXPECT_EQ(win.doc().pGetCaretLine(), 2 * (inView - 1));
    EXPECT_EQ(win.w.view()->place().firstVisibleLine, 2 * (inView - 1));
    win.key(Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_EQ(win.doc().pGetCaretLine(), inView - 1);
    EXPECT_EQ(win.doc().pGetSelectedCharCnt(), static_cast<std::int32_t>(text.find("line " + std::to_string(2 * (inView - 1))) -
                                                                          text.find("line " + std::to_string(inView - 1))));

    // 300 / (inView - 1) + 2 pages move farther than the 200 lines hold, so the caret reaches the
    // end and the last pages cannot move it further.
    for (int i = 0; i < 300 / (inView - 1) + 2; ++i) win.key(Qt::Key_PageDown);
    EXPECT_EQ(win.doc().pGetCaretLine(), 200);
    EXPECT_EQ(win.doc().pGetCaretColumn(), 3) << "the last Page Down goes to the end";
    const ViewPlace bottom = win.w.view()->place();
    // With 20 lines in view, the expected top line is 201 + 2 - 20 = 183.
    EXPECT_EQ(bottom.firstVisibleLine, 201 + 2 - inView) << "the view stops at its last place";
    for (int i = 0; i < 300 / (inView - 1) + 2; ++i) win.key(Qt::Key_PageUp);
    EXPECT_EQ(win.doc().pGetCaretPtr(), 0);
    EXPECT_EQ(win.w.view()->place().firstVisibleLine, 0);
    EXPECT_EQ(win.doc().pGetText(), text + "end") << "moving changes no text";
}

TEST(MainWindowKeys, HomeShiftEndDeleteEmptiesALineInOneUndoStep)
{
    Window win;
    // The middle line is four blanks followed by the 11 characters "second line".
    win.load("first\r    second line\rthird");
    // Up takes the caret to the indented middle line, and Home then goes to its first non-blank
    // character at column 4.
    win.key(Qt::Key_Up);
    win.key(Qt::Key_Home);
    EXPECT_EQ(win.doc().pGetCaretColumn(), 4);
    win.key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(win.doc().pGetSelectedCharCnt(), 11);
    win.key(Qt::Key_Delete, Qt::NoModifier, "\x7f");
    EXPECT_EQ(win.doc().pGetText(), "first\r    \rthird");
    win.key(Qt::Key_Home);  // a line of blanks: its first non-blank place is its end, so to column 0
    EXPECT_EQ(win.doc().pGetCaretColumn(), 0);
    win.key(Qt::Key_End, Qt::ShiftModifier);
    // The first Delete removes the four blanks and the second removes the "\r", which joins the
    // empty line with "third".
    win.key(Qt::Key_Delete, Qt::NoModifier, "\x7f");
    win.key(Qt::Key_Delete, Qt::NoModifier, "\x7f");
    EXPECT_EQ(win.doc().pGetText(), "first\rthird") << "the line is gone";
    win.key(Qt::Key_Z, Qt::ControlModifier, "\x1a");
    // Each of the three deletes undoes as its own step: the join first, then the blanks, then the
    // selected "second line".
    EXPECT_EQ(win.doc().pGetText(), "first\r\rthird");
    win.key(Qt::Key_Z, Qt::ControlModifier, "\x1a");
    win.key(Qt::Key_Z, Qt::ControlModifier, "\x1a");
    EXPECT_EQ(win.doc().pGetText(), "first\r    second line\rthird");

    // Ctrl+A selects all the text, and typing "q" then replaces the whole selection.
    win.key(Qt::Key_A, Qt::ControlModifier, "\x01");
    win.key(Qt::Key_Q, Qt::NoModifier, "q");
    EXPECT_EQ(win.doc().pGetText(), "q");
    // Ctrl+Shift+Left selects back over "q", and Ctrl+Delete removes that selection, which leaves
    // the document empty.
    win.key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    win.key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(win.doc().pGetText(), "");
}
