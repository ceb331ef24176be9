#pragma once
// The program's own small pictures (menu items, status bar modes), compiled into the program from
// assets/icons. Each has a 1x and a 2x drawing, so it stays sharp on dense screens.

#include <QIcon>
#include <QPixmap>
#include <string>

namespace pennix {

// The picture `name` as an icon with both densities; a null icon for an unknown name or "".
QIcon MenuIcon(const std::string& name);

// The picture at its own size in logical pixels, drawn for `devicePixelRatio`; null when unknown.
QPixmap MenuPicture(const std::string& name, qreal devicePixelRatio);

}  // namespace pennix
