#pragma once
// Small conversions the framed windows share when they place themselves: a widget's geometry as the
// settings keep it, a point size in pixels, and a stored corner brought back onto a screen.

#include "ui/modWindowPlace.h"

#include <QPoint>
#include <QRect>

namespace pennix {

// Left, top, right and bottom, as a WindowPlaceTracker takes them.
WindowRect ToWindowRect(const QRect& r);

// A font size in points as pixels at 96 dots per inch, rounded.
int PointsToPixels(int points);

// Which part of the primary screen a corner is brought back into.
enum class ScreenArea { Whole, Available };

// A corner on some screen stays where it is; one on no screen (a screen since removed, a hand-edited
// settings file) comes onto the primary screen, leaving at least keepX by keepY pixels of the window
// on it.
QPoint OntoAScreen(const QPoint& at, int keepX, int keepY, ScreenArea area);

}  // namespace pennix
