#pragma once
// The message window: shows a message block (a numbered alert) owned by a window, modal to that
// owner, and hands (message number, button index) back to it when a button is pressed.
// It never decides what happens next. Closing it by its frame sends no reply.

#include "ui/modMessages.h"

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;

namespace pennix {

class ctlButtonGroup;
class ctlFormSmallStyle;

// Windows that raise numbered alerts implement this to receive the reply.
class MessageOwner {
public:
    virtual ~MessageOwner() = default;
    // `message` is the alert shown, `button` 0 for the leftmost button.
    virtual void pMsgReturn(MessageId message, int button) = 0;
};

class frmMessage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 213;

    // Shows a new message window owned by `owner` (a window that is also a MessageOwner, or the reply
    // is dropped) showing `block`. When either offset is positive the window stands at the owner's
    // top-left plus the offsets; when both are 0 it is centred on the screen. Returns the window; it
    // deletes itself when closed.
    static frmMessage* pUpdate(QWidget* owner, int left, int top, MessageBlock block);

    // True while a message window exists.
    static bool IsShowing();

    MessageId messageNumber() const { return number_; }
    QString text() const;
    ctlButtonGroup* buttonRow() const { return buttons_; }
    ctlFormSmallStyle* frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit frmMessage(QWidget* owner);
    ~frmMessage() override;
    void Apply(MessageView view);
    void ButtonPressed(int index);

    QPointer<QWidget> owner_;
    ctlFormSmallStyle* frame_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    ctlButtonGroup* buttons_ = nullptr;
    MessageId number_ = MessageId::None;
    bool replied_ = false;
};

}  // namespace pennix
