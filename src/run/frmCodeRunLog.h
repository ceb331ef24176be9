#pragma once
// The "Code Run Log" window: shows the day's run diary, refreshed after every entry while it is
// open. Its place and size follow [Run Log] PosX, PosY, Width, Height: read at pShow, and stored
// once a second while they change, with the section written three ticks after the last change.

#include "ui/modWindowPlace.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

class QPlainTextEdit;

namespace pennix {

class ctlFormStyle;
class modCodeRunLog;
struct Settings;

class frmCodeRunLog final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 300;
    static constexpr int kMaxWidth = 600;
    static constexpr int kMinHeight = 300;
    static constexpr int kMaxHeight = 1000;
    static constexpr int kDefaultWidth = 300;
    static constexpr int kDefaultHeight = 800;
    static constexpr int kPropsMs = 1000;

    // Receives SectionFlag bits to write to the settings file.
    using SectionWriter = std::function<void(std::uint32_t flags)>;

    frmCodeRunLog(modCodeRunLog& log, Settings& settings, QWidget* parent = nullptr);
    ~frmCodeRunLog() override;

    void setSectionWriter(SectionWriter writer) { writer_ = std::move(writer); }

    // Shows the window owned by `owner` at [Run Log] PosX, PosY with Width, Height; a stored width
    // or height below 100 gives 300 x 800, which is then stored. Topmost exactly when the owner is.
    // The first showing fills it from the diary. `left` and `top` are not used.
    void pShow(QWidget* owner, int left = 0, int top = 0);
    // Replaces the shown text (CR LF, CR or LF line ends) and moves the caret to its end.
    void pUpdate(const std::string& text);
    // Hides the window and stops following the diary (also the frame's close button).
    void Unload();

    bool shown() const { return shown_; }
    QString text() const;
    QPlainTextEdit* textBox() const { return text_; }
    ctlFormStyle* frame() const { return frame_; }
    // The 1000 ms place-and-size tick; public so tests can drive exact ticks.
    void tmrPropsUpdate_Timer();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    modCodeRunLog& log_;
    Settings& settings_;
    SectionWriter writer_;
    ctlFormStyle* frame_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QTimer props_;
    WindowPlaceTracker place_;  // [Run Log] PosX, PosY, Width, Height
    bool shown_ = false;
};

}  // namespace pennix
