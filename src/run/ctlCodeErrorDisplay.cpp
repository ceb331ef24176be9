/*
 * Puts code errors on screen over the editor: it marks the error line in the editor view and shows
 * the message window and the red pop-up. When a line is marked, both windows are placed by that
 * line. A close request from either window goes to the closed_ handler when one is set; otherwise
 * both windows are closed here. The error sound likewise goes to sound_ only when it is set.
 */
#include "run/ctlCodeErrorDisplay.h"

#include "editor/ctlEditorView.h"
#include "run/frmErrorMessage.h"
#include "run/frmErrorPopup.h"

namespace pennix {

ctlCodeErrorDisplay::ctlCodeErrorDisplay(QWidget* owner, ctlEditorView* view)
    : QObject(owner), owner_(owner), view_(view)
{
    // Both windows belong to the owner, so they go with it.
    message_ = new frmErrorMessage(owner);
    popup_ = new frmErrorPopup(owner);
    // Both windows' close requests are handled the same way.
    auto closeDisplay = [this] {
        if (closed_)
            closed_();
        else
            CloseErrorWindows();
    };
    connect(message_, &frmErrorMessage::CloseDisplay, this, closeDisplay);
    connect(popup_, &frmErrorPopup::CloseDisplay, this, closeDisplay);
}

ctlCodeErrorDisplay::~ctlCodeErrorDisplay() = default;

frmErrorMessage* ctlCodeErrorDisplay::messageWindow() const
{
    return message_;
}

frmErrorPopup* ctlCodeErrorDisplay::popup() const
{
    return popup_;
}

void ctlCodeErrorDisplay::MarkErrorLine(int lineNumber)
{
    // Without a view nothing is marked; the refresh repaints the view with the new mark.
    if (!view_) return;
    view_->pHighlightLine(lineNumber, ErrorFlag::Set);
    view_->pRefresh();
}

void ctlCodeErrorDisplay::ShowCodeError(const std::string& headline, const std::string& message,
                                        const std::string& errorText, bool marked)
{
    if (!message_ || !popup_) return;
    const QString text = QString::fromUtf8(errorText);
    // Placement by the line needs a view whose error line is set; otherwise the fallback positions
    // below are used.
    if (marked && view_ && owner_ && view_->errorLine() >= 0) {
        const ErrorLinePos at = view_->pGetErrorLinePos();
        // The error line's right and bottom are mapped from view to owner coordinates. The message
        // then goes 20 right and 40 below, the pop-up 20 right and 2 below.
        const QPoint line = view_->mapTo(owner_, QPoint(at.rightX, at.bottomY));
        pShowErrorMessageForCode(line.x() + 20, line.y() + 40, true, QStringLiteral("Code Error"),
                                 QString::fromUtf8(headline), QString::fromUtf8(message));
        pShowErrorPopup(line.x() + 20, line.y() + 2, text);
        return;
    }
    pShowErrorMessageForCode(0, 0, true, QStringLiteral("Code Error"), QString::fromUtf8(headline),
                             QString::fromUtf8(message));
    // Without a view or an owner, the pop-up falls back to the fixed point (20, 60).
    const QPoint corner = view_ && owner_ ? view_->mapTo(owner_, QPoint(20, 40)) : QPoint(20, 60);
    pShowErrorPopup(corner.x(), corner.y(), text);
}

void ctlCodeErrorDisplay::ShowBoardError()
{
    // Only the message window is shown, with empty texts.
    pShowErrorMessageForCode(0, 0, true, QStringLiteral("Code Error"), {}, {});
}

void ctlCodeErrorDisplay::pShowErrorMessageForCode(int left, int top, bool /*show*/, const QString& titleBarCaption,
                                                   const QString& topText, const QString& messageText)
{
    if (message_) message_->pShow(owner_, left, top, titleBarCaption, topText, messageText);
}

void ctlCodeErrorDisplay::pShowErrorPopup(int posX, int posY, const QString& errorText)
{
    if (popup_) popup_->pShow(owner_, posX, posY, errorText);
}

void ctlCodeErrorDisplay::CloseErrorWindows()
{
    // Each window is closed only if it exists.
    if (message_) message_->pClose();
    if (popup_) popup_->pClose();
}

void ctlCodeErrorDisplay::ErrorSound()
{
    if (sound_) sound_();
}

}  // namespace pennix
