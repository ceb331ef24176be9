// The main window hosts the help window and the help pop-up: every window's help reaches them
// through the session (Session::pShowHelp, pShowHelpPopUp).
#include "app/frmWireDiagram.h"

#include "ui/frmHelp.h"
#include "ui/frmHelpPopup.h"

namespace pennix {

frmHelp* frmWireDiagram::helpWindow() const
{
    return help_;
}

frmHelpPopup* frmWireDiagram::helpPopupWindow() const
{
    return helpPopup_;
}

void frmWireDiagram::pShowHelpFrom(const QWidget* window, int helpType, const std::string& subTopic, int left,
                                   int top)
{
    const QPoint corner = (window != nullptr ? window : this)->frameGeometry().topLeft();
    session_.pShowHelp(helpType, subTopic, corner.x() + left, corner.y() + top);
}

void frmWireDiagram::ShowHelp(int helpType, const std::string& subTopic, int left, int top)
{
    if (!help_) help_ = new frmHelp(this);
    help_->pShow(this, left, top, frmHelp::Position::Screen, helpType, subTopic);
}

void frmWireDiagram::ShowHelpPopUp(const std::string& caption, const std::string& text, int left, int top)
{
    if (!helpPopup_) helpPopup_ = new frmHelpPopup(this);
    helpPopup_->pUpdateAndShow(left, top, caption, text);
}

}  // namespace pennix
