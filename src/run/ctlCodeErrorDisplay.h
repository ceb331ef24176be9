#pragma once
// The error display of the main window: the error line mark in the editor view, the "Code Error"
// message window and the red pop-up, as the session's run report drives them. Any of the windows'
// close paths asks to close the whole display (setDisplayClosed: the session then removes the mark
// and calls CloseErrorWindows); without that callback the windows simply close.

#include "run/RunPorts.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace pennix {

class ctlEditorView;
class frmErrorMessage;
class frmErrorPopup;

class ctlCodeErrorDisplay final : public QObject, public ErrorDisplay {
    Q_OBJECT
public:
    // `owner` is the main window, `view` its editor view (in the owner's client area).
    ctlCodeErrorDisplay(QWidget* owner, ctlEditorView* view);
    ~ctlCodeErrorDisplay() override;

    void setDisplayClosed(std::function<void()> closed) { closed_ = std::move(closed); }
    void setErrorSound(std::function<void()> sound) { sound_ = std::move(sound); }

    void MarkErrorLine(int lineNumber) override;
    // With a mark: the message window at (PosXrgt + 20, PosY + 40) and the pop-up at
    // (PosXrgt + 20, PosY + 2) from the owner's top-left corner, where PosXrgt and PosY are the
    // right end and the bottom of the error line in the owner's client pixels. Without one: the
    // message window where it stood (centred the first time), the pop-up at the view's top-left.
    void ShowCodeError(const std::string& headline, const std::string& message, const std::string& errorText,
                       bool marked) override;
    void ShowBoardError() override;
    // The two windows' showings as the main window forwards them: the message window at the owner's
    // top-left + (left, top) (where it stood when both are 0; `show` is not used), the pop-up with its
    // bottom edge at posY - 2 from the owner's top.
    void pShowErrorMessageForCode(int left, int top, bool show, const QString& titleBarCaption, const QString& topText,
                                  const QString& messageText);
    void pShowErrorPopup(int posX, int posY, const QString& errorText);
    void CloseErrorWindows() override;
    void ErrorSound() override;

    frmErrorMessage* messageWindow() const;
    frmErrorPopup* popup() const;

private:
    QPointer<QWidget> owner_;
    QPointer<ctlEditorView> view_;
    std::function<void()> closed_;
    std::function<void()> sound_;
    QPointer<frmErrorMessage> message_;
    QPointer<frmErrorPopup> popup_;
};

}  // namespace pennix
