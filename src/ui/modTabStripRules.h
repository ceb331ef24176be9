#pragma once
// Rules of the document tab strip: fifteen tab records, their display order, the layout of the tabs
// (narrowed evenly when they need more room than the strip), the hit test of tabs and menu discs, and
// the hover/press state machine. Plain data: ctlTabGroup measures text with the font that draws and
// hands the measure in, paints the boxes laid out here, and routes mouse events here.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pennix {

inline constexpr int kTabMax = 15;         // tab indices 0..14
inline constexpr int kTabHoverMs = 250;
inline constexpr int kTabGap = 2;          // pixels after each tab
inline constexpr int kTabMargin = 2;       // pixels before the first tab and after the last
inline constexpr int kTabTextPadding = 45; // a tab is its text's width plus this
inline constexpr int kTabMinWidth = 8;     // narrowing stops here
inline constexpr int kTabRaisedHeight = 19;
inline constexpr int kTabHeight = 17;
inline constexpr int kTabTop = 2;          // top of a tab that is not raised
inline constexpr int kTabMarkSize = 11;
inline constexpr int kTabMarkLeft = 4;
inline constexpr int kTabDiscSize = 11;
inline constexpr int kTabDiscFromRight = 17;
inline constexpr int kTabDiscTop = 5;
inline constexpr int kTabRaisedBaseline = 14;
inline constexpr int kTabBaseline = 15;

inline constexpr std::uint32_t kTabFreeLeftColor = 0x323232;   // RGB (50, 50, 50)
inline constexpr std::uint32_t kTabAreaColor = 0xAAAAAA;       // RGB (170, 170, 170)
inline constexpr std::uint32_t kTabRightAreaColor = 0x646464;  // RGB (100, 100, 100)
inline constexpr std::uint32_t kTabRaisedTextColor = 0xFFFFFF;
inline constexpr std::uint32_t kTabTextColor = 0xBEBEBE;       // RGB (190, 190, 190)

enum class TabRaise { No, Yes };
enum class TabLook { Normal, Hovered, Pressed };
enum class TabDiscLook { Dim, Normal, Hovered, Pressed };
enum class TabMouseButton { Left, Right, Middle };

// The document table's tab work; the values are the task numbers.
enum class TabTask : int {
    None = 0,
    Add = 1,             // add the tab with the text, raised
    Delete = 2,
    SetText = 3,         // set its text and raise it
    Raise = 4,
    MoveLeft = 5,
    MoveRight = 6,
    SetChangedMark = 7,  // the needs-saving mark: on when the text is "y", off otherwise
};

struct TabRecord {
    std::string text;
    int textWidth = 0;
    int width = 0;  // as laid out
    int gap = kTabGap;
    int captionCentre = 0;  // from the tab's left
    bool shown = false;
    bool needToSave = false;
    bool menuHovered = false;
};

// Where one shown tab is drawn, x and y relative to the strip. Boxes come in display order.
struct TabBox {
    int index = 0;  // tab index 0..14
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool raised = false;
    bool narrowed = false;   // narrower than its text needs: the caption is elided to captionRoom
    bool hasMark = false;    // the needs-saving mark fits
    int markX = 0;
    int markY = 0;
    bool hasDisc = false;    // the menu disc fits
    int discX = 0;
    int discY = 0;
    int captionX = 0;        // caption centre
    int captionRoom = 0;     // widest caption that fits between mark and disc
    int baseline = 0;
};

// Text width in pixels, as drawn.
using TabTextMeasure = std::function<int(const std::string&)>;

struct TabHit {
    int tab = 0;         // 1-based, 0 for none
    bool disc = false;   // on that tab's menu disc
};

// Outcome of one mouse step: whether to draw, and which events to raise (tab indices 0-based).
struct TabMouseStep {
    bool redraw = false;
    int tabClick = -1;       // -1 for none
    int tabMenuClick = -1;   // -1 for none
    bool rightClick = false; // raise TabRightClick(rightClickTab)
    int rightClickTab = -1;  // -1: released outside every tab
};

class TabStripRules {
public:
    // Without a measure every character counts 7 pixels.
    explicit TabStripRules(TabTextMeasure measure = {});

    // Replaces the measure (a new font) and measures every text again.
    void SetMeasure(TabTextMeasure measure);

    // Tab operations. An index outside 0..14 changes nothing and returns 0; otherwise 1.
    // Add: text, shown, not needing saving, appended to the display order (once).
    int TabAdd(int index, const std::string& text, TabRaise raise);
    // Text set: text, shown (appended to the display order when missing).
    int TabTextSet(int index, const std::string& text, TabRaise raise);
    // Delete: not shown, out of the display order, later entries move forward. The raised number
    // stays, so no tab is drawn raised until the next raise.
    int TabDelete(int index);
    int SetTabRaised(int index);
    int SetTabNeedToSave(int index, bool needToSave);
    // Swap with the neighbour in the display order; the first tab left or the last tab right (or a
    // tab not in the order) returns 0 and changes nothing.
    int TabMoveLeft(int index);
    int TabMoveRight(int index);
    // One task on tab `index` (the text for Add, SetText and SetChangedMark). Returns what the
    // operation returned; 0 for None or a value outside the tasks.
    int FileTabTask(TabTask task, int index, const std::string& text);

    // Pixels left free at the strip's left end (negative reads as 0).
    void SetProps(int freeLeft);
    void SetSize(int width, int height);

    TabHit HitTest(int x, int y) const;

    TabMouseStep MouseMove(int x, int y);
    TabMouseStep TimerTick(int x, int y);
    // Any button raises the tab under the cursor and TabClick; a left press on its disc also
    // TabMenuClick.
    TabMouseStep MousePress(int x, int y, TabMouseButton button);
    // A right release inside the strip raises TabRightClick with the tab under the cursor or -1.
    TabMouseStep MouseRelease(int x, int y, TabMouseButton button);
    TabMouseStep MouseLeave();
    bool HoverTimerWanted() const { return hovered_ != 0; }

    TabLook LookOf(int index) const;
    TabDiscLook DiscLookOf(int index) const;

    const TabRecord& tab(int index) const { return tabs_.at(static_cast<std::size_t>(index)); }
    // Display order: tab indices, -1 for an empty slot (all empty slots at the end).
    const std::array<int, kTabMax>& order() const { return order_; }
    const std::vector<TabBox>& boxes() const { return boxes_; }
    int shownCount() const { return static_cast<int>(boxes_.size()); }
    int raised() const { return raised_; }    // 1-based, 0 none
    int hovered() const { return hovered_; }  // 1-based, 0 none
    int pressed() const { return pressed_; }  // 1-based, 0 none
    int freeLeft() const { return freeLeft_; }
    int tabAreaWidth() const { return tabArea_; }
    int rightAreaWidth() const { return rightArea_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    static bool Valid(int index) { return index >= 0 && index < kTabMax; }
    int Measure(const std::string& text) const;
    int OrderSlot(int index) const;
    // Sets a valid tab's text, shows it and lists it once in the order; raises it when asked.
    int ShowTab(int index, const std::string& text, TabRaise raise);
    void Layout();
    TabMouseStep Hover(int x, int y);

    TabTextMeasure measure_;
    std::array<TabRecord, kTabMax> tabs_{};
    std::array<int, kTabMax> order_{};
    std::vector<TabBox> boxes_;
    int raised_ = 0;
    int hovered_ = 0;
    int pressed_ = 0;
    int freeLeft_ = 0;
    int tabArea_ = 0;
    int rightArea_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace pennix
