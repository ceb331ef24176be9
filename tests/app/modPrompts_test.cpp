// The prompt to save: when a command asks first, what it asks, and what each reply does.

#include "app/modPrompts.h"

#include <gtest/gtest.h>

using namespace pennix;

TEST(PromptToSave, DecidesByActionAndCounts)
{
    using K = PromptStep::Kind;
    const struct {
        PromptAction action;
        PromptCounts counts;
        K kind;
        int message;
        int editCount;
    } cases[] = {
        {PromptAction::Exit, {10, 2, 0, 0}, K::CarryOut, 0, 0},
        {PromptAction::Exit, {10, 2, 1, 0}, K::RaiseMessage, 2, 0},
        {PromptAction::CloseActive, {10, 1, 1, 3}, K::RaiseMessage, 3, 3},
        {PromptAction::CloseActive, {10, 2, 1, 0}, K::CarryOut, 0, 0},
        {PromptAction::OpenDialog, {3, 3, 0, 0}, K::RaiseMessage, 1, 0},   // table full: no dialog
        {PromptAction::OpenSample, {3, 3, 2, 5}, K::RaiseMessage, 1, 0},
        {PromptAction::OpenDialog, {3, 2, 1, 5}, K::CarryOut, 0, 0},       // opening loses nothing
        {PromptAction::OpenSample, {3, 4, 0, 0}, K::CarryOut, 0, 0},       // lowered limit: goes on
    };
    for (const auto& c : cases) {
        modPrompts prompts;
        const PromptStep step = prompts.pPromptToSave(c.action, c.counts, 7);
        EXPECT_EQ(step.kind, c.kind) << static_cast<int>(c.action);
        EXPECT_EQ(step.message, c.message) << static_cast<int>(c.action);
        EXPECT_EQ(step.editCount, c.editCount) << static_cast<int>(c.action);
        if (step.kind == K::CarryOut) EXPECT_EQ(step.action, c.action);
    }
}

TEST(PromptToSave, RepliesMapToTheirEffects)
{
    const struct {
        int message;
        int button;
        ReplyEffect effect;
    } cases[] = {
        {2, 0, ReplyEffect::None},        {2, 1, ReplyEffect::CarryOutPending}, {3, 0, ReplyEffect::SaveActive},
        {3, 1, ReplyEffect::CloseActive}, {3, 2, ReplyEffect::None},            {4, 0, ReplyEffect::InterpreterSearch},
        {4, 1, ReplyEffect::None},        {5, 0, ReplyEffect::SaveAsActive},    {5, 1, ReplyEffect::RunWithoutSaving},
        {1, 0, ReplyEffect::None},        {7, 0, ReplyEffect::None},            {9, 1, ReplyEffect::None},
    };
    for (const auto& c : cases) {
        modPrompts prompts;
        EXPECT_EQ(prompts.pMsgReturn(c.message, c.button), c.effect) << c.message << "/" << c.button;
    }
}

// Came from a stale pending action: exit used to leave the earlier close pending, so "Close anyway"
// closed a document instead of exiting.
TEST(PromptToSave, EachPromptReplacesThePendingActionAndItsDocument)
{
    modPrompts prompts;
    prompts.pPromptToSave(PromptAction::CloseActive, {10, 2, 1, 4}, 11);
    EXPECT_EQ(prompts.pending(), PromptAction::CloseActive);
    EXPECT_EQ(prompts.pendingDocument(), 11);
    prompts.pPromptToSave(PromptAction::Exit, {10, 2, 1, 4}, 12);
    EXPECT_EQ(prompts.pending(), PromptAction::Exit);
    EXPECT_EQ(prompts.pendingDocument(), 12);
    EXPECT_EQ(prompts.pMsgReturn(2, 1), ReplyEffect::CarryOutPending);
    EXPECT_EQ(prompts.pending(), PromptAction::None);
}
