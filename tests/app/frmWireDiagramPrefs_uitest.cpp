/*
 * Checks that the Preferences window opens from keypad button 0 and from the Preferences menu
 * command, and that the command shows the same window again after a close. It also checks that
 * closing the main window while a typed key code is still waiting on the check timer writes that
 * value to Pennix.ini. Each test first runs the start-up and evaluation ticks by hand, as the
 * window is built with manual timers.
 */
#include "app/frmWireDiagram.h"

#include "settings/frmPreferences.h"
#include "support/QtTestHelpers.h"
#include "support/TestHome.h"
#include "ui/ctlButtonGroup.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace pennix {
namespace {

using test::currentHome;

// Runs the same load, show, three start-up ticks and two evaluation ticks as the other tests, so
// that Pennix.ini exists before anything is checked.
void startUp(frmWireDiagram& w)
{
    w.Form_Load();
    w.show();
    for (int i = 0; i < 3; ++i) w.tmrStartup_Timer();
    w.tmrEval_Timer();
    w.tmrEval_Timer();
}

TEST(frmWireDiagramPreferences, KeypadAndCommandOpenPreferencesAndShutdownKeepsWhatWasTyped)
{
    frmWireDiagram w(frmWireDiagram::Timers::Manual);
    startUp(w);
    ASSERT_EQ(w.preferencesWindow(), nullptr);
    test::clickRowButton(*w.keypad(), 0);
    ASSERT_NE(w.preferencesWindow(), nullptr);
    frmPreferences& prefs = *w.preferencesWindow();
    EXPECT_TRUE(prefs.isVisible());
    prefs.close();
    w.pMenuEvents(MenuCommand::Preferences, 0);
    // The menu command shows the same window again after it was closed, instead of making a new
    // one.
    EXPECT_EQ(w.preferencesWindow(), &prefs);
    EXPECT_TRUE(prefs.isVisible());

    prefs.pShowCategory(12);
    QLineEdit& keyCode = *prefs.textBox(7);
    test::click(keyCode, QPoint(5, 5));
    // Ctrl+A selects the box's current text, so that typing "90" replaces it.
    test::sendKey(keyCode, Qt::Key_A, Qt::ControlModifier);
    test::typeText(keyCode, "90");
    // The typed value is still waiting on the check timer, so only the shutdown path can write it
    // to the file.
    ASSERT_TRUE(prefs.checkTimer().isActive());
    EXPECT_TRUE(w.close());
    EXPECT_EQ(w.shutdownCount(), 1);
    EXPECT_NE(test::readFile(currentHome().appDir + "/Pennix.ini").find("KeyCode=0x90"), std::string::npos);
}

}  // namespace
}  // namespace pennix
