#include "ui/modWindowPlace.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace pennix {
namespace {

// Widened so a rectangle spanning the whole int range cannot overflow.
std::int32_t Span(int from, int to) noexcept
{
    const std::int64_t span = std::llabs(static_cast<std::int64_t>(to) - from);
    return static_cast<std::int32_t>(std::min<std::int64_t>(span, INT32_MAX));
}

}  // namespace

WindowPlaceTracker::WindowPlaceTracker(std::uint32_t section, int quietTicks) noexcept
    : section_(section), quietTicks_(std::max(1, quietTicks))
{
}

void WindowPlaceTracker::Start(const WindowRect& now) noexcept
{
    last_ = now;
    known_ = true;
    quietLeft_ = 0;
}

std::uint32_t WindowPlaceTracker::Tick(const WindowRect& now, WindowPlace& place) noexcept
{
    if (!known_) {
        Start(now);
        return 0;
    }
    if (now != last_) {
        last_ = now;
        place.PosX = now.left;
        place.PosY = now.top;
        place.Width = Span(now.left, now.right);
        place.Height = Span(now.top, now.bottom);
        // The reading that saw the change is not a quiet one.
        quietLeft_ = quietTicks_;
        return 0;
    }
    if (quietLeft_ == 0 || --quietLeft_ > 0) return 0;
    return section_;
}

}  // namespace pennix
