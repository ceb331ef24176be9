// The main window shell: placement, geometry tracking into [Startup], the start-up splash,
// the settings file it leaves behind, and shutdown.

#include "app/frmAbout.h"
#include "app/frmWireDiagram.h"
#include "editor/ctlEditorView.h"
#include "editor/modEditor.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormStyle.h"
#include "ui/ctlTabGroup.h"
#include "ui/frmPopUpBalloon.h"
#include "support/QtTestHelpers.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

using namespace pennix;
using pennix::test::currentHome;
using pennix::test::readFile;
using pennix::test::writeFile;

namespace {

// Every test here reads and writes this one settings file in the program folder, so checks on what
// the window stored all go through this path.
std::string iniPath() { return currentHome().appDir + "/Pennix.ini"; }

// Runs Form_Load and the three start-up ticks, then two settings ticks for the delayed full write.
void startUp(frmWireDiagram& w)
{
    w.Form_Load();
    w.show();
    for (int i = 0; i < 3; ++i) w.tmrStartup_Timer();
    w.tmrEval_Timer();
    w.tmrEval_Timer();
}

// Drops every line that begins with "WriteDate=" so that two files written at different moments
// can be compared. rfind with start 0 only matches at the start of the line, which makes it a
// prefix test. getline splits on '\n' and keeps the '\r', so a line "A=1\r" goes back out as
// "A=1\r\n" and CRLF endings survive. A last line with no newline gains one.
std::string withoutWriteDate(const std::string& ini)
{
    std::istringstream in(ini);
    std::string out, line;
    while (std::getline(in, line))
        if (line.rfind("WriteDate=", 0) != 0) out += line + "\n";
    return out;
}

}  // namespace

// The first start must write exactly the checked-in default file, apart from the date line.
TEST(MainWindow, FirstStartLeavesTheDefaultSettingsFile)
{
    frmWireDiagram w(frmWireDiagram::Timers::Manual);
    startUp(w);
    const std::string written = readFile(iniPath());
    const std::string golden = readFile(std::string(PENNIX_FIXTURES_DIR) + "/Pennix.default.ini");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(withoutWriteDate(written), withoutWriteDate(golden));
    // Only the date was masked, so this also checks that the date is written, with CRLF before it
    // and not as the first line.
    EXPECT_NE(written.find("\r\nWriteDate="), std::string::npos);
}

TEST(MainWindow, FirstStartOpensAtDefaultPlaceAndMakesTheWorkingFolder)
{
    frmWireDiagram w(frmWireDiagram::Timers::Manual);
    startUp(w);
    EXPECT_EQ(w.windowTitle(), "Pennix");
    // With no stored [Startup] values the window sits at (50, 20) at 800 x 600.
    EXPECT_EQ(w.pos(), QPoint(50, 20));
    EXPECT_EQ(w.size(), QSize(800, 600));
    const std::string work = currentHome().documents + "/Pennix";
    for (const char* sub : {"Projects", "Backups", "Logs", "Screenshots", "Clipboards"})
        EXPECT_TRUE(std::filesystem::is_directory(work + "/" + sub)) << sub;
    // Folder index 6 is expected to resolve to the Logs folder inside the working folder made
    // above.
    EXPECT_EQ(w.FolderLookup(6), work + "/Logs");
}

TEST(MainWindow, StoredSizeOutsideTheLimitsOpensInsideThem)
{
    writeFile(iniPath(), "[Startup]\r\nWidth=100\r\nHeight=5000\r\n");
    frmWireDiagram w(frmWireDiagram::Timers::Manual);
    w.Form_Load();
    w.show();
    // The stored width of 100 is raised to 362 and the height of 5000 is cut to 1080.
    EXPECT_EQ(w.size(), QSize(362, 1080));
}

TEST(MainWindow, StoredPlaceOnNoScreenOpensAtTheDefaultPlace)
{
    writeFile(iniPath(), "[Startup]\r\nPosX=1000\r\nPosY=800\r\nWidth=400\r\nHeight=300\r\n");
    // The offscreen screen is 800 x 600, so (1000, 800) is on no screen.
    frmWireDiagram w(frmWireDiagram::Timers::Manual);
    w.Form_Load();
    // Form_Load alone does the placing. Only the position falls back; the stored 400 x 300 size is
    // kept because it lies inside the limits.
    EXPECT_EQ(w.pos(), QPoint(50, 20));
    EXPECT_EQ(w.size(), QSize(400, 300));
}

TEST(MainWindow, MoveIsWrittenOnceOnTheSecondTickAfterItSettles)
{
    frmWireDiagram w(frmWireDiagram::Timers::Manual);
    startUp(w);
    const std::string before = readFile(iniPath());
    w.tmrSec_Timer();  // first reading only records

    // The sequence runs as follows: one tick records the start, the next tick sees this move, one
    // quiet tick follows, and the second quiet tick writes.
    w.move(120, 70);
    w.tmrSec_Timer();  // sees the move
    w.tmrSec_Timer();
    EXPECT_EQ(readFile(iniPath()), before) << "written too early";
    w.tmrSec_Timer();  // second tick after the one that saw it
    const std::string after = readFile(iniPath());
    // The whole [Startup] block is written in this order with CRLF endings, and the size is
    // unchanged from the default.
    EXPECT_NE(after.find("\r\nPosX=120\r\nPosY=70\r\nWidth=800\r\nHeight=600\r\n"), std::string::npos) << after;

    // Written once: later quiet ticks leave the file alone even when someone else edits it.
    writeFile(iniPath(), after + "; note\r\n");
    for (int i = 0; i < 5; ++i) w.tmrSec_Timer();
    EXPECT_EQ(readFile(iniPath()), after + "; note\r\n");
}

TEST(MainWindow, WindowThatKeepsMovingWritesNothing)
{
    frmWireDiagram w(frmWireDiagram::Timers::Manual);
    startUp(w);
    const std::string before = readFile(iniPath());
    w.tmrSec_Timer();
    // Each tick sees a new place (60, 70 … 110), so no position is ever held for two ticks and
    // nothing is written.
    for (int i = 0; i < 6; ++i) {
        w.move(60 + 10 * i, 30);
        w.tmrSec_Timer();
    }
    EXPECT_EQ(readFile(iniPath()), before);
}

TEST(MainWindow, HandAddedLinesSurviveTheStartupWrite)
{
    // This file holds a hand-written note before the section and a key the window does not know.
    writeFile(iniPath(), "; my notes\r\n[Startup]\r\nPosX=60\r\nMine=keep\r\n");
    frmWireDiagram w(frmWireDiagram::Timers::Manual);
    w.Form_Load();
    w.show();
    w.tmrSec_Timer();
    w.move(90, 40);
    for (int i = 0; i < 3; ++i) w.tmrSec_Timer();
    const std::string after = readFile(iniPath());
    // A prefix test: the file still starts with the note and the section, and PosX is replaced
    // where it stood rather than appended.
    EXPECT_EQ(after.rfind("; my notes\r\n[Startup]\r\nPosX=90\r\n", 0), 0u) << after;
    // The unknown key is carried through the rewrite.
    EXPECT_NE(after.find("Mine=keep\r\n"), std::string::npos);
}

// Two windows use the same settings file in turn. The first stores Fast=y from the splash, and the
// second must then start without one.
TEST(MainWindow, SplashShowsAtFirstStartupTickUnlessFast)
{
    {
        frmWireDiagram w(frmWireDiagram::Timers::Manual);
        w.Form_Load();
        w.show();
        EXPECT_EQ(w.aboutWindow(), nullptr);
        w.tmrStartup_Timer();
        ASSERT_NE(w.aboutWindow(), nullptr);
        EXPECT_TRUE(w.aboutWindow()->isVisible());
        // "Don't show again" is stored at once.
        w.tmrStartup_Timer();
        w.tmrStartup_Timer();
        w.tmrEval_Timer();
        w.tmrEval_Timer();
        // Clicking the box writes the setting at once, with no timer tick in between.
        w.aboutWindow()->dontShowAgainBox()->click();
        EXPECT_TRUE(w.settings().Startup.Fast);
        EXPECT_NE(readFile(iniPath()).find("\r\n[Startup]\r\nFast=y\r\n"), std::string::npos);
        w.close();
    }
    frmWireDiagram w(frmWireDiagram::Timers::Manual);
    w.Form_Load();
    w.show();
    for (int i = 0; i < 3; ++i) w.tmrStartup_Timer();
    EXPECT_EQ(w.aboutWindow(), nullptr);
    // Start-up ends after the three ticks even though no splash was shown.
    EXPECT_FALSE(w.startupRunning());
}

TEST(MainWindow, SplashAppearsAbout100msAfterTheWindowWithRealTimers)
{
    // Without the Manual argument the window runs its own timers, so the test just pumps events
    // until the splash shows and then until start-up ends.
    frmWireDiagram w;
    w.Form_Load();
    w.show();
    EXPECT_EQ(w.aboutWindow(), nullptr);
    EXPECT_TRUE(pennix::test::pumpUntil([&] { return w.aboutWindow() && w.aboutWindow()->isVisible(); }, 10000));
    EXPECT_TRUE(pennix::test::pumpUntil([&] { return !w.startupRunning(); }, 10000));
    w.close();
}

TEST(MainWindow, CloseRequestRunsShutdownOnceAndLeavesSettingsUntouched)
{
    frmWireDiagram w(frmWireDiagram::Timers::Manual);
    startUp(w);
    // This move gets only one tick after it, which is short of the two quiet ticks a write needs,
    // so the file must not change.
    w.move(200, 100);  // an unsettled move must not be written at shutdown
    w.tmrSec_Timer();
    const std::string before = readFile(iniPath());
    int unloads = 0;
    QObject::connect(&w, &frmWireDiagram::unloaded, [&] { ++unloads; });

    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.aboutWindow() && w.aboutWindow()->isVisible());
    // An exit request and a second close after shutdown must not run shutdown again: both the
    // unloaded signal and the counter stay at 1.
    w.pExitRequest();
    w.close();
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(w.shutdownCount(), 1);
    EXPECT_EQ(readFile(iniPath()), before);
}

TEST(MainWindow, ExitPromptMayRefuseAndLaterAllow)
{
    frmWireDiagram w(frmWireDiagram::Timers::Manual);
    w.Form_Load();
    w.show();
    std::function<void(frmWireDiagram::ExitAnswer)> pendingReply;
    // The prompt keeps the reply callback instead of answering, so close() finds no answer yet and
    // refuses.
    w.setExitPrompt([&](std::function<void(frmWireDiagram::ExitAnswer)> reply) { pendingReply = std::move(reply); });

    EXPECT_FALSE(w.close());  // the prompt has not answered yet
    ASSERT_TRUE(pendingReply);
    pendingReply(frmWireDiagram::ExitAnswer::Stay);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.shutdownCount(), 0);

    // Each close asks again. The Proceed reply arrives after close() has returned false, and the
    // window still hides and shuts down once.
    EXPECT_FALSE(w.close());
    pendingReply(frmWireDiagram::ExitAnswer::Proceed);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.shutdownCount(), 1);
}

TEST(MainWindow, ClosingEndsTheEventLoopWithStatusZero)
{
    frmWireDiagram w;
    w.Form_Load();
    w.show();
    QTimer::singleShot(300, &w, [&] { w.close(); });
    // Without this guard a close that never ends the loop would hang the test.
    QTimer::singleShot(5000, [] { QApplication::exit(99); });  // a hang shows as 99, not as a stuck test
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST(MainWindow, MissingProgramFolderRunsOnDefaults)
{
    ::setenv("PENNIX_APP_DIR", (currentHome().root + "/no/such/folder").c_str(), 1);
    frmWireDiagram w(frmWireDiagram::Timers::Manual);
    startUp(w);
    EXPECT_EQ(w.size(), QSize(800, 600));
    EXPECT_FALSE(std::filesystem::exists(currentHome().root + "/no"));
}

TEST(MainWindow, DrawnFrameTabStripAndButtonRowsSitWhereTheyBelong)
{
    frmWireDiagram w(frmWireDiagram::Timers::Manual);
    w.Form_Load();
    w.show();
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(w.frame()->uCaption(), "Pennix");
    EXPECT_EQ(w.frame()->uCaption2(), "Untitled1.py");
    // The tab strip sits under the caption at (3, 21), 19 high, 3 pixels in from each side.
    EXPECT_EQ(w.tabStrip()->geometry(), QRect(3, 21, 800 - 6, 19));
    // The keypad is pinned 90 from the right edge and 20 from the bottom.
    EXPECT_EQ(w.keypad()->pos(), QPoint(800 - 90, 600 - 20));
    EXPECT_EQ(w.runButtons()->rules().button(0).caption1, "Run");
    EXPECT_EQ(w.runButtons()->rules().button(0).width, 40);
    EXPECT_EQ(w.runButtons()->rules().button(1).caption1, "Undo");
    // In mode 1 the first run button reads "Upload" and widens from 40 to 58.
    w.pUpdateMode(1);
    EXPECT_EQ(w.runButtons()->rules().button(0).caption1, "Upload");
    EXPECT_EQ(w.runButtons()->rules().button(0).width, 58);

    // A resize by the frame moves the keypad and stretches the strip.
    w.frame()->pUpdatePosSize(50, 20, 640, 480, ctlFormStyle::Apply::Now);
    // The layout follows the frame's Resize signal, so the geometry is set first and the signal
    // emitted after.
    emit w.frame()->Resize(640, 480);
    EXPECT_EQ(w.tabStrip()->geometry(), QRect(3, 21, 640 - 6, 19));
    EXPECT_EQ(w.keypad()->pos(), QPoint(640 - 90, 480 - 20));
}

TEST(MainWindow, ControlsReachTheirHooks)
{
    frmWireDiagram w(frmWireDiagram::Timers::Manual);
    w.Form_Load();
    w.show();
    std::vector<std::string> calls;
    // Each hook is replaced by a recorder, and the call order is checked at the end.
    w.hooks().run = [&] { calls.push_back("run"); };
    w.hooks().undo = [&] { calls.push_back("undo"); };
    w.hooks().zoom = [&](int step) { calls.push_back("zoom" + std::to_string(step)); };
    w.hooks().preferences = [&] { calls.push_back("prefs"); };
    // The tab hook wraps the one already installed, captured by value, so a tab click still
    // switches tabs as well as being recorded.
    w.hooks().tabClick = [&, click = w.hooks().tabClick](int i) {
        calls.push_back("tab" + std::to_string(i));
        click(i);
    };
    w.hooks().msgReturn = [&](MessageId m, int b) {
        calls.push_back("msg" + std::to_string(static_cast<int>(m)) + "/" + std::to_string(b));
    };

    for (int i = 0; i < 2; ++i) test::clickRowButton(*w.runButtons(), i);
    // Keypad buttons 0, 1 and 2 are expected to reach preferences, zoom +1 and zoom -1.
    for (int i = 0; i < 3; ++i) test::clickRowButton(*w.keypad(), i);
    w.pMenuEvents(MenuCommand::New, 0);  // a second tab
    ASSERT_EQ(w.tabStrip()->rules().boxes().size(), 2u);
    const TabBox& second = w.tabStrip()->rules().boxes().at(1);
    // The click lands 10 pixels inside the second tab's box, halfway down it.
    test::click(*w.tabStrip(), QPoint(second.x + 10, second.y + second.height / 2));

    w.alerts().RaiseMessage(MessageId::NoDocumentName, {});
    auto* message = w.findChild<frmMessage*>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->pos(), w.pos() + QPoint(100, 80));
    test::clickRowButton(*message->buttonRow(), 1);

    // The message id reaches the hook as its numeric value, here 5, together with button index 1.
    EXPECT_EQ(calls, (std::vector<std::string>{"run", "undo", "prefs", "zoom1", "zoom-1", "tab1", "msg5/1"}));
}

TEST(MainWindow, FrameCloseButtonGoesThroughTheExitRoutine)
{
    frmWireDiagram w(frmWireDiagram::Timers::Manual);
    w.Form_Load();
    w.show();
    int prompts = 0;
    w.setExitPrompt([&](std::function<void(frmWireDiagram::ExitAnswer)> reply) {
        ++prompts;
        reply(frmWireDiagram::ExitAnswer::Stay);
    });
    // The close button is drawn by the frame, so the test looks up its rectangle and clicks the
    // frame there.
    const QRect close = w.frame()->captionButtonRect(CaptionButtonKind::Close);
    ASSERT_TRUE(close.isValid());
    test::click(*w.frame(), close.center());
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(w.isVisible());  // the prompt said stay
}

TEST(MainWindow, ThreeBadCommandLineFilesGiveThreeNoticesSeenInTurn)
{
    frmWireDiagram w(frmWireDiagram::Timers::Manual);
    w.Form_Load();
    w.show();
    const std::string dir = currentHome().root;
    std::filesystem::create_directory(dir + "/a_folder");
    writeFile(dir + "/big.bin", "");
    // resize_file makes a sparse 100 MiB file, large enough to be refused without taking up disk
    // space.
    std::filesystem::resize_file(dir + "/big.bin", 100LL * 1024 * 1024);  // sparse: too big to open
    const std::vector<std::string> bad = {dir + "/a_folder", dir + "/missing.py", dir + "/big.bin"};
    // Three paths are given: a folder, a missing file and the large file. None opens.
    EXPECT_EQ(w.session().pOpenCommandLineFiles(bad), 0);

    for (const std::string& path : bad) {
        frmPopUpBalloon* balloon = frmPopUpBalloon::current();
        ASSERT_NE(balloon, nullptr) << path;
        // After this switch, nothing but the test's own click dismisses the balloon.
        balloon->setTimers(frmPopUpBalloon::Timers::Manual);
        EXPECT_EQ(balloon->headline(), "File Not Opened");
        EXPECT_TRUE(balloon->body().startsWith(QString::fromStdString("\"" + path + "\": ")))
            << balloon->body().toStdString();
        EXPECT_EQ(balloon->pos(), w.pos() + QPoint(100, 50));
        const BalloonRect& ok = balloon->balloonLayout().ok;
        test::click(*balloon, QPoint(ok.x + ok.w / 2, ok.y + ok.h / 2));
        // The dismissed balloon is deleted later; flushing deferred deletes here lets current()
        // move on to the next notice.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(frmPopUpBalloon::current(), nullptr);
}

TEST(MainWindow, UploadErrorBalloonAppearsAtTheNextEvalTick)
{
    frmWireDiagram w(frmWireDiagram::Timers::Manual);
    w.Form_Load();
    w.show();
    // Arming shows nothing yet. The next eval tick shows the balloon and clears the armed flag.
    w.alerts().ArmUploadError();
    EXPECT_EQ(frmPopUpBalloon::current(), nullptr);
    w.tmrEval_Timer();
    frmPopUpBalloon* balloon = frmPopUpBalloon::current();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->headline(), "Upload Error");
    EXPECT_EQ(balloon->pos(), w.pos() + QPoint(100, 50));
    EXPECT_EQ(balloon->size(), QSize(250, 90));
    EXPECT_FALSE(w.uploadErrorArmed());

    w.alerts().ShowFileOpenAlready();
    balloon = frmPopUpBalloon::current();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->headline(), "Error");
    EXPECT_EQ(balloon->body(), "This file is open already.");
    // This notice replaces the current balloon at once and uses a wider size, 300 instead of 250.
    EXPECT_EQ(balloon->size(), QSize(300, 90));
}

// At a narrow window the editor's status texts stop before the zoom keypad at the bottom right
// instead of running under it.
TEST(MainWindow, NarrowWindowKeepsTheStatusTextsOutFromUnderTheKeypad)
{
    frmWireDiagram w(frmWireDiagram::Timers::Manual);
    startUp(w);
    // At 420 wide, the keypad covers part of the editor's status bar.
    w.frame()->pUpdatePosSize(50, 20, 420, 300, ctlFormStyle::Apply::Now);
    emit w.frame()->Resize(420, 300);
    ctlEditorView& view = *w.view();
    view.setStatus(EditorStatusTexts{"Col:00  Line:0002", "Zoom:100%", "FileBytes:30  FileLines:2", "CRLF",
                                     "Mode: Circuit Py"});
    view.setStatusMode(1);
    const QImage shot = test::renderWidget(view);
    const ViewRect& s = view.layout().status;
    const QRect bar(s.x, s.y, s.width, s.height);
    // The keypad's rectangle is moved into the view's coordinates and cut down to the status bar,
    // giving the area where no text may be drawn.
    const QRect keypad = w.keypad()->geometry().translated(-view.pos()).intersected(bar);
    ASSERT_FALSE(keypad.isEmpty());
    const std::uint32_t b = view.colors().StatusBack;
    // StatusBack packs red, green and blue as 0xRRGGBB. For example, 0x102030 becomes qRgb(0x10,
    // 0x20, 0x30).
    const QRgb back = qRgb((b >> 16) & 0xFF, (b >> 8) & 0xFF, b & 0xFF);
    for (int x = keypad.left(); x <= keypad.right(); ++x)
        for (int y = keypad.top(); y <= keypad.bottom(); ++y)
            ASSERT_EQ(shot.pixel(x, y), back) << "at " << x << "," << y;
    bool text = false;  // the texts left of the keypad still show
    for (int x = bar.left(); x < keypad.left(); ++x)
        text = text || shot.pixel(x, bar.center().y()) != back;
    EXPECT_TRUE(text);
}
