/*
 * Keeps fifteen tab records, a display order of tab indices with empty (-1) slots at the end, and
 * the boxes laid out from them, and answers mouse events against those boxes. Each tab operation
 * edits records or order and then calls Layout, which rebuilds boxes_ from scratch. HitTest reads
 * only boxes_, so any change that moves or resizes a tab must end in Layout. Raised, hovered and
 * pressed numbers are 1-based with 0 for none, while the events in a TabMouseStep are 0-based.
 */
#include "ui/modTabStripRules.h"

#include <algorithm>
#include <numeric>

namespace pennix {

namespace {

// Half a width, a half going to the even neighbour, so captions sit where they always have.
int HalfToEven(int width)
{
    // Integer division rounds down; an even width keeps its half, while an odd width keeps an even
    // half and bumps an odd one: 10 gives 5, 9 gives 4, 11 gives 6.
    const int half = width / 2;
    if (width % 2 == 0) return half;
    return half % 2 == 0 ? half : half + 1;
}

}  // namespace

TabStripRules::TabStripRules(TabTextMeasure measure) : measure_(std::move(measure))
{
    order_.fill(-1);
}

void TabStripRules::SetMeasure(TabTextMeasure measure)
{
    measure_ = std::move(measure);
    for (auto& t : tabs_)
        if (t.shown) t.textWidth = Measure(t.text);
    Layout();
}

int TabStripRules::Measure(const std::string& text) const
{
    // A negative measure counts as 0. Without a measure each byte of the string counts 7, so "abc"
    // gives 21 and a multi-byte UTF-8 character counts more than once.
    if (measure_) return std::max(0, measure_(text));
    return 7 * static_cast<int>(text.size());
}

int TabStripRules::OrderSlot(int index) const
{
    // Called with -1 this finds the first empty slot, which is the append position because empty
    // slots stay at the end.
    for (int i = 0; i < kTabMax; ++i)
        if (order_[static_cast<std::size_t>(i)] == index) return i;
    return -1;
}

int TabStripRules::TabAdd(int index, const std::string& text, TabRaise raise)
{
    if (!Valid(index)) return 0;
    // Only an add clears the needs-saving mark; TabTextSet goes straight to ShowTab, so renaming
    // keeps the mark.
    tabs_[static_cast<std::size_t>(index)].needToSave = false;
    return ShowTab(index, text, raise);
}

int TabStripRules::TabTextSet(int index, const std::string& text, TabRaise raise)
{
    return Valid(index) ? ShowTab(index, text, raise) : 0;
}

int TabStripRules::ShowTab(int index, const std::string& text, TabRaise raise)
{
    TabRecord& t = tabs_[static_cast<std::size_t>(index)];
    t.text = text;
    t.textWidth = Measure(text);
    t.shown = true;
    // Listed once in the order: a second add must not draw it twice, and a shown tab missing from
    // the order would be neither drawn nor clickable.
    if (OrderSlot(index) < 0) {
        const int slot = OrderSlot(-1);
        if (slot >= 0) order_[static_cast<std::size_t>(slot)] = index;
    }
    if (raise == TabRaise::Yes) raised_ = index + 1;
    Layout();
    return 1;
}

int TabStripRules::TabDelete(int index)
{
    if (!Valid(index)) return 0;
    TabRecord& t = tabs_[static_cast<std::size_t>(index)];
    t.text.clear();
    t.textWidth = 0;
    t.shown = false;
    t.needToSave = false;
    t.menuHovered = false;
    // Later entries move one slot forward and the last slot empties, keeping empty slots at the
    // end: deleting 5 from [2, 5, 7, -1, ...] leaves [2, 7, -1, ...].
    const int slot = OrderSlot(index);
    if (slot >= 0) {
        std::copy(order_.begin() + slot + 1, order_.end(), order_.begin() + slot);
        order_.back() = -1;
    }
    if (hovered_ == index + 1) hovered_ = 0;
    if (pressed_ == index + 1) pressed_ = 0;
    Layout();
    return 1;
}

int TabStripRules::SetTabRaised(int index)
{
    if (!Valid(index)) return 0;
    // Only the range is checked; raising a tab that is not shown leaves no box raised, since
    // Layout compares raised_ only with shown boxes.
    raised_ = index + 1;
    Layout();
    return 1;
}

int TabStripRules::SetTabNeedToSave(int index, bool needToSave)
{
    if (!Valid(index)) return 0;
    tabs_[static_cast<std::size_t>(index)].needToSave = needToSave;
    return 1;
}

int TabStripRules::TabMoveLeft(int index)
{
    if (!Valid(index)) return 0;
    const int slot = OrderSlot(index);
    if (slot <= 0) return 0;
    std::swap(order_[static_cast<std::size_t>(slot)], order_[static_cast<std::size_t>(slot - 1)]);
    Layout();
    return 1;
}

int TabStripRules::TabMoveRight(int index)
{
    if (!Valid(index)) return 0;
    const int slot = OrderSlot(index);
    if (slot < 0 || slot + 1 >= kTabMax || order_[static_cast<std::size_t>(slot + 1)] < 0) return 0;
    std::swap(order_[static_cast<std::size_t>(slot)], order_[static_cast<std::size_t>(slot + 1)]);
    Layout();
    return 1;
}

int TabStripRules::FileTabTask(TabTask task, int index, const std::string& text)
{
    switch (task) {
    case TabTask::Add: return TabAdd(index, text, TabRaise::Yes);
    case TabTask::Delete: return TabDelete(index);
    case TabTask::SetText: return TabTextSet(index, text, TabRaise::Yes);
    case TabTask::Raise: return SetTabRaised(index);
    case TabTask::MoveLeft: return TabMoveLeft(index);
    case TabTask::MoveRight: return TabMoveRight(index);
    // Only the exact text "y" sets the mark; "Y" or an empty text clears it.
    case TabTask::SetChangedMark: return SetTabNeedToSave(index, text == "y");
    case TabTask::None: break;
    }
    return 0;
}

void TabStripRules::SetProps(int freeLeft)
{
    freeLeft_ = std::max(0, freeLeft);
    Layout();
}

void TabStripRules::SetSize(int width, int height)
{
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    Layout();
}

void TabStripRules::Layout()
{
    boxes_.clear();
    for (int index : order_)
        if (index >= 0 && tabs_[static_cast<std::size_t>(index)].shown) {
            TabBox box;
            box.index = index;
            boxes_.push_back(box);
        }
    const int n = static_cast<int>(boxes_.size());

    std::vector<int> natural(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        natural[static_cast<std::size_t>(i)] =
            tabs_[static_cast<std::size_t>(boxes_[static_cast<std::size_t>(i)].index)].textWidth + kTabTextPadding;
    std::vector<int> widths = natural;

    // Gaps between tabs plus a margin at each end: three tabs reserve 2 * 2 + 2 * 2 = 8 pixels; no
    // tabs reserve nothing.
    const int fixed = n > 0 ? kTabGap * (n - 1) + 2 * kTabMargin : 0;
    const int needed = std::accumulate(natural.begin(), natural.end(), 0) + fixed;
    const int room = width_ - freeLeft_;
    if (n > 0 && needed > room) {
        // Narrow the widest tabs to one common width, so every tab stays on the strip and a short
        // caption is not cut for the sake of a long one.
        int rest = room - fixed;
        // Smallest tabs first: a tab keeps its natural width while giving that width to every tab
        // not yet placed still fits in rest. Example: rest 292 and naturals 60, 100, 200: 60 * 3 =
        // 180 fits (rest 232), 100 * 2 = 200 fits (rest 132), 200 * 1 does not, so the 200 tab is
        // capped at 132.
        std::vector<int> sorted = natural;
        std::sort(sorted.begin(), sorted.end());
        int k = 0;
        while (k < n && static_cast<long long>(sorted[static_cast<std::size_t>(k)]) * (n - k) <= rest) {
            rest -= sorted[static_cast<std::size_t>(k)];
            ++k;
        }
        // The tabs not kept whole share what is left evenly, and extra is the remainder: rest 233
        // over two tabs gives cap 116 and extra 1.
        int cap = n - k > 0 ? rest / (n - k) : 0;
        int extra = n - k > 0 ? rest - cap * (n - k) : 0;
        // Below the minimum the cap becomes 8 and the remainder is dropped; the tabs then run past
        // the room and rightArea_ comes out negative.
        if (cap < kTabMinWidth) {
            cap = kTabMinWidth;
            extra = 0;
        }
        for (int i = 0; i < n; ++i) {
            int& w = widths[static_cast<std::size_t>(i)];
            if (w > cap) {
                w = cap;
                // The remainder goes one pixel at a time to the first capped tabs in display
                // order: naturals 150 and 160 with cap 116 and extra 1 become 117 and 116, filling
                // all 233 pixels.
                if (extra > 0 && w < natural[static_cast<std::size_t>(i)]) {
                    ++w;
                    --extra;
                }
            }
        }
    }

    int x = freeLeft_ + kTabMargin;
    for (int i = 0; i < n; ++i) {
        TabBox& box = boxes_[static_cast<std::size_t>(i)];
        TabRecord& t = tabs_[static_cast<std::size_t>(box.index)];
        const int w = widths[static_cast<std::size_t>(i)];
        t.width = w;
        t.gap = kTabGap;
        box.x = x;
        box.width = w;
        box.raised = raised_ == box.index + 1;
        // A raised tab starts at 0 and is 19 high, any other starts at 2 and is 17 high, so every
        // tab ends on the same line.
        box.y = box.raised ? 0 : kTabTop;
        box.height = box.raised ? kTabRaisedHeight : kTabHeight;
        box.narrowed = w < natural[static_cast<std::size_t>(i)];
        box.baseline = box.raised ? kTabRaisedBaseline : kTabBaseline;

        // The needs-saving mark matters more than the disc (right-click opens the same menu), so on
        // a very narrow tab the disc goes first.
        box.hasMark = w >= kTabMarkLeft + kTabMarkSize + kTabMarkLeft;
        box.markX = x + kTabMarkLeft;
        box.markY = box.raised ? 4 : 5;
        // The disc needs 2 * 17 - 1 = 33 pixels and the mark 4 + 11 + 4 = 19, so tabs 19 to 32
        // wide show only the mark; at 33 the disc starts 16 from the left, one pixel past the
        // mark's end at 15.
        box.hasDisc = w >= 2 * kTabDiscFromRight - 1;
        box.discX = x + w - kTabDiscFromRight;
        box.discY = kTabDiscTop;

        // A 2-pixel breath between the caption and the mark or disc.
        const int left = box.hasMark ? kTabMarkLeft + kTabMarkSize + 2 : 3;
        const int right = box.hasDisc ? w - kTabDiscFromRight - 2 : w - 3;
        box.captionRoom = std::max(0, right - left);
        // With mark and disc the caption room runs from 17 to w - 19; a narrowed tab centres its
        // caption there (a 100-pixel tab: 17 + 64 / 2 = 49), a tab at natural width centres on the
        // whole tab (HalfToEven(100) = 50).
        t.captionCentre = box.narrowed ? left + box.captionRoom / 2 : HalfToEven(w);
        box.captionX = x + t.captionCentre;
        if (!box.narrowed) box.captionRoom = std::max(box.captionRoom, t.textWidth);

        x += w + kTabGap;
    }
    tabArea_ = n > 0 ? std::accumulate(widths.begin(), widths.end(), 0) + fixed : 0;
    rightArea_ = width_ - freeLeft_ - tabArea_;

    if (hovered_ != 0 && !tabs_[static_cast<std::size_t>(hovered_ - 1)].shown) hovered_ = 0;
}

TabHit TabStripRules::HitTest(int x, int y) const
{
    TabHit hit;
    for (const TabBox& box : boxes_) {
        // Right and bottom edges are exclusive; a tab that is not raised starts at y 2, so y 0 and
        // 1 hit only the raised tab.
        if (x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height) {
            hit.tab = box.index + 1;
            hit.disc = box.hasDisc && x >= box.discX && x < box.discX + kTabDiscSize && y >= box.discY &&
                       y < box.discY + kTabDiscSize;
            break;
        }
    }
    return hit;
}

TabMouseStep TabStripRules::Hover(int x, int y)
{
    TabMouseStep step;
    const TabHit hit = HitTest(x, y);
    if (hit.tab != hovered_) {
        hovered_ = hit.tab;
        step.redraw = true;
    }
    // All fifteen records are visited so a disc flag left on a tab the cursor has moved off is
    // cleared.
    for (int i = 0; i < kTabMax; ++i) {
        const bool on = hit.disc && hit.tab == i + 1;
        TabRecord& t = tabs_[static_cast<std::size_t>(i)];
        if (t.menuHovered != on) {
            t.menuHovered = on;
            step.redraw = true;
        }
    }
    return step;
}

TabMouseStep TabStripRules::MouseMove(int x, int y) { return Hover(x, y); }

TabMouseStep TabStripRules::TimerTick(int x, int y) { return Hover(x, y); }

TabMouseStep TabStripRules::MousePress(int x, int y, TabMouseButton button)
{
    TabMouseStep step = Hover(x, y);
    const TabHit hit = HitTest(x, y);
    pressed_ = hit.tab;
    step.redraw = true;
    if (hit.tab == 0) return step;
    raised_ = hit.tab;
    Layout();
    step.tabClick = hit.tab - 1;
    // A right press goes on to TabRightClick at its release; raising the menu here too would open
    // it twice.
    if (hit.disc && button == TabMouseButton::Left) step.tabMenuClick = hit.tab - 1;
    return step;
}

TabMouseStep TabStripRules::MouseRelease(int x, int y, TabMouseButton button)
{
    TabMouseStep step = Hover(x, y);
    if (pressed_ != 0) {
        pressed_ = 0;
        step.redraw = true;
    }
    // The test uses the strip's own size, not the boxes, so a right release in the empty right
    // area still raises TabRightClick with -1.
    const bool overStrip = x >= 0 && x < width_ && y >= 0 && y < height_;
    if (button == TabMouseButton::Right && overStrip) {
        step.rightClick = true;
        step.rightClickTab = hovered_ - 1;
    }
    return step;
}

TabMouseStep TabStripRules::MouseLeave()
{
    TabMouseStep step;
    if (hovered_ != 0) {
        hovered_ = 0;
        step.redraw = true;
    }
    for (auto& t : tabs_)
        if (t.menuHovered) {
            t.menuHovered = false;
            step.redraw = true;
        }
    return step;
}

TabLook TabStripRules::LookOf(int index) const
{
    if (pressed_ == index + 1) return TabLook::Pressed;
    if (hovered_ == index + 1) return TabLook::Hovered;
    return TabLook::Normal;
}

TabDiscLook TabStripRules::DiscLookOf(int index) const
{
    // Only the raised tab's disc can light up. Example: raised_ 3, cursor on index 2's disc and
    // pressed_ 3 give Pressed.
    if (raised_ != index + 1) return TabDiscLook::Dim;
    const TabRecord& t = tabs_[static_cast<std::size_t>(index)];
    if (!t.menuHovered) return TabDiscLook::Normal;
    return pressed_ == index + 1 ? TabDiscLook::Pressed : TabDiscLook::Hovered;
}

}  // namespace pennix
