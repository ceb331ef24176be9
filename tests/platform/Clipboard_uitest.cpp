/*
 * Round-trips text through the system clipboard: SetText returns 1 on success, GetText returns the
 * length it read, and empty text reads back as 0.
 */
#include "platform/Clipboard.h"

#include <gtest/gtest.h>

namespace pennix {
namespace {

TEST(Clipboard, TextGoesInAndComesBackOut)
{
    Clipboard& board = SystemClipboard();
    std::string reason;
    ASSERT_EQ(board.SetText("#12AB34", &reason), 1) << reason;
    std::string text;
    EXPECT_EQ(board.GetText(text, &reason), 7) << reason;
    EXPECT_EQ(text, "#12AB34");
    ASSERT_EQ(board.SetText("", &reason), 1);
    EXPECT_EQ(board.GetText(text), 0);
    EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace pennix
