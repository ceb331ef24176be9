// The small frame's rules: look from caption, layout of the bar, buttons and borders, hit test, and
// the redraw gate that coalesces but never drops a redraw.

#include "ui/modSmallFrameRules.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace pennix;

namespace pennix {
// PrintTo lets gtest print a SmallFrameRect as {x, y, w, h} when an EXPECT_EQ on rectangles fails.
void PrintTo(const SmallFrameRect& r, std::ostream* os) { *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}"; }
}  // namespace pennix

TEST(SmallFrameLook, ChosenFromTheCaption)
{
    struct Case {
        const char* caption;
        SmallFrameLook look;
    } const cases[] = {
        {"Help", SmallFrameLook::Help},
        {"Help - Serial Monitor", SmallFrameLook::Help},
        {"Help Error", SmallFrameLook::Help},  // "Help" first wins over "Error"
        {"Code Error", SmallFrameLook::Error},
        {"Alert: Error", SmallFrameLook::Error},  // "Error" wins over "Alert"
        {"Error Alert", SmallFrameLook::Error},
        {"Low Battery Alert", SmallFrameLook::Alert},
        {"Terminal Properties", SmallFrameLook::Properties},
        {"Find", SmallFrameLook::Message},
        {"", SmallFrameLook::Message},
        {"help", SmallFrameLook::Message},  // case-sensitive
        {"Get help here", SmallFrameLook::Message},
        {"My Help", SmallFrameLook::Message},  // "Help" must be the first four characters
        {"Hel", SmallFrameLook::Message},
        {"error and alert", SmallFrameLook::Message},
        {"Propeller", SmallFrameLook::Properties},
    };
    // The cases fix the order: "Help" as the first four characters wins, then "Error" anywhere,
    // then "Alert", and anything unmatched is Message. Matching is case-sensitive. "Propeller" is
    // pinned to Properties along with "Terminal Properties".
    for (const auto& c : cases) EXPECT_EQ(SmallFrameLookFromCaption(c.caption), c.look) << '"' << c.caption << '"';
}

TEST(SmallFrameLook, ConstructForcesPropertiesWhateverTheCaption)
{
    for (const char* caption : {"Help", "Code Error", "Alert", "Find", ""}) {
        // With Construct on, the caption is ignored, even an empty one.
        EXPECT_EQ(SmallFrameLookFor(caption, SmallFrameConstruct::On), SmallFrameLook::Properties) << caption;
    }
    EXPECT_EQ(SmallFrameLookFor("Code Error", SmallFrameConstruct::Off), SmallFrameLook::Error);
}

TEST(SmallFrameLayout, ButtonsBordersAndCaptionRoom)
{
    // For a 300 by 200 client, the bar is 21 high. Close is 42 by 18 at 300 - 3 - 42 = 255, and
    // help is 27 wide directly left of it at 228. The borders are 3 thick; the side borders run
    // from y 21 for 200 - 21 - 3 = 176, and the bottom one sits at 197. The 5-wide caps leave a
    // 290-wide middle.
    const auto l = SmallFrameLayoutFor(300, 200, SmallFrameLook::Message, SmallFrameHelp::Shown, 50, 0);
    EXPECT_EQ(l.bar, (SmallFrameRect{0, 0, 300, 21}));
    EXPECT_EQ(l.close, (SmallFrameRect{255, 2, 42, 18}));
    EXPECT_EQ(l.help, (SmallFrameRect{228, 2, 27, 18}));
    EXPECT_EQ(l.borderLeft, (SmallFrameRect{0, 21, 3, 176}));
    EXPECT_EQ(l.borderRight, (SmallFrameRect{297, 21, 3, 176}));
    EXPECT_EQ(l.borderBottom, (SmallFrameRect{0, 197, 300, 3}));
    EXPECT_EQ(l.leftCap, (SmallFrameRect{0, 0, 5, 21}));
    EXPECT_EQ(l.middle, (SmallFrameRect{5, 0, 290, 21}));
    EXPECT_EQ(l.rightCap, (SmallFrameRect{295, 0, 5, 21}));
    EXPECT_EQ(l.captionX, 8);
    EXPECT_EQ(l.captionBaseline, 14);
    // A long caption never runs under the caption buttons.
    EXPECT_EQ(l.captionClip.x + l.captionClip.w, 224);

    // Without help, the caption clip ends at 251, 4 short of close's 255, just as 224 is 4 short
    // of help's 228. The help rectangle itself is 0 wide.
    const auto noHelp = SmallFrameLayoutFor(300, 200, SmallFrameLook::Error, SmallFrameHelp::Hidden, 50, -3);
    EXPECT_EQ(noHelp.help.w, 0);
    EXPECT_EQ(noHelp.captionClip.x + noHelp.captionClip.w, 251);
    EXPECT_EQ(noHelp.captionX, 5);
}

TEST(SmallFrameLayout, PropertiesLookLaysTheTabBehindTheCaption)
{
    // In the Properties look the baseline drops to 16. The tab is the caption width plus 4 (104)
    // after the 6-wide left end, and the transition starts where it ends, at 110. The plain piece
    // ends at 294, where the 6-wide right end begins, and the middle is unused.
    const auto l = SmallFrameLayoutFor(300, 120, SmallFrameLook::Properties, SmallFrameHelp::Hidden, 100, 0);
    EXPECT_EQ(l.captionBaseline, 16);
    EXPECT_EQ(l.leftEnd, (SmallFrameRect{0, 0, 6, 21}));
    EXPECT_EQ(l.tab, (SmallFrameRect{6, 0, 104, 21}));
    EXPECT_EQ(l.transition.x, 110);
    EXPECT_EQ(l.plain.x, l.transition.x + l.transition.w);
    EXPECT_EQ(l.plain.x + l.plain.w, 294);
    EXPECT_EQ(l.rightEnd, (SmallFrameRect{294, 0, 6, 21}));
    EXPECT_EQ(l.middle.w, 0);

    // A caption wider than the bar: the tab stops at width - 12; without a caption there is none.
    EXPECT_EQ(SmallFrameLayoutFor(300, 120, SmallFrameLook::Properties, SmallFrameHelp::Hidden, 900, 0).tab.w, 288);
    const auto empty = SmallFrameLayoutFor(300, 120, SmallFrameLook::Properties, SmallFrameHelp::Hidden, 0, 0);
    EXPECT_EQ(empty.tab.w, 0);
    EXPECT_EQ(empty.transition.x, 6);
}

TEST(SmallFrameLayout, TinyAndEmptyClientsGiveNoNegativePieces)
{
    // Widths from negative to 20 and a height of 10, below the 21-high bar, exercise the clamping
    // of every piece.
    for (int w : {-5, 0, 1, 8, 20}) {
        for (auto look : {SmallFrameLook::Properties, SmallFrameLook::Help}) {
            const auto l = SmallFrameLayoutFor(w, 10, look, SmallFrameHelp::Shown, 500, 0);
            for (const auto& r : {l.leftEnd, l.tab, l.transition, l.plain, l.rightEnd, l.leftCap, l.middle, l.rightCap,
                                  l.borderLeft, l.borderRight, l.borderBottom, l.captionClip}) {
                EXPECT_GE(r.w, 0) << w;
                EXPECT_GE(r.h, 0) << w;
                // Only non-empty pieces must end inside the width; an empty one may sit anywhere.
                if (r.w > 0) {
                    EXPECT_LE(r.x + r.w, l.width) << w;
                }
            }
            // A height of 10 is less than the bar, so the side borders get no height and no width
            // either.
            EXPECT_EQ(l.borderLeft.w, 0);  // no room below the bar
        }
    }
}

TEST(SmallFrameHitTest, ButtonsThenBar)
{
    // Buttons are tested before the bar, with left and top edges inside and right and bottom edges
    // outside. Close covers x 255 to 296 and y 2 to 19, so (297, 10) and (260, 20) fall to the
    // bar. Help covers 228 to 254. Below the bar at y 21 or left of 0 is None.
    const auto l = SmallFrameLayoutFor(300, 200, SmallFrameLook::Message, SmallFrameHelp::Shown, 0, 0);
    struct Case {
        int x, y;
        SmallFrameHit hit;
    } const cases[] = {
        {255, 2, SmallFrameHit::Close},   {296, 19, SmallFrameHit::Close}, {297, 10, SmallFrameHit::TitleBar},
        {254, 10, SmallFrameHit::Help},   {228, 2, SmallFrameHit::Help},   {227, 10, SmallFrameHit::TitleBar},
        {260, 1, SmallFrameHit::TitleBar}, {260, 20, SmallFrameHit::TitleBar}, {10, 10, SmallFrameHit::TitleBar},
        {10, 21, SmallFrameHit::None},    {-1, 5, SmallFrameHit::None},
    };
    for (const auto& c : cases) EXPECT_EQ(SmallFrameHitTest(l, c.x, c.y), c.hit) << c.x << "," << c.y;

    const auto noHelp = SmallFrameLayoutFor(300, 200, SmallFrameLook::Message, SmallFrameHelp::Hidden, 0, 0);
    // With help hidden, x 240, where help would be, is plain title bar.
    EXPECT_EQ(SmallFrameHitTest(noHelp, 240, 10), SmallFrameHit::TitleBar);
}

TEST(SmallFrameRedrawGate, CoalescesRequestsAndKeepsTheLastOne)
{
    SmallFrameRedrawGate gate;
    using K = SmallFrameRedrawGate::Decision::Kind;
    // The first redraw is never held back.
    EXPECT_EQ(gate.Request(1000).kind, K::DrawNow);
    // Inside 200 ms: one deferred redraw at the end of the interval; later requests join it.
    const auto d = gate.Request(1050);
    // 1050 is 50 ms into the 200 ms interval, so the deferred redraw waits 150 ms, until 1200.
    EXPECT_EQ(d.kind, K::Defer);
    EXPECT_EQ(d.delayMs, 150);
    // While a redraw is pending, each request joins it, even at 1300, past the interval's end.
    EXPECT_EQ(gate.Request(1100).kind, K::Joined);
    EXPECT_EQ(gate.Request(1300).kind, K::Joined);
    EXPECT_TRUE(gate.pending());
    // Firing clears the pending redraw and starts the next interval from 1200.
    gate.Fire(1200);
    EXPECT_FALSE(gate.pending());
    // The interval counts from the deferred redraw.
    EXPECT_EQ(gate.Request(1399).kind, K::Defer);
    gate.Fire(1400);
    // 1399 is 199 ms after 1200, so it defers; 1600 is 200 ms after 1400, so it draws at once.
    EXPECT_EQ(gate.Request(1600).kind, K::DrawNow);
    // A clock that steps backwards never holds a redraw.
    EXPECT_EQ(gate.Request(10).kind, K::DrawNow);
}
