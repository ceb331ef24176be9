#pragma once
// "Find": the term box (an editable list whose entries are the history), "Match case", "Whole word
// only", the tolerated mismatches, the read-only status and the drawn row "Find Next",
// "Find Previous", "Help", in the small frame. Typing a term (or picking an earlier one) searches
// the active document anew from its top; the buttons step from match to match. The find state and
// the history belong to the document table; the window only turns events into its calls.

#include "editor/modFind.h"

#include <QWidget>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace pennix {

class modEditor;
class ctlButtonGroup;
class ctlFormSmallStyle;

class frmFind final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 330;
    static constexpr int kHeight = 178;

    struct Hooks {
        // A step found a match on this zero-based line: the host scrolls it into view.
        std::function<void(std::int32_t line)> matchShown;
        // The frame's help button and "Help".
        std::function<void()> help;
    };
    enum class Align { FromLeft, ToRight };

    // `editor` must outlive the window.
    frmFind(modEditor& editor, Hooks hooks, QWidget* parent = nullptr);
    ~frmFind() override;

    // Fills the controls from the find state and the history, takes the active document's
    // selection (trimmed; not when it holds a line end) as the term and searches it at once, then
    // shows the window at (x, y) from the owner's top-left frame corner, or with ToRight x from its
    // right edge minus this window's width. On top when the owner is.
    void pShow(QWidget* owner, int x, int y, Align align);
    void pUpdateStatus(const std::string& text);
    // One step (as the term box and the buttons do): FindRun, status, scroll, history list.
    void Run(FindStep step);

    QComboBox* termBox() const { return cboSearchText_; }
    QCheckBox* matchCaseBox() const { return chkMatchCase_; }
    QCheckBox* wholeWordBox() const { return chkWholeWord_; }
    QComboBox* mismatchList() const { return cboMismatches_; }
    QLineEdit* statusBox() const { return txtStatus_; }
    ctlButtonGroup* buttons() const { return buttons_; }
    ctlFormSmallStyle* frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Fill();
    void FillHistory();
    void TermTyped(const QString& text);
    void TermPicked(int index);

    modEditor& editor_;
    Hooks hooks_;
    ctlFormSmallStyle* frame_ = nullptr;
    QComboBox* cboSearchText_ = nullptr;
    QCheckBox* chkMatchCase_ = nullptr;
    QCheckBox* chkWholeWord_ = nullptr;
    QComboBox* cboMismatches_ = nullptr;
    QLineEdit* txtStatus_ = nullptr;
    ctlButtonGroup* buttons_ = nullptr;
    bool filling_ = false;
};

}  // namespace pennix
