#include "run/modErrorDecoding.h"

#include <algorithm>

namespace pennix {

namespace {

unsigned char Lower(unsigned char c) noexcept
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(static_cast<unsigned char>(a[i])) != Lower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Position of `word` (lower case) in `text` from `from`, letter case ignored; npos when absent.
std::size_t FindNoCase(std::string_view text, std::string_view word, std::size_t from) noexcept
{
    if (word.empty() || text.size() < word.size()) return std::string_view::npos;
    for (std::size_t i = from; i + word.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < word.size() && Lower(static_cast<unsigned char>(text[i + k])) == static_cast<unsigned char>(word[k]))
            ++k;
        if (k == word.size()) return i;
    }
    return std::string_view::npos;
}

// From the first non-space character, without control bytes, at most kErrorTextMax bytes and
// never ending inside a UTF-8 sequence (the windows show the text as UTF-8).
std::string CleanText(std::string_view line)
{
    std::size_t start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    std::string out;
    out.reserve(kErrorTextMax);
    for (std::size_t i = start; i < line.size() && out.size() < kErrorTextMax + 4; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == '\t') out.push_back(' ');
        else if (c >= 32 && c != 127) out.push_back(static_cast<char>(c));
    }
    if (out.size() > kErrorTextMax) {
        std::size_t cut = kErrorTextMax;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

// The length of `text` without the UTF-8 sequence that cutting it short may have left
// unfinished at its end, so a cut line still shows whole characters.
std::size_t WholeUtf8Length(std::string_view text) noexcept
{
    std::size_t lead = text.size();
    std::size_t continuations = 0;
    while (lead > 0 && continuations < 3 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) {
        --lead;
        ++continuations;
    }
    if (lead == 0) return text.size();
    const auto c = static_cast<unsigned char>(text[lead - 1]);
    if (c < 0xC0) return text.size();  // ASCII, or no lead byte to judge by
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    return continuations + 1 < length ? lead - 1 : text.size();
}

bool StartsWith(std::string_view text, std::string_view head) noexcept
{
    return text.substr(0, head.size()) == head;
}

bool IsBlank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

bool IdentifierStart(unsigned char c) noexcept
{
    // Bytes of non-ASCII letters count too: Python names may hold them.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool IdentifierPart(unsigned char c) noexcept
{
    return IdentifierStart(c) || (c >= '0' && c <= '9');
}

// The error text of a traceback's closing line; false when the line is not an exception line.
bool ClosingLineText(std::string_view line, std::string& text)
{
    // The long-standing rule first, so "…Error: text" lines give what they always gave.
    const std::size_t at = line.substr(0, std::min<std::size_t>(line.size(), 21)).find("Error:");
    if (at != std::string_view::npos) {
        text = CleanText(line.substr(at + 6));
        return true;
    }
    // "Name: text" or "Name", the name a dotted identifier ("json.decoder.JSONDecodeError").
    std::size_t i = 0;
    for (;;) {
        if (i >= line.size() || !IdentifierStart(static_cast<unsigned char>(line[i]))) return false;
        while (i < line.size() && IdentifierPart(static_cast<unsigned char>(line[i]))) ++i;
        if (i + 1 < line.size() && line[i] == '.' && IdentifierStart(static_cast<unsigned char>(line[i + 1]))) {
            ++i;
            continue;
        }
        break;
    }
    if (i == line.size()) {
        text = CleanText(line);
        return true;
    }
    if (line[i] == ':' && (i + 1 == line.size() || line[i + 1] == ' ')) {
        text = CleanText(line.substr(i + 1));
        return true;
    }
    return false;
}

struct Frame {
    std::string_view path;
    int line = -1;
};

// Reads a traceback file line: "File" ending within the first six characters (so Python's
// two-space frame indent fits and the four-space indent of quoted source does not), a quoted path,
// "line" and at most 6 digits. `line` stays -1 when it is not one.
Frame ReadFrame(std::string_view line) noexcept
{
    Frame frame;
    const std::size_t file = FindNoCase(line.substr(0, std::min<std::size_t>(line.size(), 6)), "file", 0);
    if (file == std::string_view::npos) return frame;
    const std::size_t open = line.find('"', file + 4);
    if (open == std::string_view::npos) return frame;
    // The path ends at the `", line ` Python writes after it, so a folder may hold a quote.
    std::size_t close = std::string_view::npos;
    for (std::size_t q = line.find('"', open + 1); q != std::string_view::npos; q = line.find('"', q + 1)) {
        if (line.substr(q + 1, 2) == ", " && FindNoCase(line.substr(q + 3, 5), "line ", 0) == 0) {
            close = q;
            break;
        }
    }
    if (close == std::string_view::npos) close = line.find('"', open + 1);
    if (close == std::string_view::npos) return frame;
    std::size_t pos = FindNoCase(line, "line", close + 1);
    if (pos == std::string_view::npos) return frame;
    pos += 4;
    while (pos < line.size() && (line[pos] < '0' || line[pos] > '9')) ++pos;
    int value = 0;
    int digits = 0;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && digits < 6) {
        value = value * 10 + (line[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits == 0) return frame;
    frame.path = line.substr(open + 1, close - open - 1);
    frame.line = value;
    return frame;
}

bool LastComponentIs(std::string_view path, std::string_view fileName) noexcept
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Only the last component counts: an imported "rerun.py" is not the program.
    return EqualsNoCase(last, fileName);
}

bool IsHeader(std::string_view line) noexcept
{
    return StartsWith(line, "Traceback") || StartsWith(line, "Exception Group Traceback");
}

bool IsChainSeparator(std::string_view line) noexcept
{
    return StartsWith(line, "During handling") || StartsWith(line, "The above exception");
}

}  // namespace

int TracebackFileLineNumber(std::string_view line, std::string_view fileName)
{
    const Frame frame = ReadFrame(line);
    if (frame.line < 0 || !LastComponentIs(frame.path, fileName)) return -1;
    return frame.line;
}

TracebackStreamDecoder::TracebackStreamDecoder(std::string_view fileName) : name_(fileName)
{
    partial_.reserve(kTracebackLineMax);
}

void TracebackStreamDecoder::SetProgramPath(std::string_view path)
{
    // A relative path is not what Python quotes (it makes the script's path absolute).
    path_ = StartsWith(path, "/") ? std::string(path) : std::string();
}

void TracebackStreamDecoder::Reset()
{
    partial_.clear();
    dropping_ = false;
    group_ = false;
    open_ = false;
    complete_ = false;
    afterFileLine_ = false;
    current_ = Traceback{};
    last_ = Traceback{};
}

const TracebackStreamDecoder::Traceback& TracebackStreamDecoder::Answer() const noexcept
{
    // An unfinished traceback that already names the program is the newest word on the run.
    return (open_ && current_.frame) ? current_ : last_;
}

bool TracebackStreamDecoder::NamesProgram(std::string_view path) const noexcept
{
    return path_.empty() ? LastComponentIs(path, name_) : path == path_;
}

void TracebackStreamDecoder::Feed(std::string_view bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        const char* eol = p;
        while (eol < end && *eol != '\n' && *eol != '\r') ++eol;
        const std::size_t length = static_cast<std::size_t>(eol - p);
        if (!dropping_) {
            const std::size_t room = kTracebackLineMax - partial_.size();
            if (eol < end && partial_.empty() && length <= room) {
                // The usual case: the whole line is in this chunk, so no copy is needed.
                Line(std::string_view(p, length));
            } else {
                partial_.append(p, std::min(length, room));
                // Past the limit the rest of the line is skipped unread: memory stays flat.
                if (length > room) {
                    dropping_ = true;
                    partial_.resize(WholeUtf8Length(partial_));
                }
            }
        }
        if (eol == end) break;
        if (!partial_.empty()) Line(partial_);
        partial_.clear();
        dropping_ = false;
        p = eol + 1;
    }
}

void TracebackStreamDecoder::Finish()
{
    if (!partial_.empty()) Line(partial_);
    partial_.clear();
    dropping_ = false;
}

void TracebackStreamDecoder::Line(std::string_view line)
{
    if (line.empty()) return;
    std::size_t indent = 0;
    while (indent < line.size() && line[indent] == ' ') ++indent;
    const std::string_view rest = line.substr(indent);
    if (!group_ && StartsWith(rest, "+ Exception Group Traceback")) group_ = true;
    if (group_) {
        if (rest.empty() || (rest[0] != '|' && rest[0] != '+')) {
            group_ = false;  // the group has been printed: back to plain lines
        } else {
            // Every depth carries one marker: "| " before a line, "+-" before a separator.
            std::string_view inner = rest.substr(1);
            if (rest[0] == '+' && !inner.empty() && inner[0] == '-') {
                afterFileLine_ = false;
                return;
            }
            if (!inner.empty() && inner[0] == ' ') inner.remove_prefix(1);
            if (!inner.empty()) Content(inner);
            return;
        }
    }
    Content(line);
}

void TracebackStreamDecoder::Close()
{
    if (current_.frame) last_ = current_;
    open_ = false;
}

void TracebackStreamDecoder::Content(std::string_view line)
{
    const Frame frame = ReadFrame(line);
    if (frame.line >= 0) {
        if (!open_) {
            current_ = Traceback{};
            open_ = true;
        }
        complete_ = false;
        current_.anyFrame = true;
        afterFileLine_ = NamesProgram(frame.path);
        if (afterFileLine_) {
            // The code line belongs to the frame it follows, never to an earlier one.
            current_.frame = true;
            current_.line = frame.line;
            current_.code.clear();
            current_.hasCode = false;
        }
        return;
    }
    const bool wasAfterFileLine = afterFileLine_;
    afterFileLine_ = false;
    if (IsHeader(line)) {
        // A header before the last one closed: keep what that one found, as a closed traceback.
        if (open_) Close();
        current_ = Traceback{};
        open_ = true;
        complete_ = false;
        return;
    }
    if (IsChainSeparator(line)) return;
    if (!open_) return;
    if (IsBlank(line[0])) {
        // Python indents the source it quotes; anything else indented (carets, library source)
        // says nothing about the answer.
        if (wasAfterFileLine) {
            current_.code = CleanText(line);
            current_.hasCode = true;
        }
        return;
    }
    if (!current_.anyFrame) return;
    std::string text;
    if (ClosingLineText(line, text)) {
        current_.error = std::move(text);
        current_.hasError = true;
    }
    complete_ = true;
    Close();
}

DecodedText pErrorDecoding_Decode(std::string_view text, std::string_view fileName)
{
    TracebackStreamDecoder decoder(fileName);
    decoder.Feed(text);
    decoder.Finish();
    DecodedText out;
    out.line = decoder.LineNumber();
    if (decoder.HasCodeLine()) out.codeLine = decoder.CodeLine();
    if (decoder.HasErrorText()) out.errorText = decoder.ErrorText();
    return out;
}

std::string ErrorMessageText(std::string_view errorText, std::string_view codeLine)
{
    std::string message(errorText);
    message += "\r\n  ";
    message += codeLine;
    return message;
}

const std::array<const char*, kErrorHeadlineCount>& ErrorHeadlineList()
{
    static const std::array<const char*, kErrorHeadlineCount> list = {
        "What the Sigma!",
        "Your code PMO",
        "Code is L Rizz",
        "Code is not skibidi",
        "Code is not alpha material",
        "Code is janky",
        "Your code is tweakin",
        "Put the fries in the bag",
        "Code is from Ohio",
        "Grubnik Tax! You lost points",
        "GOAT coder, Not",
        "Your code is not slay",
        "No flex with your code",
        "Your code is mid.",
        "Big L with this code",
        "Your code aint bussin'",
        "Your code PMO!",
        "Your code is tweakin!",
        "Grubnik Tax! You lost points.",
    };
    return list;
}

const char* ErrorHeadlines::Next() noexcept
{
    const char* headline = ErrorHeadlineList()[index_];
    index_ = (index_ + 1) % kErrorHeadlineCount;
    return headline;
}

}  // namespace pennix
