#pragma once
// The main window's place and size rules, kept apart from Qt so they can be checked without a screen:
// clamping the stored size at start-up, and following moves and resizes into [Startup] once the
// window has settled.

#include "settings/SettingsRecord.h"

namespace pennix {

// Outer window rectangle in 96-dpi pixels; right and bottom are exclusive (left + width).
struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const WindowRect&) const = default;
};

inline constexpr int kMainMinWidth = 362;
inline constexpr int kMainMaxWidth = 2000;
inline constexpr int kMainMinHeight = 200;
inline constexpr int kMainMaxHeight = 1080;
inline constexpr int kMainDefaultLeft = 50;
inline constexpr int kMainDefaultTop = 20;

// The rectangle the window opens with: stored PosX/PosY, and Width/Height clamped into the window's
// limits (the settings file has already applied its own, wider bounds).
WindowRect StartupWindowRect(const Settings& settings);

// Follows the window rectangle once a second. The first reading only records; a reading that differs
// records the new rectangle into PosX/PosY/Width/Height and starts a settle counter, which asks for a
// [Startup] write on the second tick after the last change.
class WindowGeometryTracker {
public:
    enum class Action { None, WriteStartup };

    Action Tick(const WindowRect& now, Settings& settings);

    bool known() const noexcept { return known_; }
    int settleCounter() const noexcept { return settle_; }

private:
    WindowRect last_{};
    bool known_ = false;
    int settle_ = 0;  // 0 = idle
};

}  // namespace pennix
