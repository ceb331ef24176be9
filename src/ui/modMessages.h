#pragma once
// The numbered alerts: one catalogue fills one shared message block, which the message window
// consumes once. The window only shows the block and hands (message, button) back to its owner.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace pennix {

enum class MessageKind { ThreeButtons = 0, OneButton = 1, TwoButtons = 2 };

struct MessageButton {
    std::string caption;
    int width = 0;  // pixels
};

// Filled by the catalogue; the title and the one-shot fields are cleared when a window takes them.
struct MessageBlock {
    int number = 0;  // 1..8, returned with the reply
    MessageKind kind = MessageKind::OneButton;
    std::string title;
    std::string text;  // lines joined with CR LF
    bool customButtons = false;
    std::array<MessageButton, 3> buttons{};
    int textFontSize = 0;             // 0 = keep the window's own size
    std::optional<bool> textBold;     // unset = keep the window's own weight
};

inline constexpr int kMessageFirst = 1;
inline constexpr int kMessageLast = 8;
inline constexpr int kDefaultMessageButtonWidth = 110;

// Fills `block` for message `number` (1..8), putting `insert` where the message takes one (the edit
// count of message 3, see EditCountText). Returns false and leaves the block untouched for any other
// number. A later call overwrites an earlier, unconsumed block.
bool FillMessageBlock(MessageBlock& block, int number, const std::string& insert = {});

// The text message 3 inserts for `count` unsaved edits: a leading space for a positive value.
std::string EditCountText(int count);

// The one block the catalogue fills and the message window consumes.
MessageBlock& SharedMessageBlock();

// What a window shows for a block, consuming its one-shot fields: the caption (the title, then
// cleared), the buttons (custom ones once, then the kind's defaults again), and the font overrides.
struct MessageView {
    int number = 0;
    std::string caption;
    std::string text;
    std::vector<MessageButton> buttons;
    int textFontSize = 0;
    std::optional<bool> textBold;
};
MessageView TakeMessageView(MessageBlock& block);

}  // namespace pennix
