#pragma once
// The error pop-up: a one-line red strip with the error text that stands just above the failing
// line and keeps its offset from the owner's top-left corner when the owner moves (checked every
// 50 ms, or at once through pFollowOwner). Dragging it with the left button moves it and changes
// the kept offset. Escape (once a click has given it the keyboard) or its close button ask for the
// whole error display to close.

#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace pennix {

class ctlWindowFade;

class frmErrorPopup final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 19;
    static constexpr int kExtraWidth = 50;
    static constexpr int kTextHeight = 13;
    static constexpr int kFollowMs = 50;
    static constexpr int kCloseSize = 11;

    explicit frmErrorPopup(QWidget* parent = nullptr);
    ~frmErrorPopup() override;

    // Shows the pop-up owned by `owner` (cancelling a fade-out in progress): left = owner's left +
    // posX, top = owner's top + posY - height - 2; as wide as the text plus 50 pixels. Topmost
    // exactly when the owner is.
    void pShow(QWidget* owner, int posX, int posY, const QString& errorText);
    // Fades the pop-up out and unloads it; does nothing when it is not shown.
    void pClose();
    // The owner's top-left corner is now `ownerTopLeft`: when it moved, the pop-up moves with it.
    void pFollowOwner(QPoint ownerTopLeft);

    bool shown() const { return shown_; }
    bool fading() const;
    QString errorText() const { return text_; }
    // The offset kept from the owner's top-left corner.
    QPoint offset() const { return offset_; }
    // The close button, in the pop-up's pixels.
    QRect closeButtonRect() const;

signals:
    void CloseDisplay();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<QWidget> owner_;
    ctlWindowFade* fade_ = nullptr;
    QTimer follow_;
    QString text_;
    QPoint offset_;
    QPoint ownerAt_;
    bool shown_ = false;
    bool dragging_ = false;
    QPoint dragStartGlobal_;
    QPoint dragStartPos_;
};

}  // namespace pennix
