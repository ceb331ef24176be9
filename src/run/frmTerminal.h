#pragma once
// The Terminal window: shows the run's text store, an input line whose text goes to the running
// program, Clear and Stop (or Connect in Circuit Python mode), zoom, a scroll bar and a status bar.
// It docks right of or under its owner and follows the owner's moves (not its resizes). In Circuit
// Python mode it turns the board's serial bytes into coloured lines.
//
// Closing it by its frame hides it and clears its shown mark: output that arrives meanwhile is
// dropped, the text so far is kept. The runner's polling does not depend on it.

#include "run/modTerminalFeed.h"
#include "ui/MenuCodes.h"
#include "ui/frmPopUpMenu.h"
#include "ui/modWindowPlace.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QScrollBar;

namespace pennix {

struct Settings;
class ctlButtonGroup;
class ctlFormStyle;
class frmTerminalProps;

class frmTerminal final : public QWidget, public TerminalView {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 250;
    static constexpr int kMaxWidth = 1600;
    static constexpr int kMinHeight = 150;
    static constexpr int kMaxHeight = 1000;
    static constexpr int kDefaultWidth = 400;
    static constexpr int kDefaultHeight = 600;
    static constexpr int kZoomMin = -3;
    static constexpr int kZoomMax = 7;
    static constexpr int kStatusHeight = 17;
    static constexpr std::uint32_t kStatusBack = 0x067418;  // RGB(6, 116, 24)
    static constexpr const char* kPlaceholder = " Enter input here";

    // What the window asks of the rest of the program; an empty one does nothing.
    struct Hooks {
        std::function<std::int64_t(const std::string&)> sendInput;  // Enter in the input line
        std::function<void()> stop;                                  // Stop
        std::function<void(int, int)> connect;                      // Connect, at this screen point
        std::function<void()> clearErrors;                          // Clear: error line and windows
        std::function<void(std::uint32_t)> writeSettings;           // SectionFlag bits
        std::function<void(int)> helpShow;                          // help type
    };

    // Restores the window from [Terminal] (clamped) and starts the docking timers. Paints `feed`,
    // which it registers itself with. `settings` and `feed` must outlive the window.
    frmTerminal(Settings& settings, modTerminalFeed& feed, QWidget* parent = nullptr);
    ~frmTerminal() override;

    Hooks& hooks() { return hooks_; }

    // Shows the window at its docking place next to `OwnerForm` (kept as the owner to follow) and
    // marks it shown.
    void pShow(QWidget* OwnerForm);
    bool shownMark() const { return feed_.shown(); }
    // The feed's operations, for the window's own callers: text of a kind (Command white and
    // Message yellow followed by CR CR, Stderr red, Stdout green), a run start, the run status, the
    // mode, board bytes.
    void pUpdate(const std::string& Text, TermKind UpdateType);
    void pRunStart();
    void pUpdateRunStatus(const std::string& RunStatus);
    void pUpdateMode(int Mode);
    void pUpdateComStatus(const std::string& PortStatus, std::uint32_t Color, int Baud);
    int pAddRxData(const std::uint8_t* DataBfr, int BfrSize, int& ioBfrPtrOut, int DataCnt);
    // Context menu (kind Terminal): TerminalClear, Copy, TerminalCopyAll; anything else does nothing.
    void pPopUpMenuReturn(PopUpMenuKind MenuType, PopUpItem MenuItem, int Value);
    // The right-click menu; null before the first right-click.
    frmPopUpMenu* popUpMenu() const { return popUp_.data(); }
    void pMouseScrollWheel(int Direction);
    // Lays out the status bar and scroll bars and refreshes their values.
    void pTermViewScrollsUpdate();
    void pMove(int Left, int Top);
    void pSetCaption(const QString& text);
    // Zoom one step up (+1) or down (-1), within -3..7.
    void pZoom(int step);
    int zoomStep() const { return zoom_; }
    QString zoomLabel() const;
    // Clear: empties the store and the counters, clears the error highlight and windows.
    void pClear();
    // The properties window, 100 / 50 from this window's right edge.
    void pShowProps();

    // The docking tick (100 ms) and the move-detect tick (1000 ms); public for exact tests.
    void tmrFormMove_Timer();
    void tmrMoveDetect_Timer();

    // TerminalView: the feed changed.
    void TerminalTextChanged() override;
    void TerminalStatusChanged() override;

    clsTermText& store() { return feed_.store(); }
    const modBoardIntake& board() const { return feed_.board(); }
    int mode() const { return feed_.mode(); }
    const std::string& runStatus() const { return feed_.runStatus(); }
    // The status bar texts as drawn, left to right.
    QStringList statusTexts() const;
    // Where each status bar field lands, left to right (texts, the mode's picture, the zoom's
    // picture and label): inside the band and apart from each other; fields that do not fit are
    // left out.
    QList<QRect> statusFieldRects() const;
    QLineEdit* inputLine() const { return input_; }
    ctlButtonGroup* buttons() const { return buttons_; }
    ctlButtonGroup* keypad() const { return keypad_; }
    QScrollBar* verticalBar() const { return vBar_; }
    ctlFormStyle* frame() const { return frame_; }
    frmTerminalProps* props() const;
    // The text area in window pixels.
    QRect textArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct StatusField;
    QRect StatusBand() const;
    std::vector<StatusField> StatusLayout() const;
    QPoint DockingPlace() const;
    void ApplyFont();
    void AddBoardLines();
    void ClearCounts();
    void ButtonPressed(int index);
    void SendInput();
    void ShowContextMenu(const QPoint& global);
    void Changed();

    Settings& settings_;
    Hooks hooks_;
    modTerminalFeed& feed_;
    ctlFormStyle* frame_ = nullptr;
    ctlButtonGroup* buttons_ = nullptr;
    ctlButtonGroup* keypad_ = nullptr;
    QLineEdit* input_ = nullptr;
    QScrollBar* vBar_ = nullptr;
    QScrollBar* hBar_ = nullptr;
    QPointer<QWidget> owner_;
    QPointer<frmTerminalProps> props_;
    QPointer<frmPopUpMenu> popUp_;  // the right-click menu, made the first time
    QTimer tmrFormMove_;
    QTimer tmrMoveDetect_;

    int zoom_ = 0;
    int shownMode_ = -1;  // the mode the buttons were last laid out for
    QPoint anchor_{-100000, -100000};
    WindowPlaceTracker place_;  // [Terminal] PosX, PosY, Width, Height
    bool syncingBar_ = false;
    bool caretShown_ = false;  // after a click in the text, until the next clear
};

// Font height factor and label of a zoom step (-3..7, clamped).
double TerminalZoomFactor(int step);
const char* TerminalZoomLabel(int step);

}  // namespace pennix
