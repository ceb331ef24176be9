#pragma once
// The document tab strip: up to fifteen tabs (indices 0..14), each with its caption, a needs-saving
// mark and a small menu disc, one tab raised. A dark free area is left at the strip's left end
// (pSetProps); when the tabs need more room than the strip they are narrowed evenly and their
// captions end in an ellipsis. It raises TabClick on a press on a tab, TabMenuClick on a left press
// on a tab's disc (right after TabClick) and TabRightClick on a right release over the strip (-1
// outside every tab). It never takes the keyboard focus (see pSetReturnFocusWnd).
//
// The tab operations return 1, or 0 for an index outside 0..14 (nothing changes). The rules live in
// TabStripRules; this widget measures captions with the font that draws them, paints, and routes
// events.

#include "ui/modTabStripRules.h"

#include <QFont>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace pennix {

class ctlTabGroup final : public QWidget {
    Q_OBJECT
public:
    explicit ctlTabGroup(QWidget* parent = nullptr);

    int pTabAdd(int index, const QString& text, TabRaise raise = TabRaise::No);
    int pTabTextSet(int index, const QString& text, TabRaise raise = TabRaise::No);
    int pTabDelete(int index);
    int pSetTabRaised(int index);
    int pSetTabNeedToSave(int index, bool needToSave);
    int pTabMoveLeft(int index);
    int pTabMoveRight(int index);
    // Pixels left free (dark) at the strip's left end.
    void pSetProps(int freeLeft);
    void pSetPosAndSize(int left, int top, int width, int height);
    void pRedraw();
    void pSetReturnFocusWnd(QWidget* window);

    // The document table's tab work (see TabTask). Returns what the operation returned; 0 for None
    // or an unknown task.
    int pFileTabTask(TabTask task, int index, const QString& text);

    // The 250 ms hover timer's handler; public so tests can drive exact ticks. Polls the cursor.
    void tmrHover_Timer();
    bool hoverTimerActive() const { return hoverTimer_.isActive(); }

    const TabStripRules& rules() const { return rules_; }
    // The caption font: "Arial", 12 pixels, bold. Layout measures with it too.
    const QFont& captionFont() const { return font_; }

signals:
    void TabClick(int index);
    void TabMenuClick(int index);
    void TabRightClick(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    int Done(int result);
    void Apply(const TabMouseStep& step);

    QFont font_;
    TabStripRules rules_;
    QTimer hoverTimer_;
    QPointer<QWidget> returnFocus_;
};

}  // namespace pennix
