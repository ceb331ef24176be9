// The "Outline" window hosted by the main window: opened from the editor pop-up, a click on a row
// moves the caret, Refresh, following the active document, clearing on close, [Outline] tracking.

#include "app/frmWireDiagram.h"
#include "editor/ctlEditorView.h"
#include "language/frmEditorOutline.h"
#include "support/QtTestHelpers.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestHome.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormStyle.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <gtest/gtest.h>

using namespace pennix;
using pennix::test::currentHome;
using pennix::test::readFile;
using pennix::test::writeFile;

namespace {

const char* const kShapes = "import math\n\nclass Shape:\n    pass\n\n\n\n\n\n\n\n    def area(self, r):\n"
                            "        return math.pi * r * r\n";

// Uses the same window start-up as the other main-window tests.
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
    int open(const std::string& name, const std::string& text)
    {
        const std::string path = currentHome().root + "/" + name;
        writeFile(path, text);
        // Returns pEditor_OpenPath's result, which the tests expect to be 1 when the file opens.
        return w.editor().pEditor_OpenPath(path, modEditor::OpenSource::Dialog);
    }
    // Right-click over the text and pick editor pop-up item `item` with the mouse.
    void popUpPick(int item)
    {
        const QPoint at(40, 40);
        test::sendMouse(*w.view(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        test::sendMouse(*w.view(), QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        QMenu* menu = w.editorPopUp();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(test::pumpUntil([&] { return menu->isVisible(); }));
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->data().toInt() == item) {
                test::click(*menu, menu->actionGeometry(a).center());
                return;
            }
        FAIL() << "no item " << item;
    }
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        QListWidget* list = w.outlineWindow()->list();
        // Collects the list's row texts from top to bottom.
        for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
        return out;
    }
    void clickRow(int row)
    {
        QListWidget* list = w.outlineWindow()->list();
        // Scrolls the row into view first, since visualItemRect of a row scrolled out of view
        // gives no point that can be clicked.
        list->scrollToItem(list->item(row));
        test::click(*list->viewport(), list->visualItemRect(list->item(row)).center());
    }
};

TEST(MainWindowOutline, PopUpOpensTheOutlineAndARowClickPutsTheCaretAtTheLineStart)
{
    Window win;
    ASSERT_EQ(win.open("shapes.py", kShapes), 1);
    EXPECT_EQ(win.w.outlineWindow(), nullptr);
    win.popUpPick(34);
    frmEditorOutline* outline = win.w.outlineWindow();
    ASSERT_NE(outline, nullptr);
    ASSERT_TRUE(test::pumpUntil([&] { return outline->isVisible(); }));
    // With no stored place the window opens at (100, 50) with a size of 300x400.
    EXPECT_EQ(outline->geometry(), QRect(100, 50, 300, 400)) << "the default place";
    EXPECT_EQ(outline->header()->text(), "shapes.py");
    // Each row holds a four-digit 1-based line number, the kind padded to a fixed width, and the
    // name with its parameters.
    EXPECT_EQ(win.rows(), (std::vector<std::string>{"0003  Class    Shape", "0012  Function area(self, r)"}));

    win.clickRow(1);
    EXPECT_EQ(win.doc().pGetCaretLine(), 11);
    EXPECT_EQ(win.doc().pGetCaretColumn(), 0);
    // The view's top line must not be below the caret's line.
    EXPECT_LT(win.w.view()->place().firstVisibleLine, 12);
    win.clickRow(0);
    EXPECT_EQ(win.doc().pGetCaretLine(), 2);
    EXPECT_EQ(win.doc().pGetCaretColumn(), 0);

    // The look: the dark list with the rows in the option's colour, the Refresh row drawn.
    const QImage image = test::renderWidget(*outline);
    // The render is saved under the test home; the checks below read only the in-memory image.
    image.save(QString::fromStdString(currentHome().root + "/outline.png"));
    const QRect listArea = outline->list()->geometry();
    // The list area must contain the 0x202020 background and white row text.
    EXPECT_TRUE(test::hasPixel(image, listArea, qRgb(0x20, 0x20, 0x20)));
    EXPECT_TRUE(test::hasPixel(image, listArea, qRgb(255, 255, 255))) << "white rows for option 0";
}

TEST(MainWindowOutline, RefreshTabSwitchAndCloseKeepTheListWithTheActiveDocument)
{
    Window win;
    ASSERT_EQ(win.open("one.py", "def one():\n    pass\n"), 1);
    const int first = win.w.editor().pActiveSlot();
    ASSERT_EQ(win.open("two.py", "class Two:\n    pass\n"), 1);
    win.w.pShowOutline();
    frmEditorOutline* outline = win.w.outlineWindow();
    EXPECT_EQ(win.rows(), std::vector<std::string>{"0001  Class    Two"});

    // Typing does not rebuild; Refresh does.
    win.doc().pSetCaretPtr(0);
    test::typeText(win.w, "def top():");
    test::sendKey(win.w, Qt::Key_Return, Qt::NoModifier, "\r");
    // rfind with a start position of 0 checks that the text begins with "def top():\r".
    ASSERT_EQ(win.doc().pGetText().rfind("def top():\r", 0), 0u) << win.doc().pGetText();
    EXPECT_EQ(win.rows(), std::vector<std::string>{"0001  Class    Two"});
    test::clickRowButton(*outline->refreshRow(), 0);
    EXPECT_EQ(win.rows(), (std::vector<std::string>{"0002  Class    Two", "0001  Function top()"}));

    // Clicking the first tab must refill the outline for one.py and change the header.
    ASSERT_EQ(win.w.editor().pEditor_FileTabClick(first), 1);
    EXPECT_EQ(outline->header()->text(), "one.py");
    EXPECT_EQ(win.rows(), std::vector<std::string>{"0001  Function one()"});

    // After the close, the outline shows an empty header and no rows.
    ASSERT_EQ(win.w.editor().pEditor_Close(first), 1);
    EXPECT_EQ(outline->header()->text(), "");
    EXPECT_EQ(outline->list()->count(), 0);

    // A hidden outline does not follow.
    emit outline->frame()->CloseRequest();
    EXPECT_FALSE(outline->isVisible());
    ASSERT_EQ(win.w.editor().pEditor_FileTabClick(win.w.editor().pActiveSlot()), 1);
    EXPECT_EQ(outline->list()->count(), 0);
}

TEST(MainWindowOutline, PlaceIsWrittenOnTheThirdStillTickAfterAMove)
{
    Window win;
    for (int i = 0; i < 3; ++i) win.w.tmrStartup_Timer();  // the start-up write makes the file
    win.w.tmrEval_Timer();
    win.w.tmrEval_Timer();
    win.w.pShowOutline();
    frmEditorOutline* outline = win.w.outlineWindow();
    const std::string ini = currentHome().appDir + "/Pennix.ini";
    // The first tick takes the baseline place before the window is moved.
    outline->tmrPropsUpdate_Timer();
    const std::string before = readFile(ini);
    outline->move(130, 90);
    outline->tmrPropsUpdate_Timer();  // sees the move
    outline->tmrPropsUpdate_Timer();
    outline->tmrPropsUpdate_Timer();
    // Two still ticks after the tick that saw the move are not yet enough to write the file.
    EXPECT_EQ(readFile(ini), before) << "written too early";
    outline->tmrPropsUpdate_Timer();
    const std::string after = readFile(ini);
    // The section is written with "\r\n" line ends, and its size keeps the default 300x400.
    EXPECT_NE(after.find("[Outline]\r\nFontsize=9\r\nPosX=130\r\nPosY=90\r\nWidth=300\r\nHeight=400\r\n"),
              std::string::npos)
        << after;
}

TEST(MainWindowOutline, StoredPlaceOutsideTheLimitsOpensInsideThem)
{
    // The stored place is far off-screen and of an odd size: the window opens at 800x200, with its
    // top-left corner on the primary screen.
    writeFile(currentHome().appDir + "/Pennix.ini", "[Outline]\r\nPosX=-50000\r\nPosY=40\r\nWidth=5000\r\nHeight=90\r\n");
    Window win;
    win.w.pShowOutline();
    const QRect g = win.w.outlineWindow()->geometry();
    EXPECT_EQ(g.size(), QSize(800, 200));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(screen.contains(g.topLeft())) << g.x() << "," << g.y();
}

}  // namespace
