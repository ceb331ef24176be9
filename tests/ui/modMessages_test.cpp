// The numbered alerts' exact wording and buttons, and the one-shot fields of the message block.

#include "ui/modMessages.h"

#include <gtest/gtest.h>

using namespace pennix;

namespace {

std::vector<std::string> Captions(const MessageView& view)
{
    std::vector<std::string> out;
    for (const auto& b : view.buttons) out.push_back(b.caption + "/" + std::to_string(b.width));
    return out;
}

}  // namespace

TEST(Messages, CatalogueHasTheExactTitlesTextsAndButtons)
{
    using V = std::vector<std::string>;
    const struct {
        int number;
        const char* title;
        const char* text;
        V buttons;
    } cases[] = {
        {1, "Alert: Open Document Limit",
         "The limit of open documents have been reached.\r\n\r\nClose a document to open another.", V{"OK/110"}},
        {2, "Alert: Unsaved Documents", "There are documents with changes\r\nthat haven't been saved.",
         V{"Don't close/180", "Close anyway/180"}},
        {3, "Alert: Save Document?", "There are 1 unsaved edits to this document.\r\n\r\nDo you want to save the edits?",
         V{"Yes, Save edits/104", "No, Don't save/98", "Cancel, Keep document/150"}},
        {4, "Alert: No Compiler/Interpreter Path",
         "A Compiler or Interpreter Path must be set.\r\n\r\nDo you want to open the Path Finder?",
         V{"Yes, Help me find this path./200", "Cancel/60"}},
        {5, "Alert: No document name", "Do you want to save this file before\r\nrunning it?",
         V{"Yes.  Save this file./180", "No.  Just run it/180"}},
        {6, "Alert: Projects folder doesn't exist",
         "Projects folder doesn't exist.\r\n\r\nA folder named Projects should be created in Pennix folder.", V{"OK/110"}},
        {7, "Alert: File not found", "File doesn't exist.\r\n\r\nIt may have been deleted or moved to another folder.",
         V{"OK/110"}},
        {8, "Alert: Paste character limit exceeded.", "\r\nPaste character limit exceeded.\r\n", V{"OK/110"}},
    };
    for (const auto& c : cases) {
        MessageBlock block;
        ASSERT_TRUE(FillMessageBlock(block, c.number, EditCountText(1))) << c.number;
        const MessageView view = TakeMessageView(block);
        EXPECT_EQ(view.number, c.number);
        EXPECT_EQ(view.caption, c.title) << c.number;
        EXPECT_EQ(view.text, c.text) << c.number;
        EXPECT_EQ(Captions(view), c.buttons) << c.number;
    }
}

TEST(Messages, NumbersOutsideTheCatalogueFillNothing)
{
    MessageBlock block;
    ASSERT_TRUE(FillMessageBlock(block, 7));
    for (int bad : {0, 9, -1, 1000}) EXPECT_FALSE(FillMessageBlock(block, bad));
    EXPECT_EQ(block.number, 7);
    EXPECT_EQ(block.title, "Alert: File not found");
}

TEST(Messages, EditCountTakesALeadingSpaceWhenPositive)
{
    EXPECT_EQ(EditCountText(12), " 12");
    EXPECT_EQ(EditCountText(0), "0");
    MessageBlock block;
    FillMessageBlock(block, 3, EditCountText(42));
    EXPECT_EQ(block.text.substr(0, 44), "There are 42 unsaved edits to this document.");
}

TEST(Messages, OneShotFieldsAreConsumedOnceAndLaterBlocksOverwrite)
{
    MessageBlock block;
    FillMessageBlock(block, 2);
    FillMessageBlock(block, 5);  // raised back to back: the second wins
    block.textFontSize = 14;
    block.textBold = true;
    MessageView first = TakeMessageView(block);
    EXPECT_EQ(first.number, 5);
    EXPECT_EQ(first.buttons[0].caption, "Yes.  Save this file.");
    EXPECT_EQ(first.textFontSize, 14);
    EXPECT_EQ(first.textBold, std::optional<bool>(true));

    // Shown again without a new fill: the title, custom buttons and overrides are gone.
    MessageView again = TakeMessageView(block);
    EXPECT_EQ(again.caption, "");
    EXPECT_EQ(Captions(again), (std::vector<std::string>{"OK/110", "Cancel/110"}));
    EXPECT_EQ(again.textFontSize, 0);
    EXPECT_FALSE(again.textBold.has_value());
}
