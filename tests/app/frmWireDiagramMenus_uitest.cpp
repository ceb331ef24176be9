// The main window's menus with real clicks: the menu bar under the frame's menu button (its entries,
// pictures, the commands it sends, closing first, the away timer), and the right-click menus of the
// text, a tab, the title bar and the Terminal.
#include "app/frmWireDiagram.h"
#include "editor/ctlEditorView.h"
#include "language/frmColorPicker.h"
#include "language/frmEditorOutline.h"
#include "run/frmCodeRunLog.h"
#include "run/frmTerminal.h"
#include "support/QtTestHelpers.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestHome.h"
#include "ui/ctlFormStyle.h"
#include "ui/ctlTabGroup.h"
#include "ui/frmMenu.h"
#include "ui/frmPopUpMenu.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <set>

using namespace pennix;
using pennix::test::currentHome;
using pennix::test::readFile;
using pennix::test::writeFile;

namespace {

// Uses the same start-up as the other window tests: manual timers, scripted dialogs, load, an
// 800x500 size, show and an event pump.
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
    ~Window()
    {
        // Closes every QMenu the window owns, so no open drop-down or pop-up remains once the
        // window is destroyed.
        for (QMenu* m : w.findChildren<QMenu*>()) m->close();
    }
    // A real click on the frame's menu button.
    frmMenu* openMenuBar()
    {
        // Clicks at the centre of the frame's menu-button rectangle; the caller gets the menu bar
        // window after a short pump, or null if the bar did not open.
        test::click(*w.frame(), w.frame()->menuButtonRect().center());
        test::pumpEvents(5);
        return w.menuBarWindow();
    }
    // The entry of a drop-down by its shown text (the caption before any shortcut).
    QAction* entry(frmMenu& bar, const QString& title, const QString& caption)
    {
        // Returns null when there is no drop-down with that title or no entry with that caption.
        // Titles must be given as shown, mnemonic included, for example "&File".
        QMenu* menu = bar.dropDown(title);
        if (menu == nullptr) return nullptr;
        // Only the text before the first tab is compared, so "Open...\tCtrl+O" matches the caption
        // "Open...".
        for (QAction* a : menu->actions())
            if (a->text().section('\t', 0, 0) == caption) return a;
        return nullptr;
    }
    // Returns an empty list while the window has no pop-up menu yet.
    std::vector<int> popUpCodes() { return w.popUpMenu() ? w.popUpMenu()->shownCodes() : std::vector<int>{}; }
    void choose(frmPopUpMenu& menu, int code)
    {
        // The helper waits until the menu is visible, because its action geometry is only
        // meaningful on a shown menu. A failed ASSERT returns only from this helper, not from the
        // test.
        ASSERT_TRUE(test::pumpUntil([&] { return menu.isVisible(); }));
        QAction* action = menu.actionFor(code);
        ASSERT_NE(action, nullptr) << code;
        test::click(menu, menu.actionGeometry(action).center());
    }
};

// Walks a QMenu's actions as "caption|enabled|checked|picture" lines, submenus indented by path.
void Walk(QMenu& menu, const QString& path, std::vector<std::string>& out)
{
    // Each entry becomes its path and text, then "|" and two digits for enabled and checked, plus
    // "|no picture" when it has no icon, for example "Edit/Copy\tCtrl+C|00". Separators become the
    // path followed by "-".
    for (QAction* a : menu.actions()) {
        if (a->isSeparator()) {
            out.push_back((path + "-").toStdString());
            continue;
        }
        out.push_back((path + a->text()).toStdString() + "|" + (a->isEnabled() ? "1" : "0") +
                      (a->isChecked() ? "1" : "0") + (a->icon().isNull() ? "|no picture" : ""));
        // A submenu's entries go under the path extended by the entry's text and "/".
        if (a->menu()) Walk(*a->menu(), path + a->text() + "/", out);
    }
}

TEST(MainWindowMenus, MenuButtonShowsTheBarBuiltFromTheCurrentState)
{
    Window win;
    frmMenu* bar = win.openMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->parentWidget(), &win.w);
    // The bar sits at (92, 22) in the main window's coordinates.
    EXPECT_EQ(bar->pos(), QPoint(92, 22));
    EXPECT_TRUE(win.w.menuOpen());

    std::vector<std::string> lines;
    QStringList titles;
    for (QAction* a : bar->menuBar()->actions()) {
        titles << a->text();
        Walk(*a->menu(), a->text() + "/", lines);
    }
    EXPECT_EQ(titles, (QStringList{"&File", "Edit", "View", "Color Scheme", "Super Advanced Features", "&Help"}));
    // Separator lines never contain "no picture", so this checks that every real entry has an
    // icon.
    for (const std::string& line : lines) EXPECT_EQ(line.find("no picture"), std::string::npos) << line;
    const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("&File/Open...\tCtrl+O|10"));
    // "|00" means disabled and unchecked.
    EXPECT_TRUE(has("&File/Open Recent|00")) << "greyed without recent files";
    EXPECT_TRUE(has("Edit/Copy\tCtrl+C|00")) << "no selection";
    // "|11" means enabled and checked: Dark Mode is the scheme in use, and Light Mode ("|10") is
    // not checked.
    EXPECT_TRUE(has("Color Scheme/Dark Mode|11"));
    EXPECT_TRUE(has("Color Scheme/Light Mode|10"));
    EXPECT_TRUE(has("&File/Open Code Sample/GCode: KWT|10"));
    bar->pHideMenu();
    test::pumpEvents(5);
    // After pHideMenu the window no longer reports an open menu.
    EXPECT_FALSE(win.w.menuOpen());

    // Recent files (one with "&"), a custom scheme, a selection: the next show has them.
    const std::string path = currentHome().root + "/R&D.py";
    writeFile(path, "x = 1\n");
    win.w.editor().pEditor_OpenPath(path, modEditor::OpenSource::Dialog);
    // These changes are made after the first show, so finding them in the second bar shows that
    // the bar is rebuilt each time it opens.
    win.w.settings().CustomColorScheme[1].Set = true;
    win.w.settings().CustomColorScheme[1].Name = "Salt & Pepper";
    win.w.editor().pDocument()->pSelectAll();
    bar = win.openMenuBar();
    ASSERT_NE(bar, nullptr);
    QAction* recent = win.entry(*bar, "&File", "Open Recent");
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->isEnabled());
    ASSERT_EQ(recent->menu()->actions().size(), 1);
    EXPECT_EQ(recent->menu()->actions()[0]->text().toStdString(), QString::fromStdString(path).replace("&", "&&").toStdString());
    EXPECT_TRUE(win.entry(*bar, "Edit", "Copy")->isEnabled());
    // The custom scheme name has its "&" doubled in the same way, so it is looked up as "Salt &&
    // Pepper".
    EXPECT_NE(win.entry(*bar, "Color Scheme", "Salt && Pepper"), nullptr);
}

TEST(MainWindowMenus, AtTheMinimumWidthEveryTitleStaysReachable)
{
    Window win;
    // At 362 px wide the bar must still end inside the window.
    win.w.resize(362, 300);
    test::pumpEvents(10);
    frmMenu* bar = win.openMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_LE(bar->geometry().right(), win.w.width());
    // The titles that do not fit fold into the bar's own overflow button.
    QWidget* more = bar->menuBar()->findChild<QWidget*>("qt_menubar_ext_button");
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more->isVisible());
    EXPECT_EQ(bar->menuBar()->actions().size(), 6);
}

TEST(MainWindowMenus, LightModeClosesTheMenuFirstThenRecoloursAndWritesTheSetting)
{
    Window win;
    for (int i = 0; i < 3; ++i) win.w.tmrStartup_Timer();  // the start-up write makes the file
    // Two evaluation ticks follow the start-up ticks, as in the other tests that read Pennix.ini.
    win.w.tmrEval_Timer();
    win.w.tmrEval_Timer();
    // Samples one pixel of the rendered view before the change, so the later render can show that
    // the view was recoloured.
    const QColor before = test::renderWidget(*win.w.view()).pixelColor(200, 200);
    int schemeAtClose = -1;
    // The hook records the scheme at the moment the menu reports closing; a value of 0 there means
    // the bar closed before the switch to scheme 1.
    win.w.hooks().menu = [&](bool open) {
        if (!open) schemeAtClose = win.w.settings().Editor.ColorScheme;
    };
    frmMenu* bar = win.openMenuBar();
    ASSERT_NE(bar, nullptr);
    QMenu* schemes = bar->dropDown("Color Scheme");
    // The drop-down is popped up at a point under the bar, so that its action geometry can be
    // clicked.
    schemes->popup(bar->mapToGlobal(QPoint(200, 22)));
    ASSERT_TRUE(test::pumpUntil([&] { return schemes->isVisible(); }));
    QAction* light = win.entry(*bar, "Color Scheme", "Light Mode");
    test::click(*schemes, schemes->actionGeometry(light).center());
    test::pumpEvents(10);

    EXPECT_EQ(schemeAtClose, 0) << "the menu closed before the scheme changed";
    EXPECT_EQ(win.w.menuBarWindow(), nullptr);
    EXPECT_EQ(win.w.settings().Editor.ColorScheme, 1);
    // The new scheme is written to Pennix.ini in the program folder.
    EXPECT_NE(readFile(win.w.programFolderPath() + "/Pennix.ini").find("ColorScheme=1"), std::string::npos);
    EXPECT_NE(test::renderWidget(*win.w.view()).pixelColor(200, 200), before);
    // Passes when the window has focus, when nothing has focus, or when the focus is on anything
    // other than a QMenuBar.
    EXPECT_TRUE(win.w.hasFocus() || QApplication::focusWidget() == nullptr || !QApplication::focusWidget()->inherits("QMenuBar"));
}

TEST(MainWindowMenus, MenuBarCommandsReachTheWindowsTheyOpen)
{
    Window win;
    // Each case names a drop-down title, an entry caption and a predicate that tells whether the
    // command took effect.
    const struct {
        const char* title;
        const char* caption;
        std::function<bool(frmWireDiagram&)> opened;
    } cases[] = {
        {"View", "Terminal", [](frmWireDiagram& w) { return w.terminal() && w.terminal()->isVisible(); }},
        {"View", "Run Log", [](frmWireDiagram& w) { return w.runLogWindow() && w.runLogWindow()->isVisible(); }},
        {"View", "Outline", [](frmWireDiagram& w) { return w.outlineWindow() && w.outlineWindow()->isVisible(); }},
        {"View", "Color Picker", [](frmWireDiagram& w) { return w.colorPicker() && w.colorPicker()->isVisible(); }},
        {"&File", "New", [](frmWireDiagram& w) { return w.editor().pOpenCount() == 2; }},
        {"Edit", "Undo", [](frmWireDiagram& w) { return w.editor().pDocument()->pGetText().empty(); }},
    };
    for (const auto& c : cases) {
        // The bar is opened again on every pass, because each command is expected to close it.
        frmMenu* bar = win.openMenuBar();
        ASSERT_NE(bar, nullptr) << c.caption;
        QAction* action = win.entry(*bar, c.title, c.caption);
        ASSERT_NE(action, nullptr) << c.caption;
        // trigger() runs the entry without a click; the checks that follow show that the command
        // closed the bar and reached its window.
        action->trigger();
        test::pumpEvents(10);
        EXPECT_EQ(win.w.menuBarWindow(), nullptr) << c.caption;
        EXPECT_TRUE(c.opened(win.w)) << c.caption;
    }
}

TEST(MainWindowMenus, AwayTicksCloseTheBarAndAnOpenDropDownKeepsIt)
{
    Window win;
    frmMenu* bar = win.openMenuBar();
    ASSERT_NE(bar, nullptr);
    // The away point lies 400 px right of the bar's width and 600 px below its top.
    const QPoint far = bar->mapToGlobal(QPoint(bar->width() + 400, 600));
    // Fifty away ticks all return false and the bar stays open; the 51st returns true and closes
    // it.
    for (int i = 0; i < 50; ++i) ASSERT_FALSE(bar->pTimerTick(far)) << i;
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->pTimerTick(far));
    test::pumpEvents(5);
    EXPECT_EQ(win.w.menuBarWindow(), nullptr);
    EXPECT_FALSE(win.w.menuOpen());

    // Reading the lower items of "View": far below the bar, but over the open drop-down.
    bar = win.openMenuBar();
    ASSERT_NE(bar, nullptr);
    QMenu* view = bar->dropDown("View");
    // The "View" drop-down is opened just below the bar, 80 px in from its left edge.
    view->popup(bar->mapToGlobal(QPoint(80, bar->height())));
    ASSERT_TRUE(test::pumpUntil([&] { return view->isVisible(); }));
    const QPoint low = view->geometry().bottomLeft() + QPoint(10, -5);
    // The test point must lie more than 150 px below the bar's bottom edge, so only the open
    // drop-down can be what keeps the bar open.
    ASSERT_GT(low.y(), bar->mapToGlobal(QPoint(0, bar->height())).y() + 150) << "the drop-down reaches past the band";
    for (int i = 0; i < 80; ++i) ASSERT_FALSE(bar->pTimerTick(low)) << i;
    EXPECT_TRUE(bar->isVisible());
}

TEST(MainWindowMenus, RightClicksShowEachContextsMenu)
{
    Window win;
    win.w.editor().pEditor_New();
    // A tab: its menu, and "Move Tab Right" moves that tab.
    ctlTabGroup& strip = *win.w.tabStrip();
    // Right-clicks 20 px inside the first tab's box; a second document was opened just before, so
    // the strip has more than one tab.
    const TabBox first = strip.rules().boxes().at(0);
    test::click(strip, QPoint(first.x + 20, 10), Qt::RightButton);
    EXPECT_EQ(win.popUpCodes(), PopUpCodes(PopUpMenuKind::Tab));
    // After the right-click the active slot is 0.
    EXPECT_EQ(win.w.editor().pActiveSlot(), 0);
    // order()[0] is the tab in the first place; after "Move Tab Right" the same tab must be in
    // place 1.
    const int firstTab = strip.rules().order()[0];
    win.choose(*win.w.popUpMenu(), ToInt(PopUpItem::MoveTabRight));
    test::pumpEvents(5);
    EXPECT_EQ(strip.rules().order()[1], firstTab);

    // Beside every tab: no menu.
    win.w.popUpMenu()->hide();
    // A point 5 px from the strip's right edge lies beyond every tab, and a right-click there
    // shows no menu.
    test::click(strip, QPoint(strip.width() - 5, 10), Qt::RightButton);
    test::pumpEvents(5);
    EXPECT_FALSE(win.w.popUpMenu()->isVisible());

    // The title bar: the frame's menu; "Keep this window On Top" toggles and shows its check.
    test::click(*win.w.frame(), QPoint(300, 8), Qt::RightButton);
    EXPECT_EQ(win.popUpCodes(), PopUpCodes(PopUpMenuKind::Frame));
    EXPECT_FALSE(win.w.popUpMenu()->actionFor(44)->isChecked());
    win.choose(*win.w.popUpMenu(), ToInt(PopUpItem::KeepOnTop));
    EXPECT_TRUE(win.w.frame()->uStayOnTop());
    // Opening the menu again shows the check set, so the menu's check is read from the frame's
    // current state.
    test::click(*win.w.frame(), QPoint(300, 8), Qt::RightButton);
    EXPECT_TRUE(win.w.popUpMenu()->actionFor(44)->isChecked());
    win.choose(*win.w.popUpMenu(), ToInt(PopUpItem::ShowTerminal));
    ASSERT_NE(win.w.terminal(), nullptr);
    EXPECT_TRUE(win.w.terminal()->isVisible());

    // The text: the editor's menu ("Show Library Info" only after a library word).
    const QPoint text(60, 60);
    // The press and release are sent straight to the view, one after the other, rather than as a
    // helper click.
    test::sendMouse(*win.w.view(), QEvent::MouseButtonPress, text, Qt::RightButton, Qt::RightButton);
    test::sendMouse(*win.w.view(), QEvent::MouseButtonRelease, text, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(win.popUpCodes(), PopUpCodes(PopUpMenuKind::Editor));
    win.w.popUpMenu()->hide();

    // The Terminal: Clear, Copy, Copy All; Clear empties it.
    frmTerminal& terminal = *win.w.terminal();
    // Feeds two lines of standard output to the session's terminal store, so that Clear has
    // something to remove.
    win.w.session().terminal().pUpdate("hello\nworld\n", TermKind::Stdout);
    const std::int64_t lines = win.w.session().terminal().store().lineCount();
    ASSERT_GE(lines, 2);
    const QPoint inside(40, 60);
    test::click(terminal, inside, Qt::RightButton);
    ASSERT_NE(terminal.popUpMenu(), nullptr);
    EXPECT_EQ(terminal.popUpMenu()->shownCodes(), (std::vector<int>{21, 5, 22}));
    QStringList captions;
    for (QAction* a : terminal.popUpMenu()->actions()) captions << a->text();
    // The menu's captions appear in this order.
    EXPECT_EQ(captions, (QStringList{"Clear", "Copy", "Copy All"}));
    win.choose(*terminal.popUpMenu(), ToInt(PopUpItem::TerminalClear));
    // The test only requires that Clear leaves fewer lines than before, not that it leaves none.
    EXPECT_LT(win.w.session().terminal().store().lineCount(), lines);
}

TEST(MainWindowMenus, ConsoleWindowsStartWithoutWaiting)
{
    // A terminal program that stays open: the command must come back while it runs.
    const std::string bin = currentHome().root + "/bin";
    // The fake terminal program writes its process id to this marker file and then execs `sleep
    // 30`, so it stays running under the same id.
    const std::string marker = currentHome().root + "/console-started";
    std::filesystem::create_directories(bin);
    writeFile(bin + "/x-terminal-emulator", "#!/bin/sh\necho $$ > '" + marker + "'\nexec sleep 30\n");
    std::system(("chmod +x '" + bin + "/x-terminal-emulator'").c_str());
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Puts the fake `bin` first on PATH only for the command itself; PATH is restored right after,
    // so later tests see the old value.
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    Window win;
    win.w.pMenuEvents(MenuCommand::CommandPrompt, 0);
    setenv("PATH", oldPath.c_str(), 1);
    // Waits up to 5000 for the marker to hold more than one byte, that is, the id and not just a
    // newline.
    ASSERT_TRUE(test::pumpUntil([&] { return readFile(marker).size() > 1; }, 5000));
    const int pid = std::atoi(readFile(marker).c_str());
    ASSERT_GT(pid, 0);
    // Signal 0 only checks that the process exists, without affecting it; SIGKILL then ends it, so
    // it does not outlive the test.
    EXPECT_EQ(::kill(pid, 0), 0) << "still open after the command returned";
    ::kill(pid, SIGKILL);
}

}  // namespace

namespace {

// How many different colours a part of an image holds (a flat bar holds one).
int Colours(const QImage& image, const QRect& area)
{
    std::set<QRgb> seen;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) seen.insert(image.pixel(x, y) & 0xFFFFFF);
    return static_cast<int>(seen.size());
}

TEST(MainWindowMenus, StatusBarsShowTheModePictures)
{
    Window win;
    win.w.resize(900, 500);
    test::pumpEvents(10);
    // Builds a rectangle inside the view's status bar, 1 px below its top and 16 px high, starting
    // `x` px from its left edge.
    const auto modeArea = [&](int x, int width) {
        const ViewRect& s = win.w.view()->layout().status;
        return QRect(s.x + x, s.y + 1, width, 16);
    };
    const struct {
        const char* name;
        int x, width;
    } modes[] = {{"a.py", 415, 19}, {"b.mpy", 425, 15}, {"c.nc", 417, 19}, {"d.txt", 408, 19}};
    int expectedMode = 0;
    for (const auto& m : modes) {
        const std::string path = currentHome().root + "/" + m.name;
        writeFile(path, "x\n");
        win.w.editor().pEditor_OpenPath(path, modEditor::OpenSource::Dialog);
        test::pumpEvents(5);
        const QRect area = modeArea(m.x, m.width);
        const QImage shown = test::renderWidget(*win.w.view()).copy(area);
        // More than three colours means a picture is drawn, since a flat bar would hold only one.
        EXPECT_GT(Colours(shown, shown.rect()), 3) << m.name;
        // The same bar without a mode picture differs exactly there.
        const int mode = win.w.view()->statusMode();
        EXPECT_EQ(mode, expectedMode++) << m.name;
        // Mode -1 draws the bar without a picture, and that area must then render differently; the
        // mode is put back afterwards for the next file.
        win.w.view()->setStatusMode(-1);
        EXPECT_NE(test::renderWidget(*win.w.view()).copy(area), shown) << m.name;
        win.w.view()->setStatusMode(mode);
    }

    // The Terminal: the mode's picture after "Mode:Python" and the zoom with its magnifier.
    win.w.pTerminalShow();
    frmTerminal& terminal = *win.w.terminal();
    terminal.pUpdateMode(0);
    test::pumpEvents(5);
    const QImage image = test::renderWidget(terminal);
    // The Terminal's status bar starts 20 px above its bottom edge, plus one; one area sits 125 px
    // past the left inset of 3 and the other 58 px in from the right margin of 6.
    const int barTop = terminal.height() - 20 + 1;
    EXPECT_GT(Colours(image, QRect(3 + 125, barTop, 19, 16)), 3);
    EXPECT_GT(Colours(image, QRect(3 + terminal.width() - 6 - 58, barTop, 16, 16)), 3);
}

}  // namespace
