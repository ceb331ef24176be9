// "G-Code Tool Paths": the moves of the active G-code document over a grid, from above or from the
// side, with zoom, pan by dragging, a tool diameter, stepping and playing through the moves, the
// statistics summary and the current move's block text. Its place and size follow [G Code]
// ToolpathPosX .. ToolpathHeight (read at pShow, followed every 500 ms and written two still ticks
// after a change); the tool is written at once. Closing hides it: the view state stays for the
// program's life.
#pragma once

#include "gcode/modGCodeView.h"
#include "ui/modWindowPlace.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pennix {

class ctlButtonGroup;
class ctlFormStyle;
class ctlGCodePicture;
class frmGCodeInfo;
class frmGCodeToolpathProps;
struct GCodeResult;
struct Settings;

class frmGCodeToolpaths final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 300;
    static constexpr int kMaxWidth = 1600;
    static constexpr int kMinHeight = 300;
    static constexpr int kMaxHeight = 1000;
    static constexpr int kShowMinSize = 200;
    static constexpr int kPlayMs = 50;
    static constexpr int kPlaceMs = 500;
    static constexpr int kToneMs = 15;
    static constexpr int kHelpType = 15;

    // What the viewer asks of its host.
    struct Hooks {
        std::function<void()> parse;                      // parse the active document (first error shown)
        std::function<std::string()> fileName;            // the active document's file name
        std::function<void(std::uint32_t)> writeSettings;  // SectionFlag bits
        std::function<void(int helpType, int left, int top)> help;
        std::function<void(int frequencyHz, int durationMs)> tone;
    };

    // `result` is the session's last parse and must outlive the window.
    frmGCodeToolpaths(Settings& settings, const GCodeResult& result, Hooks hooks, QWidget* parent = nullptr);
    ~frmGCodeToolpaths() override;

    // Shows the window owned by `owner` at its stored place (sizes raised to 200 and stored back,
    // then kept within the window's limits), names the document, parses it and draws.
    void pShow(QWidget* owner);
    // Sets the block text line.
    void pUpdateBlockText(const std::string& text);
    // After a parse: keeps the current move within the moves, refills the summary and an open
    // "G-Code Info", redraws.
    void pAfterParse();

    // The play row's buttons (Start, Rev, Play, Stop, Fwd, End as 0..5) and the zoom keypad's
    // (0 properties, 1 in, 2 out), as their clicks reach the window.
    void PlayButton(int index);
    void ZoomButton(int index);
    void pShowInfo();
    void pShowProps();

    // Timer handlers, public so tests can drive exact ticks.
    void tmrPlay_Timer();
    void tmrPlace_Timer();

    // ---- state, for the host and tests ----
    const GCodeViewState& viewState() const { return view_; }
    const GCodeStepper& stepper() const { return stepper_; }
    bool playing() const { return tmrPlay_.isActive(); }
    ctlFormStyle* frame() const { return frame_; }
    ctlGCodePicture* picture() const { return picture_; }
    ctlButtonGroup* playRow() const { return playRow_; }
    ctlButtonGroup* zoomRow() const { return zoomRow_; }
    ctlButtonGroup* propsButton() const { return propsButton_; }
    QPushButton* infoButton() const { return infoButton_; }
    QComboBox* toolList() const { return toolList_; }
    QComboBox* viewList() const { return viewList_; }
    QPlainTextEdit* summaryBox() const { return summary_; }
    QLineEdit* blockTextBox() const { return blockText_; }
    frmGCodeInfo* infoWindow() const;
    frmGCodeToolpathProps* propsWindow() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void FillSummary();
    void RaiseTitleBarControls();
    // Sends the view to the picture; `layer` also asks for a new grid-and-path layer.
    void Redraw(bool layer);

    Settings& settings_;
    const GCodeResult& result_;
    Hooks hooks_;
    GCodeViewState view_;
    GCodeStepper stepper_;
    GCodePoint markerLast_{};
    ctlFormStyle* frame_ = nullptr;
    QPlainTextEdit* summary_ = nullptr;
    ctlGCodePicture* picture_ = nullptr;
    ctlButtonGroup* playRow_ = nullptr;
    ctlButtonGroup* zoomRow_ = nullptr;
    ctlButtonGroup* propsButton_ = nullptr;
    QPushButton* infoButton_ = nullptr;
    QComboBox* toolList_ = nullptr;
    QComboBox* viewList_ = nullptr;
    QLineEdit* blockText_ = nullptr;
    QPointer<frmGCodeInfo> info_;
    QPointer<frmGCodeToolpathProps> props_;
    QTimer tmrPlay_;
    QTimer tmrPlace_;
    WindowPlaceTracker place_;
    bool filling_ = false;
};

}  // namespace pennix
