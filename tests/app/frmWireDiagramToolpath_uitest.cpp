// F5 on a G-code document in the real main window: "G-Code Tool Paths" opens at its [G Code]
// place over the parse, and a parse's first error goes through the error display as a traceback's
// does, so the next run takes it away.
#include "app/frmWireDiagram.h"
#include "editor/ctlEditorView.h"
#include "gcode/frmGCodeToolpaths.h"
#include "gcode/modGCode.h"
#include "run/ctlCodeErrorDisplay.h"
#include "run/frmErrorMessage.h"
#include "run/frmErrorPopup.h"
#include "run/modErrorDecoding.h"
#include "support/QtTestHelpers.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestHome.h"
#include "ui/ctlFormSmallStyle.h"
#include "ui/ctlFormStyle.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace pennix;
using pennix::test::currentHome;

namespace {

struct MainWindow {
    frmWireDiagram w{frmWireDiagram::Timers::Manual};

    MainWindow()
    {
        w.setFileDialogs(std::make_unique<test::ScriptedFileDialogs>());
        w.Form_Load();
        w.move(40, 30);
        w.show();
    }
    void open(const std::string& name, const std::string& text)
    {
        const std::string path = currentHome().documents + "/" + name;
        test::writeFile(path, text);
        ASSERT_EQ(w.editor().pEditor_OpenPath(path, modEditor::OpenSource::Drop), 1);
    }
    frmErrorMessage& message() { return *w.errorDisplay()->messageWindow(); }
    frmErrorPopup& popup() { return *w.errorDisplay()->popup(); }
};

TEST(MainWindowToolpath, F5OpensTheViewerAndTheFirstErrorGoesThroughTheErrorDisplay)
{
    MainWindow m;
    m.open("bad.nc", "G0 X0 Y0\nG1 X4\nG01 X1 X2\nG1 Y3 Y4\n");
    const int badSlot = m.w.editor().pActiveSlot();
    test::sendKey(m.w, Qt::Key_F5);
    frmGCodeToolpaths* viewer = m.w.toolpathWindow();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->geometry(), QRect(100, 50, 400, 300));  // the [G Code] defaults
    EXPECT_EQ(viewer->frame()->uCaption2(), "bad.nc");
    EXPECT_EQ(m.w.session().gcode().result().moves.size(), 4u);
    EXPECT_EQ(viewer->blockTextBox()->text(), "G00 X 0.000 Y 0.000 Z 0.000 ");

    // Only the first of the two errors is shown: its line marked, "G-Code Error", the pop-up.
    EXPECT_EQ(m.w.view()->errorLine(), 2);
    EXPECT_EQ(m.w.session().markedDocument(), m.w.editor().pDocumentId(badSlot));
    ASSERT_TRUE(m.message().isVisible());
    EXPECT_EQ(m.message().frame()->uCaption(), "G-Code Error");
    EXPECT_EQ(m.message().topText().toStdString(), ErrorHeadlineList()[0]);
    EXPECT_EQ(m.message().messageText(), "X2  Duplicated word in line");
    ASSERT_TRUE(m.popup().isVisible());
    EXPECT_EQ(m.popup().errorText(), "X2  Duplicated word in line");
    // Placed by the marked line, as a traceback's windows are.
    const ErrorLinePos at = m.w.view()->pGetErrorLinePos();
    const QPoint line = m.w.view()->mapTo(&m.w, QPoint(at.rightX, at.bottomY));
    EXPECT_EQ(m.message().pos(), m.w.pos() + line + QPoint(20, 40));

    // F5 after the fix takes the mark and the windows away; the next error gets the next headline.
    m.open("good.nc", "G0 X0 Y0\nG1 X4 Y2\n");
    test::sendKey(m.w, Qt::Key_F5);
    EXPECT_EQ(m.w.session().markedDocument(), 0u);
    EXPECT_TRUE(m.message().fading() || !m.message().isVisible());
    EXPECT_EQ(viewer->frame()->uCaption2(), "good.nc");
    EXPECT_EQ(m.w.session().gcode().result().moves.size(), 2u);
    ASSERT_EQ(m.w.editor().pEditor_FileTabClick(badSlot), 1);
    EXPECT_EQ(m.w.view()->errorLine(), -1);
    test::sendKey(m.w, Qt::Key_F5);
    EXPECT_EQ(m.message().topText().toStdString(), ErrorHeadlineList()[1]);
    EXPECT_EQ(m.w.toolpathWindow(), viewer);  // one viewer, shown again
}

TEST(MainWindowToolpath, TheFramePopUpsOperationParsesAnyDocument)
{
    MainWindow m;
    m.open("script.py", "x = 1\nprint(x)\n");
    m.w.pShowGCodeToolpathView();
    ASSERT_NE(m.w.toolpathWindow(), nullptr);
    EXPECT_TRUE(m.w.toolpathWindow()->isVisible());
    EXPECT_EQ(m.w.toolpathWindow()->frame()->uCaption2(), "script.py");
    // "x" is a word letter: one move, and the rest of the text gives errors, the first one shown.
    EXPECT_GE(m.w.session().gcode().result().errors.GCodeErrorCount(), 1);
    EXPECT_TRUE(m.message().isVisible());
}

}  // namespace
