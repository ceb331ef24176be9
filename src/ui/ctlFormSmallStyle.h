#pragma once
// The small window frame of dialogs and property windows: a drawn 21-pixel title bar with the
// caption, a close button and an optional help button, 3-pixel borders, and moving the window by its
// title bar. It never resizes. The title bar's colours follow the caption (help, error, alert,
// properties, message).
//
// The frame is a child widget of its client, kept at the client's top edge and as wide as the client.
// The client becomes a frameless top-level window (a dialog kept above its owner when it has one,
// see modOwnedWindow.h); its window title is the frame's caption. Properties are set with setu<Name>() and read with u<Name>(), as a client sets
// them once in its load step, then calls pRefresh().

#include "ui/modSmallFrameRules.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace pennix {

class ctlFormSmallStyle final : public QWidget {
    Q_OBJECT
public:
    // With a client, the frame attaches to it at once (see setClient).
    explicit ctlFormSmallStyle(QWidget* client = nullptr);
    ~ctlFormSmallStyle() override;

    // Makes `client` the frame's parent and client: the client gets the frameless top-level flags
    // (keeping its geometry and visibility) and the frame watches it for resizes and activations.
    // A null client detaches nothing and is ignored.
    void setClient(QWidget* client);
    QWidget* Client() const { return client_; }

    // Caption text; also the client's window title and the source of the look.
    void setuCaption(const QString& caption);
    QString uCaption() const { return caption_; }
    // On: the properties look whatever the caption (set it after uCaption or before: both work).
    void setuConstruct(bool on);
    bool uConstruct() const { return construct_; }
    // Added to the caption's left position (8).
    void setuCaptionPosShift(int shift);
    int uCaptionPosShift() const { return captionPosShift_; }
    void setuShowHelp(bool on);
    bool uShowHelp() const { return showHelp_; }
    // Closing raises CloseRequest instead of closing the client (unless uHideWhenClosed).
    void setuRaiseEventForClose(bool on) { raiseEventForClose_ = on; }
    bool uRaiseEventForClose() const { return raiseEventForClose_; }
    // Closing hides the client.
    void setuHideWhenClosed(bool on) { hideWhenClosed_ = on; }
    bool uHideWhenClosed() const { return hideWhenClosed_; }
    // Keeps the client above other windows (the stays-on-top flag; a visible client is shown again
    // with its geometry kept).
    void setuStayOnTop(bool on);
    bool uStayOnTop() const { return stayOnTop_; }
    // Client opacity: alpha 55 + 2 x percent, percent clamped into 0..100.
    void setuTransparencySet(int percent);
    // Repaints the client's whole surface with each title-bar redraw.
    void setuClientCls(bool on) { clientCls_ = on; }
    bool uClientCls() const { return clientCls_; }
    // Stored for the client's sake; they change nothing.
    void setuCaptionLeftAlign(bool on) { captionLeftAlign_ = on; }
    bool uCaptionLeftAlign() const { return captionLeftAlign_; }
    void setuCaptionPos(int pos) { captionPos_ = pos; }
    int uCaptionPos() const { return captionPos_; }

    // Redraws the frame now, or, when the last redraw was less than 200 ms ago, once at the end of
    // that interval (requests in between join it).
    void pRefresh();
    // Asks for a repaint of the title bar and borders.
    void pRedraw();
    // Stores the active-look flag; the small frame looks the same either way.
    void pFormSkinRedraw(int state) { skinState_ = state; }

    SmallFrameLook look() const;
    // Set by the close button, never cleared.
    bool closing() const { return closing_; }
    // Title-bar redraws carried out so far (pRefresh and activations, after coalescing).
    int redrawCount() const { return redrawCount_; }
    // The current layout, in client coordinates.
    SmallFrameLayout layout() const;

signals:
    void HelpShow();
    // The close button was clicked with uRaiseEventForClose on and uHideWhenClosed off.
    void CloseRequest();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Border;
    friend class Border;

    void RequestRedraw();
    void Redraw();
    void FollowClient();
    void PaintBorder(QPainter& painter, const QRect& clientRect);
    void CloseClicked();
    void CaptionChanged();

    QPointer<QWidget> client_;
    QPointer<Border> borders_[3];

    QString caption_;
    bool construct_ = false;
    int captionPosShift_ = 0;
    bool showHelp_ = false;
    bool raiseEventForClose_ = false;
    bool hideWhenClosed_ = false;
    bool stayOnTop_ = false;
    bool clientCls_ = false;
    bool captionLeftAlign_ = false;
    int captionPos_ = 0;
    int skinState_ = 0;

    SmallFrameLook look_ = SmallFrameLook::Message;
    SmallFrameRedrawGate gate_;
    QElapsedTimer clock_;
    QTimer deferredRedraw_;
    int activations_ = 0;
    int redrawCount_ = 0;
    bool closing_ = false;

    SmallFrameHit hover_ = SmallFrameHit::None;
    SmallFrameHit pressed_ = SmallFrameHit::None;
    bool moving_ = false;
    QPoint moveStartGlobal_;
    QPoint moveStartTopLeft_;
};

}  // namespace pennix
