#pragma once
// A row (or column) of up to 16 drawn push buttons in one control, or a keypad of up to three small
// icon cells. A window fills a ButtonGroupSetup and hands it over with pSetBtnGrpProps; the group
// raises BtnClick with the 0-based index of the button under the cursor at the release. It never
// takes the keyboard focus; when something gives it the focus it passes it to the window named by
// pSetReturnFocusWnd. The rules live in ButtonGroupRules; this widget paints and routes events.
//
// Button numbers of the p* operations are 1-based; a number outside the group's buttons does
// nothing and returns 0 (1 when done). Colours are 0xRRGGBB.

#include "ui/modButtonGroupRules.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>

namespace pennix {

class ctlButtonGroup final : public QWidget {
    Q_OBJECT
public:
    // Whether a state change draws at once or waits for the next drawing.
    enum class Redraw { Later, Now };

    explicit ctlButtonGroup(QWidget* parent = nullptr);

    // Takes the record, lays the group out, sizes it, moves it when the record asked, and draws.
    // Returns 1, or 0 when Count is outside 1..16 (the group stays as it was).
    int pSetBtnGrpProps(ButtonGroupSetup setup);

    // Remembered by button number (1..16) and attached by the next hand-over. Icon numbers are
    // BtnIcon values (0 removes the icon), small-icon types BtnSmallIcon values 0..11.
    int pSetBtnIcon(int button, int icon, int distance, int top, BtnIconAlign align);
    int pSetBtnSmallIcon(int button, int type, int x, int y, int captionShift);

    // A disabled button shows its caption in RGB (112, 112, 112) and is never hovered or clicked.
    int pSetEnableState(int button, bool enabled, Redraw redraw = Redraw::Now);
    // 0 none, 1 bullet, 2 empty box, 3 ticked box; the caption moves 10 pixels right.
    int pSetCheckState(int button, int state, Redraw redraw = Redraw::Now);
    int pSetBtnTextColor(int button, std::uint32_t colour, Redraw redraw = Redraw::Now);
    // Moves the group in its parent, keeping its size.
    void pSetPos(int x, int y);
    void pSetReturnFocusWnd(QWidget* window);
    // Colour of the group's four corner pixels after each drawing; 0 leaves them.
    void uCornerColor(std::uint32_t colour);
    QWidget* uhWnd() { return this; }

    // The 250 ms hover timer's handler; public so tests can drive exact ticks. Polls the cursor.
    void tmrHover_Timer();
    bool hoverTimerActive() const { return hoverTimer_.isActive(); }

    const ButtonGroupRules& rules() const { return rules_; }

signals:
    void BtnClick(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void Apply(const BtnMouseStep& step);

    ButtonGroupRules rules_;
    QTimer hoverTimer_;
    QPointer<QWidget> returnFocus_;
};

}  // namespace pennix
