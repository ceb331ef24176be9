/*
 * Drives the preferences window with real clicks and typed keys over a settings file written into
 * the test home, then checks both the in-memory Settings record and the file text. Each test
 * builds a Prefs. Prefs loads the file with modIniFileJX, shows the window and hands it a
 * CountingHost. The host's WriteSettings records the section mask and passes it to that same
 * module, so a test can count writes per section and read the saved result back. Timed behaviour,
 * the delayed save and the delayed value check, is observed by pumping the event loop until a
 * timer stops or a write appears.
 */
#include "settings/frmPreferences.h"

#include "settings/modIniFileJX.h"
#include "support/QtTestHelpers.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestHome.h"
#include "ui/ctlButtonGroup.h"

#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace pennix {
namespace {

using test::currentHome;

// Host that counts each request the window makes instead of acting on it; only WriteSettings has
// an effect, passing the section mask on to ini.
struct CountingHost final : PreferencesHost {
    // Must point at a loaded modIniFileJX before the window asks for any write, because
    // WriteSettings dereferences it.
    modIniFileJX* ini = nullptr;
    // One entry per WriteSettings call, in call order, each holding the mask passed, so a test can
    // compare the exact sequence, e.g. {kSecEditor}.
    std::vector<std::uint32_t> writes;
    int searches = 0;
    int schemeEditors = 0;
    int settingsFileOpens = 0;
    void WriteSettings(std::uint32_t sections) override
    {
        writes.push_back(sections);
        ini->IniFileWriteSections(sections);
    }
    void ShowInterpreterSearch() override { ++searches; }
    void ShowColorSchemeEditor() override { ++schemeEditors; }
    // The -1 here is what the last test relies on when it expects the window to stay open after
    // the settings-file button.
    int OpenSettingsFile() override
    {
        ++settingsFileOpens;
        return -1;  // a desktop without a text editor: nothing is shown
    }
};

// A settings file on disk, the window over it, shown.
struct Prefs {
    Settings settings;
    // Declaration order is construction order: ini takes settings, and window takes settings, host
    // and dialogs, so these members must stay below what they refer to.
    modIniFileJX ini{settings};
    CountingHost host;
    test::ScriptedFileDialogs dialogs;
    frmPreferences window{settings, host, dialogs, MakeChildProcess};

    // The file is written before IniFileLoad reads it, and host.ini is set before pShow, so any
    // write the window asks for from then on reaches the loaded module. The default text is a file
    // with only an empty General section.
    explicit Prefs(const std::string& iniText = "[General]\n")
    {
        test::writeFile(currentHome().appDir + "/Pennix.ini", iniText);
        ini.IniFileLoad(currentHome().appDir, "now");
        host.ini = &ini;
        window.pShow(nullptr, 40, 40);
        test::pumpEvents(20);
    }
    std::string file() const { return test::readFile(currentHome().appDir + "/Pennix.ini"); }
    // Counts only writes whose mask equals section exactly; a combined mask holding section and
    // another bit counts toward neither.
    int writesOf(std::uint32_t section) const
    {
        int n = 0;
        for (std::uint32_t w : host.writes) n += w == section ? 1 : 0;
        return n;
    }
    // Clicks the centre of the list row whose UserRole data equals frame, as a user would, then
    // asserts that the page switched and the frame is visible. If no row matches, nothing is
    // clicked and the asserts fail. Because these are ASSERTs in a void helper, a failure returns
    // only from here and the calling test carries on.
    void showCategory(int frame)
    {
        for (int row = 0; row < window.categoryList()->count(); ++row) {
            QListWidgetItem* item = window.categoryList()->item(row);
            if (item->data(Qt::UserRole).toInt() != frame) continue;
            test::click(*window.categoryList()->viewport(), window.categoryList()->visualItemRect(item).center());
        }
        ASSERT_EQ(window.shownPage(), window.pageOf(frame));
        ASSERT_TRUE(window.frameWidget(frame)->isVisible());
    }
};

// Replaces the whole text with key presses: a click to focus, Ctrl+A to select all, Delete, then
// typing. The box therefore sees user edits rather than a setText, and an empty text leaves it
// cleared.
void TypeInto(QLineEdit& box, const QString& text)
{
    test::click(box, QPoint(5, 5));
    test::sendKey(box, Qt::Key_A, Qt::ControlModifier);
    test::sendKey(box, Qt::Key_Delete);
    test::typeText(box, text);
}

void ClickCheck(QCheckBox& box) { test::click(box, QPoint(8, box.height() / 2)); }

TEST(frmPreferencesWindow, ThreeEditorCheckBoxesGiveOneEditorWriteTwoSecondsAfterTheLast)
{
    // All three flags start off, so one click on each turns it on.
    Prefs p("[Editor]\nAutoEnclosure=n\nAutoQuote=n\nAutoIndent=n\n");
    p.showCategory(2);
    for (int index : {0, 1, 2}) ClickCheck(*p.window.checkBox(index));
    EXPECT_TRUE(p.settings.Editor.AutoEnclosure && p.settings.Editor.AutoQuote && p.settings.Editor.AutoIndent);
    // The save is deferred: after the clicks only the save timer runs, and nothing has been
    // written yet.
    EXPECT_TRUE(p.window.saveTimer().isActive());
    // Halfway through the two-second delay no Editor write may exist yet; pumpUntil then allows up
    // to 3 s for the write.
    test::pumpEvents(1500);
    EXPECT_EQ(p.writesOf(kSecEditor), 0) << "written two seconds after the last change, not before";
    ASSERT_TRUE(test::pumpUntil([&] { return !p.host.writes.empty(); }, 3000));
    // Extra pumping lets any second write show up, so the comparison with exactly one kSecEditor
    // entry means something.
    test::pumpEvents(100);
    EXPECT_EQ(p.host.writes, (std::vector<std::uint32_t>{kSecEditor}));
    EXPECT_NE(p.file().find("AutoEnclosure=y"), std::string::npos);
    EXPECT_NE(p.file().find("AutoIndent=y"), std::string::npos);
    EXPECT_EQ(p.window.statusBox(3)->text().left(8), "Updated ");
}

TEST(frmPreferencesWindow, PeriodTypedThenOkAtOnceIsStored)
{
    Prefs p("[Keep Awake]\nPeriod=60\n");
    p.showCategory(12);
    // Typing starts the check timer instead of storing at once; bottom button 2 is pressed before
    // that timer fires, and 30 must still end up stored and written.
    TypeInto(*p.window.textBox(6), "30");
    EXPECT_TRUE(p.window.checkTimer().isActive());
    test::clickRowButton(*p.window.bottomButtons(), 2);
    test::pumpEvents(20);
    EXPECT_FALSE(p.window.isVisible());
    EXPECT_EQ(p.settings.KeepAwake.Period, 30);
    EXPECT_NE(p.file().find("Period=30"), std::string::npos);
}

TEST(frmPreferencesWindow, TypedPeriodAndKeyCodeAreCheckedAndShownCorrected)
{
    struct Case {
        int box;
        const char* typed;
        const char* shown;
    };
    // Box 6 is the period and box 7 the key code. Traced: "5" shows as 10, "abc" shows as 60, "90"
    // gains the 0x prefix, and "1FF" shows as 0xFF.
    const Case cases[] = {{6, "5", "10"}, {6, "abc", "60"}, {7, "90", "0x90"}, {7, "1FF", "0xFF"}};
    Prefs p;
    p.showCategory(12);
    for (const Case& c : cases) {
        TypeInto(*p.window.textBox(c.box), c.typed);
        // The correction appears only once the check timer has stopped, so each case waits for it
        // before reading the box.
        ASSERT_TRUE(test::pumpUntil([&] { return !p.window.checkTimer().isActive(); }, 3000)) << c.typed;
        EXPECT_EQ(p.window.textBox(c.box)->text(), c.shown) << c.typed;
    }
    // Closing writes the last corrected values: 60 from the "abc" case and 0xFF from the last
    // key-code case.
    p.window.close();
    EXPECT_NE(p.file().find("Period=60"), std::string::npos);
    EXPECT_NE(p.file().find("KeyCode=0xFF"), std::string::npos);
}

TEST(frmPreferencesWindow, OptionsBoxIsStoredAtOnce)
{
    Prefs p;
    p.showCategory(1);
    TypeInto(*p.window.textBox(1), "-X dev");
    // The file is read right after typing, with no pumping, so this box is stored and written
    // without any timer.
    EXPECT_EQ(p.settings.General.OptionsOveride, "-X dev");
    EXPECT_NE(p.file().find("OptionsOveride=-X dev"), std::string::npos);
}

TEST(frmPreferencesWindow, CancelledFolderBrowserKeepsThePathAndAChosenOneIsStored)
{
    const std::string projects = currentHome().documents;
    Prefs p("[Projects]\nPath=" + projects + "\n");
    p.showCategory(5);
    // No folder answer is queued, so the browse acts as cancelled: one dialog call with the
    // current path as start, no change to the path and no write.
    test::clickRowButton(*p.window.frameButtons(5), 0);
    ASSERT_EQ(p.dialogs.calls.size(), 1u);
    EXPECT_EQ(p.dialogs.calls[0].title, "Select folder for projects");
    EXPECT_EQ(p.dialogs.calls[0].initialFolder, projects);
    EXPECT_EQ(p.settings.Projects.Path, projects);
    EXPECT_EQ(p.window.textBox(4)->text().toStdString(), projects);
    EXPECT_TRUE(p.host.writes.empty());

    p.dialogs.folderAnswers.push_back(currentHome().desktop);
    test::clickRowButton(*p.window.frameButtons(5), 0);
    EXPECT_EQ(p.settings.Projects.Path, currentHome().desktop);
    EXPECT_NE(p.file().find("Path=" + currentHome().desktop), std::string::npos);
    EXPECT_EQ(p.window.statusBox(2)->text(), "Valid Path");

    // Clearing the box switches the status to the text for the built-in folder.
    TypeInto(*p.window.textBox(4), "");
    EXPECT_EQ(p.window.statusBox(2)->text(), "Using \\Projects");
}

TEST(frmPreferencesWindow, InterpreterPathBoxTakesOnlyAnExecutableFile)
{
    const std::string python = currentHome().root + "/python3";
    // A shell script that prints a version line; mode 0755 lets the window run it to read the
    // version.
    test::writeFile(python, "#!/bin/sh\necho 'Python 3.12.1'\n");
    ::chmod(python.c_str(), 0755);
    Prefs p("[General]\nPythonPath=/old/python\n");
    p.showCategory(1);
    EXPECT_EQ(p.window.statusBox(0)->text(), "Not Found");

    // A folder is rejected on Return: the setting keeps /old/python, the status says Not a file,
    // and nothing is written.
    TypeInto(*p.window.textBox(0), QString::fromStdString(currentHome().root));
    test::sendKey(*p.window.textBox(0), Qt::Key_Return);
    EXPECT_EQ(p.settings.General.PythonPath, "/old/python");
    EXPECT_EQ(p.window.statusBox(0)->text(), "Not a file");
    EXPECT_TRUE(p.host.writes.empty());

    TypeInto(*p.window.textBox(0), QString::fromStdString(python));
    test::sendKey(*p.window.textBox(0), Qt::Key_Return);
    EXPECT_EQ(p.settings.General.PythonPath, python);
    EXPECT_NE(p.file().find("PythonPath=" + python), std::string::npos);
    // The version appears in the status only after the script has run, so the test polls for it.
    ASSERT_TRUE(test::pumpUntil([&] { return p.window.statusBox(0)->text().contains("Ver:3.12.1"); }, 3000))
        << p.window.statusBox(0)->text().toStdString();
    EXPECT_TRUE(p.window.statusBox(0)->text().startsWith("python3  Ver:3.12.1  Date:"));

    test::clickRowButton(*p.window.frameButtons(1), 0);
    EXPECT_EQ(p.host.searches, 1);
}

TEST(frmPreferencesWindow, FillingNeitherStoresNorTruncatesAndListsShowTheStoredValue)
{
    const std::string longName(80, 'w');
    // Filling the window from this file must show the 80-character name whole and select 9600, yet
    // write nothing.
    Prefs p("[Auto Close]\nWindowName=" + longName + "\n[Circuit Python]\nBaud=9600\n"
            "[Super Advanced Feature]\nInactivity=7\n[Keep Awake]\nEnabled=y\n");
    EXPECT_EQ(p.window.textBox(5)->text().toStdString(), longName);
    EXPECT_EQ(p.window.list(5)->currentText(), "9600");
    EXPECT_EQ(p.window.list(0)->currentIndex(), -1);
    EXPECT_TRUE(p.window.checkBox(14)->isChecked());
    EXPECT_TRUE(p.host.writes.empty());

    p.showCategory(9);
    // Choosing list row 1 stores 115200 at once; the write of only the Circuit Python section
    // comes on close.
    p.window.list(5)->setCurrentIndex(1);
    EXPECT_EQ(p.settings.CircuitPython.Baud, 115200);
    p.window.close();  // the frame's close and shutdown take the same road
    EXPECT_EQ(p.host.writes, (std::vector<std::uint32_t>{kSecCircuitPython}));
    EXPECT_NE(p.file().find("Baud=115200"), std::string::npos);
}

TEST(frmPreferencesWindow, AStatusLongerThanItsBoxShowsItsBeginning)
{
    Prefs p;
    p.showCategory(4);
    QLineEdit& box = *p.window.statusBox(1);
    const std::string start = "Embedded Data Used";
    p.window.pSetAutoCompleteStatus(start, kPrefsGreen);
    // Renders the box with the short text, then with that text followed by a long tail. Matching
    // left 90 pixels show that the long text is drawn from its start and not scrolled to its end.
    const QImage alone = test::renderWidget(box);
    p.window.pSetAutoCompleteStatus(start + "  Lines=147  Libs=6  Funcs=52  InfoLines=83  Lines=147  Libs=6", kPrefsGreen);
    const QImage whole = test::renderWidget(box);
    const QRect left(0, 0, 90, box.height());
    EXPECT_EQ(alone.copy(left), whole.copy(left)) << "the long status is shown from its start";
}

TEST(frmPreferencesWindow, LooksRightAndClickingAFrameHighlightsIt)
{
    Prefs p;
    p.showCategory(2);
    test::click(*p.window.frameWidget(0), QPoint(200, 5));
    EXPECT_EQ(p.window.highlightedFrame(), 0);
    const QImage shot = test::renderWidget(p.window);
    EXPECT_EQ(shot.size(), QSize(frmPreferences::kWidth, frmPreferences::kHeight));
    const QRect frame0 = p.window.frameWidget(0)->geometry();
    const QRect frame2 = p.window.frameWidget(2)->geometry();
    // The pixel reads are masked with 0xFFFFFF so alpha is ignored and only the colour is
    // compared.
    EXPECT_EQ(shot.pixel(frame0.left() + 1, frame0.center().y()) & 0xFFFFFF, 0x8080FFu);
    EXPECT_EQ(shot.pixel(frame0.left() + 5, frame0.top() + 30) & 0xFFFFFF, 0x80FFFFu);
    EXPECT_EQ(shot.pixel(frame2.right() - 3, frame2.bottom() - 3) & 0xFFFFFF, 0xE0E0E0u);
    // With PENNIX_UI_SHOT_DIR set, the rendered window is also saved there as preferences.png.
    if (const char* dir = std::getenv("PENNIX_UI_SHOT_DIR")) shot.save(QString(dir) + "/preferences.png");

    test::clickRowButton(*p.window.bottomButtons(), 0);
    EXPECT_EQ(p.host.schemeEditors, 1);
    test::clickRowButton(*p.window.bottomButtons(), 1);
    EXPECT_EQ(p.host.settingsFileOpens, 1);
    EXPECT_TRUE(p.window.isVisible());
    // Every category can be reached from the list.
    for (int row = 0; row < p.window.categoryList()->count(); ++row)
        p.showCategory(p.window.categoryList()->item(row)->data(Qt::UserRole).toInt());
}

}  // namespace
}  // namespace pennix
