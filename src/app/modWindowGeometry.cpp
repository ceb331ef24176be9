/*
 * Builds the opening rectangle as left, top, right, bottom: PosX 50 with Width 100 clamps the
 * width to 362, giving right 412.
 */
#include "app/modWindowGeometry.h"

#include <algorithm>

namespace pennix {

WindowRect StartupWindowRect(const Settings& settings)
{
    const WindowPlace& place = settings.Startup.Place;
    const int width = std::clamp(place.Width, kMainMinWidth, kMainMaxWidth);
    const int height = std::clamp(place.Height, kMainMinHeight, kMainMaxHeight);
    return {place.PosX, place.PosY, place.PosX + width, place.PosY + height};
}

}  // namespace pennix
