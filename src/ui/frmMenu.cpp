/*
 * Shows a menu bar as a child widget built from MenuBarMenu descriptions, then takes it down.
 * pShowAsChild fills the bar, sizes it to its parent's room and starts a timer. Each tick hands
 * the pointer, the bar's screen rectangle and every visible drop-down to autoHide_, which decides
 * when to close. Choosing an entry hides the menu first and then calls the stored Choice with that
 * entry. pHideMenu hides every drop-down, gives focus back to the parent, emits hidden and
 * schedules the widget's deletion.
 */
#include "ui/frmMenu.h"

#include "ui/ctlMenuIcons.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <string>

namespace pennix {

frmMenu::frmMenu(QWidget* parent) : QWidget(parent)
{
    setObjectName("frmMenu");
    setAttribute(Qt::WA_DeleteOnClose, false);
    bar_ = new QMenuBar(this);
    // The bar is drawn inside this widget instead of being handed to the platform's global menu
    // bar.
    bar_->setNativeMenuBar(false);
    timer_.setInterval(kTimerMs);
    // The timer has no position of its own, so each tick polls the cursor.
    connect(&timer_, &QTimer::timeout, this, [this] { pTimerTick(QCursor::pos()); });
    hide();
}

namespace {

// The number an entry sends, as text: "7,2" (command, sub-index where one counts), "S1" (scheme).
std::string EntryCode(const MenuBarItem& item)
{
    switch (item.kind) {
    case MenuBarItem::Kind::Command: {
        const MenuCommand c = item.command;
        std::string code = std::to_string(ToInt(c));
        // Only these three commands carry a sub-index, giving codes such as "7,2"; other kinds
        // give an empty code.
        if (c == MenuCommand::OpenSample || c == MenuCommand::OpenRecent || c == MenuCommand::OpenFolder)
            code += "," + std::to_string(item.subIndex);
        return code;
    }
    case MenuBarItem::Kind::Scheme: return "S" + std::to_string(item.scheme);
    default: return {};
    }
}

}  // namespace

void frmMenu::Fill(QMenu* menu, const std::vector<MenuBarItem>& items)
{
    using Kind = MenuBarItem::Kind;
    for (const MenuBarItem& item : items) {
        if (item.kind == Kind::Separator) {
            menu->addSeparator();
            continue;
        }
        const QString caption = QString::fromStdString(item.caption);
        if (item.kind == Kind::Submenu) {
            // A submenu's enabled state is set on its action, and its children are filled
            // recursively.
            QMenu* sub = menu->addMenu(MenuIcon(item.icon), caption);
            sub->menuAction()->setEnabled(item.enabled);
            Fill(sub, item.children);
            continue;
        }
        QString text = caption;
        // The tab puts the shortcut text into the menu's shortcut column.
        if (!item.shortcut.empty()) text += '\t' + QString::fromStdString(item.shortcut);
        QAction* action = menu->addAction(MenuIcon(item.icon), text);
        action->setData(QString::fromStdString(EntryCode(item)));
        action->setEnabled(item.enabled);
        action->setVisible(item.visible);
        // Only checked items are made checkable, so an unchecked item shows no check box.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        // The item is captured by value, so the lambda keeps its own copy after the items vector
        // is gone.
        connect(action, &QAction::triggered, this, [this, item] { Choose(item); });
    }
}

void frmMenu::pShowAsChild(QWidget* parent, int x, int y, const std::vector<MenuBarMenu>& menus, Choice choose)
{
    // A call while the menu is already shown is ignored.
    if (shown_) return;
    shown_ = true;
    autoHide_.Reset();
    choose_ = std::move(choose);
    bar_->clear();
    for (const MenuBarMenu& menu : menus) {
        QMenu* dropDown = bar_->addMenu(QString::fromStdString(menu.title));
        // Two separators in a row mean "no custom scheme": they stay two.
        dropDown->setSeparatorsCollapsible(false);
        Fill(dropDown, menu.items);
    }
    if (parent != nullptr && parentWidget() != parent) setParent(parent);
    // As wide as the titles need; a narrow window folds the last titles into the bar's own
    // overflow button, so every title stays reachable.
    const QSize hint = bar_->sizeHint();
    // With a parent, the width is capped by the room right of x: a parent 400 wide, x = 100 and a
    // hint of 350 give 300.
    const int room = parentWidget() != nullptr ? parentWidget()->width() - x : hint.width();
    const int width = std::max(1, std::min(hint.width(), room));
    setGeometry(x, y, width, hint.height());
    bar_->setGeometry(0, 0, width, hint.height());
    show();
    raise();
    timer_.start();
}

void frmMenu::pHideMenu()
{
    if (!shown_) return;
    shown_ = false;
    timer_.stop();
    for (QMenu* menu : findChildren<QMenu*>()) menu->hide();
    hide();
    if (QWidget* owner = parentWidget()) owner->setFocus(Qt::OtherFocusReason);
    emit hidden();
    deleteLater();
}

void frmMenu::Choose(const MenuBarItem& item)
{
    // The menu goes before the command runs: a command may open a window or ask a question.
    Choice choose = choose_;
    pHideMenu();
    if (choose) choose(item);
}

bool frmMenu::pTimerTick(QPoint globalPointer)
{
    if (!shown_) return false;
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    std::vector<MenuRect> dropDowns;
    for (const QMenu* menu : findChildren<QMenu*>())
        if (menu->isVisible()) {
            const QRect g = menu->geometry();
            dropDowns.push_back({g.x(), g.y(), g.width(), g.height()});
        }
    const bool close = autoHide_.Tick(globalPointer.x(), globalPointer.y(), {origin.x(), origin.y(), width(), height()},
                                      dropDowns);
    // Keyboard focus goes to the bar on the first tick only.
    if (autoHide_.FirstTick()) bar_->setFocus(Qt::OtherFocusReason);
    if (close) pHideMenu();
    return close;
}

QMenu* frmMenu::dropDown(const QString& title) const
{
    // The title must match exactly; nullptr when none does.
    for (QAction* action : bar_->actions())
        if (action->text() == title) return action->menu();
    return nullptr;
}

}  // namespace pennix
