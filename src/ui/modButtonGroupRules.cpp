/*
 * Turns a setup record into a row, column or keypad of laid-out buttons, and runs the hover and
 * press state that decides redraws and clicks. Per-button icon settings are kept apart from the
 * buttons and survive each hand-over. The next SetProps copies them onto the new records, resets
 * hover and press state and calls Layout. Every mouse method passes through Hover, which keeps
 * hovered_ as the 1-based button under the cursor. LookOf and the press flag turn that into the
 * look each button is painted with.
 */
#include "ui/modButtonGroupRules.h"

#include <algorithm>

namespace pennix {

ButtonGroupSetup FillRunButtonRow(int mode)
{
    ButtonGroupSetup setup;
    setup.Count = 2;
    const bool upload = mode == 1;
    setup.Caption[0] = upload ? "Upload" : "Run";
    setup.Width[0] = upload ? 58 : 40;
    setup.Gap[0] = 3;
    setup.Caption[1] = "Undo";
    setup.Width[1] = 52;
    setup.Gap[1] = 0;
    setup.HeightClass = 1;
    return setup;
}

ButtonGroupSetup FillZoomKeypad(int x, int y)
{
    ButtonGroupSetup setup;
    setup.Count = 3;
    // The keypad ignores captions, widths and gaps; SetProps gives each of its cells a fixed size.
    setup.Keypad = 1;
    setup.PosX = x;
    setup.PosY = y;
    return setup;
}

BtnClassLook ButtonClassLook(int heightClass, int fontVariant, bool twoLineCaption)
{
    BtnClassLook look;
    switch (heightClass) {
    case 1: look = {19, 12, 14, 0}; break;
    case 2: look = {27, 16, 19, 0}; break;
    case 3: look = fontVariant == 12 ? BtnClassLook{31, 12, 20, 0} : BtnClassLook{31, 16, 21, 0}; break;
    default: look = {21, 12, 15, 0}; break;
    }
    if (twoLineCaption) {
        look.fontHeight = 12;
        look.baseline = 13;
        look.baseline2 = 27;
    }
    return look;
}

ButtonGroupRules::HandOver ButtonGroupRules::SetProps(const ButtonGroupSetup& setup)
{
    HandOver out;
    // A count outside 1..16 returns before any field is touched, so the group keeps its previous
    // buttons and state.
    if (setup.Count < 1 || setup.Count > kBtnGrpMaxButtons) return out;
    out.applied = true;

    vertical_ = setup.Vertical;
    backColor_ = setup.BackColor;
    artSet_ = setup.ArtSet;
    keypad_ = setup.Keypad >= 1;
    borderColor_ = setup.BorderColor;

    // Keypad mode caps the cells at three and forces a row. It moves only when PosX or PosY is
    // positive, while a normal group moves for any non-zero coordinate.
    const int n = keypad_ ? std::min(setup.Count, kKeypadCells) : setup.Count;
    buttons_.assign(static_cast<std::size_t>(n), ButtonRecord{});
    if (keypad_) {
        vertical_ = false;
        for (auto& b : buttons_) {
            b.width = kKeypadCellWidth;
            b.gap = kKeypadCellGap;
        }
        if (setup.PosX > 0 || setup.PosY > 0) out.move = true;
    } else {
        if (setup.HeightClass >= 1 && setup.HeightClass <= 3) heightClass_ = setup.HeightClass;
        twoLineCaptions_ = setup.TwoLineCaptions;
        fontVariant_ = setup.FontVariant;
        for (int i = 0; i < n; ++i) {
            ButtonRecord& b = buttons_[static_cast<std::size_t>(i)];
            const std::string& caption = setup.Caption[static_cast<std::size_t>(setup.SameCaption ? 0 : i)];
            // Only the first underscore splits, so "a_b_c" becomes "a" and "b_c". Without
            // TwoLineCaptions the underscore stays in the caption.
            const auto split = caption.find('_');
            if (twoLineCaptions_ && split != std::string::npos) {
                b.caption1 = caption.substr(0, split);
                b.caption2 = caption.substr(split + 1);
                b.twoLine = true;
            } else {
                b.caption1 = caption;
            }
            b.width = std::max(0, setup.Width[static_cast<std::size_t>(i)]);
            b.gap = std::max(0, setup.Gap[static_cast<std::size_t>(setup.SameGap ? 0 : i)]);
            const IconSetting& wanted = icons_[static_cast<std::size_t>(i)];
            b.icon = wanted.icon;
            b.smallIcon = wanted.smallIcon;
            b.smallIconX = wanted.smallX;
            b.smallIconY = wanted.smallY;
            b.smallIconShift = wanted.smallIcon >= 0 ? wanted.smallShift : 0;
        }
        if (setup.PosX != 0 || setup.PosY != 0) out.move = true;
    }
    for (int hide : {setup.HideBtn1, setup.HideBtn2})
        if (hide >= 1 && hide <= n) buttons_[static_cast<std::size_t>(hide - 1)].hidden = true;
    out.x = setup.PosX;
    out.y = setup.PosY;

    cornerColor_ = setup.CornerColor;
    // The old hover and press numbers may name buttons that no longer exist, so they start from
    // none.
    hovered_ = 0;
    pressed_ = 0;
    buttonDown_ = false;
    Layout();
    return out;
}

void ButtonGroupRules::Layout()
{
    const int off = borderColor_ != 0 ? 1 : 0;
    // The last gap is forced to 0 so the group's extent ends at the last button.
    if (!buttons_.empty()) buttons_.back().gap = 0;
    int s = 0;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        ButtonRecord& b = buttons_[i];
        if (keypad_) {
            b.height = kKeypadCellHeight;
            b.x = off + s;
            b.y = off;
            s += b.width + b.gap;
        } else if (vertical_) {
            b.width = buttons_[0].width;
            b.height = ButtonClassLook(heightClass_, fontVariant_, false).height;
            b.x = off;
            b.y = off + s;
            s += b.height + b.gap;
        } else {
            b.height = ButtonClassLook(heightClass_, fontVariant_, false).height;
            b.x = off + s;
            b.y = off;
            s += b.width + b.gap;
        }

        const IconSetting& wanted = icons_[i];
        if (keypad_ || b.icon == 0) {
            b.captionCentre = b.width / 2;
        } else if (wanted.align == BtnIconAlign::Right) {
            // Right alignment measures the distance from the button's right edge and centres the
            // caption in the space left of the icon. Width 80 and distance 4 give the icon at 60
            // and the caption centre at 30. Left alignment gives the icon at 4 and the caption
            // centre at 4 + 16 + 60 / 2 = 50.
            b.iconLeft = b.width - wanted.distance - kBtnIconSize;
            b.captionCentre = b.iconLeft / 2;
        } else {
            b.iconLeft = wanted.distance;
            b.captionCentre = wanted.distance + kBtnIconSize + (b.width - wanted.distance - kBtnIconSize) / 2;
        }
        b.iconTop = wanted.top;
    }
    if (buttons_.empty()) {
        width_ = height_ = 0;
    } else if (vertical_) {
        width_ = buttons_[0].width + 2 * off;
        height_ = s + 2 * off;
    } else {
        // Example: FillRunButtonRow without a border lays out Run at 0 (40 wide, gap 3) and Undo
        // at 43, giving a group 95 by 19. A border adds 1 on every side.
        width_ = s + 2 * off;
        height_ = buttons_[0].height + 2 * off;
    }
}

int ButtonGroupRules::SetBtnIcon(int button, int icon, int distance, int top, BtnIconAlign align)
{
    // Icon 0 is accepted and clears the icon. The number is checked against 16, not the current
    // count, so settings can be made before the buttons exist.
    if (button < 1 || button > kBtnGrpMaxButtons || icon < 0 || icon > kBtnIconCount) return 0;
    IconSetting& wanted = icons_[static_cast<std::size_t>(button - 1)];
    wanted.icon = icon;
    wanted.distance = distance;
    wanted.top = top;
    wanted.align = align;
    return 1;
}

int ButtonGroupRules::SetBtnSmallIcon(int button, int type, int x, int y, int captionShift)
{
    if (button < 1 || button > kBtnGrpMaxButtons || type < 0 || type >= kBtnSmallIconTypes) return 0;
    IconSetting& wanted = icons_[static_cast<std::size_t>(button - 1)];
    wanted.smallIcon = type;
    wanted.smallX = x;
    wanted.smallY = y;
    wanted.smallShift = captionShift;
    return 1;
}

int ButtonGroupRules::SetEnableState(int button, bool enabled)
{
    if (!Valid(button)) return 0;
    buttons_[static_cast<std::size_t>(button - 1)].disabled = !enabled;
    // A button that stops taking clicks must not keep its hover look.
    if (!enabled && hovered_ == button) hovered_ = 0;
    return 1;
}

int ButtonGroupRules::SetCheckState(int button, int state)
{
    if (!Valid(button) || state < 0 || state > 3) return 0;
    buttons_[static_cast<std::size_t>(button - 1)].check = state;
    return 1;
}

int ButtonGroupRules::SetBtnTextColor(int button, std::uint32_t colour)
{
    if (!Valid(button)) return 0;
    ButtonRecord& b = buttons_[static_cast<std::size_t>(button - 1)];
    // The colour keeps its low 24 bits and is marked as the button's own.
    b.textColor = colour & 0xFFFFFFu;
    b.ownTextColor = true;
    return 1;
}

int ButtonGroupRules::HitTest(int x, int y) const
{
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const ButtonRecord& b = buttons_[i];
        // A point on a hidden or disabled button answers 0 at once. Borders, gaps and the outside
        // also give 0.
        if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height)
            return (b.hidden || b.disabled) ? 0 : static_cast<int>(i) + 1;
    }
    return 0;
}

BtnMouseStep ButtonGroupRules::Hover(int x, int y)
{
    BtnMouseStep step;
    const int hit = HitTest(x, y);
    // Only a change of hovered button asks for a redraw, so timer ticks over the same button cost
    // nothing.
    if (hit != hovered_) {
        hovered_ = hit;
        step.redraw = true;
    }
    return step;
}

BtnMouseStep ButtonGroupRules::MouseMove(int x, int y) { return Hover(x, y); }

BtnMouseStep ButtonGroupRules::TimerTick(int x, int y) { return Hover(x, y); }

BtnMouseStep ButtonGroupRules::MousePress(int x, int y)
{
    BtnMouseStep step = Hover(x, y);
    // A press outside any button records 0 but still counts as a press. It always redraws to show
    // the pressed look.
    pressed_ = hovered_;
    buttonDown_ = true;
    step.redraw = true;
    return step;
}

BtnMouseStep ButtonGroupRules::MouseRelease(int x, int y)
{
    BtnMouseStep step = Hover(x, y);
    const bool wasDown = buttonDown_ || pressed_ != 0;
    buttonDown_ = false;
    pressed_ = 0;
    if (wasDown) step.redraw = true;
    // The click index is 0-based and comes only from the position at release.
    if (hovered_ != 0) step.click = hovered_ - 1;
    return step;
}

BtnMouseStep ButtonGroupRules::MouseLeave()
{
    BtnMouseStep step;
    if (hovered_ != 0) {
        hovered_ = 0;
        step.redraw = true;
    }
    return step;
}

BtnLook ButtonGroupRules::LookOf(int i) const
{
    if (hovered_ != i + 1) return BtnLook::Normal;
    // While the mouse is down the button under the cursor is the one a release would click.
    return buttonDown_ ? BtnLook::Pressed : BtnLook::Hovered;
}

int ButtonGroupRules::CaptionX(int i) const
{
    const ButtonRecord& b = button(i);
    // Example: a button at x 43 with caption centre 26 and a check mark gives 43 + 26 + 10 = 79,
    // plus any small-icon shift.
    return b.x + b.captionCentre + (b.check != 0 ? kBtnCheckCaptionShift : 0) + b.smallIconShift;
}

BtnClassLook ButtonGroupRules::ClassLookOf(int i) const
{
    return ButtonClassLook(heightClass_, fontVariant_, button(i).twoLine);
}

}  // namespace pennix
