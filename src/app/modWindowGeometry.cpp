#include "app/modWindowGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace pennix {

WindowRect StartupWindowRect(const Settings& settings)
{
    const int width = std::clamp(settings.Startup.Width, kMainMinWidth, kMainMaxWidth);
    const int height = std::clamp(settings.Startup.Height, kMainMinHeight, kMainMaxHeight);
    const int left = settings.Startup.PosX;
    const int top = settings.Startup.PosY;
    return {left, top, left + width, top + height};
}

WindowGeometryTracker::Action WindowGeometryTracker::Tick(const WindowRect& now, Settings& settings)
{
    if (!known_) {
        last_ = now;
        known_ = true;
        return Action::None;
    }
    if (now != last_) {
        last_ = now;
        settings.Startup.PosX = now.left;
        settings.Startup.PosY = now.top;
        settings.Startup.Width = std::abs(now.right - now.left);
        settings.Startup.Height = std::abs(now.bottom - now.top);
        settle_ = 1;
    }
    if (settle_ == 0) return Action::None;
    // The tick that saw the change counts too, so the write lands two quiet ticks later.
    ++settle_;
    if (settle_ > 3) {
        settle_ = 0;
        return Action::WriteStartup;
    }
    return Action::None;
}

}  // namespace pennix
