#pragma once
// The shared right-click menu: one QMenu filled from a list of entries (see modMenus.h) and shown
// at a screen point without waiting for it. The chosen entry's code goes to the caller's choice;
// the caller's clean-up runs when the menu hides, chosen or not. At most one such menu is open: a
// new one closes the old one first.

#include "ui/modMenus.h"

#include <QMenu>
#include <functional>
#include <vector>

namespace pennix {

class frmPopUpMenu final : public QMenu {
    Q_OBJECT
public:
    using Choice = std::function<void(int code)>;

    explicit frmPopUpMenu(QWidget* parent);

    // Fills the menu from `entries` (separators for code 1, hidden entries for codes outside the
    // catalogue) and pops it up at `global`. An empty list shows nothing.
    void pPopUp(const std::vector<PopUpEntry>& entries, QPoint global, Choice choose, std::function<void()> afterClose);

    // The codes of the visible entries in order, separators as 1 (what the menu shows now).
    std::vector<int> shownCodes() const;
    // The action of a code's first entry; null when it has none.
    QAction* actionFor(int code) const;

private:
    void Cleanup();
    std::function<void()> afterClose_;
};

}  // namespace pennix
