// The numbered alerts' exact wording and buttons, and what a window shows of a block.

#include "ui/modMessages.h"

#include <gtest/gtest.h>

using namespace pennix;

namespace {

std::vector<std::string> Captions(const MessageView& view)
{
    // Each button becomes "caption/width", so both the wording and the width are compared.
    std::vector<std::string> out;
    for (const auto& b : view.buttons) out.push_back(b.caption + "/" + std::to_string(b.width));
    return out;
}

}  // namespace

TEST(Messages, CatalogueHasTheExactTitlesTextsAndButtons)
{
    using V = std::vector<std::string>;
    // The cases are listed in number order. The check below ties each case's array position to its
    // MessageId value, 1 through 8.
    const struct {
        MessageId number;
        const char* title;
        const char* text;
        V buttons;
    } cases[] = {
        {MessageId::DocumentLimit, "Alert: Open Document Limit",
         "The limit of open documents have been reached.\r\n\r\nClose a document to open another.", V{"OK/110"}},
        {MessageId::UnsavedDocuments, "Alert: Unsaved Documents", "There are documents with changes\r\nthat haven't been saved.",
         V{"Don't close/180", "Close anyway/180"}},
        {MessageId::SaveEdits, "Alert: Save Document?", "There are 1 unsaved edits to this document.\r\n\r\nDo you want to save the edits?",
         V{"Yes, Save edits/104", "No, Don't save/98", "Cancel, Keep document/150"}},
        {MessageId::NoInterpreterPath, "Alert: No Compiler/Interpreter Path",
         "A Compiler or Interpreter Path must be set.\r\n\r\nDo you want to open the Path Finder?",
         V{"Yes, Help me find this path./200", "Cancel/60"}},
        {MessageId::NoDocumentName, "Alert: No document name", "Do you want to save this file before\r\nrunning it?",
         V{"Yes.  Save this file./180", "No.  Just run it/180"}},
        {MessageId::NoProjectsFolder, "Alert: Projects folder doesn't exist",
         "Projects folder doesn't exist.\r\n\r\nA folder named Projects should be created in Pennix folder.", V{"OK/110"}},
        {MessageId::FileNotFound, "Alert: File not found", "File doesn't exist.\r\n\r\nIt may have been deleted or moved to another folder.",
         V{"OK/110"}},
        {MessageId::PasteLimit, "Alert: Paste character limit exceeded.", "\r\nPaste character limit exceeded.\r\n", V{"OK/110"}},
    };
    for (const auto& c : cases) {
        MessageBlock block;
        SCOPED_TRACE(c.title);
        // The same edit-count text goes to every message, and only SaveEdits' text shows it.
        // EditCountText(1) is " 1", which yields "There are 1 unsaved edits".
        ASSERT_TRUE(FillMessageBlock(block, c.number, EditCountText(1)));
        const MessageView view = MessageViewOf(block);
        EXPECT_EQ(view.number, c.number);
        // The pointer difference &c - cases is the case's index, so the first case must be number
        // 1.
        EXPECT_EQ(static_cast<int>(view.number), static_cast<int>(&c - cases) + 1) << "the numbers are the alerts' own";
        EXPECT_EQ(view.caption, c.title);
        EXPECT_EQ(view.text, c.text);
        EXPECT_EQ(Captions(view), c.buttons);
    }
}

TEST(Messages, NumbersOutsideTheCatalogueFillNothing)
{
    MessageBlock block;
    ASSERT_TRUE(FillMessageBlock(block, MessageId::FileNotFound));
    // Zero, 9 (one past the eight alerts), -1 and 1000 all fail. The checks below show the failed
    // fills left the earlier FileNotFound contents in place.
    for (int bad : {0, 9, -1, 1000}) EXPECT_FALSE(FillMessageBlock(block, static_cast<MessageId>(bad))) << bad;
    EXPECT_EQ(block.number, MessageId::FileNotFound);
    EXPECT_EQ(block.title, "Alert: File not found");
}

TEST(Messages, EditCountTakesALeadingSpaceWhenPositive)
{
    // A positive count gets a leading space, but zero does not: "0", not " 0".
    EXPECT_EQ(EditCountText(12), " 12");
    EXPECT_EQ(EditCountText(0), "0");
    MessageBlock block;
    FillMessageBlock(block, MessageId::SaveEdits, EditCountText(42));
    // The 44-character prefix covers exactly the sentence with the count in it.
    EXPECT_EQ(block.text.substr(0, 44), "There are 42 unsaved edits to this document.");
}

TEST(Messages, ALaterFillOverwritesAndTheViewKeepsOverridesAndDefaults)
{
    MessageBlock block;
    FillMessageBlock(block, MessageId::UnsavedDocuments);
    // The second fill replaces number, title, text and buttons alike; nothing of UnsavedDocuments
    // remains.
    FillMessageBlock(block, MessageId::NoDocumentName);  // filled twice: the second wins
    // Font size and bold set on the block after filling carry through to the view unchanged.
    block.textFontSize = 14;
    block.textBold = true;
    const MessageView view = MessageViewOf(block);
    EXPECT_EQ(view.number, MessageId::NoDocumentName);
    EXPECT_EQ(view.buttons[0].caption, "Yes.  Save this file.");
    EXPECT_EQ(view.textFontSize, 14);
    EXPECT_EQ(view.textBold, std::optional<bool>(true));

    // A block without buttons of its own shows its kind's defaults.
    MessageBlock plain;
    for (const auto& [kind, want] : {std::pair{MessageKind::TwoButtons, std::vector<std::string>{"OK/110", "Cancel/110"}},
                                     std::pair{MessageKind::ThreeButtons, std::vector<std::string>{"Yes/110", "No/110", "Cancel/110"}},
                                     std::pair{MessageKind::OneButton, std::vector<std::string>{"OK/110"}}}) {
        // The same plain block is reused and only its kind changes. Every default button is 110
        // wide, including Cancel.
        plain.kind = kind;
        EXPECT_EQ(Captions(MessageViewOf(plain)), want);
    }
    // A block never filled has an empty caption, font size 0 and bold left unset rather than
    // false.
    EXPECT_EQ(MessageViewOf(plain).caption, "");
    EXPECT_EQ(MessageViewOf(plain).textFontSize, 0);
    EXPECT_FALSE(MessageViewOf(plain).textBold.has_value());
}
