#pragma once
// The balloon notice: a borderless, rounded window (optionally with a tail pointing down at a spot)
// with an icon, a bold headline, a wrapped body and "OK" (and optionally "Help"). It belongs to an
// owner window: it stays above it, keeps its offset from the owner's top-left corner when the owner
// moves, and closes when the owner is hidden, minimised or destroyed, after its display time, or on
// "OK". It shows without taking the keyboard focus. One balloon exists at a time.

#include "ui/modBalloon.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace pennix {

class frmPopUpBalloon final : public QWidget {
    Q_OBJECT
public:
    // Whether the 100 ms timer runs by itself; tests that count ticks drive tmrBalloon_Timer instead.
    enum class Timers { Run, Manual };

    // Shows the balloon for `owner` (see BalloonRequest for each value and its defaults), reusing the
    // open balloon if there is one. Returns the balloon, or nullptr (nothing shown) for a null owner.
    // The balloon is a child window of the owner's window, so it dies with it.
    static frmPopUpBalloon* pShowBalloon(int pointX, int pointY, QWidget* owner, const QString& headline,
                                         const QString& body, BalloonTail tail, int displayTime, std::int32_t backColor,
                                         BalloonHelp help, int width, int height, BalloonIcon icon, int flashCount);
    static frmPopUpBalloon* pShowBalloon(QWidget* owner, const BalloonRequest& request);

    // The notices the main window shows, at the owner's top-left + (100, 50): "This file is open
    // already." under the headline "Error" (300 x 90), and "Upload Error" over "Ensure that board is" /
    // "connected" (250 x 90). Both flash three times and close after five seconds.
    static frmPopUpBalloon* ShowFileOpenAlready(QWidget* owner);
    static frmPopUpBalloon* ShowUploadError(QWidget* owner);

    // The open balloon, or nullptr.
    static frmPopUpBalloon* current();

    ~frmPopUpBalloon() override;

    // One 100 ms tick: flash, count down, follow the owner or close.
    void tmrBalloon_Timer();
    void setTimers(Timers mode);

    // Closes the balloon (it is destroyed once control returns to the event loop).
    void pClose();

    const BalloonLayout& balloonLayout() const { return layout_; }
    BalloonTicker::TextColor textColor() const { return ticker_.textColor(); }
    QWidget* owner() const { return owner_; }
    QString headline() const { return headline_; }
    QString body() const { return body_; }

signals:
    // Told once, when the balloon closes for any reason (not when it is reused for a new request,
    // nor when it dies with its owner's window unclosed).
    void closed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmPopUpBalloon(QWidget* ownerWindow);
    void Apply(QWidget* owner, const BalloonRequest& request, const QString& headline, const QString& body);
    void DetachOwner();
    void Finish();
    bool OwnerVisible() const;
    QPoint OwnerTopLeft() const;
    void FollowOwner();
    void HelpClicked();

    QPointer<QWidget> owner_;
    QPointer<QWidget> ownerWindow_;
    QString headline_;
    QString body_;
    BalloonLayout layout_;
    BalloonTicker ticker_;
    QTimer timer_;
    Timers timers_ = Timers::Run;
    QPoint offset_;  // balloon top-left minus owner top-left
    BalloonButton hover_ = BalloonButton::None;
    BalloonButton pressed_ = BalloonButton::None;
    bool closing_ = false;
    bool toldClosed_ = false;
};

}  // namespace pennix
