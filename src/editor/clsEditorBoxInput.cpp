// The document's side of editing input: keys, mouse, clipboards and block commands.

#include "editor/clsEditorBox.h"

#include <algorithm>
#include <new>
#include <optional>
#include <variant>

namespace pennix {
namespace {

// Clipboard numbers 0 through kLocalClipboards are accepted, so 3 is valid. Number 0 goes to the
// system clipboard through ClipboardSetText/ClipboardGetText, and 1 to 3 go through
// LocalClipboardAdd/LocalClipboardGet.
constexpr int kLocalClipboards = 3;
// pCommentLineOrBlock uses the same prefix for both directions. Uncommenting therefore strips at
// most this one character from each line begin that starts with it.
constexpr char kCommentPrefix[] = "#";

// m_lastCaretMove holds one of these values. Only kMoveVertical lets consecutive up/down moves
// keep m_goalColumn; any other value makes the next vertical move re-read the caret's column.
enum CaretMove { kMoveNone = 0, kMoveMouse = 1, kMoveLeft = 2, kMoveRight = 3, kMoveVertical = 4 };

// Only the uppercase code range counts as a letter key. pKeyPress uses this test to stop a running
// auto-complete timer.
bool IsLetterKey(int keyCode) noexcept { return keyCode >= 'A' && keyCode <= 'Z'; }

// Text positions in [start, end) at which a line begins (after a line end, or the text's start).
template <typename Fn>
void ForEachLineBegin(const GapBuffer& text, std::int32_t start, std::int32_t end, Fn&& fn)
{
    // Only kCharCR ends a line here. In "ab\rcd" with start 0 and end 5, fn is called for 0 and 3.
    for (std::int32_t q = start; q < end; ++q)
        if (q == 0 || text.CharAt(q - 1) == kCharCR) fn(q);
}

// Line ends in [start - 1, end), the text's start counting as one before the first line.
std::int32_t LineEndsAround(const GapBuffer& text, std::int32_t start, std::int32_t end) noexcept
{
    // Starting at 1 for position 0 treats the text's start like a CR just before it. Scanning from
    // start - 1 counts a CR directly before the selection. In "ab\rcd\ref", [0,7) gives 3, [1,7)
    // gives 2, and [1,4) gives 1.
    std::int32_t count = start == 0 ? 1 : 0;
    for (std::int32_t p = std::max(0, start - 1); p < end; ++p)
        if (text.CharAt(p) == kCharCR) ++count;
    return count;
}

}  // namespace

void clsEditorBox::pSetInputOptions(const EditorConfig& config) noexcept
{
    m_input = config;
    // Clamping at 0 keeps the size_t cast in pClipboardPaste from turning a negative limit into a
    // huge one. With a limit of 0, every non-empty paste is refused.
    if (m_input.PasteCharLimit < 0) m_input.PasteCharLimit = 0;
}

// ---- keys ----

std::int32_t clsEditorBox::pKeyPress(int keyCode, CapsLock caps, int shiftMask)
{
    // During a left-button drag (m_mouseState is set to 1 by pMouseDown), keys are ignored and
    // report no edits.
    if (m_mouseState == 1) return 0;
    if (keyCode == kKeyCapsLock || keyCode == kKeyShift || keyCode == kKeyCtrl) return 0;
    // The batch lives until the method returns, so every change made below falls inside it.
    const ChangeBatch batch(*this);
    // Each accepted key bumps the serial and records the caret's column and line before handling.
    // Arrow and extend keys later overwrite the kind.
    m_lastKey = {m_lastKey.serial + 1, CaretKey::Other, pGetCaretColumn(), pGetCaretLine()};
    // Every key the document takes brings the caret back into sight, even one that changes nothing.
    m_pending.keyed = true;
    // The result is the number of edits this key made, counted as the change in m_editCnt.
    const std::int32_t editsBefore = m_editCnt;
    const bool shift = (shiftMask & kMaskShift) != 0;
    const bool ctrl = (shiftMask & kMaskCtrl) != 0;

    // Backspace is decided before the key-command table is consulted. With Shift or Ctrl, it
    // deletes WordBackCount characters. Clearing m_indent stops the next Enter from adding a tab.
    if (keyCode == kKeyBackspace) {
        m_indent = false;
        m_lastCaretMove = kMoveNone;
        if (m_SlctLen != 0) {
            pDeleteSelection();
        } else {
            const std::int32_t count = (shift || ctrl) ? WordBackCount(m_bfr, CaretTextPos()) : 1;
            // HealthBackspace is reported only when BfrTextDelete removed something.
            if (count > 0 && BfrTextDelete(-count) > 0 && m_services != nullptr) m_services->HealthBackspace();
        }
        return m_editCnt - editsBefore;
    }
    if (const std::optional<KeyCommand> command = KeyCommandFor(keyCode, shiftMask)) {
        const auto* action = std::get_if<EditorAction>(&*command);
        // DeleteWordBack is left out here, so a key mapped to it falls through to the checks
        // below.
        if (action != nullptr && IsDocumentKey(*action) && *action != EditorAction::DeleteWordBack) {
            DocumentKey(*action, shift);
            return m_editCnt - editsBefore;
        }
    }
    // Any Ctrl chord that the command table did not claim does nothing.
    if (ctrl) return 0;
    if (keyCode == kKeyEsc) {
        pClearSelection();
        m_indent = false;
        NotifyCaret();
        return 0;
    }
    // This relies on kKeyLeft through kKeyDown forming one contiguous range. Shift plus an arrow
    // does nothing here; selection extension comes only through the command table.
    if (keyCode >= kKeyLeft && keyCode <= kKeyDown) {
        if (shift) return 0;
        m_lastKey.kind = keyCode == kKeyLeft    ? CaretKey::Left
                         : keyCode == kKeyRight ? CaretKey::Right
                         : keyCode == kKeyUp    ? CaretKey::Up
                                                : CaretKey::Down;
        return ArrowKey(keyCode);
    }

    const char c = KeyTableChar(keyCode, caps, shiftMask);
    // A zero from the key table means the key types no character.
    if (c == 0) return 0;

    // Tab over a selection indents the block by m_tabExpand spaces. If pBlockPrefix returns 0 or
    // -1 (for example, a selection inside one line), the Tab instead replaces the selection
    // through TypeChar.
    if (c == '\t' && m_SlctLen != 0) {
        if (pBlockPrefix(std::string(static_cast<std::size_t>(m_tabExpand), ' ')) > 0) return m_editCnt - editsBefore;
    }
    if (m_input.AutoCompleteEnabled && m_services != nullptr && IsLetterKey(keyCode))
        m_services->AutoCompleteTimerStop();
    // With MultiLineComment on, '#' or '/' over a multi-line selection prefixes each line with "#"
    // or "//" instead of typing over it.
    if (m_input.MultiLineComment && (c == '#' || c == '/') && m_SlctLen != 0) {
        if (pBlockPrefix(c == '#' ? "#" : "//") > 0) return m_editCnt - editsBefore;
    }
    TypeChar(c);
    if (c == '.' && m_input.AutoCompleteEnabled && m_services != nullptr) {
        // The word before the period names a library when auto-complete knows it.
        const std::int32_t pos = CaretTextPos();
        // The check that the character before the caret is '.' catches a refused insert, where no
        // period was added.
        const std::string word = pos > 0 && m_bfr.CharAt(pos - 1) == '.' ? LettersBefore(m_bfr, pos - 1) : "";
        if (!word.empty() && m_services->AutoCompleteIsLibrary(word)) {
            const auto [x, y] = pCaretPixel();
            m_services->AutoCompleteTimerStart(word, x, y);
        }
    }
    return m_editCnt - editsBefore;
}

std::int32_t clsEditorBox::TypeChar(char c)
{
    // A selection is replaced by the typed character.
    if (m_SlctLen != 0) pDeleteSelection();
    std::string text(1, c);
    bool closing = false;
    // With auto-enclosure, '(' inserts "()" and the caret steps back one position, so it sits
    // between the pair. A quote is paired the same way.
    if (m_input.AutoEnclosure && (c == '(' || c == '[')) {
        text.push_back(c == '(' ? ')' : ']');
        closing = true;
    } else if (m_input.AutoQuote && (c == '"' || c == '\'')) {
        text.push_back(c);
        closing = true;
    }
    if (m_input.AutoIndent && c == '\r') {
        // After a line ending in ':', Enter adds a tab and sets m_indent. Later Enters keep
        // indenting until Backspace, Left, Esc or a document key clears it.
        if (m_indent || m_prevTyped == ':') {
            text.push_back('\t');  // "\r\t": text holds the '\r' alone here
            m_indent = true;
        }
    }
    // The typed character is recorded even when the insert is refused.
    m_prevTyped = c;
    m_lastCaretMove = kMoveNone;
    InsertRefusal refusal = InsertRefusal::None;
    const std::int32_t inserted = pInsertText(text, &refusal);
    // A line that would grow past its limit beeps instead of inserting.
    if (refusal == InsertRefusal::LineFull && m_services != nullptr) m_services->SystemAsterisk();
    if (inserted <= 0) return 0;
    if (closing) pCaretLeft();
    if (m_services != nullptr) m_services->HealthTextInserted(inserted);
    // The result counts one edit, not the number of characters inserted.
    return 1;
}

std::int32_t clsEditorBox::ArrowKey(int keyCode)
{
    // Left and Right collapse any selection first, then move one step from the caret itself.
    pClearSelection();
    switch (keyCode) {
    case kKeyLeft:
        m_indent = false;
        m_lastCaretMove = kMoveLeft;
        if (pCaretLeft() == 0) NotifyCaret();
        return 0;
    case kKeyRight:
        m_lastCaretMove = kMoveRight;
        if (pCaretRight() == 0) NotifyCaret();
        return 0;
    default:
        break;
    }
    const std::int32_t line = pGetCaretLine();
    // The goal column survives consecutive vertical moves. From column 10, Up onto a 4-character
    // line goes wherever PositionOf puts column 10 there, and Down returns to column 10 on a long
    // line.
    if (m_lastCaretMove != kMoveVertical) m_goalColumn = pGetCaretColumn();
    m_lastCaretMove = kMoveVertical;
    const std::int32_t target = keyCode == kKeyUp ? line - 1 : line + 1;
    // On the first or last line, the caret stays put, but the listener is still notified.
    if (target < 0 || target >= m_lines.LineCount()) {
        NotifyCaret();
        return 0;
    }
    m_CaretPtr = m_bfr.IndexOf(m_lines.PositionOf(target, m_goalColumn));
    NotifyCaret();
    return 0;
}

std::int32_t clsEditorBox::DocumentKey(EditorAction action, bool shift)
{
    m_indent = false;
    if (action == EditorAction::DeleteForward || action == EditorAction::DeleteWordForward) {
        m_lastCaretMove = kMoveNone;
        return DeleteForward(action == EditorAction::DeleteWordForward);
    }
    if (action == EditorAction::SelectAll) {
        m_lastCaretMove = kMoveNone;
        // SelectAll resets the anchor to the text's start.
        m_anchorPos = 0;
        pSelectAll();
        return 0;
    }
    // The anchor is the selection's end the caret is not at; without a selection, the caret.
    const std::int32_t caret = CaretTextPos();
    std::int32_t anchor = caret;
    // For selection 5..9 with the caret at 5, the anchor is 9. Shift+ExtendRight then targets 6
    // and selects 9..6.
    if (m_SlctLen != 0) anchor = caret == SlctStartPos() ? SlctEndPos() : SlctStartPos();

    // MoveTarget also updates m_lastCaretMove and m_goalColumn, so it must run before the
    // selection changes.
    const std::int32_t target = MoveTarget(action);
    switch (action) {
    case EditorAction::ExtendLeft: m_lastKey.kind = CaretKey::Left; break;
    case EditorAction::ExtendRight: m_lastKey.kind = CaretKey::Right; break;
    case EditorAction::ExtendUp: m_lastKey.kind = CaretKey::Up; break;
    case EditorAction::ExtendDown: m_lastKey.kind = CaretKey::Down; break;
    case EditorAction::PageUp:
    case EditorAction::PageDown: m_lastKey.kind = CaretKey::Page; break;
    default: break;
    }
    // Without Shift, the move starts from the caret, not from a selection edge, and the selection
    // is dropped.
    if (shift) {
        m_anchorPos = anchor;
        pSelect(m_bfr.IndexOf(anchor), m_bfr.IndexOf(target));
    } else {
        pClearSelection();
        pSetCaretPtr(m_bfr.IndexOf(target));
    }
    NotifyCaret();
    return 0;
}

std::int32_t clsEditorBox::MoveTarget(EditorAction action)
{
    const std::int32_t pos = CaretTextPos();
    const std::int32_t line = m_lines.LineOf(pos);
    const std::int32_t lastLine = m_lines.LineCount() - 1;
    const bool vertical = action == EditorAction::ExtendUp || action == EditorAction::ExtendDown ||
                          action == EditorAction::PageUp || action == EditorAction::PageDown;
    if (!vertical) {
        // Word, line and text-edge moves reset the mode to kMoveNone.
        m_lastCaretMove = action == EditorAction::ExtendLeft ? kMoveLeft : action == EditorAction::ExtendRight ? kMoveRight : kMoveNone;
    } else {
        if (m_lastCaretMove != kMoveVertical) m_goalColumn = m_lines.ColumnOf(pos);
        m_lastCaretMove = kMoveVertical;
    }
    // One line of overlap is kept between pages; at least one line is always moved. With 20 lines
    // in view, a page is 19 lines.
    const std::int32_t page = std::max(1, m_view.linesInView - 1);
    switch (action) {
    case EditorAction::ExtendLeft: return std::max(0, pos - 1);
    case EditorAction::ExtendRight: return std::min(m_bfr.CharCnt(), pos + 1);
    case EditorAction::WordLeft: return WordLeftPos(m_bfr, pos);
    case EditorAction::WordRight: return WordRightPos(m_bfr, pos);
    case EditorAction::LineStart: {
        // First to the line's first non-blank; from there (or from within its indent) to column 0.
        const std::int32_t start = m_lines.LineStart(line);
        const std::int32_t length = m_lines.LineLength(line);
        std::int32_t indent = 0;
        while (indent < length && m_bfr.CharAt(start + indent) == ' ') ++indent;
        // Only spaces count as indent. On "    x", a caret at column 2 or 7 goes to column 4, and
        // a caret at column 4 goes to column 0.
        return pos == start + indent ? start : start + indent;
    }
    case EditorAction::LineEnd: return m_lines.LineStart(line) + m_lines.LineLength(line);
    case EditorAction::TextStart: return 0;
    case EditorAction::TextEnd: return m_bfr.CharCnt();
    case EditorAction::ExtendUp: return line == 0 ? pos : m_lines.PositionOf(line - 1, m_goalColumn);
    case EditorAction::ExtendDown: return line == lastLine ? pos : m_lines.PositionOf(line + 1, m_goalColumn);
    // On the first line, PageUp goes to the text's start. On the last line, PageDown goes to the
    // text's end, rather than staying put like ExtendUp and ExtendDown.
    case EditorAction::PageUp: return line == 0 ? 0 : m_lines.PositionOf(std::max(0, line - page), m_goalColumn);
    case EditorAction::PageDown:
        return line == lastLine ? m_bfr.CharCnt() : m_lines.PositionOf(std::min(lastLine, line + page), m_goalColumn);
    default: return pos;
    }
}

std::int32_t clsEditorBox::DeleteForward(bool word)
{
    // An existing selection is deleted in place of any character or word.
    if (m_SlctLen != 0) return pDeleteSelection();
    const std::int32_t count = word ? WordForwardCount(m_bfr, CaretTextPos()) : 1;
    return count > 0 ? BfrTextDelete(count) : 0;
}

// Does the same key bookkeeping as pKeyPress for input that arrives without a key code: it bumps
// the serial and brings the caret back into sight.
void clsEditorBox::pNoteKey() noexcept
{
    const ChangeBatch batch(*this);
    m_lastKey = {m_lastKey.serial + 1, CaretKey::Other, pGetCaretColumn(), pGetCaretLine()};
    m_pending.keyed = true;
}

// ---- mouse ----

std::int32_t clsEditorBox::PosFromPoint(const TextPoint& at, PointSnap snap) const noexcept
{
    // The line is clamped to the existing lines. The outer max keeps it at 0 when LineCount is 0.
    const std::int32_t line = std::clamp(at.line, 0, std::max(0, m_lines.LineCount() - 1));
    // NearestEdge takes the column boundary nearest the point, Cell takes the column the point
    // lies in, and negative columns become 0.
    const std::int32_t column = std::max(0, snap == PointSnap::NearestEdge ? at.column : at.cellColumn);
    return m_lines.PositionOf(line, column);
}

void clsEditorBox::pMouseDown(int button, int shiftMask, const TextPoint& at)
{
    // Any button marks the last move as mouse, so the next Up or Down re-reads the goal column.
    m_lastCaretMove = kMoveMouse;
    if (button != kButtonLeft) return;
    const ChangeBatch batch(*this);
    m_mouseState = 1;
    const std::int32_t pos = PosFromPoint(at);
    // Shift+click keeps the earlier anchor and selects from it to the click. A plain click moves
    // the anchor.
    if ((shiftMask & kMaskShift) != 0) {
        pSelect(m_bfr.IndexOf(m_anchorPos), m_bfr.IndexOf(pos));
        return;
    }
    m_anchorPos = pos;
    pClearSelection();
    pSetCaretPtr(m_bfr.IndexOf(pos));
}

void clsEditorBox::pMouseMove(int, int, const TextPoint& at)
{
    if (m_mouseState != 1) return;
    const ChangeBatch batch(*this);
    const std::int32_t pos = PosFromPoint(at);
    // Pointer motion within the same text position does not reselect.
    if (pos == CaretTextPos()) return;
    pSelect(m_bfr.IndexOf(m_anchorPos), m_bfr.IndexOf(pos));
}

void clsEditorBox::pMouseUp(int button, int, const TextPoint& at)
{
    const ChangeBatch batch(*this);
    if (m_mouseState == 1) {
        m_mouseState = 0;
        const std::int32_t pos = PosFromPoint(at);
        // A click released where the caret already is, with no selection, leaves a plain caret
        // instead of an empty selection.
        if (pos != CaretTextPos() || m_SlctLen != 0) pSelect(m_bfr.IndexOf(m_anchorPos), m_bfr.IndexOf(pos));
        return;
    }
    m_mouseState = 0;
    // Releasing the right button (with no drag active) asks for the pop-up. libInfo is set when
    // the word at the caret, not under the pointer, is a library known to auto-complete.
    if (button != kButtonRight) return;
    bool libInfo = false;
    if (m_input.RightClickInfo && m_services != nullptr) {
        const std::string word = WordAtCaret();
        libInfo = !word.empty() && m_services->AutoCompleteIsLibrary(word);
        if (libInfo) m_popUpPoint = {at.surfaceX, at.surfaceY};
    }
    if (m_services != nullptr) m_services->EditorPopUpRequest(at.surfaceX, at.surfaceY, libInfo);
}

void clsEditorBox::pMouseDblClick(int, int, const TextPoint& at)
{
    // The click that made the double click placed the caret; no drag follows. A click on the
    // right half of a word's last letter put the caret after the word, so the word is taken from
    // the character the pointer is on.
    m_mouseState = 0;
    // Cell snap takes the word from the character under the pointer.
    const TextRange word = WordAt(m_bfr, PosFromPoint(at, PointSnap::Cell));
    if (word.empty()) return;
    pSelect(m_bfr.IndexOf(word.start), m_bfr.IndexOf(word.end));
}

void clsEditorBox::pMouseTripleClick()
{
    const ChangeBatch batch(*this);
    m_mouseState = 0;
    // The line is taken at the caret that the earlier clicks placed.
    const TextRange line = LineAt(m_bfr, CaretTextPos());
    if (line.empty()) return;
    pSelect(m_bfr.IndexOf(line.start), m_bfr.IndexOf(line.end));
}

// ---- clipboards ----

std::int32_t clsEditorBox::pClipboardCopyCut(int number, ClipboardAction action)
{
    if (m_SlctLen == 0 || number < 0 || number > kLocalClipboards) return 0;
    const ChangeBatch batch(*this);
    std::string text;
    try {
        const std::int32_t end = SlctEndPos();
        // Each kCharCR is followed by kCharLF in the copied text, so "a\rb" copies as 4 bytes. The
        // returned count is that expanded size.
        text.reserve(static_cast<std::size_t>(end - SlctStartPos()) + 16);
        for (std::int32_t p = SlctStartPos(); p < end; ++p) {
            const unsigned char c = m_bfr.CharAt(p);
            text.push_back(static_cast<char>(c));
            if (c == kCharCR) text.push_back(static_cast<char>(kCharLF));
        }
    } catch (const std::bad_alloc&) {
        // On allocation failure, nothing has been stored or deleted.
        return -1;
    }
    if (number == 0) {
        std::string reason;
        // If the system clipboard refuses the text, a cut does not delete the selection.
        if (m_services == nullptr || m_services->ClipboardSetText(text, &reason) < 0) return -1;
    } else {
        if (m_services == nullptr) return -1;
        m_services->LocalClipboardAdd(number, text);
    }
    // The selection is deleted only after the text has been stored.
    if (action == ClipboardAction::Cut) pDeleteSelection();
    return static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
}

std::int32_t clsEditorBox::pClipboardPaste(int number)
{
    if (m_services == nullptr || number < 0 || number > kLocalClipboards) return 0;
    std::string taken;
    if (number == 0) {
        if (m_services->ClipboardGetText(taken) <= 0) return 0;
    } else if (!m_services->LocalClipboardGet(number, taken)) {
        return 0;
    }
    if (taken.empty()) return 0;
    // The limit is judged on the text as it came, before any conversion can make it longer.
    if (taken.size() > static_cast<std::size_t>(m_input.PasteCharLimit)) {
        m_services->RaiseMessage(MessageId::PasteLimit, "");
        return 0;
    }
    // The length reported to HealthPaste and returned is the size as taken, even if NormaliseText
    // changes it.
    const auto length = static_cast<std::int32_t>(taken.size());
    const ChangeBatch batch(*this);
    ByteBuffer bytes(taken.begin(), taken.end());
    if (NormaliseText(bytes, m_lineLenSplit) <= 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Judged before the selection goes, so a refused paste cannot delete the user's text.
    InsertRefusal refusal = RefusalOnLine(Convert(text), LineLenWithoutSelection());
    std::int32_t inserted = 0;
    if (refusal == InsertRefusal::None) {
        if (m_SlctLen != 0) pDeleteSelection();
        m_lastCaretMove = kMoveNone;
        inserted = pInsertText(text, &refusal);
    }
    // A line that would overflow beeps. With a refusal, nothing was deleted or inserted.
    if (refusal == InsertRefusal::LineFull) m_services->SystemAsterisk();
    if (inserted <= 0) return 0;
    m_services->HealthPaste(length);
    return length;
}

std::int32_t clsEditorBox::pDeleteMenuEvent() { return pDeleteSelection(); }

// ---- block commands ----

std::int32_t clsEditorBox::ReplaceRange(std::int32_t from, std::int32_t to, const std::string& chars,
                                        std::int32_t caretPos)
{
    const ChangeBatch batch(*this);
    // A snapshot is taken before the splice. If the splice fails, it is popped, so undo holds no
    // step for an edit that did not happen.
    const bool snapped = TakeSnapshot(from, to - from, static_cast<std::int32_t>(chars.size()));
    pClearSelection();
    if (!SpliceText(from, to, chars)) {
        UndoSnapshot unused;
        if (snapped) m_undo.Pop(unused);
        return -1;
    }
    m_CaretPtr = m_bfr.IndexOf(caretPos);
    ++m_editCnt;
    // Every line from the first changed one to the last is reported as shifted.
    NotifyText(m_lines.LineOf(from), m_lines.LineCount() - 1, LineShift::Shifted);
    NotifyCaret();
    return 1;
}

std::int32_t clsEditorBox::pBlockPrefix(std::string_view prefix)
{
    // The prefix goes in unconverted, so it must already be text the editor holds on one line.
    const auto printable = [](char c) { return c >= 32 && c <= 126; };
    // An empty or non-printable prefix returns -1. No selection returns 0.
    if (prefix.empty() || !std::all_of(prefix.begin(), prefix.end(), printable)) return -1;
    if (m_SlctLen == 0) return 0;
    const std::int32_t start = SlctStartPos();
    const std::int32_t end = SlctEndPos();
    const std::int32_t lineEnds = LineEndsAround(m_bfr, start, end);
    // At least two counted line ends are needed. In "ab\rcd\ref", the selection [1,4) counts 1 and
    // is left alone.
    if (lineEnds < 2) return 0;
    std::int32_t first = -1;
    // Only lines that begin inside the selection get the prefix. For [1,7) in "ab\rcd\ref", first
    // is 3, [3,7) becomes "#cd\r#e", and "ab" stays unmarked.
    ForEachLineBegin(m_bfr, start, end, [&](std::int32_t q) {
        if (first < 0) first = q;
    });
    if (first < 0) return 0;
    const std::int32_t caret = CaretTextPos();
    std::int32_t caretShift = 0;
    std::string chars;
    try {
        chars.reserve(static_cast<std::size_t>(end - first) + static_cast<std::size_t>(lineEnds) * prefix.size());
        for (std::int32_t q = first; q < end; ++q) {
            if (q == 0 || m_bfr.CharAt(q - 1) == kCharCR) {
                chars.append(prefix);
                // The caret stays after the same character: only prefixes before it move it on.
                if (q < caret) caretShift += static_cast<std::int32_t>(prefix.size());
            }
            chars.push_back(static_cast<char>(m_bfr.CharAt(q)));
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (ReplaceRange(first, end, chars, caret + caretShift) < 0) return -1;
    // The count of line ends is returned, which is 2 in the example above.
    return lineEnds;
}

std::int32_t clsEditorBox::pBlockUnprefix(std::string_view prefix)
{
    if (prefix.empty()) return -1;
    if (m_SlctLen == 0) return 0;
    const std::int32_t start = SlctStartPos();
    const std::int32_t end = SlctEndPos();
    const std::int32_t lineEnds = LineEndsAround(m_bfr, start, end);
    // A selection inside one line that does not begin at a line start counts 0 and is left alone.
    if (lineEnds < 1) return 0;
    const std::int32_t caret = CaretTextPos();
    std::int32_t first = -1;
    std::int32_t rangeEnd = end;
    std::int32_t dropped = 0;
    std::int32_t droppedBeforeCaret = 0;
    std::string chars;
    try {
        std::int32_t skipUntil = -1;  // positions below this are matched prefix characters
        // Scanning starts at the selection's start, but characters are copied only from the first
        // line that had a match.
        for (std::int32_t q = start; q < rangeEnd; ++q) {
            if (q < end && (q == 0 || m_bfr.CharAt(q - 1) == kCharCR)) {
                std::int32_t k = 0;
                // A partial match still drops its characters. With "//", a line starting "/x"
                // loses its single '/'.
                while (k < static_cast<std::int32_t>(prefix.size()) && q + k < m_bfr.CharCnt() &&
                       m_bfr.CharAt(q + k) == static_cast<unsigned char>(prefix[static_cast<std::size_t>(k)]))
                    ++k;
                if (k > 0) {
                    if (first < 0) first = q;
                    skipUntil = q + k;
                    // A prefix that runs past the selection's end extends the replaced range, so
                    // the whole match is removed.
                    rangeEnd = std::max(rangeEnd, skipUntil);
                    dropped += k;
                    // Only prefix characters before the caret move it back. With "//" at 10 and
                    // the caret at 11, the caret lands on 10.
                    droppedBeforeCaret += std::max(0, std::min(caret, q + k) - q);
                }
            }
            if (first < 0) continue;
            if (q >= skipUntil) chars.push_back(static_cast<char>(m_bfr.CharAt(q)));
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // When nothing matched, the text and the undo history are left untouched.
    if (dropped == 0) return 0;
    if (ReplaceRange(first, rangeEnd, chars, caret - droppedBeforeCaret) < 0) return -1;
    return lineEnds;
}

std::int32_t clsEditorBox::pCommentLineOrBlock(CommentAction action)
{
    if (m_SlctLen == 0) return 0;
    const std::int32_t result =
        action == CommentAction::Comment ? pBlockPrefix(kCommentPrefix) : pBlockUnprefix(kCommentPrefix);
    // A refused prefix (-1) is reported as 0 changes.
    return std::max(0, result);
}

// ---- auto-complete ----

std::string clsEditorBox::WordAtCaret() const
{
    const std::int32_t pos = CaretTextPos();
    TextRange word = WordAt(m_bfr, pos);
    // A caret right after a word (as a click past its last letter leaves it) means that word.
    if (word.empty() && pos > 0) word = WordAt(m_bfr, pos - 1);
    std::string out;
    // The word's characters are copied byte for byte. An empty range gives an empty string.
    for (std::int32_t p = word.start; p < word.end; ++p) out.push_back(static_cast<char>(m_bfr.CharAt(p)));
    return out;
}

void clsEditorBox::pShowLibInfo()
{
    if (m_services == nullptr) return;
    const std::string word = WordAtCaret();
    // Info is shown only for a word that auto-complete knows as a library, placed at the caret's
    // pixel position.
    if (word.empty() || !m_services->AutoCompleteIsLibrary(word)) return;
    const auto [x, y] = pCaretPixel();
    m_services->ShowLibInfo(word, x, y);
}

std::pair<int, int> clsEditorBox::pCaretPixel() const
{
    // Pixels are the view's: the document knows only lines and columns.
    return m_listener != nullptr ? m_listener->TextPixel(pGetCaretLine(), pGetCaretColumn()) : std::pair<int, int>{0, 0};
}

}  // namespace pennix
