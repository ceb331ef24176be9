#pragma once
// Finds the failing line of the user's program in a Python traceback written to standard error,
// together with the failing source line and the error description, and gives out the joke
// headlines of the error message window.
//
// A traceback line names the program ("a file line") when "File" begins within its first three
// characters (letter case ignored), is followed by a double-quoted path whose last component equals
// the program's file name (letter case ignored), then by "line" and a number of which at most the
// first 6 digits count. The non-empty line right after a file line is the source line (the code
// line). Once a file line has been seen, a line with "Error:" (exact case) ending within its first
// 21 characters gives the error text: what follows it, from its first non-space character. Both
// texts keep at most kErrorTextMax bytes, cut on a UTF-8 character boundary, without control bytes.
// The last file line wins, so for a traceback through several functions the innermost frame in the
// program's own file is the answer; frames in library files are ignored.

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

    // Forgets everything but the file name (a new run).
    void Reset();
    // Decodes every line that `bytes` completes; an unfinished line waits for the next chunk.
    void Feed(std::string_view bytes);
    // The stream has ended: a pending unfinished line is decoded as a line.
    void Finish();

    // The number of the last file line, 0 when none (a file line may also say line 0).
    int LineNumber() const noexcept { return line_; }
    // True once a file line has been seen.
    bool ProgramFrameSeen() const noexcept { return frameSeen_; }
    // True when, after the last file line, the traceback's closing exception line has arrived: an
    // unindented line that is neither a "Traceback" header nor a chained-exception separator.
    bool TracebackComplete() const noexcept { return complete_; }
    const std::string& CodeLine() const noexcept { return code_; }
    const std::string& ErrorText() const noexcept { return error_; }
    bool HasCodeLine() const noexcept { return hasCode_; }
    bool HasErrorText() const noexcept { return hasError_; }
    // Bytes held for an unfinished line (at most kTracebackLineMax).
    std::size_t PendingBytes() const noexcept { return partial_.size(); }

private:
    void Line(std::string_view line);

    std::string name_;
    std::string partial_;
    bool dropping_ = false;  // the current line passed kTracebackLineMax: skip to its end
    bool afterFileLine_ = false;
    bool frameSeen_ = false;
    bool complete_ = false;
    int line_ = 0;
    std::string code_;
    std::string error_;
    bool hasCode_ = false;
    bool hasError_ = false;
};

// The number of the file line in `line` (one line, no line ends), or -1 when it is not a file line
// naming `fileName`. Exposed for tests.
int TracebackFileLineNumber(std::string_view line, std::string_view fileName);

// Decodes a whole text with the rules above and returns the number of its last file line naming
// `fileName`, 0 when there is none. The code line and the error text kept for GetMessage and
// GetErrorText are replaced only when the text holds one.
int pErrorDecoding_Decode(std::string_view text, std::string_view fileName);
// The error text, CR LF, two spaces and the code line.
std::string pErrorDecoding_GetMessage();
std::string pErrorDecoding_GetErrorText();
// The message of a decoder's texts, in the form of pErrorDecoding_GetMessage.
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

// The program's one rotation: the first error after start-up gets "What the Sigma!".
const char* pErrorDecoding_GetHeadline();

}  // namespace pennix
