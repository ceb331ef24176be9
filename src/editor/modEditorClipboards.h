#pragma once
// The three local clipboards: what each holds and counts, the stamp and text of "Save All", and
// the colour options of their panes. Numbers are 1..3; any other number reads as an empty
// clipboard and changes nothing. The contents live only while the program runs; the options and
// the window's place live in [Clipboards] (the settings record the object is given).
//
// The Clipboards window registers as the view and repaints the clipboard it is told about; the
// clipboards work the same whether a view exists or not.

#include "run/modCodeRunLog.h"
#include "settings/SettingsRecord.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pennix {

class Alerts;
class FilePrompts;

struct ClipboardRecord {
    std::string content;
    std::int32_t characters = 0;  // characters added ("Bytes:")
    std::int32_t lines = 0;       // carriage returns in the added texts ("Lines:")
    std::int32_t additions = 0;   // copies into the clipboard ("Pastes:")
};

enum class ClipboardAdd { Ignored, Added, Full };

// Told after every change of one clipboard's content or counts.
class ClipboardsView {
public:
    virtual ~ClipboardsView() = default;
    virtual void ClipboardChanged(int number) = 0;
};

// An append is refused when the text, the content and a line break would pass this.
inline constexpr std::int32_t kClipboardAppendLimit = 60000;
inline constexpr int kClipboardCount = 3;

// "01.05.09P_Dec05,2026": the time in the 12-hour clock with seconds and "A" before noon or "P"
// from noon on (hours 12 and 01..11 after noon), "_", the run log's date text; "." in place of ":".
std::string ClipboardStamp(const LocalTime& now);
// "Pennix Clipboards(Saved <stamp>).txt".
std::string ClipboardSaveName(const std::string& stamp);
// Where a pane's caret goes so the pane shows the end of the text: just before the content's last
// carriage return (line feed for a text without any), 1 (or 0 for an empty content) when there is
// none.
std::int32_t ClipboardPaneCaret(std::string_view content);

class modEditorClipboards {
public:
    explicit modEditorClipboards(ClipboardsSettings& settings) : settings_(settings) {}

    // Adds a copy (see ClipboardAdd): nothing for an empty text or a number outside 1..3; in replace
    // mode the text becomes the content; in append mode the text and CR LF follow the content
    // unless that passes kClipboardAppendLimit (Full: nothing changes). Each accepted copy counts
    // one addition.
    ClipboardAdd pAddText(int number, std::string_view text);
    // The whole content ("" outside 1..3).
    const std::string& pGetText(int number) const;
    // The characters added since the last clear (0 outside 1..3).
    std::int32_t pGetTextCnt(int number) const;
    // Empties the clipboard and its counts.
    void pClear(int number);
    const ClipboardRecord& record(int number) const;
    // "Lines:0  Bytes:5  Pastes:2".
    std::string pHeaderCounts(int number) const;

    // The file text of "Save All": "# Clipboards saved <stamp>", two line breaks, then for each
    // clipboard with characters "# Clipboard n", a line break, the content, two line breaks.
    std::string pSaveText(const std::string& stamp) const;
    // "Save All": asks for the path (starting in the folder of this run's last save, the first time
    // `projectsFolder`), writes the text through the temporary-file helper, and on failure shows a
    // notice naming the file and the system's reason. Returns the bytes written, 0 when the user
    // cancelled, -1 on a failed write (the earlier file stays as it was).
    std::int64_t pSaveAll(FilePrompts& prompts, Alerts& alerts, const LocalTime& now,
                          const std::string& projectsFolder);
    const std::string& lastSaveFolder() const noexcept { return saveFolder_; }

    // Settings of one clipboard (numbers outside 1..3 read as clipboard 1).
    bool pAppendMode(int number) const;
    void pSetAppendMode(int number, bool append);
    std::int32_t pColorOpt(int number) const;
    void pSetColorOpt(int number, std::int32_t option);

    // The option's name and colour (0xRRGGBB); options outside 0..6 give "White".
    static std::string pGetColor(int option, std::uint32_t& rgb);
    static constexpr int pGetColorMax() { return 6; }

    ClipboardsSettings& settings() noexcept { return settings_; }
    void setView(ClipboardsView* view) noexcept { view_ = view; }

private:
    void Changed(int number);

    ClipboardsSettings& settings_;
    ClipboardRecord records_[kClipboardCount];
    std::string saveFolder_;
    ClipboardsView* view_ = nullptr;
};

}  // namespace pennix
