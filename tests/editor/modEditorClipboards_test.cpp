// The local clipboards: copies in append and replace mode and the append limit, the stamp of
// "Save All", its file text and its writes (a cancelled dialog, a deleted folder, a file size
// limit), and the colour options.

#include "editor/modEditorClipboards.h"
#include "editor/modEditor.h"
#include "support/QuietDocumentPorts.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

using namespace pennix;
using pennix::test::currentHome;
using pennix::test::readFile;
using pennix::test::writeFile;

namespace {

// Stands in for the dialog and notice ports. Each save dialog is recorded with its title, start
// folder, proposed name and filters, and gets answer back; an empty optional acts as Cancel.
struct Prompts : test::QuietDocumentPorts {
    std::optional<std::string> answer;
    struct Asked {
        std::string title, folder, name;
        std::vector<EditorFileFilter> filters;
    };
    std::vector<Asked> asked;
    std::vector<std::pair<std::string, std::string>> notices;

    std::optional<std::string> AskSavePath(const std::string& title, const std::string& folder, const std::string& name,
                                           const std::vector<EditorFileFilter>& filters) override
    {
        asked.push_back({title, folder, name, filters});
        return answer;
    }
    void Notice(const std::string& headline, const std::string& text) override { notices.emplace_back(headline, text); }
};

// Records the number of every clipboard the model reports as changed, once per report.
struct Counting : ClipboardsView {
    std::vector<int> changed;
    void ClipboardChanged(int number) override { changed.push_back(number); }
};

// All three clipboards start in append mode with colour options 0, 1 and 2; tests change single
// fields before constructing the model.
ClipboardsSettings Defaults()
{
    ClipboardsSettings s;
    s.Fontsize = 9;
    s.Clpbrd1_Append = s.Clpbrd2_Append = s.Clpbrd3_Append = true;
    s.Clpbrd1_ColorOpt = 0;
    s.Clpbrd2_ColorOpt = 1;
    s.Clpbrd3_ColorOpt = 2;
    return s;
}

// A fixed time, so stamps and file names come out the same on every run; its hour 13 shows as 01
// with P.
const LocalTime kNow{2026, 12, 5, 13, 5, 9};

}  // namespace

// In append mode each copy gets a CR LF after it, while Bytes counts only the copied text: "abc"
// and "de" give the 9-character content "abc\r\nde\r\n" but Bytes:5. Lines counts breaks inside
// the copies ("a\r\nb" gives 1). In replace mode the counts follow the kept copy "xy", while
// Pastes still counts both copies.
TEST(LocalClipboards, CopiesAppendOrReplaceAndCountWhatTheContentHolds)
{
    struct Case {
        const char* name;
        bool append;
        std::vector<std::string> copies;
        std::string content;
        std::string counts;
    };
    const Case cases[] = {
        {"append abc then de", true, {"abc", "de"}, "abc\r\nde\r\n", "Lines:0  Bytes:5  Pastes:2"},
        {"append counts carriage returns", true, {"a\r\nb", "c"}, "a\r\nb\r\nc\r\n", "Lines:1  Bytes:5  Pastes:2"},
        {"replace keeps the last copy", false, {"first\r\nline", "xy"}, "xy", "Lines:0  Bytes:2  Pastes:2"},
    };
    for (const Case& c : cases) {
        ClipboardsSettings s = Defaults();
        s.Clpbrd2_Append = c.append;
        modEditorClipboards clips(s);
        Counting view;
        clips.setView(&view);
        for (const std::string& copy : c.copies) EXPECT_EQ(clips.pAddText(2, copy), ClipboardAdd::Added) << c.name;
        EXPECT_EQ(clips.pGetText(2), c.content) << c.name;
        EXPECT_EQ(clips.pHeaderCounts(2), c.counts) << c.name;
        // The view hears once per added copy, always with clipboard 2.
        EXPECT_EQ(view.changed, std::vector<int>(c.copies.size(), 2)) << c.name;
        EXPECT_EQ(clips.pGetText(1), "") << c.name;
    }
}

TEST(LocalClipboards, BadNumbersAndEmptyTextsChangeNothing)
{
    ClipboardsSettings s = Defaults();
    modEditorClipboards clips(s);
    Counting view;
    clips.setView(&view);
    // Only 1 to 3 are clipboard numbers; clearing an invalid number must also be harmless.
    for (const int number : {0, 4, -1}) {
        EXPECT_EQ(clips.pAddText(number, "abc"), ClipboardAdd::Ignored) << number;
        EXPECT_EQ(clips.pGetText(number), "");
        EXPECT_EQ(clips.pGetTextCnt(number), 0);
        clips.pClear(number);
    }
    // An empty copy is ignored even on a valid clipboard, and no paste is counted.
    EXPECT_EQ(clips.pAddText(1, ""), ClipboardAdd::Ignored);
    EXPECT_EQ(clips.pHeaderCounts(1), "Lines:0  Bytes:0  Pastes:0");
    EXPECT_TRUE(view.changed.empty());
}

TEST(LocalClipboards, AnAppendPastSixtyThousandIsRefusedAndCountsNothing)
{
    ClipboardsSettings s = Defaults();
    modEditorClipboards clips(s);
    // 59,998 + 2 for the line break is exactly the limit.
    EXPECT_EQ(clips.pAddText(1, std::string(59998, 'a')), ClipboardAdd::Added);
    EXPECT_EQ(clips.pGetText(1).size(), 60000u);
    // "b" plus its line break would bring the content to 60,003 characters.
    EXPECT_EQ(clips.pAddText(1, "b"), ClipboardAdd::Full);
    // The refused append leaves the earlier counts as they were.
    EXPECT_EQ(clips.pHeaderCounts(1), "Lines:0  Bytes:59998  Pastes:1");

    // 59,999 + 2 = 60,001 is over the limit, so even an empty clipboard refuses it and counts
    // nothing.
    EXPECT_EQ(clips.pAddText(2, std::string(59999, 'a')), ClipboardAdd::Full);
    EXPECT_EQ(clips.pGetTextCnt(2), 0);
    EXPECT_EQ(clips.pHeaderCounts(2), "Lines:0  Bytes:0  Pastes:0");

    // Replace mode has no limit: a 5 MB copy is kept whole.
    s.Clpbrd3_Append = false;
    EXPECT_EQ(clips.pAddText(3, std::string(5 * 1024 * 1024, 'z')), ClipboardAdd::Added);
    // The content equals the copy exactly, because replace mode adds no line break.
    EXPECT_EQ(clips.pGetTextCnt(3), 5 * 1024 * 1024);

    clips.pClear(1);
    EXPECT_EQ(clips.pGetText(1), "");
    EXPECT_EQ(clips.pHeaderCounts(1), "Lines:0  Bytes:0  Pastes:0");
}

TEST(LocalClipboards, StampIsTwelveHourTimeWithSecondsAndTheDate)
{
    struct Case {
        int hour, minute, second;
        const char* stamp;
    };
    // Midnight shows as hour 00 with A, noon as 12 with P, and afternoon hours drop 12 (13 gives
    // 01, 23 gives 11).
    const Case cases[] = {
        {0, 5, 9, "00.05.09A_Dec05,2026"},  {11, 59, 59, "11.59.59A_Dec05,2026"},
        {12, 0, 0, "12.00.00P_Dec05,2026"}, {13, 5, 9, "01.05.09P_Dec05,2026"},
        {23, 0, 1, "11.00.01P_Dec05,2026"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipboardStamp(LocalTime{2026, 12, 5, c.hour, c.minute, c.second}), c.stamp) << c.hour;
    EXPECT_EQ(ClipboardSaveName(ClipboardStamp(kNow)), "Pennix Clipboards(Saved 01.05.09P_Dec05,2026).txt");
}

TEST(LocalClipboards, PaneCaretStandsBeforeTheLastLineEnd)
{
    // "abc\r\nde\r\n" has 9 characters and the caret goes to 7, in front of the final CR LF; with
    // a lone LF ending, the caret is one before the end.
    EXPECT_EQ(ClipboardPaneCaret("abc\r\nde\r\n"), 7);
    EXPECT_EQ(ClipboardPaneCaret("abc\nde\n"), 6);
    EXPECT_EQ(ClipboardPaneCaret("abc"), 1);
    EXPECT_EQ(ClipboardPaneCaret(""), 0);
}

TEST(LocalClipboards, SaveAllWritesTheFilledClipboardsAndRemembersTheFolder)
{
    ClipboardsSettings s = Defaults();
    modEditorClipboards clips(s);
    clips.pAddText(1, "one");
    clips.pAddText(3, "x\r\ny");
    Prompts prompts;
    const std::string projects = currentHome().root + "/Projects";
    std::filesystem::create_directories(projects);
    const std::string path = currentHome().root + "/clips.txt";
    prompts.answer = path;

    // Clipboard 2 is empty and gets no section. Clipboard 1's "one" carries the CR LF added in
    // append mode, and each section is followed by two more CR LFs.
    const std::string expected = "# Clipboards saved 01.05.09P_Dec05,2026\r\n\r\n"
                                 "# Clipboard 1\r\none\r\n\r\n\r\n"
                                 "# Clipboard 3\r\nx\r\ny\r\n\r\n\r\n";
    // The return value is the number of bytes written.
    EXPECT_EQ(clips.pSaveAll(prompts, prompts, kNow, projects), static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(readFile(path), expected);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].title, "Save Clipboards As");
    EXPECT_EQ(prompts.asked[0].folder, projects);
    EXPECT_EQ(prompts.asked[0].name, "Pennix Clipboards(Saved 01.05.09P_Dec05,2026).txt");
    ASSERT_EQ(prompts.asked[0].filters.size(), 2u);
    EXPECT_EQ(prompts.asked[0].filters[0].description, "Text File (*.txt)");
    EXPECT_EQ(prompts.asked[0].filters[1].pattern, "*.*");

    // The second save starts where the first went; a cancel writes nothing.
    prompts.answer.reset();
    // A cancelled dialog returns 0 and raises no notice.
    EXPECT_EQ(clips.pSaveAll(prompts, prompts, kNow, projects), 0);
    // The second dialog opens in the folder of the first answer, with a trailing slash, rather
    // than in the projects folder passed in.
    EXPECT_EQ(prompts.asked[1].folder, currentHome().root + "/");
    EXPECT_TRUE(prompts.notices.empty());
}

TEST(LocalClipboards, FailedSaveAllNamesTheFileAndTheReasonAndKeepsTheEarlierFile)
{
    ClipboardsSettings s = Defaults();
    modEditorClipboards clips(s);
    clips.pAddText(2, std::string(50000, 'q'));
    Prompts prompts;

    // A folder deleted after the dialog answered.
    const std::string gone = currentHome().root + "/gone";
    std::filesystem::create_directories(gone);
    // Removing the empty folder leaves a path whose parent no longer exists.
    std::filesystem::remove(gone);
    prompts.answer = gone + "/clips.txt";
    // A failed write returns -1 and reports once, naming the path and the system's error text.
    EXPECT_EQ(clips.pSaveAll(prompts, prompts, kNow, ""), -1);
    ASSERT_EQ(prompts.notices.size(), 1u);
    EXPECT_EQ(prompts.notices[0].first, "File Not Saved");
    EXPECT_NE(prompts.notices[0].second.find(gone + "/clips.txt"), std::string::npos);
    EXPECT_NE(prompts.notices[0].second.find("No such file or directory"), std::string::npos);

    // A file size limit below the text: the earlier file stays byte for byte.
    const std::string path = currentHome().root + "/kept.txt";
    const std::string earlier = "earlier clipboards\r\n";
    writeFile(path, earlier);
    const std::vector<std::string> before = test::folderEntries(currentHome().root);
    // The file size limit is set inside a child process so it does not bind the test runner; each
    // nonzero return tells which step failed there.
    const int status = test::runInChild([&] {
        // 4096 bytes is far below the 50,000 characters held by clipboard 2.
        rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        Prompts inChild;
        inChild.answer = path;
        if (clips.pSaveAll(inChild, inChild, kNow, "") != -1) return 11;
        if (inChild.notices.size() != 1) return 12;
        const std::string& text = inChild.notices[0].second;
        if (text.find(path) == std::string::npos || text.find("File too large") == std::string::npos) return 13;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The refused save must leave the earlier file's content untouched.
    EXPECT_EQ(readFile(path), earlier);
    EXPECT_EQ(test::folderEntries(currentHome().root), before) << "no temporary file is left";
}

TEST(LocalClipboards, ColourOptionsOutsideTheTableAreWhite)
{
    struct Case {
        int option;
        const char* name;
        std::uint32_t rgb;
    };
    // Options 0 to 6 come from the table; 7, 10 and -1 fall back to White with 0xFFFFFF.
    const Case cases[] = {{0, "White", 0xFFFFFF}, {2, "Orange", 0xFF8000}, {5, "Blue", 0x4040FF},
                          {6, "Violet", 0xFF00FF}, {7, "White", 0xFFFFFF}, {10, "White", 0xFFFFFF},
                          {-1, "White", 0xFFFFFF}};
    for (const Case& c : cases) {
        std::uint32_t rgb = 0;
        // The colour name is returned and the RGB value is written to the out parameter.
        EXPECT_EQ(modEditorClipboards::pGetColor(c.option, rgb), c.name) << c.option;
        EXPECT_EQ(rgb, c.rgb) << c.option;
    }
}
