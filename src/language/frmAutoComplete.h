#pragma once
// The "Auto Complete" list window: the selected library's import line as a read-only header and its
// function lines below, the first highlighted and focused; the information window beside it follows
// the highlighted line (by click, arrows or any other move). Enter or a double click inserts the
// function's name through the caller's routine and closes both windows; Escape or the close button
// closes them. Both windows use the small frame, are tools of the owner (so they stay above it) and
// are kept on the screen.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

class QLineEdit;
class QListWidget;

namespace pennix {

class ctlFormSmallStyle;
class frmAutoCompleteFuncInfo;
class modAutoComplete;

class frmAutoComplete final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 330;
    static constexpr int kHeight = 220;
    // Inserts a function's name into the active document and gives the focus back to its window.
    using InsertName = std::function<void(const std::string& name)>;

    // `library` is read at each show and each highlight; it must outlive the window.
    frmAutoComplete(const modAutoComplete& library, InsertName insert, QWidget* owner);

    // Fills the list from the selected library and shows both windows, the list's top-left corner at
    // the global point `at` (moved onto the screen that holds it when it would stick out).
    void pShow(QPoint at);
    // Closes both windows (nothing when they are hidden).
    void pCloseAll();

    QListWidget* list() const { return list_; }
    QString headerText() const;
    frmAutoCompleteFuncInfo* infoWindow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void InsertCurrent();
    void Dismiss();
    void ShowInfo(int row);
    void PlaceInfo();

    const modAutoComplete& library_;
    InsertName insert_;
    ctlFormSmallStyle* frame_ = nullptr;
    QLineEdit* header_ = nullptr;
    QListWidget* list_ = nullptr;
    QPointer<frmAutoCompleteFuncInfo> info_;
};

}  // namespace pennix
