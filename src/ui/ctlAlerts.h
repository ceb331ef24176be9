#pragma once
// The alerts of a window: numbered alerts in the message window (at the owner + (100, 80); the
// reply goes to the owner, which must be a MessageOwner), the "file open already" and "Upload
// Error" balloons and notices in a balloon at the owner + (100, 50). Owns no widget of its own.
// There is one balloon: notices take turns in it (NoticeQueue), each waiting for the one before to
// close; the other two balloons take it at once, and a notice they push aside shows again after.

#include "editor/DocumentPorts.h"
#include "ui/modNoticeQueue.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace pennix {

class frmPopUpBalloon;

class ctlAlerts final : public Alerts {
public:
    explicit ctlAlerts(QWidget* owner);
    ~ctlAlerts() override;

    void RaiseMessage(MessageId number, const std::string& insert) override;
    void ShowFileOpenAlready() override;
    // Armed here, shown by pShowArmed at the owner's next 100 ms tick.
    void ArmUploadError() override { uploadErrorArmed_ = true; }
    void Notice(const std::string& headline, const std::string& text) override;

    // Shows an armed "Upload Error" balloon, or the next waiting notice once the owner is back on
    // the screen (a balloon closed by the owner hiding leaves the rest waiting).
    void pShowArmed();
    bool uploadErrorArmed() const noexcept { return uploadErrorArmed_; }

    const NoticeQueue& notices() const noexcept { return notices_; }

private:
    void ShowNextNotice();
    // `balloon` now holds what this object asked for; its close frees the queue.
    void Watch(frmPopUpBalloon* balloon);
    void BalloonClosed(QObject* balloon, bool showNext);
    bool OwnerOnScreen() const;

    QPointer<QWidget> owner_;
    bool uploadErrorArmed_ = false;
    NoticeQueue notices_;
    std::unique_ptr<QObject> watcher_;  // the connections' context: they end with this object
    QObject* watched_ = nullptr;        // identity only, never dereferenced
};

}  // namespace pennix
