// The error display on the real main window: a decoded traceback marks the failing line, shows the
// "Code Error" window and the red pop-up at their places, every close path takes all three away,
// and the run log window follows the diary.

#include "app/Session.h"
#include "app/frmWireDiagram.h"
#include "editor/ctlEditorView.h"
#include "run/ctlCodeErrorDisplay.h"
#include "run/frmCodeRunLog.h"
#include "run/frmErrorMessage.h"
#include "run/frmErrorPopup.h"
#include "run/modCodeRunLog.h"
#include "run/modRunReport.h"
#include "settings/modIniFileJX.h"
#include "support/QtTestHelpers.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestHome.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormSmallStyle.h"
#include "ui/ctlFormStyle.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pennix;
using pennix::test::currentHome;

namespace {

const char* const kTraceback =
    "Traceback (most recent call last):\n  File \"/p/run.py\", line 3, in <module>\n    x = 1/0\n"
    "        ~^~\nZeroDivisionError: division by zero\n";

// Members are built in declaration order, so session exists before the main window, log and report
// refer to it. log and report stay valid for as long as the Scene lives.
struct Scene {
    // The clock is fixed at 15:45, so time stamps such as the run log's "03:45P" are predictable.
    Session session{currentHome().appDir, "ada", MakeChildProcess, [] { return LocalTime{2026, 12, 5, 15, 45}; }};
    frmWireDiagram w{session, frmWireDiagram::Timers::Manual};
    modCodeRunLog& log = session.runLog();
    modRunReport* report = &session.runReport();
    ctlCodeErrorDisplay* display = nullptr;

    Scene()
    {
        // The scripted file dialogs are installed before Form_Load, so the load never reaches a
        // real dialog.
        w.setFileDialogs(std::make_unique<test::ScriptedFileDialogs>());
        w.Form_Load();
        w.move(40, 30);
        w.show();
        // Four lines are typed: index 0 "a = 1", 1 "print(a)", 2 "x = 1/0", 3 "print(x)". The last
        // has no Return, so index 3 is the document's last line, which the line-99 case depends
        // on.
        test::typeText(w, "a = 1");
        test::sendKey(w, Qt::Key_Return, Qt::NoModifier, "\r");
        test::typeText(w, "print(a)");
        test::sendKey(w, Qt::Key_Return, Qt::NoModifier, "\r");
        test::typeText(w, "x = 1/0");
        test::sendKey(w, Qt::Key_Return, Qt::NoModifier, "\r");
        test::typeText(w, "print(x)");
        // The display is fetched only after Form_Load, and its message window and pop-up are
        // reached through it.
        display = w.errorDisplay();
    }
    // What F5, the Terminal's Clear and every error window's close ask for.
    void closeDisplay() { session.pCloseErrorDisplay(); }

    // Plays one run's lifecycle in the order the report expects: start, stderr text, a poll
    // reporting true then false, then exit. The tests check the windows right after it returns, so
    // the display must already be up by then.
    void RunWithError(const char* stderrText = kTraceback)
    {
        report->RunStarting();
        report->RunStderr(stderrText);
        report->RunPolled(true);
        report->RunPolled(false);
        report->RunEnded(RunEnd::Exited, true);
    }
    // Both accessors dereference without a check, so they rely on display having been set by the
    // constructor.
    frmErrorMessage& message() { return *display->messageWindow(); }
    frmErrorPopup& popup() { return *display->popup(); }
    // Both the windows' own shown flags and Qt visibility must be false, so a window still fading
    // out counts as open.
    bool allClosed() { return !message().shown() && !popup().shown() && !message().isVisible() && !popup().isVisible(); }
};

TEST(CodeErrorDisplay, MarksTheLineAndPlacesBothWindows)
{
    Scene s;
    s.RunWithError();
    ASSERT_EQ(s.w.view()->errorLine(), 2);
    // Marking the line leaves the document's text unchanged.
    EXPECT_EQ(s.w.editor().pDocument()->pGetText().substr(0, 5), "a = 1");

    const ErrorLinePos at = s.w.view()->pGetErrorLinePos();
    // Maps the marked line's bottom-right corner from view coordinates into the main window's.
    // Adding w.pos() below places the windows relative to it.
    const QPoint line = s.w.view()->mapTo(&s.w, QPoint(at.rightX, at.bottomY));
    ASSERT_TRUE(s.message().isVisible());
    // The message window sits 20 px to the right of and 40 px below that corner.
    EXPECT_EQ(s.message().pos(), s.w.pos() + line + QPoint(20, 40));
    EXPECT_EQ(s.message().size(), QSize(440, 170));
    EXPECT_EQ(s.message().frame()->uCaption(), "Code Error");
    EXPECT_EQ(s.message().topText(), "What the Sigma!");
    EXPECT_EQ(s.message().messageText(), "division by zero\n  x = 1/0");
    ASSERT_TRUE(s.popup().isVisible());
    EXPECT_EQ(s.popup().errorText(), "division by zero");
    // Here +2 - kHeight - 2 reduces to -kHeight, so the pop-up's top is kHeight above the line's
    // bottom and its bottom edge lands on the marked line's bottom.
    EXPECT_EQ(s.popup().pos(), s.w.pos() + line + QPoint(20, 2 - frmErrorPopup::kHeight - 2));
    EXPECT_EQ(s.popup().height(), 19);

    // What the user sees: white headline on dark red, the red error text in the pop-up, the three
    // joke buttons.
    const QImage msg = test::renderWidget(s.message());
    EXPECT_TRUE(test::hasPixel(msg, frmErrorMessage::kHeadlineBox, qRgb(255, 255, 255)));
    const QImage pop = test::renderWidget(s.popup());
    // Searches a 13-pixel-high band starting at (8,3) and ending 40 px before the right edge for
    // the red text colour.
    EXPECT_TRUE(test::hasPixel(pop, QRect(8, 3, pop.width() - 40, 13), qRgb(255, 32, 32)));
    // The alpha byte is masked off before the top-left pixel is compared with dark red.
    EXPECT_EQ(pop.pixel(0, 0) & 0xFFFFFF, 0x800000u);
    const ctlButtonGroup& row = *s.message().buttonRow();
    EXPECT_EQ(row.rules().button(0).caption1, "I give up. Give me an F");
    EXPECT_EQ(row.rules().button(1).caption1, "I'm dropping the class");
    EXPECT_EQ(row.rules().button(2).caption1, "Give me another chance");
    // Screenshots are written only when the environment variable names a folder.
    if (const char* out = std::getenv("PENNIX_SHOT_DIR")) {
        msg.save(QString(out) + "/code_error.png");
        pop.save(QString(out) + "/error_popup.png");
        test::renderWidget(s.w).save(QString(out) + "/main_marked.png");
    }

    // The next error of a later run gets the next headline.
    s.closeDisplay();
    // The display must be fully closed before the next run, or the new error would land on windows
    // that are still fading.
    ASSERT_TRUE(test::pumpUntil([&] { return s.allClosed(); }));
    s.RunWithError();
    // The second error of the session takes the second headline of the rotation.
    EXPECT_EQ(s.message().topText(), "Your code PMO");

    // A line beyond the document marks its last line; the windows still point at it.
    s.closeDisplay();
    ASSERT_TRUE(test::pumpUntil([&] { return s.allClosed(); }));
    s.RunWithError("  File \"/p/run.py\", line 99\n    gone()\nNameError: name 'gone' is not defined\n");
    EXPECT_EQ(s.w.view()->errorLine(), 3);
    EXPECT_TRUE(s.popup().isVisible());
    EXPECT_EQ(s.popup().errorText(), "name 'gone' is not defined");
}

TEST(CodeErrorDisplay, EveryClosePathClearsBothWindowsAndTheMark)
{
    Scene s;
    struct Path {
        const char* what;
        std::function<void()> act;
    };
    // Each entry is one way a user can close the display. All of them run against the same Scene,
    // one after another.
    const Path paths[] = {
        {"button 1", [&] { test::clickRowButton(*s.message().buttonRow(), 0); }},
        {"button 2", [&] { test::clickRowButton(*s.message().buttonRow(), 1); }},
        {"button 3", [&] { test::clickRowButton(*s.message().buttonRow(), 2); }},
        {"message close box",
         [&] {
             // The click goes to the centre of the frame's close-box rectangle.
             const SmallFrameRect r = s.message().frame()->layout().close;
             test::click(*s.message().frame(), QPoint(r.x + r.w / 2, r.y + r.h / 2));
         }},
        {"Escape on the message", [&] { test::sendKey(s.message(), Qt::Key_Escape); }},
        {"Escape on the pop-up after a click on it",
         [&] {
             // The click comes first so the pop-up becomes the active window that receives the
             // key.
             test::click(s.popup(), QPoint(4, 4));
             // The key goes where the application sends it: the focus widget of the active window.
             ASSERT_TRUE(test::pumpUntil([&] { return QApplication::activeWindow() == &s.popup(); }));
             // When nothing has focus, the key goes to the active window itself.
             QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
             test::sendKey(*target, Qt::Key_Escape);
         }},
        {"pop-up close box", [&] { test::click(s.popup(), s.popup().closeButtonRect().center()); }},
        {"F5 or the terminal's Clear", [&] { s.report->pCloseErrorDisplay(); }},
    };
    // Each iteration starts from the state the previous path left behind. Waiting for allClosed at
    // the end is what lets the next RunWithError open a fresh display.
    for (const auto& path : paths) {
        SCOPED_TRACE(path.what);
        s.RunWithError();
        ASSERT_TRUE(s.message().isVisible());
        ASSERT_EQ(s.w.view()->errorLine(), 2);
        path.act();
        // -1 means no line is marked. The mark is removed at once, while the windows only start to
        // fade.
        EXPECT_EQ(s.w.view()->errorLine(), -1);
        EXPECT_TRUE(s.message().fading());
        EXPECT_TRUE(s.popup().fading());
        // Each fade is allowed up to 5 seconds to finish hiding both windows.
        EXPECT_TRUE(test::pumpUntil([&] { return s.allClosed(); }, 5000));
    }
}

TEST(CodeErrorDisplay, DisplayShownDuringAFadeStays)
{
    Scene s;
    s.RunWithError();
    s.closeDisplay();
    // Waits until the fade has visibly begun, with opacity below 0.95.
    ASSERT_TRUE(test::pumpUntil([&] { return s.message().windowOpacity() < 0.95; }, 3000));
    // A quick new error (a syntax error, say) arrives while the old display still fades.
    s.RunWithError();
    // The new error cancels the running fade on both windows.
    EXPECT_FALSE(s.message().fading());
    EXPECT_FALSE(s.popup().fading());
    // Had the fade kept running, both windows would be hidden by the time this wait ends.
    test::pumpEvents(800);  // longer than a whole fade
    EXPECT_TRUE(s.message().isVisible());
    EXPECT_TRUE(s.popup().isVisible());
    EXPECT_TRUE(s.message().shown());
    // Opacity is back at full, not left where the fade stopped.
    EXPECT_DOUBLE_EQ(s.message().windowOpacity(), 1.0);
    EXPECT_EQ(s.w.view()->errorLine(), 2);
}

TEST(CodeErrorDisplay, PopupFollowsTheMainWindowAndKeepsADraggedOffset)
{
    Scene s;
    s.RunWithError();
    // The pop-up's offset from the main window, measured before any move.
    const QPoint offset = s.popup().pos() - s.w.pos();
    s.w.move(s.w.pos() + QPoint(35, 25));
    // Repositioning happens through events after the move, which is why the test pumps.
    ASSERT_TRUE(test::pumpUntil([&] { return s.popup().pos() == s.w.pos() + offset; }));

    // Dragged by the user, it keeps the new offset on the next move.
    test::sendMouse(s.popup(), QEvent::MouseButtonPress, QPoint(4, 4), Qt::LeftButton, Qt::LeftButton);
    test::sendMouse(s.popup(), QEvent::MouseMove, QPoint(14, 10), Qt::NoButton, Qt::LeftButton);
    test::sendMouse(s.popup(), QEvent::MouseButtonRelease, QPoint(14, 10), Qt::LeftButton, Qt::NoButton);
    // The drag adds its shift to the stored offset.
    EXPECT_EQ(s.popup().offset(), offset + QPoint(10, 6));
    s.w.move(s.w.pos() + QPoint(-20, 5));
    // Later moves of the main window keep the dragged offset.
    EXPECT_TRUE(test::pumpUntil([&] { return s.popup().pos() == s.w.pos() + offset + QPoint(10, 6); }));
}

TEST(CodeErrorDisplay, ClosedRunDocumentShowsWindowsWithoutMark)
{
    Scene s;
    // The document that was run is closed before its traceback arrives.
    s.w.settings().IDEMode.Default = 3;
    // A new document is run, then closed before its traceback arrives.
    s.w.editor().pEditor_New();
    s.w.editor().pEditor_Run(modEditor::RunSource::JustRunIt);
    s.w.editor().pEditor_Close();
    int sounds = 0;
    // The error sound is replaced by a counter, which must reach exactly 1 for the one displayed
    // error.
    s.display->setErrorSound([&] { ++sounds; });
    s.RunWithError();
    // With the run document gone there is nothing to mark, yet both windows still appear.
    EXPECT_EQ(s.w.view()->errorLine(), -1);
    EXPECT_TRUE(s.message().isVisible());
    EXPECT_TRUE(s.popup().isVisible());
    EXPECT_EQ(sounds, 1);

    // A board's traceback: the message window without texts.
    s.closeDisplay();
    ASSERT_TRUE(test::pumpUntil([&] { return s.allClosed(); }, 5000));
    // A board's traceback opens only the message window, with empty headline and message.
    s.report->pBoardTraceback();
    EXPECT_TRUE(s.message().isVisible());
    EXPECT_FALSE(s.popup().isVisible());
    EXPECT_EQ(s.message().topText(), "");
    EXPECT_EQ(s.message().messageText(), "");
}

TEST(CodeErrorDisplay, WindowsStayOnTopExactlyWhenTheMainWindowDoes)
{
    Scene s;
    // The run log window is owned by the main window, which is passed as its parent.
    frmCodeRunLog logWindow(s.log, s.w.settings(), &s.w);
    const auto onTop = [](const QWidget& w) { return w.windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
    // The same checks run with the main window on top and then not on top.
    for (const bool owner : {true, false}) {
        SCOPED_TRACE(owner ? "main window on top" : "main window not on top");
        // Changing window flags on a visible Qt widget hides it, so the main window is shown again
        // right after.
        s.w.setWindowFlag(Qt::WindowStaysOnTopHint, owner);
        s.w.show();
        s.RunWithError();
        logWindow.pShow(&s.w);
        EXPECT_EQ(onTop(s.message()), owner);
        EXPECT_EQ(onTop(s.popup()), owner);
        EXPECT_EQ(onTop(logWindow), owner);
        EXPECT_TRUE(s.message().isVisible());
        EXPECT_TRUE(s.popup().isVisible());
        s.closeDisplay();
        ASSERT_TRUE(test::pumpUntil([&] { return s.allClosed(); }, 5000));
        // Unloading closes the log window, so the next iteration's pShow opens it afresh.
        logWindow.Unload();
    }
}

TEST(CodeRunLogWindow, ShowsTheDiaryAndFollowsEachEntry)
{
    Scene s;
    // Opens a diary entry with the file name and character count that appear in the heading.
    s.report->pRunLogStart("test.py", 120);
    // This entry is written before the window exists, and the window must still show it when it
    // opens.
    s.RunWithError();  // an entry before the window opens
    Settings& settings = s.w.settings();
    // The stored place of 50 by 700 is too small. Showing raises it to 300 by 800 and writes the
    // new size back into settings.
    settings.RunLog.Place.Width = 50;
    settings.RunLog.Place.Height = 700;
    settings.RunLog.Place.PosX = 60;
    settings.RunLog.Place.PosY = 40;
    std::vector<std::uint32_t> writes;
    frmCodeRunLog window(s.log, settings, &s.w);
    // Captures section writes instead of writing the ini file. Showing requests exactly one, for
    // kSecRunLog.
    window.setSectionWriter([&](std::uint32_t flags) { writes.push_back(flags); });
    window.pShow(&s.w);
    EXPECT_EQ(window.frame()->uCaption(), "Code Run Log");
    EXPECT_EQ(window.size(), QSize(300, 800));
    EXPECT_EQ(settings.RunLog.Place.Width, 300);
    EXPECT_EQ(settings.RunLog.Place.Height, 800);
    EXPECT_EQ(writes, std::vector<std::uint32_t>{kSecRunLog});
    // "03:45P" comes from the fixed 15:45 clock. The error text and code line are indented under
    // the heading.
    EXPECT_EQ(window.text(), "03:45P  test.py  CharCnt=120\n        division by zero\n          x = 1/0\n");
    // The text box starts at (4,21) and ends at 297,797, leaving 3 px to the right and below
    // inside the 300 by 800 window.
    EXPECT_EQ(window.textBox()->geometry(), QRect(4, 21, 293, 776));

    s.report->RunStarting();
    // A run that ends without an error adds a line ending in "Run OK" and a blank line.
    s.report->RunEnded(RunEnd::Exited, false);
    EXPECT_TRUE(window.text().endsWith("03:45P  test.py  CharCnt=120  Run OK\n\n"));
    // The cursor sits at the end of the text, so the newest entry stays in view.
    EXPECT_EQ(window.textBox()->textCursor().position(), window.text().size());
    const QImage shot = test::renderWidget(window);
    EXPECT_TRUE(test::hasPixel(shot, QRect(4, 21, 200, 40), qRgb(224, 224, 224)));
    if (const char* out = std::getenv("PENNIX_SHOT_DIR")) shot.save(QString(out) + "/code_run_log.png");

    // A moved window is stored, and the section written three ticks after the last change.
    window.move(window.pos() + QPoint(30, 0));
    // The first tick after the move stores the new position in settings right away.
    window.tmrPropsUpdate_Timer();
    EXPECT_EQ(settings.RunLog.Place.PosX, window.x());
    // The second and third ticks write nothing, and the fourth writes the section, three ticks
    // after the tick that saw the change.
    window.tmrPropsUpdate_Timer();
    window.tmrPropsUpdate_Timer();
    EXPECT_EQ(writes.size(), 1u);
    window.tmrPropsUpdate_Timer();
    EXPECT_EQ(writes.size(), 2u);

    // Closed, it no longer follows the diary.
    window.Unload();
    EXPECT_FALSE(window.isVisible());
    s.report->RunStarting();
    s.report->RunEnded(RunEnd::Exited, false);
    EXPECT_EQ(window.text().count("Run OK"), 1);
}

}  // namespace
