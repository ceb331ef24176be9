/*
 * Keeps the Terminal's text and the board's data for the window that paints them. Text goes into
 * the store in the colour of its kind, and after each change TextChanged tells the view to
 * repaint. The status setters tell it through TerminalStatusChanged instead. In mode 1, pRunStart
 * sets clearPending_. pAddRxData then resets the board counters on its next calls and clears the
 * store at the first board line it takes.
 */
#include "run/modTerminalFeed.h"

#include "settings/SettingsRecord.h"

#include <vector>

namespace pennix {

modTerminalFeed::modTerminalFeed(const Settings& settings) : settings_(settings) {}

void modTerminalFeed::TextChanged()
{
    if (view_ != nullptr) view_->TerminalTextChanged();
}

void modTerminalFeed::pUpdate(const std::string& text, TermKind kind)
{
    // Text that arrives while the window is hidden is lost, not held back.
    if (!shown_) return;
    switch (kind) {
    // The system's own lines stand apart from the program's output.
    case TermKind::Command:
    case TermKind::Message: store_.pAddText(text + "\r\r", ColourOfKind(kind), TermScroll::ToEnd); break;
    case TermKind::Stderr:
    case TermKind::Stdout: store_.pAddText(text, ColourOfKind(kind), TermScroll::ToEnd); break;
    // Other kinds leave before TextChanged, so no repaint is asked for.
    default: return;
    }
    TextChanged();
}

void modTerminalFeed::pClear()
{
    store_.pClear();
    board_.ResetCounts();
    TextChanged();
}

void modTerminalFeed::pRunStart()
{
    if (settings_.Terminal.ClearOnRun) {
        store_.pClear();
        board_.ResetCounts();
    }
    if (mode_ == 1) {
        // The connect callback runs only when a last port above 0 is known and a callback is set.
        if (settings_.Com.ComLast > 0 && comConnect_) comConnect_(settings_.Com.ComLast);
        clearPending_ = true;
        board_.setState(1);
    }
    TextChanged();
}

void modTerminalFeed::pUpdateRunStatus(const std::string& status)
{
    runStatus_ = status;
    if (view_ != nullptr) view_->TerminalStatusChanged();
}

void modTerminalFeed::pUpdateMode(int mode)
{
    // For example, 5 or -1 become 3.
    mode_ = mode >= 0 && mode <= 3 ? mode : 3;
    if (view_ != nullptr) view_->TerminalStatusChanged();
}

void modTerminalFeed::pUpdateComStatus(const std::string& portStatus, std::uint32_t colour, int baud)
{
    portStatus_ = portStatus;
    portColour_ = colour;
    // A rate of 0 or less keeps the one given before.
    if (baud > 0) baud_ = baud;
    if (view_ != nullptr) view_->TerminalStatusChanged();
}

int modTerminalFeed::baud() const
{
    if (baud_ > 0) return baud_;
    return settings_.CircuitPython.Baud > 0 ? settings_.CircuitPython.Baud : 115200;
}

int modTerminalFeed::pAddRxData(const std::uint8_t* ring, int ringSize, int& ioReadPos, int dataCnt)
{
    std::vector<BoardLine> lines;
    // The counters start again with the run's first board data.
    if (clearPending_) board_.ResetCounts();
    const int taken = board_.Take(ring, ringSize, ioReadPos, dataCnt, lines);
    for (const BoardLine& line : lines) {
        // The traceback callback runs before the line itself is added.
        if (line.traceback && boardTraceback_) boardTraceback_();
        if (clearPending_) {
            clearPending_ = false;
            store_.pClear();
        }
        store_.pAddText(line.text, line.colour, TermScroll::ToEnd);
    }
    // The view is told even when no line was taken.
    TextChanged();
    return taken;
}

}  // namespace pennix
