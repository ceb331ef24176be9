/*
 * Keeps the contents and counts of three numbered clipboards, and builds the stamp, file name and
 * text for saving them all at once. Each record in records_ is reached by number through Valid and
 * record, so an invalid number reads one shared empty record and writes nothing. Every accepted
 * copy and every clear ends in Changed, which tells the registered view, if there is one. Append
 * mode and colour option live in the settings record passed to the constructor, while the last
 * save folder stays in the object for the rest of the run.
 */
#include "editor/modEditorClipboards.h"

#include "editor/DocumentPorts.h"
#include "editor/modEditor.h"
#include "files/modFileAccess.h"

#include <algorithm>
#include <limits>

namespace pennix {

namespace {

const char* const kSaveTitle = "Save Clipboards As";
const char* const kSaveFailedHeadline = "File Not Saved";

// Clipboard numbers are 1-based; records_[number - 1] is only reached after this check passes.
bool Valid(int number)
{
    return number >= 1 && number <= kClipboardCount;
}

std::string TwoDigits(int value)
{
    // Keeps the last two decimal digits: 5 gives "05" and 23 gives "23".
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::int32_t Clamped(std::size_t value)
{
    // Caps a size at the int32 maximum, so the counts of a very long text never wrap negative.
    return static_cast<std::int32_t>(std::min<std::size_t>(value, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::string ClipboardStamp(const LocalTime& now)
{
    const int hour = std::clamp(now.hour, 0, 23);
    // Hours above 12 drop by 12, so 13:05:09 gives "01.05.09P". Hour 12 stays 12 with "P", and
    // hour 0 shows as "00" with "A".
    const int shown = hour > 12 ? hour - 12 : hour;
    std::string stamp = TwoDigits(shown) + "." + TwoDigits(std::clamp(now.minute, 0, 59)) + "." +
                        TwoDigits(std::clamp(now.second, 0, 59)) + (hour < 12 ? "A" : "P");
    return stamp + "_" + RunLogDateText(now);
}

std::string ClipboardSaveName(const std::string& stamp)
{
    return "Pennix Clipboards(Saved " + stamp + ").txt";
}

std::int32_t ClipboardPaneCaret(std::string_view content)
{
    std::size_t cr = content.rfind('\r');
    // A pane that shows line ends as LF alone asks the same.
    if (cr == std::string_view::npos) cr = content.rfind('\n');
    // With no line break at all, any non-empty content gives 1 and an empty one gives 0. With a
    // break, "ab\r\ncd" puts the caret at 2, just before its CR.
    if (cr == std::string_view::npos) return content.empty() ? 0 : 1;
    return Clamped(cr);
}

ClipboardAdd modEditorClipboards::pAddText(int number, std::string_view text)
{
    if (!Valid(number) || text.empty()) return ClipboardAdd::Ignored;
    ClipboardRecord& r = records_[number - 1];
    // Both counts come from the text alone, so the CR LF that append mode adds counts neither as
    // characters nor as a line.
    const std::int32_t length = Clamped(text.size());
    const auto returns = static_cast<std::int32_t>(std::count(text.begin(), text.end(), '\r'));
    if (!pAppendMode(number)) {
        // Replace mode takes the text whatever its length; only append mode checks
        // kClipboardAppendLimit.
        r.content.assign(text);
        r.characters = length;
        r.lines = returns;
    } else {
        // A refused copy changes nothing, not even the additions: the header must describe the content.
        if (text.size() + r.content.size() + 2 > static_cast<std::size_t>(kClipboardAppendLimit)) return ClipboardAdd::Full;
        r.content.append(text);
        r.content.append("\r\n");
        r.characters += length;
        r.lines += returns;
    }
    ++r.additions;
    Changed(number);
    return ClipboardAdd::Added;
}

const ClipboardRecord& modEditorClipboards::record(int number) const
{
    // One static empty record answers every invalid number, so callers always get a reference they
    // can read.
    static const ClipboardRecord kNone;
    return Valid(number) ? records_[number - 1] : kNone;
}

const std::string& modEditorClipboards::pGetText(int number) const
{
    return record(number).content;
}

std::int32_t modEditorClipboards::pGetTextCnt(int number) const
{
    return record(number).characters;
}

void modEditorClipboards::pClear(int number)
{
    if (!Valid(number)) return;
    // Assigning a default record zeroes all three counts together with the content.
    records_[number - 1] = ClipboardRecord{};
    Changed(number);
}

std::string modEditorClipboards::pHeaderCounts(int number) const
{
    const ClipboardRecord& r = record(number);
    return "Lines:" + std::to_string(r.lines) + "  Bytes:" + std::to_string(r.characters) +
           "  Pastes:" + std::to_string(r.additions);
}

std::string modEditorClipboards::pSaveText(const std::string& stamp) const
{
    std::string text = "# Clipboards saved " + stamp + "\r\n\r\n";
    for (int n = 1; n <= kClipboardCount; ++n) {
        const ClipboardRecord& r = record(n);
        // A clipboard with no added characters is left out, together with its heading.
        if (r.characters <= 0) continue;
        text += "# Clipboard " + std::to_string(n) + "\r\n";
        text += r.content;
        text += "\r\n\r\n";
    }
    return text;
}

std::int64_t modEditorClipboards::pSaveAll(FilePrompts& prompts, Alerts& alerts, const LocalTime& now,
                                           const std::string& projectsFolder)
{
    const std::string stamp = ClipboardStamp(now);
    const std::vector<EditorFileFilter> filters = {{"Text File (*.txt)", "*.txt"}, {"All Files (*.*)", "*.*"}};
    // The remembered folder wins once it is set; until then the caller's projects folder is used.
    const std::string folder = saveFolder_.empty() ? projectsFolder : saveFolder_;
    const std::optional<std::string> path = prompts.AskSavePath(kSaveTitle, folder, ClipboardSaveName(stamp), filters);
    // A cancelled prompt or an empty path writes nothing and returns 0.
    if (!path || path->empty()) return 0;
    const std::size_t slash = path->rfind('/');
    // The folder is kept with its trailing slash and is remembered before the write. A failed
    // write therefore still moves where the next prompt starts, and a path without '/' leaves it
    // unchanged.
    if (slash != std::string::npos) saveFolder_ = path->substr(0, slash + 1);

    const std::string text = pSaveText(stamp);
    std::string reason;
    // A negative result from FileWriteAll means failure, and the reason it fills in is shown after
    // the quoted path.
    if (FileWriteAll(*path, reinterpret_cast<const unsigned char*>(text.data()), text.size(), &reason) < 0) {
        alerts.Notice(kSaveFailedHeadline, "\"" + *path + "\": " + reason);
        return -1;
    }
    return static_cast<std::int64_t>(text.size());
}

bool modEditorClipboards::pAppendMode(int number) const
{
    // Number 1 and every number other than 2 and 3 take the default branch, so these four
    // accessors read and write clipboard 1's setting for them.
    switch (number) {
    case 2: return settings_.Clpbrd2_Append;
    case 3: return settings_.Clpbrd3_Append;
    default: return settings_.Clpbrd1_Append;
    }
}

void modEditorClipboards::pSetAppendMode(int number, bool append)
{
    switch (number) {
    case 2: settings_.Clpbrd2_Append = append; break;
    case 3: settings_.Clpbrd3_Append = append; break;
    default: settings_.Clpbrd1_Append = append; break;
    }
}

std::int32_t modEditorClipboards::pColorOpt(int number) const
{
    switch (number) {
    case 2: return settings_.Clpbrd2_ColorOpt;
    case 3: return settings_.Clpbrd3_ColorOpt;
    default: return settings_.Clpbrd1_ColorOpt;
    }
}

void modEditorClipboards::pSetColorOpt(int number, std::int32_t option)
{
    switch (number) {
    case 2: settings_.Clpbrd2_ColorOpt = option; break;
    case 3: settings_.Clpbrd3_ColorOpt = option; break;
    default: settings_.Clpbrd1_ColorOpt = option; break;
    }
}

std::string modEditorClipboards::pGetColor(int option, std::uint32_t& rgb)
{
    struct Option {
        const char* name;
        std::uint32_t rgb;
    };
    static constexpr Option kOptions[] = {
        {"White", 0xFFFFFF}, {"Red", 0xFF0000},  {"Orange", 0xFF8000}, {"Yellow", 0xFFFF00},
        {"Green", 0x00FF00}, {"Blue", 0x4040FF}, {"Violet", 0xFF00FF},
    };
    // An option outside 0..pGetColorMax() falls back to the first entry instead of indexing past
    // the table.
    const Option& o = option >= 0 && option <= pGetColorMax() ? kOptions[option] : kOptions[0];
    rgb = o.rgb;
    return o.name;
}

void modEditorClipboards::Changed(int number)
{
    // With no view registered the change goes unreported; the record itself has already been
    // updated.
    if (view_ != nullptr) view_->ClipboardChanged(number);
}

}  // namespace pennix
