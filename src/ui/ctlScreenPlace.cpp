/*
 * Helpers for placing windows: turning a QRect into edges, converting points to pixels, and
 * pulling a point that lies on no screen back onto the primary screen.
 */
#include "ui/ctlScreenPlace.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace pennix {

WindowRect ToWindowRect(const QRect& r)
{
    // Right and bottom are exclusive (x + width), unlike QRect::right().
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

int PointsToPixels(int points)
{
    // Rounds to nearest at 96 dpi: 10 points gives (960 + 36) / 72 = 13.
    return (points * 96 + 36) / 72;
}

QPoint OntoAScreen(const QPoint& at, int keepX, int keepY, ScreenArea area)
{
    for (const QScreen* s : QGuiApplication::screens())
        if (s->geometry().contains(at)) return at;
    QRect primary(0, 0, 1920, 1080);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        primary = area == ScreenArea::Available ? s->availableGeometry() : s->geometry();
    // The max keeps the clamp range valid when the area is narrower than keepX or keepY.
    return {std::clamp(at.x(), primary.left(), std::max(primary.left(), primary.right() - keepX)),
            std::clamp(at.y(), primary.top(), std::max(primary.top(), primary.bottom() - keepY))};
}

}  // namespace pennix
