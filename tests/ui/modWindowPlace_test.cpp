// The window place tracker: which readings are recorded into the place sub-record, and on which
// tick the section write is asked for.

#include "ui/modWindowPlace.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace pennix;

namespace {

constexpr std::uint32_t kSection = 1u << 9;

// Readings by letter: A the window as it opened, B moved, C B resized, D partly off the screen's
// left edge, E a rectangle given right-to-left.
WindowRect Reading(char c)
{
    switch (c) {
    case 'A': return {10, 20, 810, 620};
    case 'B': return {120, 70, 920, 670};
    case 'C': return {120, 70, 1020, 770};
    case 'D': return {-40, 70, 760, 670};
    default: return {300, 200, 100, 50};
    }
}

WindowPlace PlaceOf(char c)
{
    const WindowRect r = Reading(c);
    return {r.left, r.top, std::abs(r.right - r.left), std::abs(r.bottom - r.top)};
}

const WindowPlace kUntouched{-1, -1, -1, -1};

struct TickCase {
    const char* name;
    int quietTicks;
    char start;           // Start() with this reading first; 0 for none
    const char* readings;  // one Tick per letter; '|' is Start() with the next letter's reading
    const char* expected;  // one per Tick: '.' nothing asked, 'W' the section asked for
    char recorded;         // the reading the place ends up holding; 0 for untouched
};

const TickCase kTickCases[] = {
    // The main window: no Start, written on the second still reading after the last change.
    {"first reading only records", 2, 0, "AAAA", "....", 0},
    {"move written on the second still tick", 2, 0, "ABBBBB", "...W..", 'B'},
    {"window that keeps moving writes nothing", 2, 0, "ABCDEB", "......", 'B'},
    {"a change during the wait restarts it", 2, 0, "ABBCCC", ".....W", 'C'},
    {"moved back where it opened is still a change", 2, 0, "ABAAA", "....W", 'A'},
    {"second change after a write writes again", 2, 0, "ABBBCCC", "...W..W", 'C'},
    // The Terminal and the run log: Start when built or shown, written on the third still reading.
    {"started window records its first change", 3, 'A', "BBBBB", "...W.", 'B'},
    {"started window that stays put writes nothing", 3, 'A', "AAAAA", ".....", 0},
    {"resize alone is recorded", 3, 'B', "CCCC", "...W", 'C'},
    {"showing again drops a pending write", 3, 'A', "BB|BBBBB", ".......", 'B'},
    {"showing again at a new place records nothing", 3, 'A', "|CCCC", "....", 0},
    {"place off the screen's left edge is kept as it is", 3, 'A', "DDDD", "...W", 'D'},
    {"reversed edges give a positive size", 3, 'A', "EEEE", "...W", 'E'},
    // Counts below one read as one: the first still reading writes.
    {"zero quiet ticks read as one", 0, 0, "ABB", "..W", 'B'},
};

TEST(WindowPlaceTracker, TickSequences)
{
    for (const TickCase& c : kTickCases) {
        SCOPED_TRACE(c.name);
        WindowPlaceTracker tracker(kSection, c.quietTicks);
        if (c.start) tracker.Start(Reading(c.start));
        WindowPlace place = kUntouched;
        std::string got;
        bool restart = false;
        for (const char* p = c.readings; *p; ++p) {
            if (*p == '|') {
                restart = true;
                continue;
            }
            if (restart) {
                tracker.Start(Reading(*p));
                restart = false;
            }
            const std::uint32_t due = tracker.Tick(Reading(*p), place);
            EXPECT_TRUE(due == 0 || due == kSection) << due;
            got += due ? 'W' : '.';
        }
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(place, c.recorded ? PlaceOf(c.recorded) : kUntouched);
    }
}

TEST(WindowPlaceTracker, PendingLastsFromTheChangeToItsWrite)
{
    WindowPlaceTracker tracker(kSection, 2);
    WindowPlace place;
    EXPECT_FALSE(tracker.known());
    tracker.Tick(Reading('A'), place);
    EXPECT_TRUE(tracker.known());
    EXPECT_FALSE(tracker.pending());
    tracker.Tick(Reading('B'), place);
    EXPECT_TRUE(tracker.pending());
    tracker.Tick(Reading('B'), place);
    EXPECT_TRUE(tracker.pending());
    EXPECT_EQ(tracker.Tick(Reading('B'), place), kSection);
    EXPECT_FALSE(tracker.pending());
}

TEST(WindowPlaceTracker, ExtremeRectangleSizesSaturate)
{
    WindowPlaceTracker tracker(kSection, 1);
    tracker.Start(Reading('A'));
    WindowPlace place;
    tracker.Tick({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, place);
    EXPECT_EQ(place, (WindowPlace{INT_MIN, INT_MIN, INT_MAX, INT_MAX}));
}

}  // namespace
