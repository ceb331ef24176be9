// The message window: shows its block at its place and size, hands (message, button) to its
// owner on a real click, and sends nothing when closed by its frame or when the owner is gone.

#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormSmallStyle.h"
#include "ui/frmMessage.h"
#include "support/QtTestHelpers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <gtest/gtest.h>

using namespace pennix;

namespace {

class OwnerWindow : public QWidget, public MessageOwner {
public:
    void pMsgReturn(MessageId message, int button) override { replies.emplace_back(message, button); }
    std::vector<std::pair<MessageId, int>> replies;
};

MessageBlock Block(MessageId number, const std::string& insert = {})
{
    MessageBlock block;
    EXPECT_TRUE(FillMessageBlock(block, number, insert));
    return block;
}

}  // namespace

TEST(MessageWindow, ShowsTheBlockBesideItsOwnerAndRepliesOnce)
{
    OwnerWindow owner;
    owner.move(40, 30);
    owner.resize(600, 400);
    owner.show();
    QPointer<frmMessage> message = frmMessage::pUpdate(&owner, 100, 80, Block(MessageId::SaveEdits, EditCountText(3)));
    ASSERT_TRUE(message);
    EXPECT_TRUE(frmMessage::IsShowing());
    EXPECT_EQ(message->pos(), QPoint(140, 110));
    EXPECT_EQ(message->size(), QSize(440, 213));
    EXPECT_EQ(message->windowTitle(), "Alert: Save Document?");
    EXPECT_EQ(message->text(), "There are 3 unsaved edits to this document.\n\nDo you want to save the edits?");
    EXPECT_TRUE(message->isModal() || message->windowModality() != Qt::NonModal);
    ASSERT_EQ(message->buttonRow()->rules().count(), 3);
    EXPECT_EQ(message->buttonRow()->rules().button(2).caption1, "Cancel, Keep document");

    test::clickRowButton(*message->buttonRow(), 2);
    EXPECT_EQ(owner.replies, (std::vector<std::pair<MessageId, int>>{{MessageId::SaveEdits, 2}}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(message);
    EXPECT_FALSE(frmMessage::IsShowing());
}

TEST(MessageWindow, ClosedByItsFrameOrOrphanedItSendsNothing)
{
    auto* owner = new OwnerWindow;
    owner->show();
    QPointer<frmMessage> first = frmMessage::pUpdate(owner, 100, 80, Block(MessageId::FileNotFound));
    const SmallFrameRect close = first->frame()->layout().close;
    test::click(*first->frame(), QPoint(close.x + close.w / 2, close.y + close.h / 2));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_TRUE(owner->replies.empty());

    QPointer<frmMessage> second = frmMessage::pUpdate(owner, 100, 80, Block(MessageId::DocumentLimit));
    ASSERT_EQ(second->buttonRow()->rules().button(0).caption1, "OK");
    // The owner goes while its question is open: the window goes with it and nothing is called.
    delete owner;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(second);
}
