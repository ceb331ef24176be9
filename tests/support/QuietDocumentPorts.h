/*
 * Gathers the seven interfaces the document code calls into one base class. A test keeps every
 * default and overrides only what it checks, and ports() hands that same object out for each port.
 */
#pragma once
// Every port of the document table in one object that does nothing, answers "cancelled" and "no
// folder": a test derives from it and overrides only the calls it records.

#include "editor/modEditor.h"

namespace pennix::test {

struct QuietDocumentPorts : DocumentTabs, Alerts, FilePrompts, Workplace, RunDispatch, WindowRequests, EditorServices {
    void SetCaption(const std::string&) override {}
    void FileTabTask(TabTask, int, const std::string&) override {}
    void ModeChanged(int) override {}
    void ActiveDocumentChanged(int) override {}
    void RaiseMessage(MessageId, const std::string&) override {}
    void ShowFileOpenAlready() override {}
    void ArmUploadError() override {}
    void Notice(const std::string&, const std::string&) override {}
    // Both file prompts answer nullopt, which callers take as the user cancelling; the filter
    // index is left as it was passed.
    std::optional<std::string> AskOpenPath(const std::string&, const std::string&, const std::vector<EditorFileFilter>&,
                                           int&) override
    {
        return std::nullopt;
    }
    std::optional<std::string> AskSavePath(const std::string&, const std::string&, const std::string&,
                                           const std::vector<EditorFileFilter>&) override
    {
        return std::nullopt;
    }
    bool IsShowing() const override { return false; }
    std::string FolderLookup(int) override { return {}; }
    void RecentFileAdd(const std::string&) override {}
    void WriteSettings(std::uint32_t) override {}
    void TerminalShow() override {}
    void TerminalRunStart() override {}
    void TerminalText(const std::string&, TermKind) override {}
    void CloseErrorWindows() override {}
    // Reports 0 and leaves the string argument untouched.
    int StartProcess(const RunCommand&, std::string*) override { return 0; }
    void RunLogStart(int, const std::string&, std::int32_t) override {}
    void RunLogShellError(const std::string&) override {}

    // Every member is built from *this, so one override is reached wherever the document code uses
    // that port.
    DocumentPorts ports() { return DocumentPorts{*this, *this, *this, *this, *this, *this, *this}; }
};

}  // namespace pennix::test
