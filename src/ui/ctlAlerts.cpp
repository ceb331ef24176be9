#include "ui/ctlAlerts.h"

#include "ui/frmMessage.h"
#include "ui/frmPopUpBalloon.h"
#include "ui/modMessages.h"

namespace pennix {
namespace {

constexpr int kMessageOffsetX = 100;
constexpr int kMessageOffsetY = 80;

}  // namespace

void ctlAlerts::RaiseMessage(MessageId number, const std::string& insert)
{
    MessageBlock block;
    if (!owner_ || !FillMessageBlock(block, number, insert)) return;
    frmMessage::pUpdate(owner_, kMessageOffsetX, kMessageOffsetY, std::move(block));
}

void ctlAlerts::ShowFileOpenAlready()
{
    if (owner_) frmPopUpBalloon::ShowFileOpenAlready(owner_);
}

void ctlAlerts::Notice(const std::string& headline, const std::string& text)
{
    if (!owner_) return;
    BalloonRequest request;
    const QPoint corner = owner_->pos() + QPoint(100, 50);
    request.pointX = corner.x();
    request.pointY = corner.y();
    request.headline = headline;
    request.body = text;
    request.width = 420;
    request.height = 110;
    request.displayTime = 16;  // half seconds: long enough to read a path and a reason
    frmPopUpBalloon::pShowBalloon(owner_, request);
}

void ctlAlerts::pShowArmed()
{
    if (!uploadErrorArmed_) return;
    uploadErrorArmed_ = false;
    if (owner_) frmPopUpBalloon::ShowUploadError(owner_);
}

}  // namespace pennix
