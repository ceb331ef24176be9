#pragma once
// Following a window's place and size into its settings sub-record, kept apart from Qt so the
// timing can be checked without a screen. A window reads its outer rectangle on its own timer (the
// interval is the window's) and hands it to its tracker; the tracker records each change into the
// window's WindowPlace and says when the window's section is due to be written, once the window
// has stayed put for a set number of readings. Skipping readings (a minimised or hidden window) and
// clamping a restored place are the window's own business.

#include "settings/SettingsRecord.h"

#include <cstdint>

namespace pennix {

// Outer window rectangle in 96-dpi pixels; right and bottom are exclusive (left + width).
struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const WindowRect&) const = default;
};

class WindowPlaceTracker {
public:
    // `section`: the SectionFlag bits Tick hands back when a write is due (0 never asks for one).
    // `quietTicks`: the unchanged readings after the last change that the write waits for; the
    // write comes on the quietTicks-th of them. Values below 1 read as 1.
    WindowPlaceTracker(std::uint32_t section, int quietTicks) noexcept;

    // Takes `now` as the known rectangle without recording it into any place, and drops a pending
    // write. For a window that starts following when it is built or each time it is shown.
    void Start(const WindowRect& now) noexcept;

    // One reading. The first one, when Start was never called, is only taken as known. A rectangle
    // that differs from the known one becomes known, is recorded into `place` (PosX = left,
    // PosY = top, Width and Height as the absolute differences) and restarts the quiet count; the
    // quietTicks-th unchanged reading after the last change returns `section`, once. Every other
    // reading returns 0 and leaves `place` alone.
    std::uint32_t Tick(const WindowRect& now, WindowPlace& place) noexcept;

    bool known() const noexcept { return known_; }
    // True between a recorded change and its write.
    bool pending() const noexcept { return quietLeft_ > 0; }

private:
    std::uint32_t section_;
    int quietTicks_;
    WindowRect last_{};
    bool known_ = false;
    int quietLeft_ = 0;  // unchanged readings still to wait for; 0 = nothing to write
};

}  // namespace pennix
