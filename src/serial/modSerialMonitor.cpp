/*
 * Turns received serial bytes into the serial monitor's text and typed lines into bytes to send.
 * modSerialMonitorRx takes bytes from the receive ring through pAddRxData, gathers them in rxBuf_,
 * and hands a message to Show. That happens at its terminator, when the buffer fills, or on
 * pTimerTic. Show appends an optional count and time stamp and one formatted row (FormatRow) to
 * text_. The option lists, colour pairs and settings conversions turn stored settings into valid
 * indices. TranslateValues, SendBytes and HistoryLine prepare and record a sent line.
 */
#include "serial/modSerialMonitor.h"

#include "run/modBoardIntake.h"
#include "serial/modComm.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>

namespace pennix {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Per byte value: two hex digits, three decimal digits, eight binary digits, built once.
struct ByteTables {
    char hex[256][2];
    char dec[256][3];
    char bin[256][8];
    ByteTables()
    {
        for (int b = 0; b < 256; ++b) {
            hex[b][0] = kHex[b >> 4];
            hex[b][1] = kHex[b & 15];
            // Always three digits with leading zeros: 7 becomes "007" and 255 becomes "255".
            dec[b][0] = static_cast<char>('0' + b / 100);
            dec[b][1] = static_cast<char>('0' + b / 10 % 10);
            dec[b][2] = static_cast<char>('0' + b % 10);
            for (int i = 0; i < 8; ++i) bin[b][i] = (b >> (7 - i)) & 1 ? '1' : '0';
        }
    }
};

const ByteTables& Tables()
{
    static const ByteTables tables;
    return tables;
}

// A byte drawn in a character column: controls and 127 have no visible cell in the box.
char Visible(std::uint8_t b)
{
    return b < 32 || b == 127 ? '.' : static_cast<char>(b);
}

// Any value outside 0..last becomes the fallback, so a damaged settings value can never index past
// an option list.
int InRange(int value, int last, int fallback)
{
    return value >= 0 && value <= last ? value : fallback;
}

}  // namespace

const std::vector<std::string>& RxFormatTexts()
{
    static const std::vector<std::string> texts = {"ASCII (No Conversions)", "ASCII if 31(20h) to 126(7Eh) else Hex",
                                                   "Hex, ie FF",             "Dec, ie 255",
                                                   "Bin, ie 11111111",       "Hex above ASCII"};
    return texts;
}

const std::vector<std::string>& RxFormatDescriptions()
{
    static const std::vector<std::string> texts = {
        "data shown as ASCII (No Conversions)", "data shown as ASCII if 31(20h) to 126(7Eh) else Hex",
        "data shown as Hexidecimal",            "data shown as Decimal",
        "data shown as Binary",                 "data shown as Hexidecimal above ASCII"};
    return texts;
}

const std::vector<std::string>& RxTermTexts()
{
    static const std::vector<std::string> texts = {"Show on arrival", "Use Timing Separation", " \\r (0Dh)", " \\n (0Ah)",
                                                   "'!' (21h)",       "'#' (23h)",             "'$' (24h)",  "'*' (2Ah)",
                                                   "'@' (40h)",       "Null (00h)",            "FFh"};
    return texts;
}

const std::vector<std::string>& StampTexts()
{
    static const std::vector<std::string> texts = {"None", "Count & Time of Day", "Count & Delta Time"};
    return texts;
}

const std::vector<std::string>& TxTerminatorTexts()
{
    static const std::vector<std::string> texts = {"None", "CRLF (\\r\\n)", "CR (\\r) only", "LF (\\n) only"};
    return texts;
}

const std::vector<std::string>& TxTranslationTexts()
{
    static const std::vector<std::string> texts = {"None", "Hex, Dec or Binary to value"};
    return texts;
}

const std::vector<std::string>& LayoutTexts()
{
    static const std::vector<std::string> texts = {"Receive with Send line", "Receive Only", "Receive Above Transmit",
                                                   "Receive Left of Transmit"};
    return texts;
}

const std::vector<std::string>& TestTexts()
{
    static const std::vector<std::string> texts = {"Load ASCII Table", "Add bytes 00h to 31h"};
    return texts;
}

const std::array<MonitorColours, 8>& ColourOptions()
{
    static constexpr std::array<MonitorColours, 8> options = {{
        {"Black On White", 0x000000, 0xFFFFFF},
        {"Black On Gray", 0x000000, 0xF0F0F0},
        {"Green On Black", 0x00FF00, 0x000000},
        {"Yellow On Black", 0xFFFF00, 0x000000},
        {"Orange On Black", 0xFF8000, 0x000000},
        {"Violet On Black", 0xFF00FF, 0x000000},
        {"Blue On Black", 0x4040FF, 0x000000},
        {"Red On Black", 0xFF0000, 0x000000},
    }};
    return options;
}

// The table follows RxTermTexts in order. Indices 0 ("Show on arrival") and 1 (timing) have no
// single end byte and give -1, as does any index outside 0..10.
int RxTermChar(int termIndex)
{
    static constexpr int kChars[11] = {-1, -1, 13, 10, 33, 35, 36, 42, 64, 0, 255};
    return termIndex >= 0 && termIndex <= 10 ? kChars[termIndex] : -1;
}

std::string HeaderStripText(int stampKind, int format)
{
    std::string text = stampKind == 1   ? "  ctr    hh:mm:ss. ms           "
                       : stampKind == 2 ? "  ctr    sec. ms      "
                                        : " ";
    // An out-of-range format shows the first description instead of reading past the list.
    return text + RxFormatDescriptions()[static_cast<std::size_t>(InRange(format, 5, 0))];
}

MonitorOptions MonitorOptionsFrom(const SerialMonitorSettings& s)
{
    MonitorOptions o;
    // Each field goes through InRange with its list's last index. The send terminator falls back
    // to 1 (CRLF), every other field to 0.
    o.BaudRate = BaudRateByIndex(BaudRateIndex(s.BaudRate));  // no list rate near it: 9600
    o.Layout = InRange(s.Layout, 3, 0);
    o.DataFormat = InRange(s.DataFormat, 5, 0);
    o.RxMsgTerm = InRange(s.RxMsgTerm, 10, 0);
    o.TimeStamp = InRange(s.TimeStamp, 2, 0);
    o.TxMsgTerm = InRange(s.TxMsgTerm, 3, 1);
    o.TxSendOnEnter = s.TxSendOnEnter;
    o.TxMsgTrans = InRange(s.TxMsgTrans, 1, 0);
    o.RxColors = InRange(s.RxColors, 7, 0);
    o.TxColors = InRange(s.TxColors, 7, 0);
    return o;
}

// Copies the fields as they are. Values came through MonitorOptionsFrom or the window's lists, so
// no new check is made here.
void MonitorOptionsStore(const MonitorOptions& o, SerialMonitorSettings& s)
{
    s.BaudRate = o.BaudRate;
    s.Layout = o.Layout;
    s.DataFormat = o.DataFormat;
    s.RxMsgTerm = o.RxMsgTerm;
    s.TimeStamp = o.TimeStamp;
    s.TxMsgTerm = o.TxMsgTerm;
    s.TxSendOnEnter = o.TxSendOnEnter;
    s.TxMsgTrans = o.TxMsgTrans;
    s.RxColors = o.RxColors;
    s.TxColors = o.TxColors;
}

void FormatRow(int format, const std::uint8_t* bytes, int n, std::string& out, int indent)
{
    // With no bytes, only the hex-above-ASCII format adds anything: the newline and indent of its
    // second row.
    if (bytes == nullptr || n <= 0) {
        if (format == 5) out.append("\n").append(static_cast<std::size_t>(std::max(indent, 0)), ' ');
        return;
    }
    const ByteTables& t = Tables();
    const std::size_t count = static_cast<std::size_t>(n);
    switch (format) {
    case 1:
        out.reserve(out.size() + count * 4);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t b = bytes[i];
            // Bytes from 31 to 126 are kept as characters; the rest become two hex digits in angle
            // brackets, so CR gives "<0D>".
            if (b >= 31 && b <= 126) {
                out += static_cast<char>(b);
            } else {
                out += '<';
                out.append(t.hex[b], 2);
                out += '>';
            }
        }
        return;
    case 2:
    case 3:
    case 4:
    case 5: {
        const std::size_t width = format == 3 ? 3 : format == 4 ? 8 : 2;
        const std::size_t start = out.size();
        // Each byte takes its width plus one separating space, with none after the last. Three
        // bytes in hex fill 3 * 3 - 1 = 8 chars, "41 42 43". The same bytes in decimal fill 3 * 4
        // - 1 = 11.
        out.resize(start + count * (width + 1) - 1, ' ');
        char* p = out.data() + start;
        for (std::size_t i = 0; i < count; ++i, p += width + 1) {
            const std::uint8_t b = bytes[i];
            const char* digits = format == 3 ? t.dec[b] : format == 4 ? t.bin[b] : t.hex[b];
            std::copy(digits, digits + width, p);
        }
        if (format != 5) return;
        // Each character under the second digit of its hex pair.
        out += '\n';
        out.append(static_cast<std::size_t>(std::max(indent, 0)), ' ');
        const std::size_t row = out.size();
        out.resize(row + count * 3 - 1, ' ');
        // Byte i's hex pair starts at i * 3, so its character goes at i * 3 + 1, under the second
        // digit.
        for (std::size_t i = 0; i < count; ++i) out[row + i * 3 + 1] = Visible(bytes[i]);
        return;
    }
    default:
        out.reserve(out.size() + count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t b = bytes[i];
            // Format 0 drops CR and LF, since Show ends the row itself, and writes each NUL as
            // byte 1.
            if (b == 13 || b == 10) continue;
            out += b == 0 ? '\x01' : static_cast<char>(b);
        }
        return;
    }
}

std::string TimeStampText(int counter, const TimeOfDay& t)
{
    char buf[32];
    // Every field is clamped to its printed width, so the text is always 18 chars and fits the
    // buffer; for example "007 14:05:09.042  ".
    std::snprintf(buf, sizeof buf, "%03d %02d:%02d:%02d.%03d  ", std::clamp(counter, 0, 999), std::clamp(t.hour, 0, 99),
                  std::clamp(t.minute, 0, 99), std::clamp(t.second, 0, 99), std::clamp(t.millisecond, 0, 999));
    return buf;
}

std::string DeltaStampText(int counter, std::int64_t deltaMs)
{
    // The clamp caps the delta at 99.999 s, so the seconds always take two digits; 1234 ms prints
    // as "01.234".
    const auto ms = static_cast<int>(std::clamp<std::int64_t>(deltaMs, 0, 99999));
    char buf[24];
    std::snprintf(buf, sizeof buf, "%03d %02d.%03d  ", std::clamp(counter, 0, 999), ms / 1000, ms % 1000);
    return buf;
}

std::string AsciiTableText()
{
    const ByteTables& t = Tables();
    std::string text = "Dec Hex Char\n--- --- ----";
    for (int b = 0; b < 256; ++b) {
        text += '\n';
        text.append(t.dec[b], 3);
        text += ' ';
        text.append(t.hex[b], 2);
        text += "  ";
        text += Visible(static_cast<std::uint8_t>(b));
    }
    return text;
}

BoxTrim BoxTrimFor(std::int64_t boxLength, std::int64_t addLength)
{
    BoxTrim trim;
    boxLength = std::max<std::int64_t>(boxLength, 0);
    addLength = std::max<std::int64_t>(addLength, 0);
    const std::int64_t total = boxLength + addLength;
    if (total <= kBoxMaxChars) return trim;
    const std::int64_t cut = (total - kBoxMaxChars + kBoxCutChars - 1) / kBoxCutChars * kBoxCutChars;
    trim.fromBox = static_cast<int>(std::min(cut, boxLength));
    trim.fromNew = cut - trim.fromBox;
    return trim;
}

MonitorClock SystemMonitorClock()
{
    MonitorClock clock;
    // The steady clock is used for tick times, so changes to the wall clock do not bend delta
    // stamps.
    clock.tickMs = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    clock.timeOfDay = [] {
        const auto now = std::chrono::system_clock::now();
        const std::time_t secs = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        // localtime_r fills a local copy; it is the POSIX form of the call.
        localtime_r(&secs, &local);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
        // Milliseconds come from the same instant as the seconds. A negative remainder, from a
        // time before the epoch, is moved into 0..999.
        return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms < 0 ? ms + 1000 : ms)};
    };
    return clock;
}

modSerialMonitorRx::modSerialMonitorRx(MonitorClock clock) : clock_(std::move(clock))
{
    // Only the missing clock functions are filled in from the system clock, so a test can supply
    // just one of them.
    if (!clock_.tickMs || !clock_.timeOfDay) {
        const MonitorClock system = SystemMonitorClock();
        if (!clock_.tickMs) clock_.tickMs = system.tickMs;
        if (!clock_.timeOfDay) clock_.timeOfDay = system.timeOfDay;
    }
    // Both tick marks start at construction, so the first delta stamp counts from then.
    ResetTicks();
}

void modSerialMonitorRx::SetOptions(int format, int termIndex, int stampKind)
{
    format_ = InRange(format, 5, 0);
    termIndex_ = InRange(termIndex, 10, 0);
    // The terminator byte is looked up once here, so the receive loop only compares.
    termChar_ = RxTermChar(termIndex_);
    stamp_ = InRange(stampKind, 2, 0);
}

void modSerialMonitorRx::ResetTicks()
{
    lastDataTick_ = prevMsgTick_ = clock_.tickMs();
}

int modSerialMonitorRx::pAddRxData(const std::uint8_t* dataBfr, int bfrSize, int& ioBfrPtrOut, int dataCnt)
{
    // RingReadCount gives the number of bytes to take. With nothing to take, the ring position,
    // the last data tick and the totals stay as they are.
    const int count = modBoardIntake::RingReadCount(dataBfr, bfrSize, ioBfrPtrOut, dataCnt);
    if (count == 0) return 0;
    lastDataTick_ = clock_.tickMs();
    constexpr std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
    const auto counted = static_cast<std::uint32_t>(dataCnt);
    // Saturating add: when the count would reach the 32-bit limit, the total stays where it is.
    if (counted < top - rxTotalBytes_) rxTotalBytes_ += counted;
    int pos = ioBfrPtrOut;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t b = dataBfr[pos];
        // Steps through the ring and wraps to 0 at bfrSize. The final position is written back to
        // ioBfrPtrOut after the loop, so the caller's reader moves by exactly count bytes.
        pos = pos + 1 == bfrSize ? 0 : pos + 1;
        rxBuf_[static_cast<std::size_t>(rxPending_++)] = b;
        // In "Show on arrival" mode, an LF ends the message. In the fixed-byte modes, only
        // termChar_ does. In timing mode termChar_ is -1, so no byte ends a message.
        const bool complete = termIndex_ == kRxTermShowOnArrival ? b == 10 : termChar_ >= 0 && b == termChar_;
        if (complete)
            Show(true);
        else if (rxPending_ == kRxBufSize)
            Show(termIndex_ == kRxTermTiming);  // a full buffer shows as the tick would, so nothing wraps
    }
    ioBfrPtrOut = pos;
    return count;
}

void modSerialMonitorRx::pTimerTic()
{
    lastDataTick_ = clock_.tickMs();
    // Each tick shows whatever is pending. Only in timing mode does that row end with a line
    // break; otherwise the text continues on the same line at the next byte.
    if (rxPending_ > 0) Show(termIndex_ == kRxTermTiming);
}

void modSerialMonitorRx::ClearCounts()
{
    rxTotalBytes_ = 0;
    rxMsgCount_ = 0;
    TakeText();
}

void modSerialMonitorRx::Show(bool lineEnd)
{
    const int n = rxPending_;
    rxPending_ = 0;
    // When the running total is exactly 1, the text so far is dropped and clearBox_ is set.
    if (rxTotalBytes_ == 1) {
        text_.clear();
        clearBox_ = true;
    }
    int indent = 0;
    if (stamp_ == 1) {
        text_ += TimeStampText(msgCounter_, clock_.timeOfDay());
        indent = 18;
    } else if (stamp_ == 2) {
        text_ += DeltaStampText(msgCounter_, lastDataTick_ - prevMsgTick_);
        prevMsgTick_ = lastDataTick_;
        indent = 12;
    }
    FormatRow(format_, rxBuf_.data(), n, text_, indent);
    // Hex-above-ASCII ends with a blank line so that consecutive two-row messages stay apart.
    if (lineEnd) text_ += format_ == 5 ? "\n\n" : "\n";
    // The counter wraps from 999 to 0, to match the three digits the stamps print.
    msgCounter_ = msgCounter_ >= 999 ? 0 : msgCounter_ + 1;
    if (rxMsgCount_ < std::numeric_limits<std::uint32_t>::max()) ++rxMsgCount_;
}

std::vector<std::uint8_t> TranslateValues(const std::string& text, int* errors)
{
    std::vector<std::uint8_t> out;
    int bad = 0;
    char token[8];
    int kept = 0;
    const auto isHex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    // For letters, OR 0x20 folds upper case to lower case, so 'A' and 'a' both give 10.
    const auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    const auto endToken = [&] {
        if (kept == 0) return;  // two delimiters in a row: nothing
        // A token's length picks its base: 2 means hex, 3 means decimal (all digits, at most 255),
        // 8 means binary (only 0 and 1). "41 066 01000011" gives 0x41, 66 and 0x43. "256", "4" and
        // "ABC" each count as one error.
        if (kept == 2) {
            out.push_back(static_cast<std::uint8_t>(digit(token[0]) * 16 + digit(token[1])));
        } else if (kept == 3 && std::all_of(token, token + 3, [](char c) { return c >= '0' && c <= '9'; }) &&
                   (token[0] - '0') * 100 + (token[1] - '0') * 10 + (token[2] - '0') <= 255) {
            out.push_back(static_cast<std::uint8_t>((token[0] - '0') * 100 + (token[1] - '0') * 10 + (token[2] - '0')));
        } else if (kept == 8 && std::all_of(token, token + 8, [](char c) { return c == '0' || c == '1'; })) {
            int v = 0;
            for (char c : token) v = v * 2 + (c - '0');
            out.push_back(static_cast<std::uint8_t>(v));
        } else {
            ++bad;
        }
        kept = 0;
    };
    for (const char c : text) {
        if (isHex(c)) {
            // Characters past the eighth of a token are not stored, so token never overflows.
            if (kept < 8) token[kept++] = c;
        } else {
            endToken();
        }
    }
    // Without this call, a value at the very end of the text with no delimiter after it would be
    // lost.
    endToken();  // the last token ends with the text
    // errors may be null when the caller does not want the count.
    if (errors) *errors = bad;
    return out;
}

std::vector<std::uint8_t> SendBytes(const std::string& typed, int translation, int terminator)
{
    std::vector<std::uint8_t> bytes =
        translation == 1 ? TranslateValues(typed) : std::vector<std::uint8_t>(typed.begin(), typed.end());
    // The terminator indices follow TxTerminatorTexts: 1 adds CR LF, 2 CR, 3 LF. Any other value
    // adds nothing.
    switch (terminator) {
    case 1:
        bytes.push_back(13);
        bytes.push_back(10);
        break;
    case 2: bytes.push_back(13); break;
    case 3: bytes.push_back(10); break;
    default: break;
    }
    return bytes;
}

std::string HistoryLine(const std::string& typed, std::int64_t written, std::int64_t total, const std::string& reason)
{
    // A fully sent line, or one where no bytes were due, is recorded unchanged. Otherwise the note
    // gives the reason, or "write failed" when none is given. Three of five bytes gives "abc   (3
    // of 5 bytes sent: write failed)".
    if (total <= 0 || written >= total) return typed;
    const std::string why = reason.empty() ? std::string("write failed") : reason;
    if (written <= 0) return typed + "   (not sent: " + why + ")";
    return typed + "   (" + std::to_string(written) + " of " + std::to_string(total) + " bytes sent: " + why + ")";
}

std::string MonitorHelpCaption()
{
    return "Help:  Serial Monitor/Terminal";
}

std::string MonitorHelpText()
{
    return "------------------------------ Serial Monitor/Terminal ------------------------------\n"
           "This window shows the data a microcontroller board sends on its serial port, and sends\n"
           "the lines you type to the board. \"Select Port\" picks the port; \"Open\" and \"Close\"\n"
           "connect and disconnect it.\n"
           "\n"
           "------------------------------ Baud Rate ------------------------------\n"
           "The baud rate must match the rate the program on the board sets. If the received\n"
           "characters look like nonsense, the rate is most likely wrong. Changing it closes the\n"
           "port and opens it again at the new rate.\n"
           "\n"
           "------------------------------ Rx (Received) Data ------------------------------\n"
           "Format: how each received byte is shown. For the bytes A, B, C, carriage return, line feed:\n"
           "  ASCII (No Conversions):                 ABC\n"
           "  ASCII if 31(20h) to 126(7Eh) else Hex:  ABC<0D><0A>\n"
           "  Hex, ie FF:                             41 42 43 0D 0A\n"
           "  Dec, ie 255:                            065 066 067 013 010\n"
           "  Bin, ie 11111111:                       01000001 01000010 01000011 00001101 00001010\n"
           "  Hex above ASCII:                        41 42 43 0D 0A\n"
           "                                           A  B  C  .  .\n"
           "ASCII suits boards that print text; the second format also shows the invisible bytes;\n"
           "Hex, Dec and Bin show the exact values of binary data; Hex above ASCII shows both.\n"
           "\n"
           "Message Termination: a message ends at a line feed (\"Show on arrival\": text is shown as\n"
           "it arrives), after a pause in the data (\"Use Timing Separation\"), or at one chosen byte\n"
           "(CR, LF, '!', '#', '$', '*', '@', Null or FFh). Count/Time Stamp puts a message number and\n"
           "the time of day, or the time since the previous message, in front of each message.\n"
           "\n"
           "------------------------------ Tx (Transmitted) Data ------------------------------\n"
           "Send Terminator Char: the bytes added after each line you send (CRLF, CR, LF or none).\n"
           "Send on Enter key press: Enter sends the line; otherwise use the \"Send\" button.\n"
           "Translation \"Hex, Dec or Binary to value\" sends the values of the numbers you type:\n"
           "two hex digits, three decimal digits or eight binary digits per byte. Each of these\n"
           "lines sends A, B, C:\n"
           "  41 42 43\n"
           "  065 066 067\n"
           "  01000001 01000010 01000011\n"
           "  41 066 01000011\n"
           "Other numbers are left out.\n"
           "\n"
           "------------------------------ Rx Data Tests ------------------------------\n"
           "\"Load ASCII Table\" shows every byte value with its decimal and hex value. \"Add bytes\n"
           "00h to 31h\" passes the bytes 0 to 31 through the display as if they had been received,\n"
           "so you can try the formats without a board.\n";
}

}  // namespace pennix
