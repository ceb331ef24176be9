// The main window with its documents: tabs, typing, saving through the dialogs, the prompts to save
// on close and exit, and dropped files.

#include "app/frmWireDiagram.h"
#include "editor/ctlEditorView.h"
#include "support/QtTestHelpers.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestHome.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormStyle.h"
#include "ui/ctlTabGroup.h"
#include "ui/frmMessage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace pennix;
using pennix::test::currentHome;
using pennix::test::readFile;
using pennix::test::writeFile;

namespace {

// Returns the first frmMessage child found, or null when none is open.
frmMessage* openMessage(QWidget& owner) { return owner.findChild<frmMessage*>(); }

void pressMessageButton(QWidget& owner, int index)
{
    frmMessage* message = openMessage(owner);
    ASSERT_NE(message, nullptr);
    test::clickRowButton(*message->buttonRow(), index);
    // Delivers pending deferred deletes now, so a message removed with deleteLater is gone before
    // the next openMessage looks for one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::string statusText(frmWireDiagram& w)
{
    std::string out;
    // Each item's text is followed by "|", so the string always ends with one.
    for (const ViewStatusItem& item : w.view()->status()) out += item.text + "|";
    return out;
}

struct Window {
    frmWireDiagram w{frmWireDiagram::Timers::Manual};
    test::ScriptedFileDialogs* dialogs = nullptr;
    Window()
    {
        auto scripted = std::make_unique<test::ScriptedFileDialogs>();
        dialogs = scripted.get();
        w.setFileDialogs(std::move(scripted));
        w.Form_Load();
        w.show();
    }
};

}  // namespace

TEST(MainWindowDocuments, StartsOnOneUntitledTabWithItsStatus)
{
    Window win;
    ASSERT_EQ(win.w.tabStrip()->rules().boxes().size(), 1u);
    EXPECT_EQ(win.w.frame()->uCaption2(), "Untitled1.py");
    // The start-up document is an empty Python file: one line and zero bytes.
    EXPECT_EQ(statusText(win.w), "Col:00  Line:0001|Zoom:100%|FileBytes:0  FileLines:1|CRLF|Mode: Python|");

    test::typeText(win.w, "ab");
    // The key event carries "\r" as its text, as a real Return would.
    test::sendKey(win.w, Qt::Key_Return, Qt::NoModifier, "\r");
    test::typeText(win.w, "c");
    EXPECT_EQ(win.w.editor().pDocument()->pGetText(), "ab\rc");
    // FileBytes:4 counts "ab\rc" with its single CR, while the status still names CRLF as the
    // line-end mode.
    EXPECT_EQ(statusText(win.w), "Col:01  Line:0002|Zoom:100%|FileBytes:4  FileLines:2|CRLF|Mode: Python|");
    // Undo takes back only the last typed "c".
    test::sendKey(win.w, Qt::Key_Z, Qt::ControlModifier, "\x1a");
    EXPECT_EQ(win.w.editor().pDocument()->pGetText(), "ab\r");
}

TEST(MainWindowDocuments, FifteenDocumentsEachHaveAClickableTab)
{
    // Written before the Window is built, so Form_Load reads the limit of 15.
    writeFile(currentHome().appDir + "/Pennix.ini", "[General]\r\nDocNumMax=15\r\n");
    Window win;
    // 14 more on top of the start-up document make 15.
    for (int i = 1; i < 15; ++i) win.w.pMenuEvents(MenuCommand::New, 0);
    EXPECT_EQ(win.w.editor().pOpenCount(), 15);
    const auto boxes = win.w.tabStrip()->rules().boxes();
    ASSERT_EQ(boxes.size(), 15u);
    for (const TabBox& box : boxes) {
        // Clicks 6 px in from each tab's left edge, at half its height.
        test::click(*win.w.tabStrip(), QPoint(box.x + 6, box.y + box.height / 2));
        EXPECT_EQ(win.w.editor().pActiveSlot(), box.index);
        // Slots are zero-based while the untitled names count from 1.
        EXPECT_EQ(win.w.frame()->uCaption2().toStdString(), "Untitled" + std::to_string(box.index + 1) + ".py");
    }
    // A 16th New goes over the limit of 15.
    win.w.pMenuEvents(MenuCommand::New, 0);  // one more: message 1
    ASSERT_NE(openMessage(win.w), nullptr);
    EXPECT_EQ(openMessage(win.w)->windowTitle(), "Alert: Open Document Limit");
}

TEST(MainWindowDocuments, CloseAsksAboutEditsAndExitAsksAboutUnsavedDocuments)
{
    Window win;
    test::typeText(win.w, "abc");
    win.w.pMenuEvents(MenuCommand::CloseDocument, 0);
    frmMessage* question = openMessage(win.w);
    ASSERT_NE(question, nullptr);
    // Only the first sentence, 43 characters, is compared.
    EXPECT_EQ(question->text().toStdString().substr(0, 43), "There are 3 unsaved edits to this document.");
    pressMessageButton(win.w, 2);  // "Cancel, Keep document"
    EXPECT_EQ(win.w.editor().pDocument()->pGetText(), "abc");

    // The window system's close request goes through the same exit prompt.
    EXPECT_FALSE(win.w.close());
    question = openMessage(win.w);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowTitle(), "Alert: Unsaved Documents");
    pressMessageButton(win.w, 0);  // "Don't close"
    EXPECT_TRUE(win.w.isVisible());
    EXPECT_EQ(win.w.shutdownCount(), 0);

    EXPECT_FALSE(win.w.close());
    pressMessageButton(win.w, 1);  // "Close anyway"
    EXPECT_FALSE(win.w.isVisible());
    EXPECT_EQ(win.w.shutdownCount(), 1);
}

TEST(MainWindowDocuments, SaveAsWritesCrLfAndReopensFromRecentFiles)
{
    Window win;
    const std::string path = currentHome().documents + "/hello.py";
    test::typeText(win.w, "x=1");
    test::sendKey(win.w, Qt::Key_Return, Qt::NoModifier, "\r");
    test::typeText(win.w, "print(x)");
    win.dialogs->fileAnswers.push_back({path, 1, false});
    // "\x13" is the control character a real Ctrl+S produces.
    test::sendKey(win.w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "\x13");
    ASSERT_EQ(win.dialogs->calls.size(), 1u);
    EXPECT_EQ(win.dialogs->calls[0].title, "Save File As");
    EXPECT_EQ(win.dialogs->calls[0].initialName, "Untitled1.py");
    // The document's CR is written as CRLF, and no line end is added after the last line.
    EXPECT_EQ(readFile(path), "x=1\r\nprint(x)");
    EXPECT_EQ(win.w.frame()->uCaption2().toStdString(), path);

    win.w.pMenuEvents(MenuCommand::CloseDocument, 0);  // saved: closes without a question
    EXPECT_EQ(openMessage(win.w), nullptr);
    // After the close, a fresh Untitled1.py takes the slot.
    EXPECT_EQ(win.w.editor().pDocument()->pGetFileName(), "Untitled1.py");

    // Reopened through "Open File", it lands in the recent files; closed and reopened from there.
    win.dialogs->fileAnswers.push_back({path, 1, false});
    test::sendKey(win.w, Qt::Key_O, Qt::ControlModifier, "\x0f");
    // Read back in, CRLF becomes the document's CR.
    EXPECT_EQ(win.w.editor().pDocument()->pGetText(), "x=1\rprint(x)");
    win.w.pMenuEvents(MenuCommand::CloseDocument, 0);
    // The file enters the recent files on close.
    ASSERT_EQ(win.w.session().recentFiles().Count(), 1);
    win.w.pMenuEvents(MenuCommand::OpenRecent, 0);
    EXPECT_EQ(win.w.editor().pDocument()->pGetFilePathWName(), path);
    EXPECT_EQ(win.w.editor().pDocument()->pGetText(), "x=1\rprint(x)");
}

TEST(MainWindowDocuments, DropsOpenTheFirstFileAndNothingForAFolderOrFifo)
{
    Window win;
    const std::string a = currentHome().documents + "/a.nc";
    const std::string b = currentHome().documents + "/b.py";
    writeFile(a, "G0 X1\r\n");
    writeFile(b, "print(2)\n");
    auto drop = [&](const std::vector<std::string>& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const auto& p : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(p)));
        data.setUrls(urls);
        // As the desktop does it: the drag enters the window, then drops.
        QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&win.w, &enter);
        QDropEvent event(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&win.w, &event);
    };
    // b is listed twice, yet only the first path is opened.
    drop({a, b, b});
    EXPECT_EQ(win.w.editor().pOpenCount(), 1);  // replaced the empty start-up document
    EXPECT_EQ(win.w.editor().pDocument()->pGetFileName(), "a.nc");
    EXPECT_NE(statusText(win.w).find("Mode: G-Code"), std::string::npos);

    const std::string fifo = currentHome().documents + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    QElapsedTimer clock;
    clock.start();
    drop({fifo});
    drop({currentHome().documents});
    EXPECT_LT(clock.elapsed(), 20000);  // a blocking open of the FIFO would never return
    EXPECT_EQ(win.w.editor().pOpenCount(), 1);
    // Neither the FIFO nor the folder changed the open document.
    EXPECT_EQ(win.w.editor().pDocument()->pGetFileName(), "a.nc");
}

TEST(MainWindowDocuments, RunOfAnUntitledProgramAsksAndJustRunItWritesRunPy)
{
    Window win;
    test::typeText(win.w, "print(1)");
    test::sendKey(win.w, Qt::Key_F5);
    ASSERT_NE(openMessage(win.w), nullptr);
    EXPECT_EQ(openMessage(win.w)->windowTitle(), "Alert: No document name");
    pressMessageButton(win.w, 1);  // "No.  Just run it"
    // run.py holds the text exactly as typed, with no line end added.
    EXPECT_EQ(readFile(currentHome().appDir + "/run.py"), "print(1)");
    // With no interpreter path set, message 4 follows (the run goes on).
    ASSERT_NE(openMessage(win.w), nullptr);
    EXPECT_EQ(openMessage(win.w)->windowTitle(), "Alert: No Compiler/Interpreter Path");
}
