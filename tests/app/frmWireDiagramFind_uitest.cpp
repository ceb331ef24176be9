// "Find" hosted by the main window: Ctrl+F and the editor pop-up open it beside the window's right
// edge, the selection is searched at once, typing searches again, the buttons step and wrap, the
// history fills, the match is scrolled into view.

#include "app/frmWireDiagram.h"
#include "editor/ctlEditorView.h"
#include "editor/frmFind.h"
#include "support/QtTestHelpers.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestHome.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormSmallStyle.h"
#include "ui/ctlFormStyle.h"
#include "ui/modSmallFrameRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

using namespace pennix;
using pennix::test::currentHome;
using pennix::test::writeFile;

namespace {

const char* const kMath = "import math\nx = math.pi\nprint(math)\n";

struct Window {
    frmWireDiagram w{frmWireDiagram::Timers::Manual};
    Window()
    {
        w.setFileDialogs(std::make_unique<test::ScriptedFileDialogs>());
        w.Form_Load();
        w.setGeometry(120, 80, 800, 500);
        w.show();
        test::pumpEvents(20);
    }
    clsEditorBox& doc() { return *w.editor().pDocument(); }
    int open(const std::string& name, const std::string& text)
    {
        const std::string path = currentHome().root + "/" + name;
        writeFile(path, text);
        return w.editor().pEditor_OpenPath(path, modEditor::OpenSource::Dialog);
    }
    // Text positions (no gap in them) of the selection: start and length.
    std::pair<int, int> selection()
    {
        const clsEditorBox& d = doc();
        const int gap = d.pGetPstGapPtr() - d.pGetGapPtr();
        const int start = d.pGetSlctStartPtr();
        return {start <= d.pGetGapPtr() ? start : start - gap, d.pGetSelectedCharCnt()};
    }
    frmFind& ctrlF()
    {
        test::sendKey(w, Qt::Key_F, Qt::ControlModifier);
        frmFind* find = w.findWindow();
        EXPECT_NE(find, nullptr);
        EXPECT_TRUE(test::pumpUntil([&] { return find && find->isVisible(); }));
        return *find;
    }
    std::string status() { return w.findWindow()->statusBox()->text().toStdString(); }
};

TEST(MainWindowFind, CtrlFSearchesTheTrimmedSelectionAtOnceBesideTheWindowsRightEdge)
{
    Window win;
    ASSERT_EQ(win.open("m.py", kMath), 1);
    // " math" on line 1 with the blank before it.
    win.doc().pSelect(win.doc().pGetPosFromLineCol(1, 3), win.doc().pGetPosFromLineCol(1, 8));
    ASSERT_EQ(win.doc().pGetSelectedText(), " math");
    frmFind& find = win.ctrlF();
    EXPECT_EQ(find.termBox()->currentText(), "math");
    EXPECT_EQ(win.status(), "Ptr=7 Line=0 of 3 matches");
    EXPECT_EQ(win.selection(), std::make_pair(7, 4));

    const QRect main = win.w.frameGeometry();
    const QRect at = find.frameGeometry();
    EXPECT_EQ(at.x() + at.width(), main.x() + main.width() - 30);
    EXPECT_EQ(at.y(), main.y() + 30);
    EXPECT_EQ(find.frame()->uCaption(), "Find");

    // The look: the whole window drawn, kept for the record.
    const QImage image = test::renderWidget(find);
    EXPECT_FALSE(image.isNull());
    image.save(QString::fromStdString(currentHome().root + "/find.png"));
}

TEST(MainWindowFind, TypingSearchesAgainAndTheButtonsStepAndWrap)
{
    Window win;
    ASSERT_EQ(win.open("m.py", kMath), 1);
    frmFind& find = win.ctrlF();
    EXPECT_EQ(win.status(), "") << "nothing selected: no search";
    QLineEdit& term = *find.termBox()->lineEdit();
    test::typeText(term, "mat");
    EXPECT_EQ(win.status(), "Ptr=7 Line=0 of 3 matches");
    test::typeText(term, "hs");
    EXPECT_EQ(win.status(), "No matches");
    EXPECT_EQ(win.selection(), std::make_pair(7, 4)) << "the selection stays";
    test::sendKey(term, Qt::Key_Backspace);
    EXPECT_EQ(win.status(), "Ptr=7 Line=0 of 3 matches");

    struct Press {
        int button;  // 0 Find Next, 1 Find Previous
        const char* status;
        int start;
    };
    const Press presses[] = {
        {0, "Ptr=16 Line=1 of 3 matches", 16}, {0, "Ptr=30 Line=2 of 3 matches", 30},
        {0, "Ptr=7 Line=0 of 3 matches", 7},   {1, "Ptr=7 Line=0 of 3 matches", 7},
        {1, "Ptr=30 Line=2 of 3 matches", 30},
    };
    for (const Press& p : presses) {
        test::clickRowButton(*find.buttons(), p.button);
        EXPECT_EQ(win.status(), p.status);
        EXPECT_EQ(win.selection(), std::make_pair(p.start, 4));
        EXPECT_EQ(win.doc().pGetCaretPtr(), win.doc().pGetSlctEndPtr()) << "the caret after the match";
    }
    // The first step after the search put the term in the history list.
    ASSERT_EQ(find.termBox()->count(), 1);
    EXPECT_EQ(find.termBox()->itemText(0), "math");

    // Options: a click stores the flag and searches nothing.
    test::click(*find.matchCaseBox(), QPoint(8, find.matchCaseBox()->height() / 2));
    EXPECT_TRUE(win.w.editor().pFindState().options.matchCase);
    EXPECT_EQ(win.status(), "Ptr=30 Line=2 of 3 matches");
    test::sendKey(term, Qt::Key_A, Qt::ControlModifier);
    test::typeText(term, "Math");
    EXPECT_EQ(win.status(), "No matches");

    // A history pick (Down in the term box) searches that term again.
    test::sendKey(term, Qt::Key_Down);
    EXPECT_EQ(find.termBox()->currentText(), "math");
    EXPECT_EQ(win.status(), "Ptr=7 Line=0 of 3 matches");
}

TEST(MainWindowFind, SelectionsThatAreNoTermAndTheMatchScrolledToTheThirdLine)
{
    Window win;
    std::string text;
    for (int i = 0; i < 120; ++i) text += i == 80 ? "needle = 1\n" : "x = " + std::to_string(i) + "\n";
    ASSERT_EQ(win.open("long.py", text), 1);

    // A selection with a line end is not taken over: the term box keeps its text.
    frmFind& find = win.ctrlF();
    const std::string seven = "Ptr=" + std::to_string(text.find("x = 7")) + " Line=7 of 11 matches";
    test::typeText(*find.termBox()->lineEdit(), "x = 7");
    EXPECT_EQ(win.status(), seven);
    win.doc().pSelect(win.doc().pGetPosFromLineCol(2, 0), win.doc().pGetPosFromLineCol(3, 2));
    win.ctrlF();
    EXPECT_EQ(find.termBox()->currentText(), "x = 7");
    EXPECT_EQ(win.status(), seven);

    // 51 selected characters: "Error", the selection and the view as they were.
    ASSERT_EQ(win.open("wide.py", std::string(60, 'w') + "\n"), 1);
    win.doc().pSelect(0, 51);
    win.ctrlF();
    EXPECT_EQ(win.status(), "Error");
    EXPECT_EQ(win.selection(), std::make_pair(0, 51));

    // Back on the long text: the match on line 80 becomes the third visible line.
    ASSERT_EQ(win.w.editor().pEditor_FileTabClick(0), 1);
    ASSERT_EQ(win.doc().pGetFileName(), "long.py");
    win.doc().pClearSelection();
    test::sendKey(*find.termBox()->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    test::typeText(*find.termBox()->lineEdit(), "needle");
    EXPECT_EQ(win.status(), "Ptr=" + std::to_string(text.find("needle")) + " Line=80 of 1 matches");
    EXPECT_EQ(win.w.view()->place().firstVisibleLine, 78);
}

// The editor pop-up's "Find" (item 14) by a real right click; closing by the frame's close button
// and opening again keeps the options and lists the history.
TEST(MainWindowFind, PopUpItemOpensItAndReopeningKeepsTheOptionsAndTheHistory)
{
    Window win;
    ASSERT_EQ(win.open("m.py", kMath), 1);
    const QPoint at(60, 60);
    test::sendMouse(*win.w.view(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    test::sendMouse(*win.w.view(), QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    QMenu* menu = win.w.editorPopUp();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(test::pumpUntil([&] { return menu->isVisible(); }));
    QAction* findItem = nullptr;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->data().toInt() == 14) findItem = a;
    ASSERT_NE(findItem, nullptr);
    test::click(*menu, menu->actionGeometry(findItem).center());
    frmFind* find = win.w.findWindow();
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(test::pumpUntil([&] { return find->isVisible(); }));

    test::typeText(*find->termBox()->lineEdit(), "print");
    test::clickRowButton(*find->buttons(), 0);
    EXPECT_EQ(win.status(), "Ptr=24 Line=2 of 1 matches");
    test::click(*find->wholeWordBox(), QPoint(8, find->wholeWordBox()->height() / 2));
    find->mismatchList()->setFocus();
    test::sendKey(*find->mismatchList(), Qt::Key_Down);
    EXPECT_EQ(win.w.editor().pFindState().options.maxMismatches, 1);

    const SmallFrameLayout l = find->frame()->layout();
    test::click(*find->frame(), QPoint(l.close.x + l.close.w / 2, l.close.y + l.close.h / 2));
    ASSERT_TRUE(test::pumpUntil([&] { return !find->isVisible(); }));
    win.ctrlF();
    EXPECT_EQ(win.w.findWindow(), find) << "the same window again";
    EXPECT_TRUE(find->wholeWordBox()->isChecked());
    EXPECT_FALSE(find->matchCaseBox()->isChecked());
    EXPECT_EQ(find->mismatchList()->currentText(), "1");
    ASSERT_EQ(find->termBox()->count(), 1);
    EXPECT_EQ(find->termBox()->itemText(0), "print");
}

}  // namespace

// Find stays on top while the main window does, and not once it no longer does.
TEST(MainWindowFind, StaysOnTopWithTheMainWindow)
{
    Window win;
    ASSERT_EQ(win.open("m.py", kMath), 1);
    win.w.frame()->setuStayOnTop(true);
    ASSERT_TRUE(win.w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    frmFind& find = win.ctrlF();
    EXPECT_TRUE(find.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    win.w.frame()->setuStayOnTop(false);
    find.hide();
    win.ctrlF();
    EXPECT_FALSE(find.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}
