#pragma once
// The help texts and the rules of the two help windows, apart from any screen: the help text
// buffer a topic is written into, the topic index (the sub-topic headings and their lines), the
// built-in topics by help type, the help window's caption and topic buttons, and the help pop-up's
// size for a text of a measured size.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pennix {

// A topic's text, line by line: each non-empty line is one space, its characters and CR LF; an
// empty line is CR LF. The buffer's room grows in steps of kHelpBufferStep, always enough for the
// line being added, however long.
class HelpTextBuffer {
public:
    static constexpr std::size_t kHelpBufferStep = 8192;

    HelpTextBuffer() { Clear(); }
    // Empties the buffer and names the topic being written.
    void Start(std::string title);
    void AddLine(std::string_view line);
    // Replaces every occurrence of `from` by `to` (equal lengths; otherwise, or with an empty
    // `from`, nothing). Returns the replacements made.
    int Replace(std::string_view from, std::string_view to);
    void Clear();

    const std::string& text() const noexcept { return text_; }
    const std::string& title() const noexcept { return title_; }
    std::size_t room() const noexcept { return room_; }

private:
    std::string text_;
    std::string title_;
    std::size_t room_ = 0;
};

struct HelpSubTopic {
    std::string name;  // trimmed heading text
    int line = 0;      // 0-based line of the heading
    bool operator==(const HelpSubTopic&) const = default;
};
inline constexpr int kHelpMaxSubTopics = 31;

// The headings of a text: after a '>' directly following a '-', the characters up to the next '<'
// (at most 32 are looked at); more than one of them makes a sub-topic of the trimmed text, at the
// number of line ends before it. At most kHelpMaxSubTopics.
std::vector<HelpSubTopic> HelpBuildIndex(std::string_view text);
// The index of the sub-topic named `name` (any letter case, surrounding blanks ignored), -1 when
// none is.
int HelpFindSubTopic(const std::vector<HelpSubTopic>& index, std::string_view name);

// The look a title asks for: "error" anywhere (any case), else "alert", else plain.
enum class HelpTitleLook { Plain, Error, Alert };
HelpTitleLook HelpTitleLookOf(std::string_view title);

// The title line: the upper-case title between blanks, centred in '=' to 75 characters.
std::string HelpTitleLine(std::string_view title);
// A heading line that the index finds: dashes, "> ", the name, " <", dashes.
std::string HelpHeadingLine(std::string_view name);

// A built-in topic ready for the help window: its title, its text with 15 empty lines after it
// (so the last heading can reach the top line), and its index. Help types without a topic give an
// empty title and a text of the 15 empty lines only.
struct HelpTopic {
    std::string title;
    std::string text;
    std::vector<HelpSubTopic> index;
};
HelpTopic HelpTopicBuild(int helpType);
// Writes the topic of `helpType` into `buffer` (nothing for a type without one).
void HelpWriteTopic(int helpType, HelpTextBuffer& buffer);

inline constexpr const char* kHelpVersion = "2.001";
// "Help:  Pennix   Ver: 2.001   <title>" for help type 0, "Help: <title>" otherwise.
std::string HelpWindowCaption(int helpType, std::string_view title);

// The topic buttons of help type 0: caption, width and the help type each shows.
struct HelpTopicButton {
    const char* caption;
    int width;
    int helpType;
};
inline constexpr HelpTopicButton kHelpTopicButtons[] = {
    {"General", 68, 0},       {"Terminal", 68, 3}, {"Clipboards", 80, 4},     {"File Explorer", 90, 5},
    {"Find", 50, 9},          {"Compiler Path", 100, 6}, {"Key Shortcuts", 96, 11}, {"ASCII Table", 84, 10},
};

// The help window's layout for a client of `height` pixels (its width is fixed).
struct HelpWindowLayout {
    int listTop = 0;     // the sub-topic list (50 high), when there are sub-topics
    int textTop = 0;     // the text box, down to 3 pixels above the bottom
    int textHeight = 0;
};
inline constexpr int kHelpWindowWidth = 650;
inline constexpr int kHelpWindowHeight = 437;
inline constexpr int kHelpWindowMinHeight = 300;
inline constexpr int kHelpWindowMaxHeight = 1000;
HelpWindowLayout HelpWindowLayoutFor(int height, bool buttonRow, bool subTopics);

// The help pop-up around a text measured as `textWidth` x `textHeight` pixels, with a picture of
// `pictureWidth` x `pictureHeight` (0 x 0: none) shown in a box 4 pixels larger each way.
struct HelpPopUpSize {
    int width = 0;
    int height = 0;
    int textLeft = 3;
    int textTop = 20;
    int textWidth = 0;
    int textHeight = 0;
    bool verticalScroll = false;
    bool horizontalScroll = false;
    bool operator==(const HelpPopUpSize&) const = default;
};
inline constexpr int kHelpPopUpMaxWidth = 800;
inline constexpr int kHelpPopUpMaxHeight = 700;
HelpPopUpSize HelpPopUpSizeFor(int textWidth, int textHeight, int pictureWidth = 0, int pictureHeight = 0);

}  // namespace pennix
