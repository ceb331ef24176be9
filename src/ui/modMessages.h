#pragma once
// The numbered alerts: the catalogue fills a message block, which the raiser hands to a message
// window by value. The window only shows the block and hands (message, button) back to its owner.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace pennix {

// The numbered alerts; the values are their numbers.
enum class MessageId : int {
    None = 0,               // no alert: a block not filled
    DocumentLimit = 1,      // "Alert: Open Document Limit"
    UnsavedDocuments = 2,   // exit with unsaved documents
    SaveEdits = 3,          // close a document with unsaved edits; takes the edit count
    NoInterpreterPath = 4,  // run without an interpreter path
    NoDocumentName = 5,     // run a document that was never saved
    NoProjectsFolder = 6,
    FileNotFound = 7,
    PasteLimit = 8,
};

enum class MessageKind { ThreeButtons = 0, OneButton = 1, TwoButtons = 2 };

struct MessageButton {
    std::string caption;
    int width = 0;  // pixels
};

// What one alert shows, filled by the catalogue; a raiser may still set the font overrides.
struct MessageBlock {
    MessageId number = MessageId::None;  // returned with the reply
    MessageKind kind = MessageKind::OneButton;
    std::string title;
    std::string text;  // lines joined with CR LF
    bool customButtons = false;               // else the kind's default buttons
    std::array<MessageButton, 3> buttons{};
    int textFontSize = 0;             // 0 = keep the window's own size
    std::optional<bool> textBold;     // unset = keep the window's own weight
};

inline constexpr int kDefaultMessageButtonWidth = 110;

// Fills `block` for message `number`, putting `insert` where the message takes one (the edit count
// of SaveEdits, see EditCountText). Returns false and leaves the block untouched for None and any
// value outside the catalogue.
bool FillMessageBlock(MessageBlock& block, MessageId number, const std::string& insert = {});

// The text message 3 inserts for `count` unsaved edits: a leading space for a positive value.
std::string EditCountText(int count);

// What a window shows for a block: the caption (the title), the text, the buttons (the custom ones,
// else the kind's defaults) and the font overrides.
struct MessageView {
    MessageId number = MessageId::None;
    std::string caption;
    std::string text;
    std::vector<MessageButton> buttons;
    int textFontSize = 0;
    std::optional<bool> textBold;
};
MessageView MessageViewOf(const MessageBlock& block);

}  // namespace pennix
