#pragma once
// The serial monitor's logic, apart from any window: how received bytes are framed into messages
// and written as rows (six formats, optional count and time stamps), how a typed line becomes the
// bytes sent, the option lists with their ranges and the rule that keeps the received box bounded.
//
// Text produced here is Latin-1 (one character per byte, so columns line up) with "\n" as the line
// break; the window turns each "\n" into its own line break.

#include "settings/SettingsRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pennix {

// ---- option lists (index = the value stored in [Serial Monitor]) ----

enum class RxFormat : int { Ascii = 0, AsciiOrHex = 1, Hex = 2, Dec = 3, Bin = 4, HexAboveAscii = 5 };
enum class StampKind : int { None = 0, TimeOfDay = 1, Delta = 2 };
enum class TxTerminator : int { None = 0, CrLf = 1, Cr = 2, Lf = 3 };
enum class TxTranslation : int { None = 0, Values = 1 };
enum class MonitorLayout : int { ReceiveWithSend = 0, ReceiveOnly = 1, ReceiveAboveTransmit = 2, ReceiveLeftOfTransmit = 3 };

// Message termination: 0 "Show on arrival" (line feed ends a message), 1 "Use Timing Separation"
// (only the tick does), 2..10 a terminating byte.
constexpr int kRxTermShowOnArrival = 0;
constexpr int kRxTermTiming = 1;

struct MonitorColours {
    const char* name;
    std::uint32_t text;        // 0xRRGGBB
    std::uint32_t background;  // 0xRRGGBB
};

// The texts of each list in index order.
const std::vector<std::string>& RxFormatTexts();
const std::vector<std::string>& RxFormatDescriptions();  // "data shown as ..." for the header strip
const std::vector<std::string>& RxTermTexts();
const std::vector<std::string>& StampTexts();
const std::vector<std::string>& TxTerminatorTexts();
const std::vector<std::string>& TxTranslationTexts();
const std::vector<std::string>& LayoutTexts();
const std::vector<std::string>& TestTexts();  // "Load ASCII Table", "Add bytes 00h to 31h"
const std::array<MonitorColours, 8>& ColourOptions();
// The terminating byte of a termination index; -1 for 0, 1 and any index out of range (0 treats
// line feed as the end itself).
int RxTermChar(int termIndex);
// The header strip: the stamp's column header, then the format's description.
std::string HeaderStripText(int stampKind, int format);

// Every option of the window, checked.
struct MonitorOptions {
    int BaudRate = 9600;  // always a rate of the baud list (serial/modComm.h)
    int Layout = 0;
    int DataFormat = 0;
    int RxMsgTerm = 0;
    int TimeStamp = 0;
    int TxMsgTerm = 1;
    bool TxSendOnEnter = true;
    int TxMsgTrans = 0;
    int RxColors = 0;
    int TxColors = 0;
    bool operator==(const MonitorOptions&) const = default;
};

// The stored values as the window uses them: an integer outside its list (or -1, the file's
// "unset") takes its default; BaudRate becomes the list rate BaudRateIndex finds, else 9600.
MonitorOptions MonitorOptionsFrom(const SerialMonitorSettings& stored);
// Writes the options into the settings record (ComPort and Loopback untouched).
void MonitorOptionsStore(const MonitorOptions& options, SerialMonitorSettings& stored);

// ---- rows and stamps ----

// Appends the row of `n` bytes in `format` (0..5; others as 0). Format 5 appends the hex row, a
// line break, `indent` spaces and the character row (control bytes and 127 as ".").
void FormatRow(int format, const std::uint8_t* bytes, int n, std::string& out, int indent = 0);

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};
// "ccc hh:mm:ss.mmm  " (18 characters).
std::string TimeStampText(int counter, const TimeOfDay& t);
// "ccc ss.mmm  " (12 characters); `deltaMs` is limited to 0..99999.
std::string DeltaStampText(int counter, std::int64_t deltaMs);

// The "Load ASCII Table" text: "Dec Hex Char", "--- --- ----", then one line per byte value
// ("065 41  A"; control bytes and 127 as "."), lines joined by "\n".
std::string AsciiTableText();

// ---- the bounded box ----

constexpr int kBoxMaxChars = 60000;
constexpr int kBoxCutChars = 5000;

// Appending `addLength` characters to a box of `boxLength`: characters are cut from the front in
// steps of 5000 until at most 60000 remain. Returns how many of the box's characters go
// (`fromBox`, at most boxLength) and how many of the new text's first characters are never shown
// (`fromNew`).
struct BoxTrim {
    int fromBox = 0;
    std::int64_t fromNew = 0;
};
BoxTrim BoxTrimFor(std::int64_t boxLength, std::int64_t addLength);

// ---- receiving ----

// The clock the monitor reads: a millisecond tick that only goes forward, and the local time of day.
struct MonitorClock {
    std::function<std::int64_t()> tickMs;
    std::function<TimeOfDay()> timeOfDay;
};
// steady_clock and the local time (localtime_r).
MonitorClock SystemMonitorClock();

// Frames received bytes into messages and writes each shown message as text. The caller appends
// `text()` to its box (unless paused), emptying the box first when `clearBox()` says so, then calls
// `TakeText()`.
class modSerialMonitorRx {
public:
    static constexpr int kRxBufSize = 2048;

    explicit modSerialMonitorRx(MonitorClock clock = SystemMonitorClock());

    // Format 0..5, termination 0..10, stamp 0..2 (others as 0).
    void SetOptions(int format, int termIndex, int stampKind);
    // Ticks set to now, as when the window loads.
    void ResetTicks();

    // Frames `dataCnt` bytes of `dataBfr` (a ring of `bfrSize` bytes) from `ioBfrPtrOut`, wrapping,
    // and stores back the position after the last byte read. The Terminal's guards apply: a null
    // buffer, a size <= 0, a count <= 0 or a position outside the buffer takes nothing; a count
    // above the size takes only the newest `bfrSize` bytes. A message ends at a line feed
    // (termination 0), at the terminating byte (2..10) or when 2048 bytes are collected (shown as a
    // tick shows it). Returns bytes taken.
    int pAddRxData(const std::uint8_t* dataBfr, int bfrSize, int& ioBfrPtrOut, int dataCnt);
    // Shows the bytes collected so far as one message; with a line end only under timing
    // separation.
    void pTimerTic();
    // "Clear All": counters to 0, the text dropped; a partly collected message stays.
    void ClearCounts();

    const std::string& text() const noexcept { return text_; }
    bool clearBox() const noexcept { return clearBox_; }
    void TakeText() { text_.clear(); clearBox_ = false; }

    std::uint32_t rxTotalBytes() const noexcept { return rxTotalBytes_; }
    std::uint32_t rxMsgCount() const noexcept { return rxMsgCount_; }
    int msgCounter() const noexcept { return msgCounter_; }
    int pending() const noexcept { return rxPending_; }
    // For tests of the counter's wrap.
    void setMsgCounter(int counter) noexcept { msgCounter_ = counter < 0 || counter > 999 ? 0 : counter; }

private:
    void Show(bool lineEnd);

    MonitorClock clock_;
    int format_ = 0;
    int termIndex_ = 0;
    int termChar_ = -1;
    int stamp_ = 0;
    std::array<std::uint8_t, kRxBufSize> rxBuf_{};
    int rxPending_ = 0;
    std::uint32_t rxTotalBytes_ = 0;
    std::uint32_t rxMsgCount_ = 0;
    std::int64_t lastDataTick_ = 0;
    std::int64_t prevMsgTick_ = 0;
    int msgCounter_ = 0;
    std::string text_;
    bool clearBox_ = false;
};

// ---- sending ----

// The byte values of a typed line under "Hex, Dec or Binary to value": tokens of hex digits (the
// first 8 kept) end at any other character; 2 digits are a hex byte, 3 decimal digits up to 255 a
// decimal byte, 8 binary digits a binary byte; other tokens are dropped and counted in `errors`.
std::vector<std::uint8_t> TranslateValues(const std::string& text, int* errors = nullptr);
// The bytes Send writes for `typed`: the text itself (translation 0) or its values (1), then the
// terminator's bytes.
std::vector<std::uint8_t> SendBytes(const std::string& typed, int translation, int terminator);
// The history line for a send: the typed text, marked when not all bytes went out: "(not sent:
// reason)" when none did, "(k of n bytes sent: reason)" when some did.
std::string HistoryLine(const std::string& typed, std::int64_t written, std::int64_t total, const std::string& reason);

// The help pop-up's caption and text.
std::string MonitorHelpCaption();
std::string MonitorHelpText();

}  // namespace pennix
