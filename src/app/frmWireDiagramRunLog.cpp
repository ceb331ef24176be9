// The main window's side of the error display and the run log: the report that listens to every
// run, the "Code Error" windows over the editor, and the "Code Run Log" window.
#include "app/frmWireDiagram.h"

#include "editor/ctlEditorView.h"
#include "platform/UserName.h"
#include "run/ctlCodeErrorDisplay.h"
#include "run/frmCodeRunLog.h"
#include "run/frmTerminal.h"
#include "run/modCodeRunLog.h"
#include "run/modRunReport.h"

namespace pennix {

void frmWireDiagram::SetUpRunReport()
{
    if (runReport_ || !view_) return;
    // The Logs folder is asked at every write: the working folder may be made after start-up.
    runLog_ = std::make_unique<modCodeRunLog>(
        SystemLocalTime, [this] { return FolderLookup(kFolderLogs); }, userName());
    errorDisplay_ = new ctlCodeErrorDisplay(this, view_);
    errorDisplay_->setActivateRunDocument([this] { return ActivateRunDocument(); });
    errorDisplay_->setLineMarked([this] {
        markedBox_ = editor_->pDocument();
        markedDocument_ = editor_->pDocumentId(editor_->pActiveSlot());
        EditorChanged();
    });
    errorDisplay_->setClearMark([this] { ClearErrorMark(); });
    // No error sound is set: the display's sound hook stays silent until sounds exist.
    runReport_ = std::make_unique<modRunReport>(*errorDisplay_, *runLog_);
    addRunListener(runReport_.get());
}

void frmWireDiagram::TearDownRunReport()
{
    if (runReport_) removeRunListener(runReport_.get());
    // The window reads the log until it goes, and Qt would delete it only after the log is gone.
    delete runLogWindow_.data();
}

ctlCodeErrorDisplay* frmWireDiagram::errorDisplay() const
{
    return errorDisplay_;
}

frmCodeRunLog* frmWireDiagram::runLogWindow() const
{
    return runLogWindow_;
}

bool frmWireDiagram::ActivateRunDocument()
{
    if (!editor_) return false;
    // A run that no dispatch announced (none yet) marks the document in front.
    if (runDocument_ == 0) return editor_->pDocument() != nullptr;
    const int slot = editor_->pSlotOfDocument(runDocument_);
    if (slot < 0) return false;
    if (slot != editor_->pActiveSlot()) editor_->pEditor_FileTabClick(slot);
    return editor_->pActiveSlot() == slot;
}

void frmWireDiagram::ClearErrorMark()
{
    if (!view_ || !editor_) return;
    // The mark belongs to its document, shown or not.
    if (markedBox_) markedBox_->pClearErrorMark();
    markedBox_ = nullptr;
    markedDocument_ = 0;
    view_->pErrorClear();
}

void frmWireDiagram::CloseErrorWindows()
{
    if (runReport_) runReport_->pCloseErrorDisplay();
}

void frmWireDiagram::RunLogStart(const std::string& documentName, std::int32_t charCount)
{
    if (editor_) runDocument_ = editor_->pDocumentId(editor_->pActiveSlot());
    if (runReport_) runReport_->pRunLogStart(documentName, charCount);
}

void frmWireDiagram::RunLogShellError(const std::string& text)
{
    if (runReport_) runReport_->pRunStartFailed(text);
}

void frmWireDiagram::ShowRunLog()
{
    pShowRunLog();
}

void frmWireDiagram::pShowRunLog()
{
    if (!runLog_) return;
    if (!runLogWindow_) {
        runLogWindow_ = new frmCodeRunLog(*runLog_, settings_, this);
        runLogWindow_->setSectionWriter([this](std::uint32_t flags) { WriteSettings(flags); });
    }
    runLogWindow_->pShow(this);
}

void frmWireDiagram::pBoardTraceback()
{
    if (runReport_) runReport_->pBoardTraceback();
}

}  // namespace pennix
