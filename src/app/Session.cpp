#include "app/Session.h"

#include "ui/modMessages.h"

#include <algorithm>
#include <utility>

namespace pennix {

Session::Session(std::string programFolder, std::string userName, ChildProcessFactory makeChild,
                 modCodeRunLog::Clock clock)
    : programFolder_(std::move(programFolder)),
      userName_(std::move(userName)),
      // The Logs folder is asked at every write: the working folder may be made after start-up.
      runLog_(clock ? std::move(clock) : modCodeRunLog::Clock(SystemLocalTime),
              [this] { return pFolderLookup(kFolderLogs); }, userName_),
      report_(static_cast<RunReportHost&>(*this), runLog_, &headlines_),
      shell_(std::move(makeChild), static_cast<ShellTerminal&>(*this))
{
    shell_.addListener(&report_);
    terminal_.setBoardTraceback([this] { report_.pBoardTraceback(); });
    // A Circuit Python run connects the last port used; its board bytes come back to the feed.
    terminal_.setComConnect([this](int port) { comm_.pComConnect(true, port); });
    comm_.setTerminal(this);
}

Session::~Session()
{
    Shutdown();
    shell_.removeListener(&report_);
}

void Session::Load(const std::string& now)
{
    iniFile_.IniFileLoad(programFolder_, now);
    recentFiles_.Rebuild(settings_);
}

void Session::Start(const SessionPorts& ports)
{
    if (documents_) return;
    ports_ = std::make_unique<SessionPorts>(ports);
    attached_ = true;
    documents_ = std::make_unique<modEditor>(
        settings_,
        DocumentPorts{ports_->tabs, *this, ports_->prompts, *this, *this, *this, *this},
        userName_);
    documents_->pEditor_Init();
}

void Session::Shutdown()
{
    // A program still running would outlive us otherwise (a stop logs nothing).
    shell_.pShell_StopProcess();
    interpreterSearch_.setWindow(nullptr);
    comm_.setView(nullptr);
    comm_.setMonitor(nullptr);
    attached_ = false;
}

// ---- folders and settings ----

std::string Session::pFolderLookup(int kind) const
{
    // The program's folder is known before the start-up steps resolve the others.
    if (kind == kFolderApp) return programFolder_;
    return folders_.FolderLookup(kind, settings_);
}

void Session::pResolveWorkingFolder(const ShellFolders& shell)
{
    folders_.ResolveWorkingFolder(shell);
    // A beginner's logs, backups and screenshots need a home they can find; nothing offers to make
    // one at start-up, so make it in Documents. A failure leaves the lookups on their fall-backs.
    if (!folders_.HasWorkingFolder()) pFormStartupMsgEvent(1);
}

int Session::pFormStartupMsgEvent(int event)
{
    if (folders_.CreateWorkingFolder(event) != 0) return -1;
    pWriteSettings(kSecProjects);
    return 0;
}

void Session::pRecentFileAdd(const std::string& path)
{
    if (recentFiles_.Add(path, settings_)) pWriteSettings(kSecRecentFiles);
}

int Session::pOpenCommandLineFiles(const std::vector<std::string>& paths)
{
    if (!documents_) return 0;
    int opened = 0;
    for (const std::string& path : paths) {
        if (documents_->pEditor_OpenPath(path, modEditor::OpenSource::Dialog) > 0) {
            ++opened;
            continue;
        }
        // Twenty files for a table of ten: the limit's message once, not once per file.
        if (documents_->pOpenCount() >= settings_.General.DocNumMax) break;
    }
    return opened;
}

// ---- ticks ----

void Session::pTick100ms()
{
    iniFile_.IniFileTick();
    interpreterSearch_.pTick();
    if (attached_ && !ports_->prompts.IsShowing()) documents_->pEditor_RunTick();
}

void Session::pTickSecond()
{
    // Timed saves wait while a file dialog is open (it may be choosing this very file).
    if (attached_ && !ports_->prompts.IsShowing()) documents_->pEditor_SecondTick();
}

void Session::pRunPoll()
{
    shell_.pShell_PollPipes();
}

// ---- commands and prompts ----

bool Session::pMenuEvents(MenuCommand menu, int subIndex)
{
    if (!documents_) return false;
    modEditor& docs = *documents_;
    switch (menu) {
    case MenuCommand::New: docs.pEditor_New(); return true;
    case MenuCommand::Open: pPromptToSave(PromptAction::OpenDialog); return true;
    case MenuCommand::Save: docs.pEditor_Save(modEditor::SaveRequest::Save); return true;
    case MenuCommand::SaveAs: docs.pEditor_Save(modEditor::SaveRequest::SaveAs); return true;
    case MenuCommand::CloseDocument: pPromptToSave(PromptAction::CloseActive); return true;
    case MenuCommand::OpenSample:
        pendingSample_ = subIndex;
        pPromptToSave(PromptAction::OpenSample);
        return true;
    case MenuCommand::OpenRecent:
        if (subIndex >= 0 && subIndex < recentFiles_.Count()) docs.pEditor_OpenRecent(recentFiles_.Entry(subIndex));
        return true;
    case MenuCommand::InterpreterSearch: interpreterSearch_.pShow(); return true;
    case MenuCommand::Undo:
        // As Ctrl+Z: the tab's changed mark follows the edit count.
        if (clsEditorBox* doc = docs.pDocument()) {
            doc->pUndo();
            docs.pEditor_Edited();
        }
        return true;
    default: return pMenuWindowCommand(menu);
    }
}

void Session::pPromptToSave(PromptAction action)
{
    if (!documents_ || action == PromptAction::Exit) return;
    PromptCounts counts;
    counts.docNumMax = settings_.General.DocNumMax;
    counts.openDocuments = documents_->pOpenCount();
    counts.activeEditCount = documents_->pActiveEditCount();
    const PromptStep step = prompts_.pPromptToSave(action, counts, documents_->pActiveSlot());
    if (step.kind == PromptStep::Kind::CarryOut) CarryOut(step.action);
    if (step.kind == PromptStep::Kind::RaiseMessage)
        RaiseMessage(step.message, step.message == MessageId::SaveEdits ? EditCountText(step.editCount) : std::string());
}

void Session::pExitPrompt(std::function<void(bool)> reply)
{
    // Exit asks about unsaved documents (message 2) before anything is lost.
    if (!documents_) return reply(true);
    PromptCounts counts;
    counts.unsavedDocuments = documents_->pDocsWithEdits();
    const PromptStep step = prompts_.pPromptToSave(PromptAction::Exit, counts, documents_->pActiveSlot());
    if (step.kind == PromptStep::Kind::CarryOut) return reply(true);
    pendingExitReply_ = std::move(reply);
    RaiseMessage(step.message, {});
}

void Session::CarryOut(PromptAction action)
{
    switch (action) {
    case PromptAction::CloseActive: documents_->pEditor_Close(); break;
    case PromptAction::OpenSample: documents_->pEditor_OpenSample(pendingSample_); break;
    case PromptAction::OpenDialog: documents_->pEditor_OpenWithDialog(); break;
    case PromptAction::Exit:  // exit answers through pExitPrompt's reply
    case PromptAction::None: break;
    }
}

int Session::MessageSlot() const
{
    // Replies act on the document the question was about, and on nothing once it is closed.
    return documents_ ? documents_->pSlotOfDocument(messageDocument_) : -1;
}

void Session::pMsgReturn(MessageId message, int button)
{
    if (!documents_) return;
    const int slot = MessageSlot();
    switch (prompts_.pMsgReturn(message, button)) {
    case ReplyEffect::CarryOutPending:
        if (auto reply = std::exchange(pendingExitReply_, nullptr)) reply(true);
        break;
    case ReplyEffect::SaveActive:
        if (slot >= 0) documents_->pEditor_Save(modEditor::SaveRequest::Save, slot);
        break;
    case ReplyEffect::CloseActive:
        if (slot >= 0) documents_->pEditor_Close(slot);
        break;
    case ReplyEffect::SaveAsActive:
        if (slot >= 0) documents_->pEditor_Save(modEditor::SaveRequest::SaveAs, slot);
        break;
    case ReplyEffect::RunWithoutSaving:
        if (slot >= 0) documents_->pEditor_Run(modEditor::RunSource::JustRunIt, slot);
        break;
    case ReplyEffect::InterpreterSearch: interpreterSearch_.pShow(); break;
    case ReplyEffect::None:
        if (message == MessageId::UnsavedDocuments)
            if (auto reply = std::exchange(pendingExitReply_, nullptr)) reply(false);
        break;
    }
}

void Session::RaiseMessage(MessageId number, const std::string& insert)
{
    if (!attached_) return;
    messageDocument_ = documents_ ? documents_->pDocumentId(documents_->pActiveSlot()) : 0;
    ports_->alerts.RaiseMessage(number, insert);
}

void Session::ShowFileOpenAlready()
{
    if (attached_) ports_->alerts.ShowFileOpenAlready();
}

void Session::ArmUploadError()
{
    if (attached_) ports_->alerts.ArmUploadError();
}

void Session::Notice(const std::string& headline, const std::string& text)
{
    if (attached_) ports_->alerts.Notice(headline, text);
}

// ---- the run pipeline ----

void Session::TerminalShow()
{
    windows().ShowTerminal();
}

void Session::TerminalRunStart()
{
    terminal_.pUpdateMode(documents_->pMode());
    terminal_.pRunStart();
}

void Session::TerminalText(const std::string& text, TermKind kind)
{
    terminal_.pUpdate(text, kind);
}

int Session::StartProcess(const RunCommand& command, std::string* reason)
{
    // The command's last argument is the run.py it runs: its frames are the program's.
    report_.pRunProgramPath(command.arguments.empty() ? std::string() : command.arguments.back());
    const int rc = shell_.pShell_RunProcess(command.program, command.arguments);
    if (rc < 0 && reason) *reason = shell_.pShell_GetErrorText();
    return rc;
}

void Session::RunLogStart(int slot, const std::string& documentName, std::int32_t charCount)
{
    runDocument_ = documents_->pDocumentId(slot);
    report_.pRunLogStart(documentName, charCount);
}

void Session::ShowToolpathView()
{
    windows().ShowToolpathView();
}

void Session::pTaskTimerSet(int intervalMs)
{
    if (attached_) ports_->pollTimer.SetRunPollInterval(intervalMs);
}

// ---- the error display ----

bool Session::ActivateRunDocument()
{
    if (!documents_) return false;
    // A run that no dispatch announced (none yet) marks the document in front.
    if (runDocument_ == 0) return documents_->pDocument() != nullptr;
    const int slot = documents_->pSlotOfDocument(runDocument_);
    if (slot < 0) return false;
    if (slot != documents_->pActiveSlot()) documents_->pEditor_FileTabClick(slot);
    return documents_->pActiveSlot() == slot;
}

void Session::MarkErrorLine(int lineNumber)
{
    if (!attached_ || !documents_) return;
    clsEditorBox* doc = documents_->pDocument();
    if (doc == nullptr) return;
    // The view moves the caret there and scrolls; the mark itself is the document's.
    ports_->errors.MarkErrorLine(lineNumber);
    doc->pSetErrorMark(std::clamp(lineNumber - 1, 0, std::max(0, doc->pGetContentExtents().lineCount - 1)));
    markedBox_ = doc;
    markedDocument_ = documents_->pDocumentId(documents_->pActiveSlot());
}

void Session::ShowCodeError(const std::string& headline, const std::string& message, const std::string& errorText,
                            bool marked)
{
    if (attached_) ports_->errors.ShowCodeError(headline, message, errorText, marked);
}

void Session::ShowBoardError()
{
    if (attached_) ports_->errors.ShowBoardError();
}

void Session::ErrorSound()
{
    if (attached_) ports_->errors.ErrorSound();
}

void Session::ClearErrorMark()
{
    // The mark is its document's, shown or not; the document in front loses any mark too.
    if (markedBox_) markedBox_->pClearErrorMark();
    if (documents_)
        if (clsEditorBox* shown = documents_->pDocument()) shown->pClearErrorMark();
    markedBox_ = nullptr;
    markedDocument_ = 0;
}

void Session::pShowHelp(int helpType, const std::string& subTopic, int left, int top)
{
    windows().ShowHelp(helpType, subTopic, left, top);
}

void Session::pShowHelpPopUp(const std::string& caption, const std::string& text, int left, int top)
{
    windows().ShowHelpPopUp(caption, text, left, top);
}

void Session::pCloseErrorDisplay()
{
    ClearErrorMark();
    if (attached_) ports_->errors.CloseErrorWindows();
}

void Session::pForgetClosedMark()
{
    // A closed document's box is kept for the next document: its error mark must not carry over.
    if (markedBox_ && documents_ && documents_->pSlotOfDocument(markedDocument_) < 0) ClearErrorMark();
}

// ---- a document's input services ----

int Session::ClipboardSetText(const std::string& text, std::string* reason)
{
    if (!attached_) return EditorServices::ClipboardSetText(text, reason);
    return ports_->desktop.ClipboardSetText(text, reason);
}

int Session::ClipboardGetText(std::string& text)
{
    if (!attached_) return EditorServices::ClipboardGetText(text);
    return ports_->desktop.ClipboardGetText(text);
}

void Session::SystemAsterisk()
{
    if (attached_) ports_->desktop.SystemAsterisk();
}

void Session::EditorPopUpRequest(int x, int y, bool libInfoOffered)
{
    // "Show Library Info" opens the list where the right button was released.
    if (libInfoOffered) autoComplete_.pAutoComplete_RememberPos(x, y);
    if (attached_) windows().ShowEditorPopUp(x, y, libInfoOffered);
}

// ---- auto-complete ----

void Session::AutoCompleteTimerStart(const std::string& word, int x, int y)
{
    if (autoComplete_.pAutoComplete_FindLibrary(word) > 0) autoComplete_.pAutoComplete_TimerStart(x, y);
}

void Session::ShowLibInfo(const std::string& word, int x, int y)
{
    const int library = autoComplete_.pAutoComplete_FindLibrary(word);
    if (library > 0) autoComplete_.pAutoComplete_ShowAt(x, y, library);
}

void Session::pAutoCompleteTimerFired()
{
    if (!autoComplete_.timerPending()) return;
    // The caret's place when the delay ends: the view may have scrolled or zoomed since the period.
    if (const clsEditorBox* doc = documents_ ? documents_->pDocument() : nullptr) {
        const auto [x, y] = doc->pCaretPixel();
        autoComplete_.pAutoComplete_RememberPos(x, y);
    }
    autoComplete_.pAutoComplete_TimerFired();
}

void Session::pAutoCompleteCancel()
{
    autoComplete_.pAutoComplete_TimerStop();
    autoComplete_.pAutoComplete_CloseAll();
}

// ---- local clipboards ----

void Session::LocalClipboardAdd(int number, const std::string& text)
{
    if (clipboards_.pAddText(number, text) != ClipboardAdd::Full || !attached_) return;
    ports_->alerts.Notice("Clipboard Full", "Clipboard " + std::to_string(number) + " holds " +
                                                std::to_string(clipboards_.pGetText(number).size()) +
                                                " characters and takes at most " +
                                                std::to_string(kClipboardAppendLimit) +
                                                " in append mode. The copy was not added.");
}

bool Session::LocalClipboardGet(int number, std::string& text)
{
    text = clipboards_.pGetText(number);
    return !text.empty();
}

std::int64_t Session::pClipboardsSaveAll()
{
    if (!attached_) return 0;
    return clipboards_.pSaveAll(ports_->prompts, ports_->alerts, runLog_.pNow(), pFolderLookup(kFolderProjectsChosen));
}

}  // namespace pennix
