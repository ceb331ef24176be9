#pragma once
// The Terminal's side of a run, apart from its window: the text store, the board intake, the mode,
// whether the window shows (output that arrives while it does not is dropped, the text so far is
// kept) and the run status. The session feeds it; the Terminal window paints what it holds and is
// told through TerminalView when to repaint.

#include "run/TermCodes.h"
#include "run/clsTermText.h"
#include "run/modBoardIntake.h"

#include <cstdint>
#include <functional>
#include <string>

namespace pennix {

struct Settings;

// The Terminal window, as the feed and the session need it.
class TerminalView {
public:
    virtual ~TerminalView() = default;
    // The store changed (text added or cleared): scroll bars and text repaint.
    virtual void TerminalTextChanged() = 0;
    // The run status or the mode changed: status bar and buttons repaint.
    virtual void TerminalStatusChanged() = 0;
};

class modTerminalFeed {
public:
    // `settings` must outlive the feed (ClearOnRun, ComLast are read when a run starts).
    explicit modTerminalFeed(const Settings& settings);

    // The window that paints the feed; null (the default) tells nobody.
    void setView(TerminalView* view) noexcept { view_ = view; }
    // Asked at a Circuit Python run start when a last port is known (the port number).
    void setComConnect(std::function<void(int)> connect) { comConnect_ = std::move(connect); }
    // Told when a board line starts a traceback.
    void setBoardTraceback(std::function<void()> traceback) { boardTraceback_ = std::move(traceback); }

    // Whether the window shows; the window sets it as it opens, closes or hides.
    void setShown(bool shown) noexcept { shown_ = shown; }
    bool shown() const noexcept { return shown_; }

    // Adds text of a kind when the window shows: Command (white) and Message (yellow) followed by
    // CR CR, Stderr red, Stdout green; a value outside the four adds nothing.
    void pUpdate(const std::string& text, TermKind kind);
    // Prepares a run: clears with ClearOnRun; in Circuit Python mode also asks to connect the last
    // port and clears at the first board line.
    void pRunStart();
    // Empties the store and the board counters.
    void pClear();
    void pUpdateRunStatus(const std::string& status);
    // 0 Python, 1 Circuit Python, 2 G-code, 3 text (others read as text).
    void pUpdateMode(int mode);
    // The serial port's state after "Port: " in a colour (0xRRGGBB), and the rate when above 0.
    void pUpdateComStatus(const std::string& portStatus, std::uint32_t colour, int baud);
    const std::string& portStatus() const noexcept { return portStatus_; }
    std::uint32_t portColour() const noexcept { return portColour_; }
    // The last rate given, else [Circuit Python] Baud.
    int baud() const;
    // Board bytes from the ring buffer (see modBoardIntake::Take); returns the bytes taken.
    int pAddRxData(const std::uint8_t* ring, int ringSize, int& ioReadPos, int dataCnt);

    clsTermText& store() noexcept { return store_; }
    const clsTermText& store() const noexcept { return store_; }
    const modBoardIntake& board() const noexcept { return board_; }
    int mode() const noexcept { return mode_; }
    const std::string& runStatus() const noexcept { return runStatus_; }

private:
    void TextChanged();

    const Settings& settings_;
    TerminalView* view_ = nullptr;
    std::function<void(int)> comConnect_;
    std::function<void()> boardTraceback_;
    clsTermText store_;
    modBoardIntake board_;
    bool shown_ = false;
    int mode_ = 0;
    bool clearPending_ = false;
    std::string runStatus_;
    std::string portStatus_;
    std::uint32_t portColour_ = 0xFFFFFF;
    int baud_ = 0;
};

}  // namespace pennix
