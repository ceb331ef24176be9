#include "ui/ctlAlerts.h"

#include "ui/frmMessage.h"
#include "ui/frmPopUpBalloon.h"
#include "ui/modMessages.h"

namespace pennix {
namespace {

constexpr int kMessageOffsetX = 100;
constexpr int kMessageOffsetY = 80;

}  // namespace

ctlAlerts::ctlAlerts(QWidget* owner) : owner_(owner), watcher_(std::make_unique<QObject>()) {}

ctlAlerts::~ctlAlerts() = default;

void ctlAlerts::RaiseMessage(MessageId number, const std::string& insert)
{
    MessageBlock block;
    if (!owner_ || !FillMessageBlock(block, number, insert)) return;
    frmMessage::pUpdate(owner_, kMessageOffsetX, kMessageOffsetY, std::move(block));
}

void ctlAlerts::ShowFileOpenAlready()
{
    if (!owner_) return;
    if (frmPopUpBalloon* balloon = frmPopUpBalloon::ShowFileOpenAlready(owner_)) {
        notices_.Displaced();
        Watch(balloon);
    }
}

void ctlAlerts::Notice(const std::string& headline, const std::string& text)
{
    if (!owner_) return;
    notices_.Raise(NoticeText{headline, text});
    ShowNextNotice();
}

void ctlAlerts::ShowNextNotice()
{
    if (!owner_) return;
    const std::optional<NoticeText> next = notices_.TakeNext();
    if (!next) return;
    BalloonRequest request;
    const QPoint corner = owner_->pos() + QPoint(100, 50);
    request.pointX = corner.x();
    request.pointY = corner.y();
    request.headline = next->headline;
    request.body = next->text;
    request.width = 420;
    request.height = 110;
    request.displayTime = 16;  // half seconds: long enough to read a path and a reason
    if (frmPopUpBalloon* balloon = frmPopUpBalloon::pShowBalloon(owner_, request)) Watch(balloon);
    else notices_.Closed();
}

void ctlAlerts::Watch(frmPopUpBalloon* balloon)
{
    if (watched_ == balloon) return;  // a reused balloon is already watched
    watched_ = balloon;
    QObject::connect(balloon, &frmPopUpBalloon::closed, watcher_.get(),
                     [this, balloon] { BalloonClosed(balloon, true); });
    // Dying unclosed, it dies with its owner's window: the queue is free, but nothing shows now.
    QObject::connect(balloon, &QObject::destroyed, watcher_.get(),
                     [this, balloon] { BalloonClosed(balloon, false); });
}

void ctlAlerts::BalloonClosed(QObject* balloon, bool showNext)
{
    if (balloon != watched_) return;
    watched_ = nullptr;
    notices_.Closed();
    // Hidden or minimised, the owner would close a new balloon at once: the rest wait for the tick
    // that finds it back.
    if (showNext && OwnerOnScreen()) ShowNextNotice();
}

bool ctlAlerts::OwnerOnScreen() const
{
    return owner_ && owner_->isVisible() && !owner_->window()->isMinimized();
}

void ctlAlerts::pShowArmed()
{
    if (uploadErrorArmed_) {
        uploadErrorArmed_ = false;
        if (owner_) {
            if (frmPopUpBalloon* balloon = frmPopUpBalloon::ShowUploadError(owner_)) {
                notices_.Displaced();
                Watch(balloon);
            }
        }
        return;
    }
    if (OwnerOnScreen()) ShowNextNotice();
}

}  // namespace pennix
