#pragma once
// The help pop-up: a text that the calling window built, in a fixed-pitch read-only box, with an
// optional picture above it, in a window sized to the text (at most 800 x 700, with scroll bars
// beyond). It stays above other windows; the user drags it by its title bar or its surface. While
// it is showing, a second pUpdateAndShow only replaces the text and the size where it stands.

#include "ui/modHelp.h"

#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <string>

class QLabel;
class QPlainTextEdit;

namespace pennix {

class ctlFormSmallStyle;

class frmHelpPopup final : public QWidget {
    Q_OBJECT
public:
    explicit frmHelpPopup(QWidget* parent = nullptr);
    ~frmHelpPopup() override;

    // Shows `text` with `caption` on the small frame (whose look follows the caption). The first
    // showing places the window at the screen point (left, top); later ones keep its place. The
    // caller's text is emptied and its longest-line and line counters set to 0 (the counters are
    // not needed: the window measures the text itself).
    void pUpdateAndShow(int left, int top, const std::string& caption, std::string& text, int& longestLine,
                        int& lineCount, const QPixmap& picture = QPixmap());
    // The same for a text the caller keeps.
    void pUpdateAndShow(int left, int top, const std::string& caption, const std::string& text);

    bool showing() const { return showing_; }
    const HelpPopUpSize& popUpSize() const { return size_; }
    QPlainTextEdit* textBox() const { return text_; }
    ctlFormSmallStyle* frame() const { return frame_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Closed();

    ctlFormSmallStyle* frame_ = nullptr;
    QLabel* picture_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    HelpPopUpSize size_;
    bool showing_ = false;
    bool dragging_ = false;
    QPoint dragOffset_;
};

}  // namespace pennix
