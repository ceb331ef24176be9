#pragma once
// The terminal's numbers: the colour code of each line of text, and the kinds of text its owners
// hand it (frmTerminal::pUpdate). The underlying values are those numbers.

namespace pennix {

// Colour of a terminal line.
enum class TermColour : int {
    White = 1,   // command echo, board status
    Yellow = 2,  // the system's own messages
    Green = 3,   // standard output, board output
    Red = 4,     // standard error, board output after a traceback
};

// A kind of text given to the terminal.
enum class TermKind : int {
    Command = 0,  // the run's command line: white, followed by two line ends
    Message = 1,  // start failures and save errors: yellow, followed by two line ends
    Stderr = 2,   // the program's standard error, as it came: red
    Stdout = 3,   // the program's standard output, as it came: green
};

// The colour a kind is shown in.
constexpr TermColour ColourOfKind(TermKind kind) noexcept
{
    switch (kind) {
    case TermKind::Command: return TermColour::White;
    case TermKind::Message: return TermColour::Yellow;
    case TermKind::Stderr: return TermColour::Red;
    case TermKind::Stdout: break;
    }
    return TermColour::Green;
}

}  // namespace pennix
