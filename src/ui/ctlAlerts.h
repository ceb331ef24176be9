#pragma once
// The alerts of a window: numbered alerts in the message window (at the owner + (100, 80); the
// reply goes to the owner, which must be a MessageOwner), the "file open already" and "Upload
// Error" balloons and notices in a balloon at the owner + (100, 50). Owns no widget of its own.

#include "editor/DocumentPorts.h"

#include <QPointer>
#include <QWidget>

namespace pennix {

class ctlAlerts final : public Alerts {
public:
    explicit ctlAlerts(QWidget* owner) : owner_(owner) {}

    void RaiseMessage(MessageId number, const std::string& insert) override;
    void ShowFileOpenAlready() override;
    // Armed here, shown by pShowArmed at the owner's next 100 ms tick.
    void ArmUploadError() override { uploadErrorArmed_ = true; }
    void Notice(const std::string& headline, const std::string& text) override;

    // Shows an armed "Upload Error" balloon.
    void pShowArmed();
    bool uploadErrorArmed() const noexcept { return uploadErrorArmed_; }

private:
    QPointer<QWidget> owner_;
    bool uploadErrorArmed_ = false;
};

}  // namespace pennix
