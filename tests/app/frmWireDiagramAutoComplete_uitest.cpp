// Auto-complete in the main window with real keys and clicks: the period's delay, what cancels it,
// the list and information windows, inserting a name, Ctrl+I, the right-click item, and
// Preferences' library file.

#include "app/frmWireDiagram.h"
#include "editor/ctlEditorView.h"
#include "language/frmAutoComplete.h"
#include "language/frmAutoCompleteFuncInfo.h"
#include "settings/frmPreferences.h"
#include "support/QtTestHelpers.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestHome.h"
#include "ui/ctlButtonGroup.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <gtest/gtest.h>

using namespace pennix;
using pennix::test::currentHome;

namespace {

// Typed key by key; "\r" is the Return key.
void Type(QWidget& w, const QString& text)
{
    // Each character is sent as its own key event. "\r" goes as the Return key with "\r" as its
    // text; every other character goes through typeText.
    for (QChar c : text) {
        if (c == '\r')
            test::sendKey(w, Qt::Key_Return, Qt::NoModifier, "\r");
        else
            test::typeText(w, QString(c));
    }
}

struct Window {
    // The window's timers are manual, so the tests call timer handlers directly where they need
    // them.
    frmWireDiagram w{frmWireDiagram::Timers::Manual};
    test::ScriptedFileDialogs* dialogs = nullptr;
    Window()
    {
        auto scripted = std::make_unique<test::ScriptedFileDialogs>();
        // The raw pointer is taken before the unique_ptr moves into the window, which then owns
        // the dialogs.
        dialogs = scripted.get();
        w.setFileDialogs(std::move(scripted));
        w.Form_Load();
        w.settings().Startup.Fast = true;
        // One manual call runs startup stage 0 on a fast start.
        w.tmrStartup_Timer();  // stage 0 loads the libraries
        w.resize(800, 500);
        w.show();
        w.activateWindow();
        // Events are pumped so the show and the activation take effect before any key is sent.
        test::pumpEvents(20);
    }
    clsEditorBox& doc() { return *w.editor().pDocument(); }
    std::string text() { return doc().pGetText(); }
    frmAutoComplete* list() { return w.autoCompleteWindow(); }
    // This is false until the list window exists at all.
    bool listShown() { return list() != nullptr && list()->isVisible(); }
    // A pending list is a running auto-complete timer.
    bool pending() { return w.autoCompleteTimer().isActive(); }
    QString infoHeader() { return list()->infoWindow()->headerText(); }
};

TEST(MainWindowAutoComplete, PeriodStartsTheDelayAndTheListInsertsTheChosenName)
{
    Window win;
    ASSERT_EQ(win.w.settings().AutoComplete.Delay, 3);
    Type(win.w, "x = math.");
    EXPECT_TRUE(win.pending());
    // With Delay at 3, the timer is a single-shot timer of 600 ms.
    EXPECT_EQ(win.w.autoCompleteTimer().interval(), 600);
    EXPECT_TRUE(win.w.autoCompleteTimer().isSingleShot());
    EXPECT_FALSE(win.listShown());

    // The caret's place when the delay ends, 10 pixels lower, moved left only as far as the pair
    // of windows needs to stay on the screen.
    ASSERT_TRUE(test::pumpUntil([&] { return win.listShown(); }, 3000));
    EXPECT_FALSE(win.pending());
    const auto [cx, cy] = win.doc().pCaretPixel();
    const QPoint caret = win.w.view()->mapToGlobal(QPoint(cx, cy + 10));
    frmAutoCompleteFuncInfo* info = win.list()->infoWindow();
    const QRect screen = win.list()->screen()->availableGeometry();
    EXPECT_EQ(win.list()->pos().y(), caret.y());
    // Worked example: with screen.right 1919, a list 300 wide and an info window 400 wide, x is at
    // most 1919 + 1 - 300 - 400 = 1220.
    EXPECT_EQ(win.list()->pos().x(), std::min(caret.x(), screen.right() + 1 - win.list()->width() - info->width()));
    EXPECT_EQ(win.list()->windowTitle(), "Auto Complete");
    EXPECT_EQ(win.list()->headerText(), "import math");
    QListWidget* rows = win.list()->list();
    // math's table gives 21 rows; the first is current and has the focus.
    ASSERT_EQ(rows->count(), 21);
    EXPECT_EQ(rows->currentRow(), 0);
    EXPECT_EQ(win.list()->focusWidget(), rows);
    ASSERT_TRUE(info->isVisible());
    EXPECT_LE(info->frameGeometry().right(), screen.right());
    // The info window sits flush against the list's right frame edge, at the same top.
    EXPECT_EQ(info->pos(), QPoint(win.list()->frameGeometry().right() + 1, win.list()->frameGeometry().top()));
    EXPECT_EQ(win.infoHeader(), ".sin(x)     sine of x (radians)");
    EXPECT_EQ(info->infoText(),
              "Aliens from other planets would know radians.\nDegrees were developed by Babylonian astronomers.");

    // Arrows change the information with the highlighted line.
    const std::pair<int, const char*> steps[] = {
        {Qt::Key_Down, ".cos(x)     cosine of x (radians)"},
        {Qt::Key_Down, ".tan(x)     tangent of x (radians)"},
        {Qt::Key_Up, ".cos(x)     cosine of x (radians)"},
        {Qt::Key_Up, ".sin(x)     sine of x (radians)"},
    };
    // Each arrow key moves the current row, and the info header follows it.
    for (const auto& [key, header] : steps) {
        test::sendKey(*rows, key);
        EXPECT_EQ(win.infoHeader(), header);
    }
    // The information window moves with the list, and the list keeps its offset from the main window.
    win.list()->move(win.list()->pos() + QPoint(30, 20));
    EXPECT_EQ(info->pos(), QPoint(win.list()->frameGeometry().right() + 1, win.list()->frameGeometry().top()));
    const QPoint listAt = win.list()->pos();
    // Moving the main window moves the list by the same offset, (-15, 10), once events are
    // handled.
    win.w.move(win.w.pos() + QPoint(-15, 10));
    ASSERT_TRUE(test::pumpUntil([&] { return win.list()->pos() != listAt; }, 1000));
    EXPECT_EQ(win.list()->pos(), listAt + QPoint(-15, 10));
    EXPECT_EQ(info->pos(), QPoint(win.list()->frameGeometry().right() + 1, win.list()->frameGeometry().top()));

    test::sendKey(*rows, Qt::Key_Return);
    // Return inserts the row's name with its opening parenthesis: ".sin(x)" gives "sin(".
    EXPECT_EQ(win.text(), "x = math.sin(");
    EXPECT_FALSE(win.listShown());
    EXPECT_FALSE(info->isVisible());
    // After the insert, focus goes back to the main window.
    EXPECT_TRUE(test::pumpUntil([&] { return QApplication::activeWindow() == &win.w; }));
    // Typing goes on in the text, as one more edit.
    Type(win.w, "1)");
    EXPECT_EQ(win.text(), "x = math.sin(1)");
}

TEST(MainWindowAutoComplete, ALetterAClickOrADocumentChangeCancelsThePendingList)
{
    struct Case {
        const char* name;
        std::function<void(Window&)> act;
    };
    // Each case runs in a fresh Window so that no state carries over between cases.
    const Case cases[] = {
        {"a letter", [](Window& win) { Type(win.w, "s"); }},
        {"a click in the text", [](Window& win) { test::click(*win.w.view(), QPoint(60, 30)); }},
        {"a tab switch", [](Window& win) { win.w.editor().pEditor_FileTabClick(0); }},
        {"a new document", [](Window& win) { win.w.editor().pEditor_New(); }},
        {"opening a file",
         [](Window& win) {
             const std::string path = currentHome().root + "/other.py";
             test::writeFile(path, "pass\n");
             win.w.editor().pEditor_OpenPath(path, modEditor::OpenSource::Dialog);
         }},
        {"closing the document", [](Window& win) { win.w.editor().pEditor_Close(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window win;
        // pEditor_New returns index 1, which is why the last case closes index 1, the active
        // document.
        ASSERT_EQ(win.w.editor().pEditor_New(), 1);  // a second document, active
        Type(win.w, "math.");
        ASSERT_TRUE(win.pending());
        c.act(win);
        EXPECT_FALSE(win.pending());
        // 700 ms is longer than the 600 ms delay, so a list that showed up late would be caught.
        test::pumpEvents(700);
        EXPECT_FALSE(win.listShown());
    }
}

TEST(MainWindowAutoComplete, TriggerWordsAndTheOtherWaysToOpenAndClose)
{
    Window win;
    // The word before the period: letter case is ignored; a longer word is another word.
    const std::pair<const char*, bool> words[] = {
        {"Math.", true}, {" xmath.", false}, {" xstatistics.", false}, {" statistics.", true}, {" 2.", false}};
    for (const auto& [typed, starts] : words) {
        Type(win.w, typed);
        EXPECT_EQ(win.pending(), starts) << typed;
        // The pending timer is stopped so each word starts from no delay.
        win.w.pAutoCompleteTimerSet(0);
    }

    // Ctrl+I on a library word opens the list at once; Escape closes both windows.
    Type(win.w, "\rplt");
    test::sendKey(win.w, Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(win.listShown());
    EXPECT_EQ(win.list()->headerText(), "import matplotlib.pyplot as plt");
    test::sendKey(*win.list()->list(), Qt::Key_Escape);
    EXPECT_FALSE(win.listShown());
    EXPECT_FALSE(win.list()->infoWindow()->isVisible());

    // A double click inserts the row's name: ".show()" gives "show(".
    Type(win.w, ".");
    // The handler is called by hand, so the list opens without waiting for the delay.
    win.w.tmrAutoComplete_Timer();
    ASSERT_TRUE(win.listShown());
    QListWidget* rows = win.list()->list();
    // Row 3 holds ".show()"; the click and the double click use its centre.
    const QRect show = rows->visualItemRect(rows->item(3));
    test::click(*rows->viewport(), show.center());
    EXPECT_EQ(win.infoHeader(), ".show()") << "a click updates the information too";
    test::sendMouse(*rows->viewport(), QEvent::MouseButtonDblClick, show.center(), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(win.listShown());
    // The last 9 characters are "plt.show(", the inserted name after the typed "plt.".
    EXPECT_EQ(win.text().substr(win.text().size() - 9), "plt.show(");

    // A key reaching the editor closes an open list.
    test::sendKey(win.w, Qt::Key_I, Qt::ControlModifier);
    EXPECT_FALSE(win.listShown()) << "the caret is after \"(\": no library word";
    Type(win.w, "\rtime");
    test::sendKey(win.w, Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(win.listShown());
    // A letter typed while the list is open reaches the editor and closes the list.
    Type(win.w, "x");
    EXPECT_FALSE(win.listShown());
}

TEST(MainWindowAutoComplete, LibraryBytesShowAsUtf8WhenValidElseAsLatin1)
{
    Window win;
    // The built-in data holds UTF-8: the right single quote shows as one character.
    Type(win.w, "statistics");
    test::sendKey(win.w, Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(win.listShown());
    QListWidget* rows = win.list()->list();
    // statistics has 6 rows; the checked text is in the last row.
    ASSERT_EQ(rows->count(), 6);
    EXPECT_EQ(rows->item(5)->text(), QString::fromUtf8(".correlation()  Pearson\u2019s correlation coefficient for two inputs"));
    test::sendKey(*rows, Qt::Key_Escape);

    // A file in an 8-bit code page: its bytes are not UTF-8, so each byte is one Latin-1 character.
    const std::string path = currentHome().root + "/latin1.txt";
    // The file holds bytes above 0x7F that do not form valid UTF-8.
    test::writeFile(path, "[cafe]\r.cr\xe8me()  caf\xe9 au lait\r\xe0 la fran\xe7\x61ise\r");
    // A return of 0 means the file loaded.
    ASSERT_EQ(win.w.session().autoComplete().pAutoComplete_LoadFile(path), 0);
    Type(win.w, "\rcafe");
    test::sendKey(win.w, Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(win.listShown());
    ASSERT_EQ(win.list()->list()->count(), 1);
    // Each non-ASCII byte is shown as the one Latin-1 character it stands for.
    EXPECT_EQ(win.list()->list()->item(0)->text(), QString::fromUtf8(".cr\u00e8me()  caf\u00e9 au lait"));
    EXPECT_EQ(win.infoHeader(), QString::fromUtf8(".cr\u00e8me()  caf\u00e9 au lait"));
    EXPECT_EQ(win.list()->infoWindow()->infoText(), QString::fromUtf8("\u00e0 la fran\u00e7aise"));
}

TEST(MainWindowAutoComplete, RightClickOnALibraryOffersShowLibraryInfoAfterFind)
{
    Window win;
    Type(win.w, "import math\rmath");
    const auto [x, y] = win.doc().pCaretPixel();
    // 4 pixels left of and below the caret falls on the word just typed.
    const QPoint at(x - 4, y + 4);  // over "math"
    test::sendMouse(*win.w.view(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    test::sendMouse(*win.w.view(), QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    QMenu* menu = win.w.editorPopUp();
    ASSERT_NE(menu, nullptr);
    std::vector<int> items;
    // Separators are skipped; each item's id is its action's data.
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) items.push_back(a->data().toInt());
    const auto find = std::find(items.begin(), items.end(), 14);
    ASSERT_NE(find, items.end());
    ASSERT_NE(find + 1, items.end());
    // Item 15 must come straight after item 14 in the menu.
    EXPECT_EQ(*(find + 1), 15);
    menu->close();
}

TEST(MainWindowAutoComplete, PreferencesOpenFileLoadsTheLibraryAndShowsTheStatus)
{
    Window win;
    win.w.pShowPreferences(0, 0);
    frmPreferences* prefs = win.w.preferencesWindow();
    ASSERT_NE(prefs, nullptr);
    // Before any file is chosen, the status reports the embedded data and its counts.
    EXPECT_EQ(prefs->statusBox(1)->text(), "Embedded Data Used  Lines=147  Libs=6  Funcs=52  InfoLines=83");

    const std::string good = currentHome().root + "/mine.txt";
    test::writeFile(good, "[gpio]\r\nimport gpio\r\n.setup(pin)\r\n");
    const std::string bad = currentHome().root + "/bad.txt";
    test::writeFile(bad, "no library here\n");
    // The scripted dialog answers in order: the good file, the bad file, then a cancel.
    win.dialogs->fileAnswers = {{good}, {bad}, {"", 1, true}};

    test::clickRowButton(*prefs->frameButtons(4), 0);
    ASSERT_EQ(win.dialogs->calls.size(), 1u);
    EXPECT_EQ(win.dialogs->calls[0].title, "Open AutoComplete File");
    EXPECT_EQ(win.dialogs->calls[0].filters.at(0).description, "Text File (*.txt)");
    // The counts are zero-padded, as in Lines=003.
    EXPECT_EQ(prefs->statusBox(1)->text(), "File Read At Setup  Lines=003  Libs=1  Funcs=1  InfoLines=00");
    EXPECT_EQ(prefs->textBox(3)->text().toStdString(), good);
    EXPECT_EQ(win.w.settings().AutoComplete.File, good);
    // The loaded library makes "gpio." start the delay.
    Type(win.w, "gpio.");
    EXPECT_TRUE(win.pending());
    win.w.pAutoCompleteTimerSet(0);

    test::clickRowButton(*prefs->frameButtons(4), 0);
    EXPECT_EQ(prefs->statusBox(1)->text(), "File Errors At Setup  Library Not Found");
    // A failed load shows the status in red (160, 0, 0).
    EXPECT_EQ(prefs->statusBox(1)->palette().color(QPalette::Text), QColor(160, 0, 0));
    Type(win.w, " gpio.");
    // The bad file does not replace the gpio table loaded before it.
    EXPECT_TRUE(win.pending()) << "the table in use stays";

    test::clickRowButton(*prefs->frameButtons(4), 0);  // cancelled: nothing changes
    EXPECT_EQ(prefs->statusBox(1)->text(), "File Errors At Setup  Library Not Found");
    // The cancel leaves both the status and the bad file's path as they were.
    EXPECT_EQ(prefs->textBox(3)->text().toStdString(), bad);
}

}  // namespace
