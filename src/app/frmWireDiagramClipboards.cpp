// The main window hosts the "Clipboards" window over the session's local clipboards: "Save All"
// and the settings go through the session, the help button to the help window.
#include "app/frmWireDiagram.h"

#include "editor/frmEditorClipboards.h"

namespace pennix {

frmEditorClipboards* frmWireDiagram::clipboardsWindow() const
{
    return clipboards_;
}

void frmWireDiagram::pShowClipboards()
{
    if (!clipboards_) {
        frmEditorClipboards::Hooks hooks;
        hooks.saveAll = [this] { session_.pClipboardsSaveAll(); };
        hooks.writeSettings = [this](std::uint32_t flags) { session_.pWriteSettings(flags); };
        hooks.showHelp = [this](int helpType, int left, int top) { session_.pShowHelp(helpType, "", left, top); };
        clipboards_ = new frmEditorClipboards(session_.clipboards(), std::move(hooks), this);
    }
    clipboards_->pShow(this);
}

}  // namespace pennix
