// The session's side of the menus: the commands and frame pop-up items that open a window or act
// on the active document, each sent to its receiver.
#include "app/Session.h"

namespace pennix {

// Routes a menu command either to the editor or to the window layer returned by windows(). It
// returns true when the command was handled here; false leaves it to the caller, including every
// command the switch does not list.
bool Session::pMenuWindowCommand(MenuCommand menu)
{
    // Before the session is attached there is no window layer to call, so every command reports
    // unhandled instead of acting.
    if (!attached_) return false;
    SessionWindows& w = windows();
    using C = MenuCommand;
    switch (menu) {
    // Copy and Paste go through the editor's pop-up handling, so the menu and the editor's context
    // menu act the same way.
    case C::Copy: documents_->pEditor_PopUpReturn(PopUpItem::Copy); return true;
    case C::Paste: documents_->pEditor_PopUpReturn(PopUpItem::Paste); return true;
    case C::Find: w.ShowFindWindow(); return true;
    case C::FileExplorer: case C::ViewFileExplorer: w.ShowFileExplorer(); return true;
    case C::ColorPicker: w.ShowColorPicker(); return true;
    case C::Terminal: w.ShowTerminal(); return true;
    case C::Clipboards: w.ShowClipboards(); return true;
    case C::Outline: w.ShowOutline(); return true;
    case C::RunLog: w.ShowRunLog(); return true;
    case C::Ducky: w.ShowDucky(); return true;
    case C::AiAssistant: w.ShowAiAssistant(); return true;
    case C::SerialMonitor: w.ShowSerialMonitor(); return true;
    // One console opener serves both commands: false asks for Command Prompt and true for
    // PowerShell.
    case C::CommandPrompt: w.OpenConsoleWindow(false); return true;
    case C::PowerShell: w.OpenConsoleWindow(true); return true;
    case C::EditorDiagnostics: w.ShowEditorDiagnostics(); return true;
    case C::SoundDiagnostics: w.ShowSoundDiagnostics(); return true;
    case C::SoundProperties: w.ShowSoundProperties(); return true;
    case C::WindowsList: w.ShowSystemWindowsList(); return true;
    case C::ProcessList: w.ShowSystemProcessList(); return true;
    // Effects are selected by the number passed here. The frame pop-up below starts the logo and
    // figure effects with the same numbers, 6 and 7.
    case C::BouncyHouse: w.StartEffect(3); return true;
    case C::MoshPit: w.StartEffect(2); return true;
    case C::Dance: w.StartEffect(1); return true;
    case C::DigitalRain: w.StartEffect(4); return true;
    case C::SwissCheese: w.StartEffect(5); return true;
    case C::BouncingLogo: w.StartEffect(6); return true;
    case C::RunningFigure: w.StartEffect(7); return true;
    case C::ColorShifting: w.StartColorShifting(); return true;
    case C::StopEffects: w.StopEffects(); return true;
    case C::GeneralDiagnostics: w.ShowGeneralDiagnostics(); return true;
    default: return false;
    }
}

// Works like pMenuWindowCommand, but for the frame's pop-up menu: handled items return true, while
// unlisted items, or any item before attachment, return false.
bool Session::pFramePopUpChoice(PopUpItem item)
{
    if (!attached_) return false;
    SessionWindows& w = windows();
    using P = PopUpItem;
    switch (item) {
    case P::ShowFileExplorer: w.ShowFileExplorer(); return true;
    case P::ShowOutline: w.ShowOutline(); return true;
    case P::ShowClipboard: w.ShowClipboards(); return true;
    case P::ShowTerminal: w.ShowTerminal(); return true;
    case P::ShowRunLog: w.ShowRunLog(); return true;
    case P::ShowAiAssistant: w.ShowAiAssistant(); return true;
    case P::ShowDucky: w.ShowDucky(); return true;
    case P::ShowHealthBar: w.ShowHealthBar(); return true;
    case P::ShowHealthItems: w.ShowHealthItems(); return true;
    case P::ShowBouncingLogo: w.StartEffect(6); return true;
    case P::ShowRunningFigure: w.StartEffect(7); return true;
    case P::KeepOnTop: w.ToggleStayOnTop(); return true;
    case P::EmbedAudio: w.ShowPictureStore(); return true;
    case P::ShowToolpathViewer: w.ShowToolpathView(); return true;
    default: return false;
    }
}

}  // namespace pennix
