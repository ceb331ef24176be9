#pragma once
// Finds the failing line of the user's program in a Python traceback written to standard error,
// together with the failing source line and the error description, and gives out the joke
// headlines of the error message window.
//
// A traceback line names the program ("a file line") when "File" begins within its first three
// characters (letter case ignored), is followed by a double-quoted path, then by "line" and a
// number of which at most the first 6 digits count. The path runs up to the `", line ` that follows
// it, so a folder name may hold a double quote. When the full path of the program is known the
// quoted path must equal it exactly; otherwise its last component must equal the program's file name
// (letter case ignored). The indented line right after a file line is the source line (the code
// line).
//
// Standard error is read as a series of tracebacks: a "Traceback" header or a frame starts one, and
// its closing line is the first unindented line after its last frame that is not a header or a
// chaining separator ("During handling of the above exception...", "The above exception was...").
// The closing line gives the error text: what follows "Error:" when that ends within the line's
// first 21 characters; otherwise, for a line "Name: text" or "Name" (a dotted identifier), the text
// or the name itself (KeyboardInterrupt, AssertionError). Frame, code and closing lines printed
// behind an exception group's "  | " and "+-+-" prefixes read as unprefixed ones.
//
// The answer is the last traceback that names the program: its innermost frame in the program, that
// frame's code line and the traceback's error text. A traceback still unfinished when asked (or when
// the stream ends) counts once it names the program. Both texts keep at most kErrorTextMax bytes, cut
// on a UTF-8 character boundary, without control bytes.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace pennix {

inline constexpr std::size_t kErrorTextMax = 100;
// Bytes kept of any one standard-error line; the rest of a longer line is dropped unread, and so
// is a UTF-8 character that the cut would split.
inline constexpr std::size_t kTracebackLineMax = 4096;

// The per-run decoder: fed standard error as it arrives, in chunks cut anywhere, it splits whole
// lines at every CR and every LF (empty lines are skipped) and keeps only the last answer, so its
// memory stays below kTracebackLineMax plus the two texts whatever the input.
class TracebackStreamDecoder {
public:
    // `fileName` is the program's file name ("run.py"); compared without letter case.
    explicit TracebackStreamDecoder(std::string_view fileName = "run.py");

    // The full path of the program as it was run ("/home/ada/Pennix/run.py"); a frame then names
    // the program only when its quoted path is exactly this. Empty, or not an absolute path: the
    // file name rule applies. Kept across Reset(); set it before feeding.
    void SetProgramPath(std::string_view path);

    // Forgets everything but the file name and the program path (a new run).
    void Reset();
    // Decodes every line that `bytes` completes; an unfinished line waits for the next chunk.
    void Feed(std::string_view bytes);
    // The stream has ended: a pending unfinished line is decoded as a line.
    void Finish();

    // The answer so far (see above). The number of its frame, 0 when none (a file line may also say
    // line 0).
    int LineNumber() const noexcept { return Answer().line; }
    // True when some traceback so far names the program.
    bool ProgramFrameSeen() const noexcept { return Answer().frame; }
    // True when, after the last file line, the traceback's closing exception line has arrived.
    bool TracebackComplete() const noexcept { return complete_; }
    const std::string& CodeLine() const noexcept { return Answer().code; }
    const std::string& ErrorText() const noexcept { return Answer().error; }
    bool HasCodeLine() const noexcept { return Answer().hasCode; }
    bool HasErrorText() const noexcept { return Answer().hasError; }
    // Bytes held for an unfinished line (at most kTracebackLineMax).
    std::size_t PendingBytes() const noexcept { return partial_.size(); }

private:
    struct Traceback {
        bool frame = false;  // a frame of the program was seen
        bool anyFrame = false;
        int line = 0;
        std::string code;
        std::string error;
        bool hasCode = false;
        bool hasError = false;
    };

    const Traceback& Answer() const noexcept;
    void Line(std::string_view line);
    void Content(std::string_view line);
    void Close();
    bool NamesProgram(std::string_view path) const noexcept;

    std::string name_;
    std::string path_;
    std::string partial_;
    bool dropping_ = false;  // the current line passed kTracebackLineMax: skip to its end
    bool group_ = false;     // inside an exception group's prefixed lines
    bool open_ = false;      // a traceback has begun and has not closed
    bool complete_ = false;
    bool afterFileLine_ = false;
    Traceback current_;
    Traceback last_;  // the last closed traceback that names the program
};

// The number of the file line in `line` (one line, no line ends), or -1 when it is not a file line
// naming `fileName`. Exposed for tests.
int TracebackFileLineNumber(std::string_view line, std::string_view fileName);

// What a whole text decodes to: the number of its last file line naming the file (0 when there is
// none), and the code line and the error text of that traceback (empty when it holds none).
struct DecodedText {
    int line = 0;
    std::string codeLine;
    std::string errorText;
};

// Decodes a whole text with the rules above, for a program known only by its file name.
DecodedText pErrorDecoding_Decode(std::string_view text, std::string_view fileName);
// The message window's text: the error text, CR LF, two spaces and the code line.
std::string ErrorMessageText(std::string_view errorText, std::string_view codeLine);

// The joke headlines of the error message window, given out in order and then again from the start.
inline constexpr std::size_t kErrorHeadlineCount = 19;
const std::array<const char*, kErrorHeadlineCount>& ErrorHeadlineList();

class ErrorHeadlines {
public:
    // The headline at the index, then the index moves on (back to 0 after the last one).
    const char* Next() noexcept;
    std::size_t index() const noexcept { return index_; }

private:
    std::size_t index_ = 0;
};

}  // namespace pennix
