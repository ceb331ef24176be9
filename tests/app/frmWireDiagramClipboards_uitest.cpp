// The local clipboards and the help windows hosted by the main window: copy and paste through the
// editor pop-up, the "Clipboards" window with Clear and Save All, "Clipboard Properties" writing
// [Clipboards] at once, and the help buttons of the windows that have one.

#include "app/frmWireDiagram.h"
#include "editor/ctlEditorView.h"
#include "editor/modEditorView.h"
#include "editor/frmEditorClipboardProps.h"
#include "editor/frmEditorClipboards.h"
#include "run/frmTerminal.h"
#include "support/QtTestHelpers.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestHome.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormStyle.h"
#include "ui/ctlFormSmallStyle.h"
#include "ui/frmHelp.h"
#include "ui/frmPopUpMenu.h"
#include "language/frmColorSchemeProps.h"
#include "language/frmEditorOutline.h"
#include "settings/frmPreferences.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace pennix;
using pennix::test::currentHome;
using pennix::test::readFile;
using pennix::test::writeFile;

namespace {

// Settings are written into an existing file only; the start-up steps that make one do not run here.
struct SettingsFile {
    SettingsFile() { writeFile(currentHome().appDir + "/Pennix.ini", "[Clipboards]\r\n"); }
};

struct Window {
    // `file` is declared ahead of `w`, and members are built in declaration order, so Pennix.ini
    // with its [Clipboards] section exists before the window is constructed and loads.
    SettingsFile file;
    frmWireDiagram w{frmWireDiagram::Timers::Manual};
    // Non-owning pointer to the scripted dialogs. It is taken before the unique_ptr is moved into
    // the window, so tests can queue answers and read the call log while `w` owns the object.
    test::ScriptedFileDialogs* dialogs = nullptr;
    Window()
    {
        auto scripted = std::make_unique<test::ScriptedFileDialogs>();
        dialogs = scripted.get();
        w.setFileDialogs(std::move(scripted));
        w.Form_Load();
        // A fixed size keeps the fixed pixel points the tests use on the right parts: (40, 40)
        // inside the text and (300, 8) on the title bar.
        w.resize(800, 500);
        w.show();
        // Lets the show, layout and paint events settle before the first simulated click arrives.
        test::pumpEvents(20);
    }
    // Dereferences the active document without a check, so it is only valid while a document is
    // open. After Form_Load there is the start-up untitled one.
    clsEditorBox& doc() { return *w.editor().pDocument(); }
    void open(const std::string& name, const std::string& text)
    {
        // Test files go in the home root rather than Documents.
        const std::string path = currentHome().root + "/" + name;
        writeFile(path, text);
        // An ASSERT in a void helper returns only from `open` itself. The calling test goes on,
        // and its later checks then fail on their own.
        ASSERT_GT(w.editor().pEditor_OpenPath(path, modEditor::OpenSource::Dialog), 0);
    }
    // Right-click over the text; the pop-up's action for `item`, or null.
    QAction* popUpAction(int item)
    {
        const QPoint at(40, 40);
        // The pop-up is reached as a user reaches it, with a right-button press and then a
        // release, rather than by calling the menu code.
        test::sendMouse(*w.view(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        test::sendMouse(*w.view(), QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        QMenu* menu = w.editorPopUp();
        // Null comes back both when there is no pop-up and when it does not become visible within
        // pumpUntil's wait, so callers treat a menu that never opened like a missing item.
        if (menu == nullptr || !test::pumpUntil([&] { return menu->isVisible(); })) return nullptr;
        // Items are matched by the integer in each action's data, not by their position or text.
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->data().toInt() == item) return a;
        return nullptr;
    }
    void popUpPick(int item)
    {
        QAction* a = popUpAction(item);
        ASSERT_NE(a, nullptr) << item;
        QMenu* menu = w.editorPopUp();
        // Clicks the centre of the action's own rectangle in the open menu, so the command fires
        // through the menu's mouse handling.
        test::click(*menu, menu->actionGeometry(a).center());
        test::pumpEvents(10);
    }
    bool popUpEnabled(int item)
    {
        QAction* a = popUpAction(item);
        // A missing item counts as disabled. The menu is then closed so the next right-click
        // starts with no menu open.
        const bool enabled = a != nullptr && a->isEnabled();
        if (QMenu* menu = w.editorPopUp()) menu->close();
        return enabled;
    }
    void saveShot(QWidget& widget, const char* name)
    {
        // For the closing note's pictures: only when asked, never part of a check.
        if (const char* dir = std::getenv("PENNIX_SHOT_DIR")) widget.grab().save(QString("%1/%2").arg(dir, name));
    }
};

}  // namespace

TEST(MainWindowClipboards, CopyToClipboardTwoFromThePopUpPastesBackAndShowsInItsPane)
{
    Window win;
    win.open("words.txt", "hello");
    win.doc().pSelectAll();
    // With text selected but clipboard 2 still empty, item 12 (Paste From Clipboard 2) is off.
    EXPECT_FALSE(win.popUpEnabled(12));
    win.popUpPick(9);  // Copy To Clipboard 2
    win.popUpPick(9);
    // Each copy appends the selection plus CRLF, so two copies of "hello" give
    // "hello\r\nhello\r\n".
    EXPECT_EQ(win.w.session().clipboards().pGetText(2), "hello\r\nhello\r\n");
    EXPECT_TRUE(win.popUpEnabled(12));
    EXPECT_FALSE(win.popUpEnabled(11));

    // A click right of the text puts the caret at the line's end.
    const ViewLayout& l = win.w.view()->layout();
    const ViewPlace& p = win.w.view()->place();
    // Column 30 lies well past the 5-character line. The x and y are taken from the view's first
    // visible column and line, so the point follows any scrolling.
    test::click(*win.w.view(), QPoint(ColumnX(l, 30, p.firstVisibleColumn), LineTopY(l, 0, p.firstVisibleLine) + l.lineHeight / 2));
    EXPECT_EQ(win.doc().pGetSlctLen(), 0);
    win.popUpPick(12);  // Paste From Clipboard 2
    // The paste goes in at the line's end, with the clipboard's CRLF turned into the document's
    // CR: "hello" + "hello\r" + "hello\r".
    EXPECT_EQ(win.doc().pGetText(), "hellohello\rhello\r");

    win.popUpPick(35);  // Show Clipboard
    frmEditorClipboards* clips = win.w.clipboardsWindow();
    ASSERT_NE(clips, nullptr);
    ASSERT_TRUE(clips->isVisible());
    EXPECT_EQ(clips->frame()->uCaption(), "Clipboards");
    // Pane indexes are zero-based while clipboards count from 1, so pane 1 is clipboard 2, shown
    // with LF line ends.
    EXPECT_EQ(clips->pane(1)->toPlainText(), "hello\nhello\n");
    EXPECT_EQ(clips->pane(0)->toPlainText(), "");
    // Bytes:10 equals the two "hello"s, with the line ends not counted.
    EXPECT_EQ(win.w.session().clipboards().pHeaderCounts(2), "Lines:0  Bytes:10  Pastes:2");
    // The caret stands before the last line end, so the pane shows the end of the text.
    EXPECT_EQ(clips->pane(1)->textCursor().position(), 11);

    // A copy while the window shows lands in its pane at once.
    win.doc().pSelectAll();
    win.popUpPick(10);  // Copy To Clipboard 3
    const std::string third = win.w.session().clipboards().pGetText(3);
    // rfind with position 0 checks only that the text starts with this prefix: the CR document
    // text as CRLF, followed by whatever the copy appends.
    EXPECT_EQ(third.rfind("hellohello\r\nhello\r\n", 0), 0u);
    EXPECT_EQ(clips->pane(2)->toPlainText(), QString::fromStdString(third).replace("\r\n", "\n"));
    win.saveShot(*clips, "clipboards.png");

    // Clear empties clipboard 2 and greys its paste item.
    test::clickRowButton(*clips->clearButton(1), 0);
    EXPECT_EQ(clips->pane(1)->toPlainText(), "");
    EXPECT_EQ(win.w.session().clipboards().pHeaderCounts(2), "Lines:0  Bytes:0  Pastes:0");
    EXPECT_FALSE(win.popUpEnabled(12));

    // Closing only hides: the contents stay.
    test::click(*clips->frame(), clips->frame()->captionButtonRect(CaptionButtonKind::Close).center());
    EXPECT_FALSE(clips->isVisible());
    // Clipboard 3 is checked against the text read before the window was closed.
    EXPECT_EQ(win.w.session().clipboards().pGetText(3), third);
}

TEST(MainWindowClipboards, SaveAllWritesTheFileTheDialogChose)
{
    Window win;
    modEditorClipboards& clipboards = win.w.session().clipboards();
    // Clipboard 2 is left empty so the saved file can be checked for leaving it out.
    clipboards.pAddText(1, "first");
    clipboards.pAddText(3, "third");
    win.w.pShowClipboards();
    frmEditorClipboards* clips = win.w.clipboardsWindow();
    ASSERT_NE(clips, nullptr);

    const std::string path = currentHome().root + "/saved.txt";
    // The answer is queued before the click, and the scripted dialog hands it to the next file
    // dialog that opens.
    win.dialogs->fileAnswers.push_back({path});
    test::clickRowButton(*clips->saveRow(), 0);
    ASSERT_EQ(win.dialogs->calls.size(), 1u);
    EXPECT_EQ(win.dialogs->calls[0].title, "Save Clipboards As");
    // Only the start of the suggested name is fixed. What follows "Saved " varies from run to run.
    EXPECT_EQ(win.dialogs->calls[0].initialName.rfind("Pennix Clipboards(Saved ", 0), 0u);
    const std::string text = readFile(path);
    EXPECT_EQ(text.rfind("# Clipboards saved ", 0), 0u);
    // Each section holds a blank line, a "# Clipboard n" header, the text with CRLF, and two more
    // blank lines.
    EXPECT_NE(text.find("\r\n\r\n# Clipboard 1\r\nfirst\r\n\r\n\r\n# Clipboard 3\r\nthird\r\n\r\n\r\n"), std::string::npos);
    EXPECT_EQ(text.find("# Clipboard 2"), std::string::npos);
}

TEST(MainWindowClipboards, PropertiesRewriteTheSettingsSectionAtOnce)
{
    Window win;
    // It is set after Form_Load but before the window is shown, so the clipboards window reads it
    // when it is made. Option 6 shows as magenta text.
    win.w.settings().Clipboards.Clpbrd2_ColorOpt = 6;  // Violet: only the settings file reaches it
    win.w.pShowClipboards();
    frmEditorClipboards* clips = win.w.clipboardsWindow();
    ASSERT_NE(clips, nullptr);
    EXPECT_EQ(clips->pane(1)->palette().color(QPalette::Text), QColor(0xFF, 0x00, 0xFF));

    test::clickRowButton(*clips->propsButton(), 0);
    frmEditorClipboardProps* props = clips->propsWindow();
    ASSERT_NE(props, nullptr);
    ASSERT_TRUE(props->isVisible());
    // Index -1 means no list entry is selected for clipboard 2's option 6.
    EXPECT_EQ(props->colorList(1)->currentIndex(), -1);
    EXPECT_EQ(props->colorList(0)->currentText(), "White");
    EXPECT_EQ(props->fontSizeList()->currentText(), "9");
    EXPECT_TRUE(props->appendOption(2)->isChecked());
    win.saveShot(*props, "clipboard-properties.png");

    const std::string ini = currentHome().appDir + "/Pennix.ini";
    // Clicks 8 px in from the left, on the radio indicator's side, at half the button's height.
    test::click(*props->replaceOption(2), QPoint(8, props->replaceOption(2)->height() / 2));
    EXPECT_FALSE(win.w.settings().Clipboards.Clpbrd3_Append);
    // The change is in the file at once, before any OK.
    EXPECT_NE(readFile(ini).find("Clpbrd3_Append=n"), std::string::npos);

    props->colorList(0)->setFocus();
    test::sendKey(*props->colorList(0), Qt::Key_Down);
    // Down from White selects the next entry, stored as 1, and pane 0 turns red at once.
    EXPECT_EQ(win.w.settings().Clipboards.Clpbrd1_ColorOpt, 1);
    EXPECT_NE(readFile(ini).find("Clpbrd1_ColorOpt=1"), std::string::npos);
    EXPECT_EQ(clips->pane(0)->palette().color(QPalette::Text), QColor(0xFF, 0x00, 0x00));

    test::sendKey(*props->fontSizeList(), Qt::Key_Down);
    // Down moves the font size from 9 to 10.
    EXPECT_NE(readFile(ini).find("Fontsize=10"), std::string::npos);
    // OK only hides the window; the values were already written.
    test::clickRowButton(*props->okButton(), 0);
    EXPECT_FALSE(props->isVisible());
}

TEST(MainWindowHelp, HelpButtonsOpenTheirTopicsBesideTheirWindows)
{
    Window win;
    win.w.pShowClipboards();
    frmEditorClipboards* clips = win.w.clipboardsWindow();
    ASSERT_NE(clips, nullptr);
    test::click(*clips->frame(), clips->frame()->captionButtonRect(CaptionButtonKind::Help).center());
    frmHelp* help = win.w.helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->helpType(), 4);
    EXPECT_EQ(help->frame()->uCaption(), "Help: Clipboards");
    // Help opens 100 px right of and 50 px below the top-left corner of the window that asked for
    // it.
    EXPECT_EQ(help->pos(), clips->frameGeometry().topLeft() + QPoint(100, 50));

    win.w.pTerminalShow();
    ASSERT_NE(win.w.terminal(), nullptr);
    ctlFormStyle& bar = *win.w.terminal()->frame();
    test::click(bar, bar.captionButtonRect(CaptionButtonKind::Help).center());
    // The same help window is reused; only its topic changes.
    EXPECT_EQ(help->helpType(), 3);
    EXPECT_EQ(help->frame()->uCaption(), "Help: Terminal");

    // The small frames' help buttons, and the outline's.
    const auto smallHelp = [](ctlFormSmallStyle& frame) {
        const SmallFrameRect r = frame.layout().help;
        // An ASSERT inside the lambda returns from the lambda only. A zero width means the frame
        // has no help button.
        ASSERT_GT(r.w, 0);
        test::click(frame, QPoint(r.x + r.w / 2, r.y + r.h / 2));
    };
    win.w.pShowColorSchemeProps(300, 50);
    QWidget* scheme = win.w.findChild<frmColorSchemeProps*>();
    ASSERT_NE(scheme, nullptr);
    // The cast back is needed because the window was kept as a QWidget* from findChild.
    smallHelp(*static_cast<frmColorSchemeProps*>(scheme)->frame());
    EXPECT_EQ(help->helpType(), 13);
    EXPECT_EQ(help->pos(), scheme->frameGeometry().topLeft() + QPoint(100, 50));

    win.w.pShowPreferences(100, 50);
    ASSERT_NE(win.w.preferencesWindow(), nullptr);
    smallHelp(*win.w.preferencesWindow()->frame());
    EXPECT_EQ(help->helpType(), 8);
    // Opened from the frame's button, the topic shows from its top.
    EXPECT_EQ(help->firstVisibleLine(), 0);

    win.w.pShowOutline();
    ASSERT_NE(win.w.outlineWindow(), nullptr);
    ctlFormStyle& outlineBar = *win.w.outlineWindow()->frame();
    test::click(outlineBar, outlineBar.captionButtonRect(CaptionButtonKind::Help).center());
    EXPECT_EQ(help->helpType(), 7);

    // Preferences' help icons name a heading of topic 8.
    win.w.session().pShowHelp(8, "Projects Folder", 120, 60);
    EXPECT_EQ(help->helpType(), 8);
    // Returns the heading's row in the topic index, or a negative value when it is not found.
    const int row = HelpFindSubTopic(help->topic().index, "Projects Folder");
    ASSERT_GE(row, 0);
    // Asking with a heading scrolls the topic so that heading's line is the first one shown.
    EXPECT_EQ(help->firstVisibleLine(), help->topic().index[static_cast<std::size_t>(row)].line);
    win.saveShot(*help, "help-window.png");
}

// The title bar's menu (items 34 and 35, by real right-clicks) and the menu bar's commands 21 and 53.
TEST(MainWindowClipboards, TitleBarItemsAndMenuCommandsOpenTheirWindows)
{
    Window win;
    const auto titleBarPick = [&](PopUpItem item) {
        // A right-click near the top edge of the frame lands on the title bar.
        test::click(*win.w.frame(), QPoint(300, 8), Qt::RightButton);
        frmPopUpMenu* menu = win.w.popUpMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(test::pumpUntil([&] { return menu->isVisible(); }));
        QAction* action = menu->actionFor(ToInt(item));
        ASSERT_NE(action, nullptr) << ToInt(item);
        test::click(*menu, menu->actionGeometry(action).center());
        test::pumpEvents(10);
    };
    titleBarPick(PopUpItem::ShowClipboard);
    ASSERT_NE(win.w.clipboardsWindow(), nullptr);
    EXPECT_TRUE(win.w.clipboardsWindow()->isVisible());
    titleBarPick(PopUpItem::ShowOutline);
    ASSERT_NE(win.w.outlineWindow(), nullptr);
    EXPECT_TRUE(win.w.outlineWindow()->isVisible());

    // The window is hidden first, so the menu command's effect can be seen.
    win.w.clipboardsWindow()->hide();
    win.w.pMenuEvents(MenuCommand::Clipboards, 0);
    EXPECT_TRUE(win.w.clipboardsWindow()->isVisible());

    win.w.pMenuEvents(MenuCommand::Help, 0);
    frmHelp* help = win.w.helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->helpType(), 0);
    EXPECT_EQ(help->frame()->uCaption(), "Help:  Pennix   Ver: 2.001   General");
}

// A stored place off every screen and sizes outside the frame's limits open inside them.
TEST(MainWindowClipboards, StoredPlaceOutsideTheLimitsOpensInsideThem)
{
    // The stored places are checked against the primary screen only.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const struct {
        WindowPlace stored;
        QSize size;
    } cases[] = {
        {{-50000, 40, 5000, 90}, {800, 300}},
        {{40, 90000, 10, 5000}, {200, 1000}},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh window, so the first case's shown window does not carry over.
        Window win;
        // The place is stored before the window is first shown, so the show starts from it.
        win.w.session().clipboards().settings().Place = c.stored;
        win.w.pShowClipboards();
        ASSERT_NE(win.w.clipboardsWindow(), nullptr);
        const QRect g = win.w.clipboardsWindow()->geometry();
        // PosX is streamed to tell the two cases apart when a check fails.
        EXPECT_EQ(g.size(), c.size) << c.stored.PosX;
        EXPECT_TRUE(screen.contains(g.topLeft())) << g.x() << "," << g.y();
    }
}
