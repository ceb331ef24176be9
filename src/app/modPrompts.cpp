#include "app/modPrompts.h"

namespace pennix {

PromptStep modPrompts::pPromptToSave(PromptAction action, const PromptCounts& counts, std::int64_t document)
{
    PromptStep step;
    const bool opens = action == PromptAction::OpenSample || action == PromptAction::OpenDialog;
    if (opens && counts.docNumMax - counts.openDocuments == 0) {
        step.kind = PromptStep::Kind::RaiseMessage;
        step.message = 1;
        return step;
    }
    pending_ = action;
    document_ = document;
    if (action == PromptAction::Exit) {
        if (counts.unsavedDocuments == 0) {
            Clear();
            return {PromptStep::Kind::CarryOut, action, 0, 0};
        }
        return {PromptStep::Kind::RaiseMessage, action, 2, 0};
    }
    if (action == PromptAction::None) {
        Clear();
        return step;
    }
    // Opening never loses the active document's text (it goes to a new tab), so only Close asks.
    const int count = action == PromptAction::CloseActive ? counts.activeEditCount : 0;
    if (count == 0) {
        Clear();
        return {PromptStep::Kind::CarryOut, action, 0, 0};
    }
    return {PromptStep::Kind::RaiseMessage, action, 3, count};
}

ReplyEffect modPrompts::pMsgReturn(int message, int button)
{
    switch (message) {
    case 2:
        if (button != 1) return ReplyEffect::None;
        // "Close anyway" always exits, whatever an earlier prompt left behind.
        Clear();
        return ReplyEffect::CarryOutPending;
    case 3:
        if (button == 0) return ReplyEffect::SaveActive;
        if (button == 1) return ReplyEffect::CloseActive;
        return ReplyEffect::None;
    case 4:
        return button == 0 ? ReplyEffect::InterpreterSearch : ReplyEffect::None;
    case 5:
        if (button == 0) return ReplyEffect::SaveAsActive;
        if (button == 1) return ReplyEffect::RunWithoutSaving;
        return ReplyEffect::None;
    default:
        return ReplyEffect::None;
    }
}

}  // namespace pennix
