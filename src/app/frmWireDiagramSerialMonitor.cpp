// The main window hosts the serial monitor: it makes the window the first time, owns it, and hands
// it the settings, the help pop-up and the serial side of the session.
#include "app/frmWireDiagram.h"

#include "serial/frmSerialTerm.h"

namespace pennix {

frmSerialTerm* frmWireDiagram::serialMonitorWindow() const
{
    return serialMonitor_;
}

void frmWireDiagram::ShowSerialMonitor()
{
    if (!serialMonitor_) {
        frmSerialTerm::Hooks hooks;
        hooks.writeSettings = [this](std::uint32_t sections) { session_.pWriteSettings(sections); };
        hooks.showHelpPopUp = [this](const std::string& caption, const std::string& text, int left, int top) {
            session_.pShowHelpPopUp(caption, text, left, top);
        };
        serialMonitor_ = new frmSerialTerm(settings(), std::move(hooks), this);
    }
    serialMonitor_->pShow(this);
}

}  // namespace pennix
