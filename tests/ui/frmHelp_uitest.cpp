// The help window and the help pop-up under offscreen Qt, driven by real mouse events: topic
// buttons, sub-topic clicks and names, the pop-up's size and a dragged pop-up keeping its place.

#include "platform/Clipboard.h"
#include "support/QtTestHelpers.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormSmallStyle.h"
#include "ui/ctlFormStyle.h"
#include "ui/frmHelp.h"
#include "ui/frmHelpPopup.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <gtest/gtest.h>

using namespace pennix;

namespace {

// An ASSERT in a void helper leaves only the helper; the calling test goes on.
void clickItem(QListWidget& list, int row)
{
    QListWidgetItem* item = list.item(row);
    ASSERT_NE(item, nullptr);
    // Scrolls first so the item's rectangle lies inside the viewport; the click goes to the
    // viewport, which receives the list's mouse events.
    list.scrollToItem(item);
    test::click(*list.viewport(), list.visualItemRect(item).center());
}

}  // namespace

TEST(HelpWindow, GeneralTopicHasTheButtonRowAndItsButtonsShowTheirTopics)
{
    frmHelp help;
    // Type 0, the general topic, placed at (100, 50) on the screen with no sub-topic.
    help.pShow(nullptr, 100, 50, frmHelp::Position::Screen, 0, "");
    test::pumpEvents(20);
    EXPECT_EQ(help.frame()->uCaption(), "Help:  Pennix   Ver: 2.001   General");
    EXPECT_TRUE(help.topicButtons()->isVisible());
    EXPECT_FALSE(help.subTopicList()->isVisible());
    // The topic buttons take the row under the title bar, so the text starts at 40 rather than at
    // 21 as with other types.
    EXPECT_EQ(help.textBox()->y(), 40);
    EXPECT_EQ(help.size(), QSize(650, 437));
    EXPECT_TRUE(help.textBox()->toPlainText().startsWith(" ==="));
    if (const char* dir = std::getenv("PENNIX_SHOT_DIR")) help.grab().save(QString("%1/help-general.png").arg(dir));

    struct Case {
        int button;
        int type;
        const char* caption;
    };
    // Buttons do not map to types by their number: button 4 shows type 9, 6 shows 11, 7 shows 10,
    // and 0 returns to general.
    const Case cases[] = {{4, 9, "Help: Find"}, {6, 11, "Help: Key Shortcuts"}, {7, 10, "Help: ASCII Table"},
                          {0, 0, "Help:  Pennix   Ver: 2.001   General"}};
    for (const Case& c : cases) {
        test::clickRowButton(*help.topicButtons(), c.button);
        EXPECT_EQ(help.helpType(), c.type);
        EXPECT_EQ(help.frame()->uCaption(), c.caption);
    }

    // Other topics come without the row; the text starts under the title bar.
    help.pShow(nullptr, 100, 50, frmHelp::Position::Screen, 9, "");
    EXPECT_FALSE(help.topicButtons()->isVisible());
    EXPECT_EQ(help.textBox()->y(), 21);
}

TEST(HelpWindow, SubTopicClickPutsItsHeadingOnTheFirstVisibleLine)
{
    frmHelp help;
    // Type 8 shows a sub-topic list and puts the text 53 pixels lower.
    help.pShow(nullptr, 100, 50, frmHelp::Position::Screen, 8, "");
    test::pumpEvents(20);
    QListWidget* list = help.subTopicList();
    ASSERT_TRUE(list->isVisible());
    ASSERT_GE(list->count(), 5);
    EXPECT_EQ(list->item(2)->text(), "Editor ");
    EXPECT_EQ(help.textBox()->y(), 21 + 53);
    EXPECT_EQ(help.firstVisibleLine(), 0);

    // Clicking a sub-topic scrolls so its heading's line from topic().index is the first visible
    // line, and gives the text box focus.
    clickItem(*list, 2);
    const int line = help.topic().index[2].line;
    ASSERT_GT(line, 5);
    EXPECT_EQ(help.firstVisibleLine(), line);
    EXPECT_TRUE(help.textBox()->toPlainText().split('\n')[line].contains("> Editor <"));
    EXPECT_TRUE(help.textBox()->hasFocus() || QApplication::focusWidget() == help.textBox());

    // The last heading still reaches the top, thanks to the empty lines after the text.
    clickItem(*list, list->count() - 1);
    EXPECT_EQ(help.firstVisibleLine(), help.topic().index.back().line);
}

TEST(HelpWindow, SubTopicNamedByTheCallerIsSelectedAnyCaseAndAnUnknownOneLeavesTheStart)
{
    frmHelp help;
    // The name is matched regardless of case: "auto complete" selects the row that
    // HelpFindSubTopic finds for "Auto Complete".
    help.pShow(nullptr, 100, 50, frmHelp::Position::Screen, 8, "auto complete");
    test::pumpEvents(20);
    const int row = HelpFindSubTopic(help.topic().index, "Auto Complete");
    ASSERT_GE(row, 0);
    EXPECT_EQ(help.subTopicList()->currentRow(), row);
    EXPECT_EQ(help.firstVisibleLine(), help.topic().index[static_cast<std::size_t>(row)].line);

    // An unknown name leaves the text at its first line.
    help.pShow(nullptr, 100, 50, frmHelp::Position::Screen, 8, "No Such Heading");
    EXPECT_EQ(help.firstVisibleLine(), 0);

    // Ctrl+C copies the selected text to the desktop's clipboard.
    SystemClipboard().SetText("before");
    // Selects the first line of the text, from its start to its end.
    QTextCursor first(help.textBox()->document()->findBlockByNumber(0));
    first.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    help.textBox()->setTextCursor(first);
    test::sendKey(*help.textBox(), Qt::Key_C, Qt::ControlModifier);
    std::string copied;
    SystemClipboard().GetText(copied);
    // The first line is a space followed by the Preferences title line.
    EXPECT_EQ(copied, " " + HelpTitleLine("Preferences"));

    // Types without a topic show an empty text; closing forgets the type.
    help.pShow(nullptr, 100, 50, frmHelp::Position::Screen, 12, "");
    EXPECT_EQ(help.frame()->uCaption(), "Help: ");
    EXPECT_TRUE(help.textBox()->toPlainText().trimmed().isEmpty());
    // Closing by the close button hides the window and resets helpType to -1.
    test::click(*help.frame(), help.frame()->captionButtonRect(CaptionButtonKind::Close).center());
    EXPECT_FALSE(help.isVisible());
    EXPECT_EQ(help.helpType(), -1);
}

TEST(HelpPopUp, SizesItselfToTheTextAndEmptiesTheCallersText)
{
    frmHelpPopup popUp;
    std::string text = "Twenty characters...";
    int longest = 20, lines = 1;
    // The overload with references empties the text and sets both counts to zero after the call.
    popUp.pUpdateAndShow(100, 80, "Help:  Serial Monitor/Terminal", text, longest, lines);
    test::pumpEvents(20);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(longest, 0);
    EXPECT_EQ(lines, 0);
    // Never smaller than 100 by 50, the size an empty text gets.
    EXPECT_GE(popUp.width(), 100);
    EXPECT_GE(popUp.height(), 50);
    EXPECT_EQ(popUp.textBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(popUp.frame()->uCaption(), "Help:  Serial Monitor/Terminal");
    EXPECT_EQ(popUp.frame()->look(), SmallFrameLook::Help);
    if (const char* dir = std::getenv("PENNIX_SHOT_DIR")) {
        // For the closing note's pictures only.
        popUp.pUpdateAndShow(100, 80, "Help:  Serial Monitor/Terminal",
                             "-------------- Baud Rate --------------\r\n"
                             "  The rate must match the one the program on the\r\n"
                             "  board sets. Unreadable characters suggest a\r\n"
                             "  wrong rate.\r\n");
        test::pumpEvents(20);
        popUp.grab().save(QString("%1/help-popup.png").arg(dir));
    }

    std::string tall;
    for (int i = 0; i < 2000; ++i) tall += "line " + std::to_string(i) + "\r\n";
    // 2000 lines stop at 700 high and switch the vertical scroll bar on.
    popUp.pUpdateAndShow(100, 80, "Help: tall", tall);
    EXPECT_EQ(popUp.height(), 700);
    EXPECT_TRUE(popUp.popUpSize().verticalScroll);
    EXPECT_EQ(popUp.textBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // 100000 characters stop at 800 wide; the text box is 6 narrower and gets a horizontal scroll
    // bar.
    popUp.pUpdateAndShow(100, 80, "Help: wide", std::string(100000, 'w'));
    EXPECT_EQ(popUp.width(), 800);
    EXPECT_EQ(popUp.textBox()->width(), 794);
    EXPECT_EQ(popUp.textBox()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    popUp.pUpdateAndShow(100, 80, "Help: empty", std::string());
    EXPECT_EQ(popUp.size(), QSize(100, 50));
}

TEST(HelpPopUp, DraggedPopUpStaysWhereItWasDraggedOnTheNextUpdate)
{
    frmHelpPopup popUp;
    popUp.pUpdateAndShow(100, 80, "Help: drag", "one line");
    test::pumpEvents(20);
    ASSERT_EQ(popUp.pos(), QPoint(100, 80));

    // Dragged by its title bar with the left button held.
    ctlFormSmallStyle& bar = *popUp.frame();
    // A title-bar drag moves the pop-up by the local delta (40, 30): from (100, 80) to (140, 110).
    test::sendMouse(bar, QEvent::MouseButtonPress, QPoint(20, 8), Qt::LeftButton, Qt::LeftButton);
    test::sendMouse(bar, QEvent::MouseMove, QPoint(60, 38), Qt::NoButton, Qt::LeftButton);
    test::sendMouse(bar, QEvent::MouseButtonRelease, QPoint(60, 38), Qt::LeftButton, Qt::NoButton);
    test::pumpEvents(20);
    const QPoint dragged = popUp.pos();
    ASSERT_EQ(dragged, QPoint(140, 110));

    // Dragged by its own surface below the text.
    test::sendMouse(popUp, QEvent::MouseButtonPress, QPoint(50, popUp.height() - 2), Qt::LeftButton, Qt::LeftButton);
    test::sendMouse(popUp, QEvent::MouseMove, QPoint(60, popUp.height() + 8), Qt::NoButton, Qt::LeftButton);
    test::sendMouse(popUp, QEvent::MouseButtonRelease, QPoint(60, popUp.height() + 8), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(popUp.pos(), dragged + QPoint(10, 10));

    const QPoint before = popUp.pos();
    std::string longer = "a longer text\r\nof two lines";
    int a = 0, b = 0;
    // The new position in the call is ignored while the pop-up keeps its dragged place; only the
    // size follows popUpSize.
    popUp.pUpdateAndShow(300, 300, "Help: drag", longer, a, b);
    EXPECT_EQ(popUp.pos(), before);
    EXPECT_EQ(popUp.size(), QSize(popUp.popUpSize().width, popUp.popUpSize().height));

    // Closed by its close button, the next call places it anew.
    const SmallFrameRect close = bar.layout().close;
    // Once closed, the next call uses the position it is given again.
    test::click(bar, QPoint(close.x + close.w / 2, close.y + close.h / 2));
    EXPECT_FALSE(popUp.showing());
    popUp.pUpdateAndShow(300, 300, "Help: drag", "again");
    EXPECT_EQ(popUp.pos(), QPoint(300, 300));
}
