// The main window hosts "Find": it hands it the document table, the scroll of the editor view to a
// match, and the help topic.
#include "app/frmWireDiagram.h"

#include "editor/clsEditorBox.h"
#include "editor/ctlEditorView.h"
#include "editor/frmFind.h"

#include <algorithm>

namespace pennix {

namespace {
constexpr int kFindHelpType = 9;
constexpr int kFindFromRight = -30;
constexpr int kFindFromTop = 30;
}  // namespace

frmFind* frmWireDiagram::findWindow() const
{
    return find_;
}

void frmWireDiagram::pFindShow()
{
    if (!find_) {
        frmFind::Hooks hooks;
        hooks.matchShown = [this](std::int32_t line) {
            const clsEditorBox* doc = editor().pDocument();
            if (!view_ || !doc) return;
            // A match is shown as the third visible line when the text is longer than the view.
            if (doc->pGetContentExtents().lineCount > view_->layout().linesInView)
                view_->pScrollTo(std::max(0, line - 2), ScrollAxis::Vertical);
        };
        hooks.help = [this] { session_.pShowHelp(kFindHelpType, "", 100, 50); };
        find_ = new frmFind(editor(), std::move(hooks), this);
    }
    find_->pShow(this, kFindFromRight, kFindFromTop, frmFind::Align::ToRight);
}

}  // namespace pennix
