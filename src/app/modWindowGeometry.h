#pragma once
// The main window's place and size rules, kept apart from Qt so they can be checked without a screen:
// clamping the stored size at start-up, and how its place tracker follows moves and resizes into
// [Startup].

#include "settings/SettingsRecord.h"
#include "ui/modWindowPlace.h"

namespace pennix {

inline constexpr int kMainMinWidth = 362;
inline constexpr int kMainMaxWidth = 2000;
inline constexpr int kMainMinHeight = 200;
inline constexpr int kMainMaxHeight = 1080;
inline constexpr int kMainDefaultLeft = 50;
inline constexpr int kMainDefaultTop = 20;
// The main window reads its rectangle once a second and writes [Startup] on the second unchanged
// reading after the last change.
inline constexpr int kMainPlaceQuietTicks = 2;

// The rectangle the window opens with: stored PosX/PosY, and Width/Height clamped into the window's
// limits (the settings file has already applied its own, wider bounds).
WindowRect StartupWindowRect(const Settings& settings);

}  // namespace pennix
