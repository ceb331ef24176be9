#pragma once
// The prompt to save: commands that would lose unsaved edits (exit, close, open) ask first through
// the numbered alerts, and the reply decides. Plain logic: the main window feeds it the counts and
// carries out what it answers.

#include "ui/modMessages.h"

#include <cstdint>

namespace pennix {

enum class PromptAction { None = 0, Exit = 1, CloseActive = 2, OpenSample = 3, OpenDialog = 4 };

// What the window must do now.
struct PromptStep {
    enum class Kind { CarryOut, RaiseMessage, Nothing };
    Kind kind = Kind::Nothing;
    PromptAction action = PromptAction::None;  // for CarryOut
    MessageId message = MessageId::None;       // for RaiseMessage: the alert to raise
    int editCount = 0;                         // the count message 3 inserts
};

// What a reply to a numbered alert asks for.
enum class ReplyEffect {
    None,
    CarryOutPending,      // UnsavedDocuments "Close anyway": exit
    SaveActive,           // SaveEdits "Yes, Save edits": Save (dialog when the document has no path)
    CloseActive,          // SaveEdits "No, Don't save"
    InterpreterSearch,    // NoInterpreterPath "Yes, Help me find this path."
    SaveAsActive,         // NoDocumentName "Yes.  Save this file.": Save As, nothing runs
    RunWithoutSaving,     // NoDocumentName "No.  Just run it"
};

// The counts a prompt decides on.
struct PromptCounts {
    int docNumMax = 10;
    int openDocuments = 1;
    int unsavedDocuments = 0;   // open documents with an edit count above 0
    int activeEditCount = 0;
};

class modPrompts {
public:
    // Starts a prompt for `action`. Each prompt replaces the pending action and the document it was
    // about (`document`: the caller's identity of the active document, so a late reply cannot act on
    // another one).
    PromptStep pPromptToSave(PromptAction action, const PromptCounts& counts, std::int64_t document);

    // The effect of pressing `button` (0 = leftmost) on message `message`. Replies that carry out the
    // pending action clear it.
    ReplyEffect pMsgReturn(MessageId message, int button);

    PromptAction pending() const noexcept { return pending_; }
    std::int64_t pendingDocument() const noexcept { return document_; }
    void Clear() noexcept
    {
        pending_ = PromptAction::None;
        document_ = -1;
    }

private:
    PromptAction pending_ = PromptAction::None;
    std::int64_t document_ = -1;
};

}  // namespace pennix
