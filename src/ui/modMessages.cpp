/*
 * Turns a message number into the title, text and buttons of one alert, and then into what a
 * window shows. FillMessageBlock checks the number against 1..8, then reads the kind, title and
 * any custom buttons from a fixed table indexed by number and builds the text. Only SaveEdits puts
 * the insert into its text. MessageViewOf later picks the buttons. It takes the block's custom
 * ones, cut to the kind's button count, or else the kind's defaults. The table is indexed by
 * number minus one, so Entry must only be reached after FillMessageBlock's range check.
 */
#include "ui/modMessages.h"

namespace pennix {

namespace {

constexpr const char* kCrLf = "\r\n";

struct CatalogueEntry {
    MessageKind kind;
    const char* title;
    std::array<MessageButton, 3> buttons;  // empty captions: the kind's defaults
};

constexpr int kMessageFirst = 1;
constexpr int kMessageLast = 8;

// Lines are joined with CR LF. Only SaveEdits uses `insert`, which goes straight after "There
// are", so EditCountText(3) gives "There are 3 unsaved edits". PasteLimit starts and ends with a
// line break. None gives an empty string.
std::string Text(MessageId number, const std::string& insert)
{
    const std::string nl = kCrLf;
    switch (number) {
    case MessageId::DocumentLimit: return "The limit of open documents have been reached." + nl + nl + "Close a document to open another.";
    case MessageId::UnsavedDocuments: return "There are documents with changes" + nl + "that haven't been saved.";
    case MessageId::SaveEdits: return "There are" + insert + " unsaved edits to this document." + nl + nl + "Do you want to save the edits?";
    case MessageId::NoInterpreterPath: return "A Compiler or Interpreter Path must be set." + nl + nl + "Do you want to open the Path Finder?";
    case MessageId::NoDocumentName: return "Do you want to save this file before" + nl + "running it?";
    case MessageId::NoProjectsFolder: return "Projects folder doesn't exist." + nl + nl + "A folder named Projects should be created in Pennix folder.";
    case MessageId::FileNotFound: return "File doesn't exist." + nl + nl + "It may have been deleted or moved to another folder.";
    case MessageId::PasteLimit: return nl + "Paste character limit exceeded." + nl;
    case MessageId::None: break;
    }
    return {};
}

const CatalogueEntry& Entry(MessageId number)
{
    // The rows follow the message numbers 1..8, since row i belongs to number i + 1. A new message
    // needs its row here in the same place. An all-empty button array means the kind's default
    // buttons. Two-button rows leave the third slot empty.
    static const CatalogueEntry entries[] = {
        {MessageKind::OneButton, "Alert: Open Document Limit", {}},
        {MessageKind::TwoButtons, "Alert: Unsaved Documents", {{{"Don't close", 180}, {"Close anyway", 180}, {}}}},
        {MessageKind::ThreeButtons, "Alert: Save Document?",
         {{{"Yes, Save edits", 104}, {"No, Don't save", 98}, {"Cancel, Keep document", 150}}}},
        {MessageKind::TwoButtons, "Alert: No Compiler/Interpreter Path",
         {{{"Yes, Help me find this path.", 200}, {"Cancel", 60}, {}}}},
        {MessageKind::TwoButtons, "Alert: No document name", {{{"Yes.  Save this file.", 180}, {"No.  Just run it", 180}, {}}}},
        {MessageKind::OneButton, "Alert: Projects folder doesn't exist", {}},
        {MessageKind::OneButton, "Alert: File not found", {}},
        {MessageKind::OneButton, "Alert: Paste character limit exceeded.", {}},
    };
    // This has no bounds check of its own. The caller has already limited the number to
    // kMessageFirst..kMessageLast, so the index is 0..7.
    return entries[static_cast<int>(number) - kMessageFirst];
}

// One-button kinds, and any value the switch does not list, fall through to a single "OK". Every
// default button is kDefaultMessageButtonWidth (110) pixels wide.
std::vector<MessageButton> DefaultButtons(MessageKind kind)
{
    const int w = kDefaultMessageButtonWidth;
    switch (kind) {
    case MessageKind::ThreeButtons: return {{"Yes", w}, {"No", w}, {"Cancel", w}};
    case MessageKind::TwoButtons: return {{"OK", w}, {"Cancel", w}};
    case MessageKind::OneButton: break;
    }
    return {{"OK", w}};
}

// This must agree with the number of filled slots in each custom row. MessageViewOf copies exactly
// this many buttons from the fixed array of three.
int ButtonCount(MessageKind kind)
{
    switch (kind) {
    case MessageKind::ThreeButtons: return 3;
    case MessageKind::TwoButtons: return 2;
    case MessageKind::OneButton: break;
    }
    return 1;
}

}  // namespace

bool FillMessageBlock(MessageBlock& block, MessageId number, const std::string& insert)
{
    if (static_cast<int>(number) < kMessageFirst || static_cast<int>(number) > kMessageLast) return false;
    const CatalogueEntry& entry = Entry(number);
    block.number = number;
    block.kind = entry.kind;
    block.title = entry.title;
    block.text = Text(number, insert);
    // A row counts as custom when its first caption is set. If it is not, `buttons` is not
    // written.
    block.customButtons = !entry.buttons[0].caption.empty();
    if (block.customButtons) block.buttons = entry.buttons;
    return true;
}

std::string EditCountText(int count)
{
    // A positive count gets a leading space, so 3 gives " 3". Zero and negative counts get none: 0
    // gives "0" and -2 gives "-2".
    return count > 0 ? " " + std::to_string(count) : std::to_string(count);
}

MessageView MessageViewOf(const MessageBlock& block)
{
    MessageView view;
    view.number = block.number;
    view.caption = block.title;
    view.text = block.text;
    if (block.customButtons) {
        const int count = ButtonCount(block.kind);
        // This copies the first 1, 2 or 3 of the fixed slots. For a TwoButtons block the empty
        // third slot is left out.
        view.buttons.assign(block.buttons.begin(), block.buttons.begin() + count);
    } else {
        view.buttons = DefaultButtons(block.kind);
    }
    view.textFontSize = block.textFontSize;
    view.textBold = block.textBold;
    return view;
}

}  // namespace pennix
