/*
 * Sets a window's opacity from a percent by turning the derived 0..255 alpha into Qt's 0..1 scale.
 */
#include "platform/WindowOpacity.h"

#include "ui/modFrameRules.h"

#include <QWidget>

namespace pennix {

int WindowOpacitySet(QWidget* window, int percent)
{
    if (window == nullptr) return -1;
    const int alpha = WindowOpacityAlpha(percent);
    window->setWindowOpacity(alpha / 255.0);
    return alpha;
}

}  // namespace pennix
