#pragma once
// The About window: shown over the main window as the start-up splash and on request. Its only
// setting is "Don't show again", which the owner stores as [Startup] Fast.

#include <QDialog>
#include <functional>

class QCheckBox;

namespace pennix {

class frmAbout final : public QDialog {
    Q_OBJECT
public:
    // `fastChanged` is called with the new state whenever the user toggles "Don't show again".
    frmAbout(QWidget* owner, bool dontShowAgain, std::function<void(bool)> fastChanged);

    // Shows the window centred over its owner and raises it.
    void pShow();

    QCheckBox* dontShowAgainBox() const { return dontShow_; }

private:
    QCheckBox* dontShow_ = nullptr;
    std::function<void(bool)> fastChanged_;
};

}  // namespace pennix
