#pragma once
// Window opacity for the frames and for the pop-ups that fade.

class QWidget;

namespace pennix {

// Gives `window` (a top-level window) the alpha 55 + 2 × percent, with percent clamped into
// 0..100: 55 at 0 or below, 255 at 100 or above. Returns the alpha set, or -1 when `window` is null.
int WindowOpacitySet(QWidget* window, int percent);

}  // namespace pennix
