// "G-Code Info": the G codes of the last parse with their call counts (only those used, or all of
// the table), in a fixed-pitch list. It refills when shown, when the option changes and after each
// parse while it is open.
#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QPlainTextEdit;

namespace pennix {

class ctlFormStyle;
struct GCodeResult;

class frmGCodeInfo final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 673;
    static constexpr int kHeight = 476;

    // `result` is the session's last parse and must outlive the window. `help` opens help type 15.
    frmGCodeInfo(const GCodeResult& result, std::function<void(int left, int top)> help, QWidget* parent = nullptr);

    // Shows the window owned by `owner` (20, 20 from its top-left corner) and fills the list.
    void pShow(QWidget* owner);
    // Refills the list when the window is shown (after a parse).
    void pRefresh();
    bool shown() const { return isVisible(); }

    QComboBox* optionList() const { return options_; }
    QPlainTextEdit* textBox() const { return text_; }
    ctlFormStyle* frame() const { return frame_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();

    const GCodeResult& result_;
    std::function<void(int, int)> help_;
    ctlFormStyle* frame_ = nullptr;
    QComboBox* options_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
};

}  // namespace pennix
