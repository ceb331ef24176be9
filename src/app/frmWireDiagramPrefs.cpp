// The main window's side of the Preferences window: what Preferences asks of the session and of the
// windows this window hosts.

#include "app/frmWireDiagram.h"

#include "editor/ctlEditorView.h"
#include "language/frmColorSchemeProps.h"
#include "platform/DesktopOpen.h"
#include "settings/frmPreferences.h"

namespace pennix {
namespace {

class MainPreferencesHost final : public PreferencesHost {
public:
    explicit MainPreferencesHost(frmWireDiagram& main) : main_(main) {}

    void WriteSettings(std::uint32_t sections) override { main_.session().pWriteSettings(sections); }
    void EditorSettingsChanged() override
    {
        // Documents read the edit flags and tab width at every key; the view keeps its own copies.
        if (ctlEditorView* view = main_.view()) {
            view->setSettings(main_.settings());
            view->pRefresh();
        }
        main_.update();
    }
    void ShowInterpreterSearch() override { main_.pShowInterpreterSearch(main_.preferencesWindow()); }
    void ShowColorSchemeEditor() override { main_.pShowColorSchemePropsBeside(main_.preferencesWindow()); }
    int OpenSettingsFile() override { return main_.iniFile().IniFileOpenInEditor(OpenInDesktop); }
    void AutoCompleteOpenFile() override { main_.pAutoCompleteOpenFile(main_.preferencesWindow()); }
    // (left, top) are from Preferences' top-left corner.
    void ShowHelp(int topic, const std::string& section, int left, int top) override
    {
        main_.pShowHelpFrom(main_.preferencesWindow(), topic, section, left, top);
    }

private:
    frmWireDiagram& main_;
};

}  // namespace

void frmWireDiagram::pShowColorSchemePropsBeside(QWidget* owner)
{
    if (!schemeProps_) {
        schemeProps_ = new frmColorSchemeProps(colorSchemes(), this);
        schemeProps_->setSectionWriter([this](std::uint32_t sections) { session_.pWriteSettings(sections); });
        connect(schemeProps_, &frmColorSchemeProps::HelpRequested, this,
                [this](int helpType) { pShowHelpFrom(schemeProps_, helpType, "", 100, 50); });
    }
    schemeProps_->pShow(owner != nullptr ? owner : this, 0, 0, frmColorSchemeProps::Place::Beside);
}

void frmWireDiagram::pShowPreferences(int left, int top)
{
    if (!prefs_) {
        if (!prefsHost_) prefsHost_ = std::make_unique<MainPreferencesHost>(*this);
        prefs_ = new frmPreferences(settings(), *prefsHost_, fileDialogs(), MakeChildProcess, this);
    }
    prefs_->pShow(this, left, top);
    const AutoCompleteStatus status = session_.autoComplete().pAutoComplete_GetStatus();
    prefs_->pSetAutoCompleteStatus(status.text, status.colour);
}

frmPreferences* frmWireDiagram::preferencesWindow() const
{
    return prefs_.data();
}

}  // namespace pennix
