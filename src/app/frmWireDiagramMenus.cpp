// The main window's menus: the menu bar under the frame's menu button, the pop-up menus of the
// text, the tabs and the title bar, and the windows only a menu opens (colour picker, console
// windows).
#include "app/frmWireDiagram.h"

#include "editor/ctlEditorView.h"
#include "language/frmColorPicker.h"
#include "platform/ConsoleWindow.h"
#include "ui/ctlAlerts.h"
#include "ui/ctlFormStyle.h"
#include "ui/frmMenu.h"
#include "ui/frmPopUpMenu.h"

#include <QCursor>

namespace pennix {

namespace {
constexpr int kMenuBarLeft = 92;
constexpr int kMenuBarTop = 22;
constexpr int kColorPickerLeft = 200;
constexpr int kColorPickerTop = 50;
}  // namespace

QMenu* frmWireDiagram::editorPopUp() const
{
    return popUp_;
}

frmMenu* frmWireDiagram::menuBarWindow() const
{
    // A closed bar waits only for its deletion.
    return menuBar_ && menuBar_->shown() ? menuBar_.data() : nullptr;
}

frmColorPicker* frmWireDiagram::colorPicker() const
{
    return colorPicker_.data();
}

frmPopUpMenu& frmWireDiagram::PopUp()
{
    if (popUp_ == nullptr) popUp_ = new frmPopUpMenu(this);
    return *popUp_;
}

void frmWireDiagram::PopUpClosed()
{
    // The keys go back to the editor; a window the chosen item opens takes them after this.
    if (!unloadedFlag_) setFocus(Qt::PopupFocusReason);
}

void frmWireDiagram::pShowMenuBar()
{
    if (unloadedFlag_ || !session_.started()) return;
    if (menuBar_ && menuBar_->shown()) return;
    if (!menuOpen_) {  // the frame's button has said so already; a direct call has not
        menuOpen_ = true;
        if (hooks_.menu) hooks_.menu(true);
    }

    MenuBarState state;
    const modRecentFiles& recent = session_.recentFiles();
    for (int i = 0; i < recent.Count(); ++i) state.recentFiles.push_back(recent.Entry(i));
    for (int slot = 1; slot <= 3; ++slot)
        if (settings().CustomColorScheme[static_cast<std::size_t>(slot - 1)].Set)
            state.customNames[static_cast<std::size_t>(slot - 1)] = colorSchemes().pEditorSyntaxColor_GetCustomName(slot);
    state.activeScheme = settings().Editor.ColorScheme;
    const clsEditorBox* doc = editor().pDocument();
    state.selection = doc != nullptr && doc->pGetSlctLen() != 0;

    menuBar_ = new frmMenu(this);
    connect(menuBar_, &frmMenu::hidden, this, &frmWireDiagram::HideMenu);
    menuBar_->pShowAsChild(this, kMenuBarLeft, kMenuBarTop, BuildMenuBar(state),
                           [this](const MenuBarItem& item) { MenuBarChoice(item); });
}

void frmWireDiagram::MenuBarChoice(const MenuBarItem& item)
{
    switch (item.kind) {
    case MenuBarItem::Kind::Command: pMenuEvents(item.command, item.subIndex); break;
    case MenuBarItem::Kind::Scheme: pApplyColorScheme(item.scheme); break;
    default: break;  // the entries that do nothing
    }
}

void frmWireDiagram::ShowTabMenu(int tabIndex)
{
    // A right-click beside every tab names no tab: no menu.
    if (tabIndex < 0 || !session_.started()) return;
    editor().pEditor_FileTabClick(tabIndex);
    const std::vector<PopUpEntry> entries = PopUpMenuBuild(PopUpCodes(PopUpMenuKind::Tab), PopUpMenuKind::Tab, {});
    PopUp().pPopUp(entries, QCursor::pos(), [this, tabIndex](int code) {
        pPopUpMenuReturn(this, PopUpMenuKind::Tab, static_cast<PopUpItem>(code), tabIndex);
    }, [this] { PopUpClosed(); });
}

void frmWireDiagram::pShowFramePopUp()
{
    if (!session_.started()) return;
    PopUpState state;
    state.stayOnTop = frame_->uStayOnTop();
    const std::vector<PopUpEntry> entries =
        PopUpMenuBuild(PopUpCodes(PopUpMenuKind::Frame, false, folders().DeveloperFlag()), PopUpMenuKind::Frame, state);
    PopUp().pPopUp(entries, QCursor::pos(), [this](int code) {
        pPopUpMenuReturn(this, PopUpMenuKind::Frame, static_cast<PopUpItem>(code), 0);
    }, [this] { PopUpClosed(); });
}

void frmWireDiagram::ShowEditorPopUp(int x, int y, bool libInfoOffered)
{
    if (!session_.started()) return;
    // The editor's own rules decide the greying, as they decide what a chosen item does.
    PopUpState state;
    state.selection = editor().pEditor_PopUpEnabled(PopUpItem::Copy);
    state.clipboardText = editor().pEditor_PopUpEnabled(PopUpItem::Paste);
    for (int i = 0; i < 3; ++i)
        state.localClipboard[static_cast<std::size_t>(i)] =
            editor().pEditor_PopUpEnabled(static_cast<PopUpItem>(ToInt(PopUpItem::PasteFromClipboard1) + i));
    const std::vector<PopUpEntry> entries =
        PopUpMenuBuild(PopUpCodes(PopUpMenuKind::Editor, libInfoOffered), PopUpMenuKind::Editor, state);
    const QPoint at = view_ ? view_->mapToGlobal(QPoint(x, y)) : mapToGlobal(QPoint(x, y));
    PopUp().pPopUp(entries, at, [this](int code) {
        if (code == ToInt(PopUpItem::LibraryInfo)) {
            static_cast<SessionWindows&>(*this).ShowAutoCompleteRemembered();
            return;
        }
        pEditorPopUpReturn(static_cast<PopUpItem>(code));
    }, [this] { PopUpClosed(); });
}

void frmWireDiagram::ShowColorPicker()
{
    if (!colorPicker_) colorPicker_ = new frmColorPicker(this);
    colorPicker_->pShow(this, kColorPickerLeft, kColorPickerTop, false, -1);
}

void frmWireDiagram::OpenConsoleWindow(bool powerShell)
{
    std::string reason;
    if (pennix::OpenConsoleWindow(powerShell, &reason) != 0)
        alerts_->Notice(powerShell ? "PowerShell Prompt/Window" : "Command Prompt/Window", reason);
}

void frmWireDiagram::ToggleStayOnTop()
{
    frame_->setuStayOnTop(!frame_->uStayOnTop());
}

}  // namespace pennix
