#pragma once
// The window-system flags of a top-level window drawn with our own frame: frameless, and, when it
// has an owner, a dialog. X11 window managers keep a window above its owner only when it is marked
// transient for it, and Qt marks dialogs and tools so but never a plain Qt::Window; without this an
// alert could sink behind the window it blocks. A window without an owner keeps its own type.

#include <QWidget>

namespace pennix {

inline Qt::WindowFlags FramedWindowFlags(const QWidget& client)
{
    Qt::WindowFlags flags = client.windowFlags() | Qt::Window | Qt::FramelessWindowHint;
    if (client.parentWidget() != nullptr && (flags & Qt::WindowType_Mask) == Qt::Window)
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
    return flags;
}

}  // namespace pennix
