// The prompt to save: when a command asks first, what it asks, and what each reply does.

#include "app/modPrompts.h"

#include <gtest/gtest.h>

using namespace pennix;

// The third argument of pPromptToSave becomes the pending document. The table shows DocumentLimit
// is raised when the first two counts are equal, while a second count above the first carries the
// action out.
TEST(PromptToSave, DecidesByActionAndCounts)
{
    using K = PromptStep::Kind;
    using M = MessageId;
    const struct {
        PromptAction action;
        PromptCounts counts;
        K kind;
        MessageId message;
        int editCount;
    } cases[] = {
        {PromptAction::Exit, {10, 2, 0, 0}, K::CarryOut, M::None, 0},
        {PromptAction::Exit, {10, 2, 1, 0}, K::RaiseMessage, M::UnsavedDocuments, 0},
        {PromptAction::CloseActive, {10, 1, 1, 3}, K::RaiseMessage, M::SaveEdits, 3},
        {PromptAction::CloseActive, {10, 2, 1, 0}, K::CarryOut, M::None, 0},
        {PromptAction::OpenDialog, {3, 3, 0, 0}, K::RaiseMessage, M::DocumentLimit, 0},   // table full: no dialog
        {PromptAction::OpenSample, {3, 3, 2, 5}, K::RaiseMessage, M::DocumentLimit, 0},
        {PromptAction::OpenDialog, {3, 2, 1, 5}, K::CarryOut, M::None, 0},       // opening loses nothing
        {PromptAction::OpenSample, {3, 4, 0, 0}, K::CarryOut, M::None, 0},       // lowered limit: goes on
    };
    // A fresh object per case, so no pending action from an earlier case can change the step.
    for (const auto& c : cases) {
        modPrompts prompts;
        const PromptStep step = prompts.pPromptToSave(c.action, c.counts, 7);
        EXPECT_EQ(step.kind, c.kind) << static_cast<int>(c.action);
        EXPECT_EQ(step.message, c.message) << static_cast<int>(c.action);
        EXPECT_EQ(step.editCount, c.editCount) << static_cast<int>(c.action);
        // Only a CarryOut step hands back the action to perform.
        if (step.kind == K::CarryOut) {
            EXPECT_EQ(step.action, c.action);
        }
    }
}

// Each message maps its button index to one effect. Button indexes that are not listed, and the
// unknown message 9, all give None.
TEST(PromptToSave, RepliesMapToTheirEffects)
{
    using M = MessageId;
    using E = ReplyEffect;
    const struct {
        MessageId message;
        int button;
        ReplyEffect effect;
    } cases[] = {
        {M::UnsavedDocuments, 0, E::None},      {M::UnsavedDocuments, 1, E::CarryOutPending},
        {M::SaveEdits, 0, E::SaveActive},       {M::SaveEdits, 1, E::CloseActive},
        {M::SaveEdits, 2, E::None},             {M::NoInterpreterPath, 0, E::InterpreterSearch},
        {M::NoInterpreterPath, 1, E::None},     {M::NoDocumentName, 0, E::SaveAsActive},
        {M::NoDocumentName, 1, E::RunWithoutSaving}, {M::DocumentLimit, 0, E::None},
        {M::FileNotFound, 0, E::None},          {static_cast<MessageId>(9), 1, E::None},
    };
    for (const auto& c : cases) {
        modPrompts prompts;
        EXPECT_EQ(prompts.pMsgReturn(c.message, c.button), c.effect)
            << static_cast<int>(c.message) << "/" << c.button;
    }
}

// Came from a stale pending action: exit used to leave the earlier close pending, so "Close anyway"
// closed a document instead of exiting.
TEST(PromptToSave, EachPromptReplacesThePendingActionAndItsDocument)
{
    // Every prompt overwrites both the pending action and its document, so a later Exit replaces
    // the earlier close. Once the CarryOutPending reply is given, the pending action is None
    // again.
    modPrompts prompts;
    prompts.pPromptToSave(PromptAction::CloseActive, {10, 2, 1, 4}, 11);
    EXPECT_EQ(prompts.pending(), PromptAction::CloseActive);
    EXPECT_EQ(prompts.pendingDocument(), 11);
    prompts.pPromptToSave(PromptAction::Exit, {10, 2, 1, 4}, 12);
    EXPECT_EQ(prompts.pending(), PromptAction::Exit);
    EXPECT_EQ(prompts.pendingDocument(), 12);
    EXPECT_EQ(prompts.pMsgReturn(MessageId::UnsavedDocuments, 1), ReplyEffect::CarryOutPending);
    EXPECT_EQ(prompts.pending(), PromptAction::None);
}
