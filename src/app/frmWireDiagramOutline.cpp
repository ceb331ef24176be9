// The main window hosts the "Outline" window: it hands it the active document and the jump to a
// line in the editor view, and keeps it following the active document while it is shown.
#include "app/frmWireDiagram.h"

#include "editor/ctlEditorView.h"
#include "language/frmEditorOutline.h"

namespace pennix {

frmEditorOutline* frmWireDiagram::outlineWindow() const
{
    return outline_;
}

void frmWireDiagram::pShowOutline()
{
    if (!outline_) {
        frmEditorOutline::Hooks hooks;
        hooks.activeDocument = [this] { return editor().pDocument(); };
        hooks.jumpToLine = [this](std::int32_t line) {
            if (view_) view_->pHighlightLine(line, ErrorFlag::Clear);
        };
        hooks.writeSettings = [this](std::uint32_t flags) { session_.pWriteSettings(flags); };
        hooks.showHelp = [this](int helpType, int left, int top) { pShowHelpFrom(outline_, helpType, "", left, top); };
        outline_ = new frmEditorOutline(settings(), std::move(hooks), this);
    }
    outline_->pShow(this);
}

void frmWireDiagram::OutlineClear()
{
    if (outline_) outline_->pClear();
}

void frmWireDiagram::OutlineFollowActive()
{
    if (!outline_ || !outline_->shown()) return;
    const clsEditorBox* doc = editor().pDocument();
    outline_->pUpdate(doc ? doc->pGetFileName() : std::string());
}

}  // namespace pennix
