#pragma once
// The "Code Error" message window: a dark red box owned by the main window with a joke headline,
// the error and its source line, and three joke buttons. Every button, the frame's close button and
// Escape ask for the whole error display to close (CloseDisplay); the owner of the display then
// calls pClose, which fades the window out and unloads (hides) it.

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;

namespace pennix {

class ctlButtonGroup;
class ctlFormSmallStyle;
class ctlWindowFade;

class frmErrorMessage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 170;
    static constexpr int kTopTextHeight = 36;
    // The headline box and the message box, in window pixels.
    static constexpr QRect kHeadlineBox{8, 26, 424, 46};
    static constexpr QRect kMessageBox{8, 76, 424, 58};
    static constexpr int kButtonTop = 142;

    explicit frmErrorMessage(QWidget* parent = nullptr);
    ~frmErrorMessage() override;

    // Shows the window owned by `owner` (cancelling a fade-out in progress): caption `caption`, or
    // "Code Error" when empty; at the owner's top-left + (left, top) when either is above 0, else
    // where it stood (centred on the screen the first time). Topmost exactly when the owner is.
    // `messageText` lines end in CR LF.
    void pShow(QWidget* owner, int left, int top, const QString& caption, const QString& topText,
               const QString& messageText);
    // Fades the window out and unloads it; does nothing when it is not shown.
    void pClose();

    // Set from pShow until the window has been unloaded.
    bool shown() const { return shown_; }
    bool fading() const;
    QString topText() const { return topText_; }
    QString messageText() const;
    ctlButtonGroup* buttonRow() const { return buttons_; }
    ctlFormSmallStyle* frame() const { return frame_; }
    // The pixel height the headline is drawn with (36, less when it would not fit).
    int topTextPixelHeight() const;

signals:
    // A button, the close button or Escape: the whole error display should close.
    void CloseDisplay();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QWidget> owner_;
    ctlFormSmallStyle* frame_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    ctlButtonGroup* buttons_ = nullptr;
    ctlWindowFade* fade_ = nullptr;
    QString topText_;
    bool shown_ = false;
    bool placed_ = false;
};

}  // namespace pennix
