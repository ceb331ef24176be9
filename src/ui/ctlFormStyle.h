#pragma once
// The full window frame: a drawn 21-pixel title bar (window icon, optional menu button, caption,
// second caption, optional stay-on-top button and check mark, the caption button group with help,
// minimise, maximise and close), 3-pixel borders and an optional size grip, moving by the title
// bar, border resizing within size limits, maximise, restore, minimise and close.
//
// Use: the client (a top-level QWidget) creates the frame as its child, then sets the properties,
// calls pRefresh(), pUpdateSizeLimits() and pUpdatePosSize(). Attaching makes the client a frameless
// window (a dialog kept above its owner when it has one, see modOwnedWindow.h; its geometry and
// visibility are kept), turns on its mouse tracking and installs an event filter on it: the frame
// sees the client's own mouse events first and consumes only those of a border resize, so the client
// receives everything else. The borders and the grip are child panes of the client that let mouse
// events through to it (a Qt widget cannot be painted on from outside, so uBorderPctBoxs off draws
// the same panes). The client's window title follows uCaption.
//
// Properties are plain setter/getter pairs named after the property: setuCaption()/uCaption().
// Setting one repaints what it changes; layout-changing ones (the buttons) take effect at once once
// pRefresh() has run. Events are Qt signals. The frame never takes the keyboard focus.
//
// Moving and resizing follow the mouse events' global positions. Resize steps are applied on the
// 100 ms frame timer (tmrFrame_Timer(), public so tests can drive exact ticks), and once more on the
// release, so the window ends where the button was let go. Maximise gives the client the whole work
// area of its screen (the screen's available geometry: corner, width and height); restore returns
// it to the rectangle it had; neither clamps to the size limits. On Wayland, where a window cannot
// place itself, the system's move and resize requests are used instead.

#include "ui/modFrameRules.h"

#include <QCursor>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>

namespace pennix {

class ctlFormStyle final : public QWidget {
    Q_OBJECT
public:
    enum class Apply { Later, Now };
    enum class RedrawKind { Full, Inactive, Caption, Resize };
    enum class Pane { Left = 0, Bottom = 1, Right = 2, Grip = 3 };

    // With a client, the frame becomes its child and attaches to it (setClient).
    explicit ctlFormStyle(QWidget* client = nullptr);
    ~ctlFormStyle() override;

    // Attaches the frame to `client` (see above); the client's current rectangle becomes the frame's
    // current and pending rectangle. Null detaches.
    void setClient(QWidget* client);
    QWidget* client() const { return client_; }

    // --- properties -------------------------------------------------------------------------
    void setuCaption(const QString& text);
    QString uCaption() const { return caption_; }
    // Written at x uCaption2PosShift; a path is shortened to width - 400 when that is at least 100.
    void setuCaption2(const QString& text);
    QString uCaption2() const { return caption2_; }
    void setuCaptionPosShift(int shift);
    int uCaptionPosShift() const { return captionShift_; }
    void setuCaption2PosShift(int shift);
    int uCaption2PosShift() const { return caption2Shift_; }
    void setuMenuButton(bool on);
    bool uMenuButton() const { return menuButton_; }
    void setuHelpButton(bool on);
    bool uHelpButton() const { return helpButton_; }
    void setuMinimizeButton(bool on);
    bool uMinimizeButton() const { return minimizeButton_; }
    void setuMaximizeButton(bool on);
    bool uMaximizeButton() const { return maximizeButton_; }
    void setuStayOnTopButton(bool on);
    bool uStayOnTopButton() const { return stayOnTopButton_; }
    // Keeps the client above other windows (the stays-on-top flag, set at once also on a hidden client,
    // which then shows with it; a visible client is shown again with its geometry kept). Raises no event.
    void setuStayOnTop(bool on);
    bool uStayOnTop() const { return stayOnTop_; }
    void setuResizable(bool on);
    bool uResizable() const { return rules_.options.resizable; }
    void setuAllowTopResize(bool on);
    bool uAllowTopResize() const { return rules_.options.allowTopResize; }
    void setuDisableLeftEdgeResize(bool on);
    bool uDisableLeftEdgeResize() const { return rules_.options.disableLeftEdgeResize; }
    void setuBorderPctBoxs(bool on) { borderPctBoxs_ = on; }
    bool uBorderPctBoxs() const { return borderPctBoxs_; }
    // The 18 x 18 size grip at (width - 21, height - 38); takes effect at pRefresh().
    void setuUseBotRightPctBox(bool on) { useGrip_ = on; }
    bool uUseBotRightPctBox() const { return useGrip_; }
    void setuHideWhenClosed(bool on) { hideWhenClosed_ = on; }
    bool uHideWhenClosed() const { return hideWhenClosed_; }
    void setuStayOpenOnClose(bool on) { stayOpenOnClose_ = on; }
    bool uStayOpenOnClose() const { return stayOpenOnClose_; }
    // Stored: the client paints its whole surface in its own paint event anyway.
    void setuClientCls(bool on) { clientCls_ = on; }
    bool uClientCls() const { return clientCls_; }
    // 0 and 1 draw alike.
    void setuSkin(int skin) { skin_ = skin; }
    int uSkin() const { return skin_; }
    // 0 standard blue-grey, 1 green, 2 aqua, 3 violet; other values draw the standard colours.
    void setuSkinColor(int color);
    int uSkinColor() const { return skinColor_; }
    // Client opacity in percent (clamped into 0..100; alpha 55 + 2 x percent).
    void setuTransparencySet(int percent);
    // Stored; no further effect.
    void setuFormDrag(bool on) { formDrag_ = on; }
    bool uFormDrag() const { return formDrag_; }
    void setuDocking(bool on) { docking_ = on; }
    bool uDocking() const { return docking_; }
    void setuKeyEventsSend(bool on) { keyEventsSend_ = on; }
    bool uKeyEventsSend() const { return keyEventsSend_; }

    // --- methods ----------------------------------------------------------------------------
    // Lays out the caption buttons and the border panes, redraws everything with the active look and
    // marks the frame as laid out. Call after setting the properties and whenever the client is shown
    // again.
    void pRefresh();
    // Size limits (defaults 520..1400 x 200..750). A value of 0 or below keeps that limit; a minimum
    // above its maximum raises the maximum to it.
    void pUpdateSizeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight);
    // Stores the rectangle with its size clamped into the limits; Apply::Now also moves and sizes the
    // client at once. Raises no Resize.
    void pUpdatePosSize(int left, int top, int width, int height, Apply apply);
    // Stores the clamped size; does not move or size the client.
    void pUpdateSize(int width, int height);
    // The client's object extents for the current resize (answer to ResizeStart); the width stays at
    // least right + 6 and the height at least bottom + 6. 0 or below means none.
    void pUpdateObjectExtents(int left, int top, int right, int bottom);
    // Repaints the title bar and the borders.
    void pRedraw();
    // Sets the active (true) or inactive look.
    void pFormSkinRedraw(bool active);
    // Whether the last cursor position seen over the client is in its left (unless disabled), right
    // or bottom band.
    bool pBorderHitTest() const { return rules_.BorderHit(); }

    // The 100 ms frame timer's tick.
    void tmrFrame_Timer();

    // --- state, for the client and for tests -----------------------------------------------
    FrameWindowState windowStateValue() const { return rules_.windowState(); }
    ResizeState resizeState() const { return rules_.state(); }
    bool frameTimerActive() const { return tmrFrame_.isActive(); }
    FrameSizeLimits sizeLimits() const { return rules_.limits(); }
    bool laidOut() const { return laidOut_; }
    bool activeLook() const { return activeLook_; }
    // Places in frame (title bar) coordinates; empty when not shown.
    QRect captionButtonRect(CaptionButtonKind kind) const;
    QRect menuButtonRect() const;
    QRect stayOnTopButtonRect() const;
    QRect checkMarkRect() const;
    // The second caption as the title bar writes it at the current width.
    QString caption2AsWritten() const;
    // A border pane, or null before pRefresh() (the grip only with uUseBotRightPctBox).
    QWidget* borderPane(Pane pane) const;

    // Paints one pane (used by the panes themselves).
    void PaintPane(Pane pane, QPainter& painter, const QSize& size) const;

signals:
    // Left press on the menu button.
    void MenuShow();
    // Any press on the title bar (but the menu button) or on the client's own surface.
    void MenuHide();
    // Help button released.
    void HelpShow();
    // Close button released, before the frame hides or closes the client (unless uStayOpenOnClose).
    void CloseRequest();
    // The client's real size after each applied resize step, maximise and restore.
    void Resize(int width, int height);
    // A border resize begins; a handler may answer with pUpdateObjectExtents().
    void ResizeStart();
    // The button was released after a border resize; the client's final size.
    void ResizeDone(int width, int height);
    // After each title-bar redraw. The client paints in its own paint event, so no painter is passed.
    void BackgroundDraw(int width, int height);
    // The stay-on-top button or its check mark was clicked; the new state.
    void StayOnTopClick(bool on);
    // A key reached the frame (Qt key code; shift mask 1 Shift, 2 Ctrl, 4 Alt).
    void KeyDown(int key, int shift);
    // After a redraw: reason 1 full, 2 resize, 3 inactive; (0, 0, 4) when the visible client is deactivated.
    void ViewScrollsEvent(int width, int height, int reason);
    // Right button released on the title bar.
    void PopUpMenuShow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Target { None, Bar, Menu, Group, StayOnTop };

    void Redraw(RedrawKind kind);
    void PlaceChildren();
    void RelayoutGroup();
    TitleBarLayout Layout() const;
    void Perform(const FrameAction& act, FrameSurface surface);
    void ApplyRect(const FrameRect& rect, bool raiseResize);
    void SetSurfaceCursor(FrameSurface surface, FrameCursor cursor);
    void CaptionButtonAction(CaptionButtonKind kind);
    void ToggleStayOnTop();
    void SyncFromClient();
    bool ClientMouse(QEvent* event);
    Target TargetAt(const QPoint& local) const;
    void UpdateHover(const QPoint& local);

    QPointer<QWidget> client_;
    FrameResizeRules rules_;
    CaptionButtonGroup group_;
    QTimer tmrFrame_;
    std::array<QPointer<QWidget>, 4> panes_{};

    QString caption_;
    QString caption2_;
    int captionShift_ = 0;
    int caption2Shift_ = 0;
    bool menuButton_ = false;
    bool helpButton_ = true;
    bool minimizeButton_ = false;
    bool maximizeButton_ = false;
    bool stayOnTopButton_ = false;
    bool stayOnTop_ = false;
    bool borderPctBoxs_ = false;
    bool useGrip_ = false;
    bool hideWhenClosed_ = false;
    bool stayOpenOnClose_ = false;
    bool clientCls_ = false;
    int skin_ = 0;
    int skinColor_ = 0;
    bool formDrag_ = false;
    bool docking_ = false;
    bool keyEventsSend_ = false;

    bool laidOut_ = false;
    bool drawn_ = false;
    bool activeLook_ = false;
    QSize laidOutSize_{};
    int activationCount_ = 0;

    Target pressTarget_ = Target::None;
    bool menuHover_ = false;
    bool menuPressed_ = false;
    bool stayHover_ = false;

    bool clientCursorSet_ = false;
    std::optional<QCursor> savedClientCursor_;
};

}  // namespace pennix
