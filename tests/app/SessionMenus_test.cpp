// The menu commands and frame pop-up items that open windows reach their receivers through the
// session's window port, with the numbers the menus send; Copy and Paste act on the active document.
#include "app/Session.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace pennix {
namespace {

using test::currentHome;

// Stub ports that do nothing, so only the window port and the clipboard record what the session
// does.
struct Tabs : DocumentTabs {
    void SetCaption(const std::string&) override {}
    void FileTabTask(TabTask, int, const std::string&) override {}
    void ModeChanged(int) override {}
    void ActiveDocumentChanged(int) override {}
};

struct QuietAlerts : Alerts {
    void RaiseMessage(MessageId, const std::string&) override {}
    void ShowFileOpenAlready() override {}
    void ArmUploadError() override {}
    void Notice(const std::string&, const std::string&) override {}
};

struct NoDialogs : FilePrompts {
    // Both prompts return no path and IsShowing is false, so a command that asks for a file gets
    // nothing.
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
};

// Every window operation a menu reaches, by name.
struct Recorder : SessionWindows {
    // Receiver names in call order; each case clears it first, so one command must log exactly one
    // name.
    std::vector<std::string> log;
    void ShowTerminal() override { log.push_back("Terminal"); }
    void ShowToolpathView() override { log.push_back("Toolpath"); }
    void ShowSerialMonitor() override { log.push_back("SerialMonitor"); }
    void ShowColorPicker() override { log.push_back("ColorPicker"); }
    // One receiver serves both console commands; the flag decides which name is logged.
    void OpenConsoleWindow(bool powerShell) override { log.push_back(powerShell ? "PowerShell" : "Console"); }
    void ToggleStayOnTop() override { log.push_back("StayOnTop"); }
    void ShowFileExplorer() override { log.push_back("FileExplorer"); }
    void ShowDucky() override { log.push_back("Ducky"); }
    void ShowAiAssistant() override { log.push_back("AiAssistant"); }
    void ShowEditorDiagnostics() override { log.push_back("EditorDiagnostics"); }
    void ShowSoundDiagnostics() override { log.push_back("SoundDiagnostics"); }
    void ShowSoundProperties() override { log.push_back("SoundProperties"); }
    void ShowSystemWindowsList() override { log.push_back("WindowsList"); }
    void ShowSystemProcessList() override { log.push_back("ProcessList"); }
    void ShowGeneralDiagnostics() override { log.push_back("GeneralDiagnostics"); }
    // The effect number is part of the name, so Effect3 means StartEffect(3).
    void StartEffect(int effect) override { log.push_back("Effect" + std::to_string(effect)); }
    void StartColorShifting() override { log.push_back("ColorShifting"); }
    void ShowHealthBar() override { log.push_back("HealthBar"); }
    void ShowHealthItems() override { log.push_back("HealthItems"); }
    void ShowPictureStore() override { log.push_back("PictureStore"); }
    void ShowRunLog() override { log.push_back("RunLog"); }
    void ShowFindWindow() override { log.push_back("Find"); }
    void ShowOutline() override { log.push_back("Outline"); }
    void ShowClipboards() override { log.push_back("Clipboards"); }
    void StopEffects() override { log.push_back("StopEffects"); }
};

struct Desktop : DesktopServices {
    // An in-memory clipboard: set stores the text and reports 1, get hands it back and returns its
    // length in bytes.
    std::string board;
    int ClipboardSetText(const std::string& text, std::string*) override
    {
        board = text;
        return 1;
    }
    int ClipboardGetText(std::string& text) override
    {
        text = board;
        return static_cast<int>(board.size());
    }
    void SystemAsterisk() override {}
};

struct NoErrors : ErrorDisplay {
    void MarkErrorLine(int) override {}
    void ShowCodeError(const std::string&, const std::string&, const std::string&, bool) override {}
    void ShowBoardError() override {}
    void CloseErrorWindows() override {}
};

struct NoTimer : RunPollTimer {
    void SetRunPollInterval(int) override {}
};

// The stubs are declared before session, so they are built before it and destroyed after it.
struct Fixture {
    Tabs tabs;
    QuietAlerts alerts;
    NoDialogs prompts;
    Recorder windows;
    Desktop desktop;
    NoErrors errors;
    NoTimer timer;
    Session session{currentHome().appDir, "ada", MakeChildProcess};
    Fixture()
    {
        // Load runs before Start, and Start hands the session every stub port at once.
        session.Load("2026-12-05 15:45:00");
        session.Start(SessionPorts{tabs, alerts, prompts, windows, desktop, errors, timer});
    }
};

TEST(SessionMenus, EveryWindowCommandReachesItsReceiver)
{
    // Menu number to expected receiver: 8 and 23 both open the file explorer, 28 and 29 differ
    // only in the console flag, 35 to 37 run effects 3, 2, 1, and 38 to 41 run effects 4 to 7.
    const std::pair<int, const char*> cases[] = {
        {8, "FileExplorer"},   {13, "Find"},         {19, "ColorPicker"},   {20, "Terminal"},
        {21, "Clipboards"},    {22, "Outline"},      {23, "FileExplorer"},  {24, "RunLog"},
        {25, "Ducky"},         {26, "AiAssistant"},  {27, "SerialMonitor"}, {28, "Console"},
        {29, "PowerShell"},    {30, "EditorDiagnostics"}, {31, "SoundDiagnostics"}, {32, "SoundProperties"},
        {33, "WindowsList"},   {34, "ProcessList"},  {35, "Effect3"},       {36, "Effect2"},
        {37, "Effect1"},       {38, "Effect4"},      {39, "Effect5"},       {40, "Effect6"},
        {41, "Effect7"},       {42, "ColorShifting"}, {43, "StopEffects"},  {57, "GeneralDiagnostics"},
    };
    Fixture f;
    for (const auto& [number, receiver] : cases) {
        f.windows.log.clear();
        EXPECT_TRUE(f.session.pMenuEvents(static_cast<MenuCommand>(number), 0)) << number;
        EXPECT_EQ(f.windows.log, std::vector<std::string>{receiver}) << number;
    }
    // The main window's own commands and the numbers that are no command stay with the caller.
    for (const int number : {5, 9, 14, 15, 16, 17, 44, 53, 54, 45, 56, 99}) {
        f.windows.log.clear();
        EXPECT_FALSE(f.session.pMenuEvents(static_cast<MenuCommand>(number), 0)) << number;
        EXPECT_TRUE(f.windows.log.empty()) << number;
    }
}

TEST(SessionMenus, EveryFrameItemReachesItsReceiver)
{
    // Pop-up codes are their own numbering: 33 opens the file explorer here but the windows list
    // as a menu number, and 42 and 43 run effects 6 and 7 like menu numbers 40 and 41.
    const std::pair<int, const char*> cases[] = {
        {33, "FileExplorer"}, {34, "Outline"},    {35, "Clipboards"}, {36, "Terminal"},     {37, "RunLog"},
        {38, "AiAssistant"},  {39, "Ducky"},      {40, "HealthBar"},  {41, "HealthItems"},  {42, "Effect6"},
        {43, "Effect7"},      {44, "StayOnTop"},  {45, "PictureStore"}, {46, "Toolpath"},
    };
    Fixture f;
    for (const auto& [code, receiver] : cases) {
        f.windows.log.clear();
        EXPECT_TRUE(f.session.pFramePopUpChoice(static_cast<PopUpItem>(code))) << code;
        EXPECT_EQ(f.windows.log, std::vector<std::string>{receiver}) << code;
    }
    // Save is a frame item the session leaves to the caller.
    EXPECT_FALSE(f.session.pFramePopUpChoice(PopUpItem::Save));
}

TEST(SessionMenus, CopyAndPasteCommandsUseTheDesktopClipboard)
{
    Fixture f;
    // The active document; after the insert nothing in it is selected yet.
    clsEditorBox& doc = *f.session.documents().pDocument();
    doc.pInsertText("abc");
    f.session.pMenuEvents(MenuCommand::Copy, 0);  // no selection: nothing copied
    EXPECT_EQ(f.desktop.board, "");
    // Selecting all makes the next Copy put the whole text on the board.
    doc.pSelectAll();
    f.session.pMenuEvents(MenuCommand::Copy, 0);
    EXPECT_EQ(f.desktop.board, "abc");
    // The board is set directly, so Paste must read the desktop clipboard rather than reuse the
    // last copy.
    f.desktop.board = "Z";
    // The select-all selection is still there after Copy, so the paste replaces all of "abc".
    f.session.pMenuEvents(MenuCommand::Paste, 0);  // over the selection
    EXPECT_EQ(doc.pGetText(), "Z");
}

}  // namespace
}  // namespace pennix
