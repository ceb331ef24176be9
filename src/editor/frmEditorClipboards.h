#pragma once
// The "Clipboards" window: the three local clipboards of the session (modEditorClipboards), top to
// bottom, each with a "Clear" button, a header of its counts and a read-only pane in its colour;
// "Save All" and the properties button at the top right. Closing hides it; it follows its place
// and size into [Clipboards].

#include "editor/frmEditorClipboardProps.h"
#include "editor/modEditorClipboards.h"
#include "ui/modWindowPlace.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

class QPlainTextEdit;

namespace pennix {

class ctlButtonGroup;
class ctlFormStyle;

class frmEditorClipboards final : public QWidget, private ClipboardsView {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 200;
    static constexpr int kMaxWidth = 800;
    static constexpr int kMinHeight = 300;
    static constexpr int kMaxHeight = 1000;
    static constexpr int kPropsMs = 1000;

    // What the window asks of its host; an empty one does nothing.
    struct Hooks {
        std::function<void()> saveAll;                           // "Save All"
        std::function<void(std::uint32_t)> writeSettings;        // SectionFlag bits
        std::function<void(int helpType, int left, int top)> showHelp;  // a screen point
    };

    // Registers itself as the clipboards' view (until it goes); `clipboards` must outlive it.
    frmEditorClipboards(modEditorClipboards& clipboards, Hooks hooks, QWidget* parent = nullptr);
    ~frmEditorClipboards() override;

    // Shows the window at its stored place (sizes within the limits, the corner on a screen),
    // topmost exactly when `owner` is.
    void pShow(QWidget* owner);
    // Applies the font size and the three text colours again.
    void pPropsUpdate();
    // The properties window, made the first time.
    void pShowProps();

    QPlainTextEdit* pane(int index) const { return panes_[static_cast<std::size_t>(index)]; }
    QWidget* header(int index) const { return headers_[static_cast<std::size_t>(index)]; }
    ctlButtonGroup* clearButton(int index) const { return clears_[static_cast<std::size_t>(index)]; }
    ctlButtonGroup* saveRow() const { return saveRow_; }
    ctlButtonGroup* propsButton() const { return propsButton_; }
    ctlFormStyle* frame() const { return frame_; }
    frmEditorClipboardProps* propsWindow() const { return props_; }
    modEditorClipboards& clipboards() { return clipboards_; }
    // The 1000 ms place-and-size tick; public so tests can drive exact ticks.
    void tmrPropsUpdate_Timer();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ClipboardChanged(int number) override;
    void LayOut();

    modEditorClipboards& clipboards_;
    Hooks hooks_;
    ctlFormStyle* frame_ = nullptr;
    ctlButtonGroup* saveRow_ = nullptr;
    ctlButtonGroup* propsButton_ = nullptr;
    std::array<ctlButtonGroup*, kClipboardCount> clears_{};
    std::array<QWidget*, kClipboardCount> headers_{};
    std::array<QPlainTextEdit*, kClipboardCount> panes_{};
    // What each pane shows, so that a copy appended to the end only adds its own text.
    std::array<std::string, kClipboardCount> shown_{};
    QPointer<frmEditorClipboardProps> props_;
    WindowPlaceTracker place_;
    QTimer propsTimer_;
};

}  // namespace pennix
