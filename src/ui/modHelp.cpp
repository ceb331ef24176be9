/*
 * Builds help topics as text and sizes the help windows. A buffer collects CRLF lines, indenting
 * each non-empty one by a space, and grows its reserve in whole steps. An index scan finds
 * "->name" headings and notes their line numbers. Helpers draw centred title and heading rules and
 * compute the caption and the window and pop-up layouts. HelpTopicBuild lets HelpWriteTopic fill a
 * buffer, indexes it, adds trailing blank lines and copies the title, index and text into the
 * topic.
 */
#include "ui/modHelp.h"

#include <algorithm>
#include <cctype>

namespace pennix {

namespace {

constexpr int kTitleWidth = 75;
constexpr int kHeadingWidth = 75;
constexpr std::size_t kHeadingLookAhead = 32;
constexpr int kTrailingLines = 15;

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// ---- buffer ----

void HelpTextBuffer::Clear()
{
    text_.clear();
    room_ = kHelpBufferStep;
    text_.reserve(room_);
}

void HelpTextBuffer::Start(std::string title)
{
    Clear();
    title_ = std::move(title);
}

void HelpTextBuffer::AddLine(std::string_view line)
{
    // The room is checked against the text plus the line and six more bytes. That covers at least
    // the space and CRLF this call appends.
    const std::size_t needed = text_.size() + line.size() + 3 + 3;
    if (needed > room_) {
        // Whole steps, as many as the line needs: one long line never overruns the room.
        room_ += ((needed - room_) / kHelpBufferStep + 1) * kHelpBufferStep;
        text_.reserve(room_);
    }
    // An empty line is written as a bare CRLF with no leading space.
    if (!line.empty()) {
        text_.push_back(' ');
        text_.append(line);
    }
    text_.append("\r\n");
}

int HelpTextBuffer::Replace(std::string_view from, std::string_view to)
{
    // Only same-length pairs are replaced, so the text's size never changes. An empty or unequal
    // pair replaces nothing and returns 0.
    if (from.empty() || from.size() != to.size()) return 0;
    int count = 0;
    // The search resumes past the replaced text, so a replacement that contains `from` is not
    // matched again.
    for (std::size_t at = text_.find(from); at != std::string::npos; at = text_.find(from, at + to.size())) {
        text_.replace(at, from.size(), to);
        ++count;
    }
    return count;
}

// ---- index ----

std::vector<HelpSubTopic> HelpBuildIndex(std::string_view text)
{
    std::vector<HelpSubTopic> index;
    int lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++lines;
        // A heading is marked by '>' directly after '-'. Its name runs to the next '<' or line
        // end, looking at most 32 characters ahead.
        if (c != '>' || i == 0 || text[i - 1] != '-') continue;
        std::size_t end = i + 1;
        const std::size_t limit = std::min(text.size(), i + 1 + kHeadingLookAhead);
        while (end < limit && text[end] != '<' && text[end] != '\r' && text[end] != '\n') ++end;
        // The untrimmed name must be at least two characters long. The stored line is the count of
        // newlines before the marker, so it starts at 0. The scan stops once kHelpMaxSubTopics
        // names are found.
        if (end - (i + 1) > 1) {
            const std::string_view name = Trim(text.substr(i + 1, end - (i + 1)));
            if (!name.empty()) index.push_back({std::string(name), lines});
            if (static_cast<int>(index.size()) >= kHelpMaxSubTopics) break;
        }
        // The scan resumes at the character that ended the name, so a newline there is still
        // counted.
        i = end - 1;
    }
    return index;
}

int HelpFindSubTopic(const std::vector<HelpSubTopic>& index, std::string_view name)
{
    // Matching ignores case and surrounding blanks, and the first of duplicate names wins.
    const std::string wanted = Lower(Trim(name));
    if (wanted.empty()) return -1;
    for (std::size_t i = 0; i < index.size(); ++i)
        if (Lower(index[i].name) == wanted) return static_cast<int>(i);
    return -1;
}

// ---- titles ----

HelpTitleLook HelpTitleLookOf(std::string_view title)
{
    const std::string lower = Lower(title);
    // A title containing both words counts as an error.
    if (lower.find("error") != std::string::npos) return HelpTitleLook::Error;
    if (lower.find("alert") != std::string::npos) return HelpTitleLook::Alert;
    return HelpTitleLook::Plain;
}

std::string HelpTitleLine(std::string_view title)
{
    std::string middle = " ";
    for (char c : title) middle.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    middle.push_back(' ');
    // For example, "Intro" gives " INTRO " (7 characters), so fill is 68 with 34 '=' on each side.
    // A long title still gets one '=' per side.
    const int fill = std::max(2, kTitleWidth - static_cast<int>(middle.size()));
    const int left = fill / 2;
    return std::string(static_cast<std::size_t>(left), '=') + middle +
           std::string(static_cast<std::size_t>(fill - left), '=');
}

std::string HelpHeadingLine(std::string_view name)
{
    const std::string middle = "> " + std::string(name) + " <";
    // The left run is capped at 10, so headings stay near the left. For example, "Usage" gives a
    // 9-character middle, fill 65, 10 dashes left and 55 right.
    const int fill = std::max(4, kHeadingWidth - 1 - static_cast<int>(middle.size()));
    const int left = std::min(10, fill / 2);
    return std::string(static_cast<std::size_t>(left), '-') + middle +
           std::string(static_cast<std::size_t>(fill - left), '-');
}

HelpTopic HelpTopicBuild(int helpType)
{
    HelpTextBuffer buffer;
    HelpWriteTopic(helpType, buffer);
    HelpTopic topic;
    topic.title = buffer.title();
    // The index is built before the trailing blank lines, so it covers only the written text.
    topic.index = HelpBuildIndex(buffer.text());
    for (int i = 0; i < kTrailingLines; ++i) buffer.AddLine("");
    topic.text = buffer.text();
    return topic;
}

std::string HelpWindowCaption(int helpType, std::string_view title)
{
    if (helpType == 0) return std::string("Help:  Pennix   Ver: ") + kHelpVersion + "   " + std::string(title);
    return "Help: " + std::string(title);
}

HelpWindowLayout HelpWindowLayoutFor(int height, bool buttonRow, bool subTopics)
{
    HelpWindowLayout l;
    const int top = buttonRow ? 40 : 21;
    l.listTop = top;
    l.textTop = subTopics ? top + 53 : top;
    // The text area leaves 3 pixels below and never goes negative.
    l.textHeight = std::max(0, height - l.textTop - 3);
    return l;
}

// ---- pop-up ----

HelpPopUpSize HelpPopUpSizeFor(int textWidth, int textHeight, int pictureWidth, int pictureHeight)
{
    textWidth = std::max(0, textWidth);
    textHeight = std::max(0, textHeight);
    const bool picture = pictureWidth > 0 && pictureHeight > 0;
    const int boxWidth = picture ? pictureWidth + 4 : 0;
    const int boxHeight = picture ? pictureHeight + 4 : 0;

    HelpPopUpSize s;
    // Sums in 64 bits: a measured text may be wider than an int can add to.
    const std::int64_t wide = std::max<std::int64_t>(std::int64_t{textWidth} + 10, boxWidth);
    std::int64_t width = wide >= 94 ? wide + 6 : 100;
    std::int64_t height = std::max<std::int64_t>(std::int64_t{textHeight} + 10 + boxHeight + 23, 50);
    s.textTop = boxHeight + 20;
    std::int64_t boxTextWidth = width - 6;
    if (height > kHelpPopUpMaxHeight) {
        height = kHelpPopUpMaxHeight;
        s.verticalScroll = true;
        // The scroll bar takes room of its own rather than the text's.
        boxTextWidth += 20;
        width += 20;
    }
    // The width cap is applied after the scroll-bar growth, so it can take that growth back.
    if (width > kHelpPopUpMaxWidth) {
        width = kHelpPopUpMaxWidth;
        boxTextWidth = kHelpPopUpMaxWidth - 6;
        s.horizontalScroll = true;
    }
    s.width = static_cast<int>(width);
    s.height = static_cast<int>(height);
    s.textWidth = static_cast<int>(boxTextWidth);
    s.textHeight = std::max(0, s.height - s.textTop - 3);
    return s;
}

}  // namespace pennix
