#pragma once
// The menu bar window: a frameless child of the main window holding a QMenuBar, built from the
// menu data (modMenus.h) at each show and gone after each use. Choosing an entry closes it first,
// then hands the entry to the caller. Its timer closes it after about five seconds with the mouse
// away (MenuAutoHide). Shortcuts are shown as text only; the key dispatch owns the keys. Each
// entry's action carries its number as text in data(): "7,2" (command, sub-index), "S1" (scheme).

#include "ui/modMenus.h"

#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

class QMenuBar;
class QMenu;

namespace pennix {

class frmMenu final : public QWidget {
    Q_OBJECT
public:
    using Choice = std::function<void(const MenuBarItem& item)>;
    static constexpr int kTimerMs = 100;

    explicit frmMenu(QWidget* parent);

    // When not shown: builds the bar from `menus`, places it at (x, y) in `parent`, shows it and
    // starts the timer. `choose` gets every chosen Command, Scheme or Inert entry.
    void pShowAsChild(QWidget* parent, int x, int y, const std::vector<MenuBarMenu>& menus, Choice choose);
    // Closes it (the shown flag goes, the timer stops, the window is deleted later); the keyboard
    // goes back to the parent. Emits hidden() once.
    void pHideMenu();
    bool shown() const { return shown_; }

    // One timer tick with the pointer at a screen point (the timer passes the real pointer). True
    // when the tick closed the menu.
    bool pTimerTick(QPoint globalPointer);

    QMenuBar* menuBar() const { return bar_; }
    // The drop-down of a title ("&File"), null when none.
    QMenu* dropDown(const QString& title) const;
    const MenuAutoHide& autoHide() const { return autoHide_; }

signals:
    void hidden();

private:
    void Fill(QMenu* menu, const std::vector<MenuBarItem>& items);
    void Choose(const MenuBarItem& item);

    QMenuBar* bar_ = nullptr;
    QTimer timer_;
    MenuAutoHide autoHide_;
    Choice choose_;
    bool shown_ = false;
};

}  // namespace pennix
