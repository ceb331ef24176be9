#include "ui/modNoticeQueue.h"

#include <utility>

namespace pennix {

void NoticeQueue::Raise(NoticeText notice)
{
    const NoticeText* last = !waiting_.empty() ? &waiting_.back() : (showing_ ? &*showing_ : nullptr);
    if (last != nullptr && *last == notice) return;
    waiting_.push_back(std::move(notice));
    while (waiting_.size() > kMaxWaiting) {
        waiting_.pop_front();
        ++dropped_;
    }
}

std::optional<NoticeText> NoticeQueue::TakeNext()
{
    if (taken_ || waiting_.empty()) return std::nullopt;
    showing_ = std::move(waiting_.front());
    waiting_.pop_front();
    taken_ = true;
    return showing_;
}

void NoticeQueue::Displaced()
{
    if (showing_) {
        waiting_.push_front(std::move(*showing_));
        showing_.reset();
        // Put back at the head, it may push the queue one over its bound: the newest waiting is
        // still kept, so the oldest behind the head goes.
        if (waiting_.size() > kMaxWaiting) {
            waiting_.erase(waiting_.begin() + 1);
            ++dropped_;
        }
    }
    taken_ = true;
}

void NoticeQueue::Closed() noexcept
{
    showing_.reset();
    taken_ = false;
}

}  // namespace pennix
