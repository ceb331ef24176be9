#pragma once
// Rules of the drawn button row: the setup record a window fills and hands over, the layout of the
// buttons (row, column or keypad), the hit test, and the hover/press state machine that decides which
// button a release clicks. Plain data, so every rule is checked without a screen; ctlButtonGroup only
// paints what this holds and routes mouse events here.
//
// Colours are 0xRRGGBB; 0 means "none" wherever a field says so.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pennix {

inline constexpr int kBtnGrpMaxButtons = 16;
inline constexpr int kBtnGrpHoverMs = 250;
inline constexpr int kKeypadCells = 3;
inline constexpr int kKeypadCellWidth = 21;
inline constexpr int kKeypadCellHeight = 17;
inline constexpr int kKeypadCellGap = 1;
inline constexpr int kBtnIconSize = 16;       // every icon of pSetBtnIcon is 16 x 16
inline constexpr int kBtnIconCount = 12;      // icon numbers 1..12 (0: none)
inline constexpr int kBtnSmallIconSize = 10;  // small icons, types 0..11, are 10 x 10
inline constexpr int kBtnSmallIconTypes = 12;
inline constexpr int kBtnCheckWidth = 14;
inline constexpr int kBtnCheckHeight = 15;
inline constexpr int kBtnCheckLeft = 6;
inline constexpr int kBtnCheckTop = 1;
inline constexpr int kBtnCheckCaptionShift = 10;
inline constexpr std::uint32_t kBtnDisabledTextColor = 0x707070;  // RGB (112, 112, 112)
inline constexpr std::uint32_t kBtnTextColor = 0x000000;

// The icons of pSetBtnIcon, drawn by the group itself.
enum class BtnIcon {
    None = 0, Run, Undo, Upload, Stop, Open, Save, Gear, ZoomIn, ZoomOut, Ok, Cancel, Help
};
// The small icons of pSetBtnSmallIcon (types 0..11).
enum class BtnSmallIcon {
    ArrowRight = 0, ArrowLeft, ArrowUp, ArrowDown, Plus, Minus, Cross, Tick, Dot, Square, Play, Refresh
};
// Where a pSetBtnIcon icon is measured from.
enum class BtnIconAlign { Left = 0, Right = 1 };
// Looks of a button face or keypad cell.
enum class BtnLook { Normal, Hovered, Pressed };

// What a window fills and hands to a group with pSetBtnGrpProps, by value: each hand-over starts
// from a record of its own, so nothing one window set leaks into another's group. Index 0 of
// Caption, Width and Gap is the first button (Caption1, Width1, Gap1).
struct ButtonGroupSetup {
    int Count = 0;  // 1..16; any other count makes the hand-over do nothing
    std::array<std::string, kBtnGrpMaxButtons> Caption{};
    std::array<int, kBtnGrpMaxButtons> Width{};  // pixels
    std::array<int, kBtnGrpMaxButtons> Gap{};    // pixels after each button; the last one is always 0
    bool SameCaption = false;                    // every button takes Caption[0]
    bool SameGap = false;                        // every button takes Gap[0]
    bool Vertical = false;                       // a column, each button as wide as the first
    int HeightClass = 0;                         // 1..3 taken; any other value keeps the group's class
    bool TwoLineCaptions = false;                // "a_b" shows as two lines "a" and "b"
    int FontVariant = 0;                         // 12: the smaller font in height class 3
    int HideBtn1 = 0;                            // 1-based buttons neither drawn nor clickable; 0 none
    int HideBtn2 = 0;
    std::uint32_t BackColor = 0;    // fill of the whole group; 0: the parent's background shows
    std::uint32_t BorderColor = 0;  // 0 none; else a 1-pixel frame per button, group 2 pixels larger
    int PosX = 0;                   // when either is set the group moves there in its parent
    int PosY = 0;
    int ArtSet = 0;                 // 0 standard, 1 green; keypad 0 standard, 1 green, 2 close
    std::uint32_t CornerColor = 0;  // the group's four corner pixels after each drawing; 0 leaves them
    int Keypad = 0;                 // 1 or more: keypad mode (up to three 21 x 17 icon cells)
};

// The main window's command row: button 0 "Run" 40 wide, or "Upload" 58 wide in mode 1 (Circuit
// Python); button 1 "Undo" 52 wide; height class 1; not placed (set PosX and PosY to move it).
ButtonGroupSetup FillRunButtonRow(int mode);
// A zoom keypad: preferences, zoom in, zoom out, at (x, y) in its parent.
ButtonGroupSetup FillZoomKeypad(int x, int y);

// Height, caption font height and baselines (pixels from the button's top) of one button.
struct BtnClassLook {
    int height = 21;
    int fontHeight = 12;
    int baseline = 15;
    int baseline2 = 0;  // second line of a two-line caption, else 0
};
// The class table: 0: 21/12/15, 1: 19/12/14, 2: 27/16/19, 3: 31/16/21 (31/12/20 with font variant
// 12); a two-line caption keeps the class height with font 12 on baselines 13 and 27. Classes
// outside 0..3 read as 0.
BtnClassLook ButtonClassLook(int heightClass, int fontVariant, bool twoLineCaption);

// One button inside the group, with its place relative to the group's top-left corner.
struct ButtonRecord {
    std::string caption1;
    std::string caption2;  // second line of a two-line caption, else empty
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int gap = 0;
    int icon = 0;                // BtnIcon number, 0 for none
    int iconLeft = 0;            // icon place inside the button
    int iconTop = 0;
    int smallIcon = -1;          // BtnSmallIcon type, -1 for none
    int smallIconX = 0;
    int smallIconY = 0;
    int smallIconShift = 0;      // caption moves right by this
    int captionCentre = 0;       // from the button's left, before check and small-icon shifts
    std::uint32_t textColor = kBtnTextColor;
    bool ownTextColor = false;
    bool twoLine = false;
    bool hidden = false;
    bool disabled = false;
    int check = 0;               // 0 none; 1 bullet, 2 empty box, 3 ticked box
};

// Outcome of one mouse step: whether the group needs drawing, and the BtnClick index to raise.
struct BtnMouseStep {
    bool redraw = false;
    int click = -1;  // 0-based button index, -1 for none
};

class ButtonGroupRules {
public:
    struct HandOver {
        bool applied = false;  // false: Count was outside 1..16 and nothing changed
        bool move = false;     // the group moves to (x, y) in its parent
        int x = 0;
        int y = 0;
    };

    // Takes the record (see ButtonGroupSetup), replaces the buttons and lays the group out. A Count
    // outside 1..16 leaves the group as it was.
    HandOver SetProps(const ButtonGroupSetup& setup);

    // Icon settings by 1-based button number (1..16), kept across hand-overs and attached to the
    // buttons by the next one. Return 1, or 0 for a number or icon out of range (nothing changes).
    int SetBtnIcon(int button, int icon, int distance, int top, BtnIconAlign align);
    int SetBtnSmallIcon(int button, int type, int x, int y, int captionShift);

    // Per-button state by 1-based number among the current buttons. Return 1, or 0 when the number
    // (or the check state, 0..3) is out of range and nothing changed.
    int SetEnableState(int button, bool enabled);
    int SetCheckState(int button, int state);
    int SetBtnTextColor(int button, std::uint32_t colour);
    void SetCornerColor(std::uint32_t colour) { cornerColor_ = colour; }

    // 1-based button whose drawn face holds (x, y) (group coordinates), 0 for none. Hidden and
    // disabled buttons are never hit.
    int HitTest(int x, int y) const;

    BtnMouseStep MouseMove(int x, int y);
    // The hover timer's step: as a move, at the polled cursor place.
    BtnMouseStep TimerTick(int x, int y);
    BtnMouseStep MousePress(int x, int y);
    // The click goes to the button under the cursor at the release, whichever was pressed.
    BtnMouseStep MouseRelease(int x, int y);
    BtnMouseStep MouseLeave();
    // The 250 ms hover timer runs exactly while a button is hovered.
    bool HoverTimerWanted() const { return hovered_ != 0; }

    // Look of the 0-based button i.
    BtnLook LookOf(int i) const;
    // Caption centre x of button i from the group's left, with the check and small-icon shifts. (The
    // painter drops the caption one pixel while the look is Pressed.)
    int CaptionX(int i) const;
    BtnClassLook ClassLookOf(int i) const;

    int count() const { return static_cast<int>(buttons_.size()); }
    const ButtonRecord& button(int i) const { return buttons_.at(static_cast<std::size_t>(i)); }
    int width() const { return width_; }
    int height() const { return height_; }
    bool vertical() const { return vertical_; }
    bool keypad() const { return keypad_; }
    int heightClass() const { return heightClass_; }
    int fontVariant() const { return fontVariant_; }
    int artSet() const { return artSet_; }
    std::uint32_t backColor() const { return backColor_; }
    std::uint32_t borderColor() const { return borderColor_; }
    std::uint32_t cornerColor() const { return cornerColor_; }
    int hovered() const { return hovered_; }
    int pressed() const { return pressed_; }

private:
    struct IconSetting {
        int icon = 0;
        int distance = 0;
        int top = 0;
        BtnIconAlign align = BtnIconAlign::Left;
        int smallIcon = -1;
        int smallX = 0;
        int smallY = 0;
        int smallShift = 0;
    };

    void Layout();
    BtnMouseStep Hover(int x, int y);
    bool Valid(int button) const { return button >= 1 && button <= count(); }

    std::vector<ButtonRecord> buttons_;
    std::array<IconSetting, kBtnGrpMaxButtons> icons_{};
    bool vertical_ = false;
    bool keypad_ = false;
    bool twoLineCaptions_ = false;
    int heightClass_ = 0;
    int fontVariant_ = 0;
    int artSet_ = 0;
    std::uint32_t backColor_ = 0;
    std::uint32_t borderColor_ = 0;
    std::uint32_t cornerColor_ = 0;
    int width_ = 0;
    int height_ = 0;
    int hovered_ = 0;  // 1-based, 0 for none
    int pressed_ = 0;
    bool buttonDown_ = false;
};

}  // namespace pennix
