/*
 * Decides for each command whether to carry it out at once or to raise an alert first, and turns
 * the button pressed on that alert into an effect for the window. pPromptToSave records the action
 * and the document as pending before it decides. It clears them again whenever the action runs at
 * once, so a pending action is left only while an alert waits for its reply. pMsgReturn looks only
 * at the message and the button; of its replies, only "Close anyway" on UnsavedDocuments clears
 * the pending state.
 */
#include "app/modPrompts.h"

namespace pennix {

PromptStep modPrompts::pPromptToSave(PromptAction action, const PromptCounts& counts, std::int64_t document)
{
    PromptStep step;
    const bool opens = action == PromptAction::OpenSample || action == PromptAction::OpenDialog;
    // Only an open needs a free slot: with docNumMax 10 and openDocuments 10 the difference is 0,
    // DocumentLimit is raised, and the earlier pending action stays untouched.
    if (opens && counts.docNumMax - counts.openDocuments == 0) {
        step.kind = PromptStep::Kind::RaiseMessage;
        step.message = MessageId::DocumentLimit;
        return step;
    }
    pending_ = action;
    document_ = document;
    if (action == PromptAction::Exit) {
        if (counts.unsavedDocuments == 0) {
            Clear();
            return {PromptStep::Kind::CarryOut, action, MessageId::None, 0};
        }
        // The pending action stays Exit, so the UnsavedDocuments reply can carry it out.
        return {PromptStep::Kind::RaiseMessage, action, MessageId::UnsavedDocuments, 0};
    }
    if (action == PromptAction::None) {
        Clear();
        return step;
    }
    // Opening never loses the active document's text (it goes to a new tab), so only Close asks.
    const int count = action == PromptAction::CloseActive ? counts.activeEditCount : 0;
    // Zero for either open or for an unedited active document, so the action runs at once.
    if (count == 0) {
        Clear();
        return {PromptStep::Kind::CarryOut, action, MessageId::None, 0};
    }
    // With activeEditCount 3 this raises SaveEdits with 3 as its insert.
    return {PromptStep::Kind::RaiseMessage, action, MessageId::SaveEdits, count};
}

ReplyEffect modPrompts::pMsgReturn(MessageId message, int button)
{
    switch (message) {
    case MessageId::UnsavedDocuments:
        if (button != 1) return ReplyEffect::None;
        // "Close anyway" always exits, whatever an earlier prompt left behind.
        Clear();
        return ReplyEffect::CarryOutPending;
    case MessageId::SaveEdits:
        // SaveEdits replies leave the pending action and document recorded.
        if (button == 0) return ReplyEffect::SaveActive;
        if (button == 1) return ReplyEffect::CloseActive;
        return ReplyEffect::None;
    case MessageId::NoInterpreterPath:
        return button == 0 ? ReplyEffect::InterpreterSearch : ReplyEffect::None;
    case MessageId::NoDocumentName:
        if (button == 0) return ReplyEffect::SaveAsActive;
        if (button == 1) return ReplyEffect::RunWithoutSaving;
        return ReplyEffect::None;
    default:
        return ReplyEffect::None;
    }
}

}  // namespace pennix
