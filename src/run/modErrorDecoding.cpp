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

struct DecodedTexts {
    std::string code;
    std::string error;
};

DecodedTexts& LastTexts()
{
    static DecodedTexts texts;
    return texts;
}

}  // namespace

int TracebackFileLineNumber(std::string_view line, std::string_view fileName)
{
    // "File" must end within the first six characters, so Python's two-space frame indent fits and
    // the four-space indent of quoted source does not.
    const std::size_t file = FindNoCase(line.substr(0, std::min<std::size_t>(line.size(), 6)), "file", 0);
    if (file == std::string_view::npos) return -1;
    const std::size_t open = line.find('"', file + 4);
    if (open == std::string_view::npos) return -1;
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos) return -1;
    const std::string_view path = line.substr(open + 1, close - open - 1);
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Only the last component counts: an imported "rerun.py" is not the program.
    if (!EqualsNoCase(last, fileName)) return -1;
    std::size_t pos = FindNoCase(line, "line", close + 1);
    if (pos == std::string_view::npos) return -1;
    pos += 4;
    while (pos < line.size() && (line[pos] < '0' || line[pos] > '9')) ++pos;
    int value = 0;
    int digits = 0;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && digits < 6) {
        value = value * 10 + (line[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits > 0 ? value : -1;
}

TracebackStreamDecoder::TracebackStreamDecoder(std::string_view fileName) : name_(fileName)
{
    partial_.reserve(kTracebackLineMax);
}

void TracebackStreamDecoder::Reset()
{
    partial_.clear();
    dropping_ = false;
    afterFileLine_ = false;
    frameSeen_ = false;
    complete_ = false;
    line_ = 0;
    code_.clear();
    error_.clear();
    hasCode_ = false;
    hasError_ = false;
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
    const int number = TracebackFileLineNumber(line, name_);
    if (number < 0 && afterFileLine_) {
        code_ = CleanText(line);
        hasCode_ = true;
    }
    if (number >= 0 || frameSeen_) {
        const std::size_t at = line.substr(0, std::min<std::size_t>(line.size(), 21)).find("Error:");
        if (at != std::string_view::npos) {
            error_ = CleanText(line.substr(at + 6));
            hasError_ = true;
        }
    }
    if (number >= 0) {
        line_ = number;
        frameSeen_ = true;
        complete_ = false;
    } else if (frameSeen_ && line[0] != ' ' && line[0] != '\t' && !StartsWith(line, "Traceback")
               && !StartsWith(line, "During handling") && !StartsWith(line, "The above exception")) {
        complete_ = true;
    }
    afterFileLine_ = number >= 0;
}

int pErrorDecoding_Decode(std::string_view text, std::string_view fileName)
{
    TracebackStreamDecoder decoder(fileName);
    decoder.Feed(text);
    decoder.Finish();
    DecodedTexts& kept = LastTexts();
    if (decoder.HasCodeLine()) kept.code = decoder.CodeLine();
    if (decoder.HasErrorText()) kept.error = decoder.ErrorText();
    return decoder.LineNumber();
}

std::string ErrorMessageText(std::string_view errorText, std::string_view codeLine)
{
    std::string message(errorText);
    message += "\r\n  ";
    message += codeLine;
    return message;
}

std::string pErrorDecoding_GetMessage()
{
    return ErrorMessageText(LastTexts().error, LastTexts().code);
}

std::string pErrorDecoding_GetErrorText()
{
    return LastTexts().error;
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

const char* pErrorDecoding_GetHeadline()
{
    static ErrorHeadlines rotation;
    return rotation.Next();
}

}  // namespace pennix
