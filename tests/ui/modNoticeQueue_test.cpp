// The notices' turns in the one balloon: order, repeats, the bound, and a balloon pushed aside.

#include "ui/modNoticeQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pennix;

namespace {

NoticeText N(const std::string& text) { return NoticeText{"File Not Opened", text}; }

// Shows and closes every notice in turn, as the balloon would; returns their texts in order.
std::vector<std::string> Drain(NoticeQueue& q)
{
    std::vector<std::string> shown;
    while (auto next = q.TakeNext()) {
        shown.push_back(next->text);
        EXPECT_FALSE(q.TakeNext()) << "a second notice while one shows";
        q.Closed();
    }
    return shown;
}

}  // namespace

TEST(NoticeQueue, NoticesShowOneAtATimeInTheOrderRaised)
{
    NoticeQueue q;
    q.Raise(N("a"));
    ASSERT_EQ(q.TakeNext(), N("a"));
    q.Raise(N("b"));
    q.Raise(N("c"));
    EXPECT_FALSE(q.TakeNext()) << "the balloon is taken";
    EXPECT_EQ(q.waiting().size(), 2u);
    q.Closed();
    EXPECT_EQ(Drain(q), (std::vector<std::string>{"b", "c"}));
    EXPECT_FALSE(q.balloonTaken());
    EXPECT_FALSE(q.showing());
}

TEST(NoticeQueue, OnlyARepeatOfTheLastRaisedIsLeftOut)
{
    struct Case {
        std::vector<std::string> raised;
        bool firstShownBeforeTheRest;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {{"a", "a", "a"}, false, {"a"}},
        {{"a", "a", "a"}, true, {"a"}},  // equal to the one showing
        {{"a", "b", "a"}, false, {"a", "b", "a"}},
        {{"a", "b", "b", "c"}, true, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        NoticeQueue q;
        std::vector<std::string> shown;
        for (const std::string& text : c.raised) {
            q.Raise(N(text));
            if (c.firstShownBeforeTheRest && shown.empty()) shown.push_back(q.TakeNext()->text);
        }
        if (!shown.empty()) q.Closed();
        for (const std::string& text : Drain(q)) shown.push_back(text);
        EXPECT_EQ(shown, c.shown) << c.raised.size() << " raised";
    }

    // The same text under another headline is another notice; the same notice after the first
    // closed is shown again.
    NoticeQueue q;
    q.Raise({"File Not Opened", "x"});
    q.Raise({"File Not Saved", "x"});
    EXPECT_EQ(q.waiting().size(), 2u);
    Drain(q);
    q.Raise({"File Not Saved", "x"});
    EXPECT_EQ(q.TakeNext(), (NoticeText{"File Not Saved", "x"}));
}

TEST(NoticeQueue, OverTheBoundTheOldestWaitingGoButNeverTheOneShowing)
{
    NoticeQueue q;
    q.Raise(N("first"));
    ASSERT_TRUE(q.TakeNext());
    const std::size_t extra = 5;
    for (std::size_t i = 0; i < NoticeQueue::kMaxWaiting + extra; ++i) q.Raise(N(std::to_string(i)));
    EXPECT_EQ(q.waiting().size(), NoticeQueue::kMaxWaiting);
    EXPECT_EQ(q.dropped(), extra);
    EXPECT_EQ(q.showing(), N("first"));
    q.Closed();
    const std::vector<std::string> shown = Drain(q);
    ASSERT_EQ(shown.size(), NoticeQueue::kMaxWaiting);
    EXPECT_EQ(shown.front(), std::to_string(extra));
    EXPECT_EQ(shown.back(), std::to_string(NoticeQueue::kMaxWaiting + extra - 1));
}

TEST(NoticeQueue, ANoticePushedAsideShowsAgainFirstWhenTheOtherBalloonCloses)
{
    NoticeQueue q;
    q.Raise(N("a"));
    ASSERT_TRUE(q.TakeNext());
    q.Raise(N("b"));
    q.Displaced();  // e.g. "This file is open already." took the balloon
    EXPECT_FALSE(q.showing());
    EXPECT_TRUE(q.balloonTaken());
    q.Raise(N("c"));
    EXPECT_FALSE(q.TakeNext()) << "notices wait for the other balloon too";
    q.Closed();
    EXPECT_EQ(Drain(q), (std::vector<std::string>{"a", "b", "c"}));

    // Pushed aside with a full queue: the notice keeps its place at the head, the bound holds.
    NoticeQueue full;
    full.Raise(N("head"));
    ASSERT_TRUE(full.TakeNext());
    for (std::size_t i = 0; i < NoticeQueue::kMaxWaiting; ++i) full.Raise(N(std::to_string(i)));
    full.Displaced();
    EXPECT_EQ(full.waiting().size(), NoticeQueue::kMaxWaiting);
    EXPECT_EQ(full.waiting().front(), N("head"));
    EXPECT_EQ(full.waiting().back(), N(std::to_string(NoticeQueue::kMaxWaiting - 1)));
    EXPECT_EQ(full.dropped(), 1u);

    // With no notice showing, the other balloon only holds the queue until it closes.
    NoticeQueue idle;
    idle.Displaced();
    idle.Raise(N("x"));
    EXPECT_FALSE(idle.TakeNext());
    idle.Closed();
    EXPECT_EQ(idle.TakeNext(), N("x"));
}
