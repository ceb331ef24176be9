#pragma once
// The order of the notices the balloon shows. There is one balloon, so a notice raised while it is
// taken waits its turn and shows when the balloon closes, in the order raised. A notice equal to the
// one raised just before it (still waiting or showing) is not queued again. At most kMaxWaiting
// wait: on overflow the oldest waiting one is dropped (the one showing never is), since the latest
// notices are about what the user did last. No drawing and no timing here.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace pennix {

struct NoticeText {
    std::string headline;
    std::string text;
    bool operator==(const NoticeText&) const = default;
};

class NoticeQueue {
public:
    static constexpr std::size_t kMaxWaiting = 20;

    // A notice raised: it waits for TakeNext (unless it repeats the last one raised).
    void Raise(NoticeText notice);

    // The notice to show now, taken off the queue: only while the balloon is free.
    std::optional<NoticeText> TakeNext();

    // Another balloon took the balloon's place: a notice showing goes back to the head of the queue,
    // and the balloon counts as taken until it closes.
    void Displaced();

    // The balloon closed (its button, its time-out, its close box or its owner going away).
    void Closed() noexcept;

    bool balloonTaken() const noexcept { return taken_; }
    const std::optional<NoticeText>& showing() const noexcept { return showing_; }
    const std::deque<NoticeText>& waiting() const noexcept { return waiting_; }
    // How many waiting notices were dropped to keep the queue's bound.
    std::size_t dropped() const noexcept { return dropped_; }

private:
    std::deque<NoticeText> waiting_;
    std::optional<NoticeText> showing_;
    bool taken_ = false;
    std::size_t dropped_ = 0;
};

}  // namespace pennix
