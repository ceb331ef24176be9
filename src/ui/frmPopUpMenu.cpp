/*
 * Reuses one QMenu for every pop-up. pPopUp hides any open menu, runs its pending clean-up,
 * refills the actions, stores the new clean-up and pops the menu up without blocking. aboutToHide
 * calls Cleanup, which takes the stored callback out before running it, so each clean-up runs at
 * most once. Each action keeps its entry code in data() for shownCodes and actionFor.
 */
#include "ui/frmPopUpMenu.h"

#include "ui/ctlMenuIcons.h"

namespace pennix {

frmPopUpMenu::frmPopUpMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName("frmPopUpMenu");
    setToolTipsVisible(false);
    connect(this, &QMenu::aboutToHide, this, &frmPopUpMenu::Cleanup);
}

void frmPopUpMenu::Cleanup()
{
    // The callback is emptied before it runs, so a clean-up that opens a new menu, or a second
    // hide, cannot run it again.
    if (auto done = std::exchange(afterClose_, nullptr)) done();
}

void frmPopUpMenu::pPopUp(const std::vector<PopUpEntry>& entries, QPoint global, Choice choose,
                          std::function<void()> afterClose)
{
    if (isVisible()) hide();  // runs the previous menu's clean-up
    // Also runs a clean-up still pending while the menu was not visible.
    Cleanup();
    clear();
    if (entries.empty()) {
        // An empty list shows no menu, but the caller's clean-up still runs at once.
        if (afterClose) afterClose();
        return;
    }
    for (const PopUpEntry& entry : entries) {
        QAction* action = nullptr;
        if (entry.separator()) {
            action = addSeparator();
        } else {
            action = addAction(MenuIcon(entry.icon), QString::fromStdString(entry.caption));
            action->setEnabled(entry.enabled);
            // Only checked entries become checkable; unchecked ones show no check mark.
            action->setCheckable(entry.checked);
            action->setChecked(entry.checked);
            // The choice is bound here: a later menu may have replaced the routing by then.
            connect(action, &QAction::triggered, this, [choose, code = entry.code] {
                if (choose) choose(code);
            });
        }
        // Separators carry their code too, so shownCodes lists them.
        action->setData(entry.code);
        action->setVisible(entry.visible);
    }
    afterClose_ = std::move(afterClose);
    popup(global);
}

std::vector<int> frmPopUpMenu::shownCodes() const
{
    std::vector<int> codes;
    for (const QAction* action : actions())
        if (action->isVisible()) codes.push_back(action->data().toInt());
    return codes;
}

QAction* frmPopUpMenu::actionFor(int code) const
{
    for (QAction* action : actions())
        if (!action->isSeparator() && action->data().toInt() == code) return action;
    return nullptr;
}

}  // namespace pennix
