#pragma once
// One document: its text store (a gap buffer of 8-bit characters) with its colour codes, the line
// bookkeeping, the caret and selection, the undo ring, its file path, name and edit count, loading
// and saving.
//
// Text model: the characters that may stand in the text are tab, carriage return and 32..126
// (IsTextChar). Inside the document a line ends with one carriage return; line feeds and tabs
// never stand in the buffer (a tab becomes TabExpand spaces as it enters). Files are read with
// CR, LF or CR LF line ends and written with CR LF.
//
// Positions: CaretPtr and the selection pointers are buffer indices (gap bytes counted), as the
// view and the colouring index one byte per buffer byte. The caret always rests on a text index
// (see GapBuffer::IsTextIndex) and never on PstGapPtr. Operations taking a buffer index accept
// any value: one inside the gap counts as GapPtr, one outside the buffer is clamped.
//
// Edits and the edit count: an operation that changes the text adds 1 to the edit count and
// takes one undo snapshot first. One that changes nothing (no valid character, a full line,
// Backspace at the start, Delete at the end) counts nothing and takes no snapshot. Undo counts
// as an edit. Every edit clears the selection (its indices would no longer mean the same text).
//
// Errors: no operation throws. Out of memory gives -1 and leaves the document as it was.

#include "editor/EditorServices.h"
#include "editor/GapBuffer.h"
#include "editor/LineIndex.h"
#include "editor/modEditorKeys.h"
#include "editor/modFind.h"
#include "editor/modKeyTable.h"
#include "editor/UndoRing.h"
#include "files/modFileAccess.h"
#include "language/modOutline.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pennix {

struct Settings;

inline constexpr unsigned char kCharTab = 9;
inline constexpr unsigned char kCharLF = 10;
inline constexpr unsigned char kCharCR = 13;

// True for the characters that may stand in a document: tab, carriage return, 32..126.
constexpr bool IsTextChar(unsigned char c) noexcept { return c == kCharTab || c == kCharCR || (c >= 32 && c <= 126); }

// The settings a document works with, taken once at pInit (TabExpand) or when the caller
// changes them (the line lengths, pSetLineLimits).
struct EditorConfig {
    std::int32_t TabExpand = 4;      // spaces per tab, used clamped to 1..4
    std::int32_t LineLenLimit = 100; // typing on a line this long is refused; 0 or less: no limit
    std::int32_t LineLenSplit = 200; // loaded lines are broken at this length; below 30 means 200
    // Typing aids and input limits (see pKeyPress and pClipboardPaste).
    bool AutoEnclosure = false;
    bool AutoQuote = false;
    bool AutoIndent = false;
    bool MultiLineComment = true;
    std::int32_t PasteCharLimit = 10000;
    bool AutoCompleteEnabled = false;
    bool RightClickInfo = false;
};
// The [Editor] values of the settings record.
EditorConfig EditorConfigFrom(const Settings& settings);

// What a load or a paste found on the way in.
struct TextIntake {
    std::int64_t carriageReturns = 0;
    std::int64_t lineFeeds = 0;
    std::int64_t tabs = 0;
    std::int64_t droppedBytes = 0;  // bytes outside the text set (line feeds not counted): tell the user
    std::int64_t linesSplit = 0;    // line breaks added because a line was longer than the split length
};

// Turns file or clipboard bytes into document characters, in place: a carriage return stays; a
// line feed right after a carriage return goes; any other line feed becomes a carriage return;
// a tab stays (it is expanded when it enters a document); every other byte outside the text set
// goes. Then every line longer than `lineLenSplit` (below 30 means 200) is broken: at the last
// space within the line, which becomes the line end, or else before the character that would
// pass the length. Returns the resulting length, or -1 when memory runs out (the bytes are then
// half converted and not to be used).
std::int64_t NormaliseText(ByteBuffer& bytes, std::int32_t lineLenSplit, TextIntake* intake = nullptr);

// Reads a whole file and normalises it (NormaliseText). Returns the characters in `text`: 0 for
// an empty file or one without a valid byte, -1 with the system's reason (text untouched) for a
// missing or unreadable file, a folder, FIFO or device (never opened), or a file over 64 MiB.
std::int64_t ReadTextFile(const std::string& path, std::int32_t lineLenSplit, ByteBuffer& text,
                          TextIntake* intake = nullptr, std::string* reason = nullptr);

// Whether an edit added or removed lines (every line below it then moved), or replaced the whole
// text (pInit, a load: the scroll place went back to the top).
enum class LineShift { None, Shifted, Replaced };

// What an operation did to the caret and the selection, told once at its end.
struct CaretChange {
    bool moved = false;             // the caret went to another place, or the text changed under it
    bool selectionChanged = false;  // the selection's ends changed
    bool keyed = false;             // a key was taken (pKeyPress, pNoteKey): see pGetLastKey
};

// How the document tells the view that shows it what changed: one listener, set with
// pSetViewListener (a new one, or the document's end, first tells the old one Detached). Each
// public operation, or each ChangeBatch a caller opens around several, tells at most once, after
// the document is consistent again: TextChanged when the text changed, then CaretMoved when the
// caret or the selection moved or a key was taken, then ErrorMarkChanged when the error mark
// changed. The listener may read the document from these calls, but not change it.
struct EditorViewListener {
    virtual ~EditorViewListener() = default;
    // Lines firstLine .. lastLine (zero-based, inclusive, in the text as it now is) changed. With
    // LineShift::Shifted or Replaced lastLine is the document's last line, since every line below
    // moved. A load or an undo reports the whole text.
    virtual void TextChanged(std::int32_t firstLine, std::int32_t lastLine, LineShift shift) = 0;
    virtual void CaretMoved(const CaretChange& change) = 0;
    virtual void ErrorMarkChanged() {}
    // The document no longer talks to this listener (it goes, or another listener took its place).
    virtual void Detached() {}
    // The surface pixel of the top-left of a line's and column's cell where the listener shows
    // them (for the auto-complete list, library information and the pop-up). Lines and columns
    // out of view give pixels outside the text area.
    virtual std::pair<int, int> TextPixel(std::int32_t /*line*/, std::int32_t /*column*/) const { return {0, 0}; }
};

// A place in the text under the mouse, as the view's hit test found it: the document works in
// lines and columns; the view owns the pixels. A line outside the text clamps to the first or last
// line, a column past the line's end means its end, a negative one its start.
struct TextPoint {
    std::int32_t line = 0;
    std::int32_t column = 0;      // the nearer edge between two characters: where a click puts the caret
    std::int32_t cellColumn = 0;  // the character cell under the pointer: what a double click points at
    int surfaceX = 0;             // the pointer on the surface; a right release opens the pop-up there
    int surfaceY = 0;
};

// A selection's ends as lines and columns (zero-based; the end is exclusive). Equal ends: none.
struct TextSpan {
    std::int32_t startLine = 0;
    std::int32_t startColumn = 0;
    std::int32_t endLine = 0;
    std::int32_t endColumn = 0;
    bool empty() const noexcept { return startLine == endLine && startColumn == endColumn; }
};

// Why pInsertText inserted nothing.
enum class InsertRefusal {
    None,
    NothingValid,  // empty, or no character of the text set
    LineFull,      // the caret's line has reached LineLenLimit (the caller plays "SystemAsterisk")
};

enum class ClipboardAction { Copy, Cut };
enum class CommentAction { Comment, Uncomment };

enum class SaveKind {
    Document,  // the document takes the path and name and becomes unchanged
    RunCopy,   // a copy for running ("run.py", "code.py"): path, name and edit count stay
};

struct EditorStatus {
    std::int32_t caretColumn = 0;     // zero-based
    std::int32_t caretLine = 0;       // zero-based
    std::int32_t lineCount = 1;
    std::int32_t linesInView = 1;
    std::int32_t firstVisibleLine = 0;
};

struct ContentExtents {
    std::int32_t lineCount = 1;
    std::int32_t longestLine = 0;
};

// The scroll place a view keeps in its document; reset to the top by pInit and loads.
struct ViewPlace {
    std::int32_t firstVisibleLine = 0;
    std::int32_t firstVisibleColumn = 0;
    std::int32_t linesInView = 1;
};

// How a key moved the caret, for the view's scrolling rules after it.
enum class CaretKey { Other, Left, Right, Up, Down, Page };

// The last key a document took (see pKeyPress and pNoteKey).
struct KeyRecord {
    std::uint32_t serial = 0;       // counts the keys, wrapping; a view compares it with the last it saw
    CaretKey kind = CaretKey::Other;
    std::int32_t columnBefore = 0;  // the caret column before the key
    std::int32_t lineBefore = 0;    // the caret line before the key (a page key scrolls by the lines moved)
};

class clsEditorBox {
public:
    clsEditorBox();
    clsEditorBox(const clsEditorBox&) = delete;
    clsEditorBox& operator=(const clsEditorBox&) = delete;

    // Makes this a fresh empty document: stores the document index, path and name, takes the
    // config (TabExpand is kept until the next pInit), empties the text (20 gap bytes), the
    // selection, the undo ring, the edit count and the scroll place.
    void pInit(std::int32_t docIndex, const std::string& filePathWName, const std::string& fileName,
               const EditorConfig& config);
    // New line lengths for this document (the tab expansion stays as pInit took it).
    void pSetLineLimits(std::int32_t lineLenLimit, std::int32_t lineLenSplit);

    ~clsEditorBox();

    // The view to tell about changes (see EditorViewListener); null for none. The one set before
    // is told Detached.
    void pSetViewListener(EditorViewListener* listener);
    EditorViewListener* pGetViewListener() const noexcept { return m_listener; }

    // Gathers the changes of several operations into one telling, given when the outermost batch
    // closes (a key handled as a shortcut and the edit it makes, say). Batches nest.
    class ChangeBatch {
    public:
        explicit ChangeBatch(clsEditorBox& doc) noexcept;
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch&) = delete;
        ChangeBatch& operator=(const ChangeBatch&) = delete;

    private:
        clsEditorBox& m_doc;
    };
    // Receives the buffer dump around every insertion and deletion ("BfrTextInsert() ByteShift=n "
    // or "BfrTextDelete() ByteShift=n " and pGetDiagDump()) while the diagnostics window shows the
    // buffer; an empty function (the default) sends nothing.
    void pSetDiagSink(std::function<void(const std::string&)> sink) { m_diagSink = std::move(sink); }

    // ---- editing ----

    // Inserts `text` at the caret as typed or pasted: characters outside the text set are
    // dropped, a tab becomes TabExpand spaces. Refused (nothing changes) when nothing valid
    // remains, or when the caret's line has reached LineLenLimit and the text is anything but a
    // single carriage return (spaces may follow it: auto-indent's Enter). Otherwise counts the
    // edit, takes a snapshot, inserts, and the caret ends after the text. Returns the characters
    // inserted, 0 when refused, -1 out of memory.
    std::int32_t pInsertText(std::string_view text, InsertRefusal* refusal = nullptr);
    // Inserts `count` carriage returns as pInsertText does; a count outside 1..5 does nothing (0).
    std::int32_t pInsertBlankLines(std::int32_t count);

    // The bare insertion: converts and refuses as pInsertText does, moves the gap to the caret and
    // writes there; the caret ends after the text. No edit count, no snapshot, no listener call:
    // the caller does those (and only when something was inserted). Returns the new GapPtr, 0
    // when refused, -1 out of memory.
    std::int32_t BfrTextInsert(std::string_view text, InsertRefusal* refusal = nullptr);
    // Deletes |n| characters before the caret (n < 0) or after it (n > 0), as far as the text
    // reaches. When anything goes: one snapshot first, the edit counted, the caret at the place.
    // Returns the characters removed (0 for n = 0, Backspace at the start, Delete at the end).
    std::int32_t BfrTextDelete(std::int32_t n);

    // Restores the newest snapshot and counts that as an edit. Returns 1, or 0 when there is none.
    std::int32_t pUndo();
    std::int32_t pGetUndoCount() const noexcept { return m_undo.Count(); }

    // ---- input (keys, mouse, clipboards, block commands) ----

    // The services the document calls (clipboards, sounds, messages, auto-complete, pop-up);
    // null (the default) makes those calls do nothing. The services must outlive the document.
    void pSetServices(EditorServices* services) noexcept { m_services = services; }
    // The typing aids and limits of `config` (the line lengths and tab expansion stay).
    void pSetInputOptions(const EditorConfig& config) noexcept;

    // One key (key codes and mask as in modEditorKeys.h). Ignored while a mouse selection is in
    // progress. Backspace deletes the selection, a character or (Shift/Ctrl) the word before the
    // caret; the keys of the key table that IsDocumentKey names come next (see below); with Ctrl
    // nothing else happens. Esc clears the selection and the indent; arrows without Shift clear
    // the selection and move (Up/Down keep the goal column). Table keys type their character (see the typing aids in
    // EditorConfig); Tab, "#" and "/" over a selection of whole lines indent or comment them
    // instead. A character typed over a selection deletes it first (two undo steps); a refused
    // character (full line) plays the "not possible" sound and changes nothing more. Returns the
    // number of edits made (0 for none).
    //
    // The document keys of the key table: Delete takes the selection, else the character after
    // the caret (Shift/Ctrl: the word after it, WordForwardCount), one undo step; nothing at the
    // end of the text. Movements (Shift+arrows, Ctrl+Left/Right by words, Home to the first
    // non-blank and from there to column 0, End, Ctrl+Home/End, Page Up/Down by a page) clear the
    // selection, or with Shift extend it from its anchor (the end the caret is not at, or where
    // the caret stood). Up, Down and the page keys share the goal column. A page is the view's
    // lines in view less one (at least one line); Page Up on the first line goes to the text's
    // start, Page Down on the last line to its end. Ctrl+A selects the whole text.
    std::int32_t pKeyPress(int keyCode, CapsLock caps, int shiftMask);
    // The last key that reached this document, for the view's scrolling; the serial survives
    // loads, so a view never mistakes a new key for one it has seen.
    const KeyRecord& pGetLastKey() const noexcept { return m_lastKey; }
    // Counts a key handled outside pKeyPress (a Ctrl shortcut) as a key of kind Other.
    void pNoteKey() noexcept;

    // The mouse over the text, at places the view's hit test found (see TextPoint).
    // Left down starts a selection at the point's edge (Shift: extends from the anchor); moves drag
    // it while the button is held; up ends it. Right down only records the move; right up asks for
    // the editor pop-up at the point's surface pixel.
    void pMouseDown(int button, int shiftMask, const TextPoint& at);
    void pMouseMove(int button, int shiftMask, const TextPoint& at);
    void pMouseUp(int button, int shiftMask, const TextPoint& at);
    // Selects the word around the character in the point's cell (the same click's down placed the
    // caret at its edge, which after a click on a character's right half is after it); the caret
    // goes to the word's end. Nothing is selected when that character is no word character.
    void pMouseDblClick(int button, int shiftMask, const TextPoint& at);
    // Selects the caret's line with its line end; the caret goes to the selection's end.
    void pMouseTripleClick();
    std::int32_t pGetMouseState() const noexcept { return m_mouseState; }

    // Copies the selection (CR LF line ends) to clipboard 0 (the desktop's) or local 1..3; Cut
    // then deletes it, but only when the desktop clipboard took the text. Returns the bytes
    // copied, 0 without a selection or for another number, -1 when the clipboard refused.
    std::int32_t pClipboardCopyCut(int number, ClipboardAction action);
    // Pastes clipboard 0 or local 1..3 at the caret, replacing the selection: a text longer than
    // PasteCharLimit raises message 8 and changes nothing; otherwise it is normalised as a file
    // is (line ends, invalid characters dropped, long lines split) and inserted as one edit.
    // A paste that the line limit refuses (judged on the line as it would be without the
    // selection) plays the "not possible" sound and leaves the text and the selection alone.
    // Returns the clipboard text's length as taken, 0 when nothing was there or pasted.
    std::int32_t pClipboardPaste(int number);
    // Deletes the selection; 0 without one.
    std::int32_t pDeleteMenuEvent();
    // Prefixes "#" to (Comment) or removes it from (Uncomment) the start of every line that
    // begins inside the selection. Comment needs at least two line ends in the selection (the
    // text's start and the one before the selection count); Uncomment one. Returns the line ends
    // counted when lines changed (the selection is then cleared), 0 when nothing changed.
    std::int32_t pCommentLineOrBlock(CommentAction action);
    // The same with any prefix of printable characters (32..126); an empty prefix, or one holding
    // any other byte, gives -1 and changes nothing.
    std::int32_t pBlockPrefix(std::string_view prefix);
    std::int32_t pBlockUnprefix(std::string_view prefix);
    // Asks auto-complete for the information on the library word at the caret, at the caret's
    // pixel. Nothing when the word is no library.
    void pShowLibInfo();
    // The caret's pixel on the surface (top-left of its cell), as the listening view places it;
    // (0, 0) without a view.
    std::pair<int, int> pCaretPixel() const;
    bool pGetIndentState() const noexcept { return m_indent; }

    // ---- caret and selection ----

    std::int32_t pGetCaretPtr() const noexcept { return m_CaretPtr; }
    // Puts the caret at a buffer index (see Positions above) and clears nothing. Tells CaretMoved.
    void pSetCaretPtr(std::int32_t index);
    // One text position back or forward; never past either end of the text. Return 1 when the
    // caret moved, 0 at the start (left) or the end (right).
    std::int32_t pCaretLeft();
    std::int32_t pCaretRight();

    // Selection from two ends: anchor and caret (buffer indices). anchor < caret selects forwards
    // (SlctLen negative), caret < anchor backwards (SlctLen positive), equal ends clear it. The
    // caret goes to `caret`.
    void pSelect(std::int32_t anchor, std::int32_t caret);
    void pSelectAll();
    void pClearSelection() noexcept;
    // Deletes the selected text (BfrTextDelete with SlctLen) and clears the selection. Returns the
    // characters removed, 0 without a selection.
    std::int32_t pDeleteSelection();
    std::int32_t pGetSlctStartPtr() const noexcept { return m_SlctStartPtr; }
    std::int32_t pGetSlctEndPtr() const noexcept { return m_SlctEndPtr; }
    std::int32_t pGetSlctLen() const noexcept { return m_SlctLen; }
    // |SlctLen|.
    std::int32_t pGetSelectedCharCnt() const noexcept;
    // The selection's ends as lines and columns; an empty span without a selection.
    TextSpan pGetSelectionSpan() const noexcept;
    // The selected characters in text order, line ends unconverted; empty without a selection or
    // when more than 100 characters are selected.
    std::string pGetSelectedText() const;

    // ---- reading ----

    std::int32_t pGetCharCnt() const noexcept { return m_bfr.CharCnt(); }
    std::int32_t pGetEditCnt() const noexcept { return m_editCnt; }
    std::int32_t pGetBfrSize() const noexcept { return m_bfr.BfrSize(); }
    std::int32_t pGetGapPtr() const noexcept { return m_bfr.GapPtr(); }
    std::int32_t pGetPstGapPtr() const noexcept { return m_bfr.PstGapPtr(); }
    // The raw buffer: pGetBfrSize() bytes, gap bytes are 0. Valid until the next edit.
    const unsigned char* pGetTextBfr() const noexcept { return m_bfr.TextBfr(); }
    // The colour codes parallel to pGetTextBfr(), pGetBfrSize() bytes, always current: byte for
    // byte what a full colouring pass over the buffer gives (pEditorSyntaxColor_ColorBfr). Each
    // edit recolours only the lines it touched; a load or an undo colours the whole text. Valid
    // until the next edit.
    const unsigned char* pGetColorBfr() const noexcept { return m_bfr.ColorBfr(); }
    // Columns firstColumn .. firstColumn + count - 1 of a zero-based line (its line end left out)
    // into `chars`, and when `classes` is given the colour class of each: the code a token carries
    // on its last character, for all its characters (1, Normal, where a line ends without one).
    // Lines outside the text, and columns outside the line, give nothing. Returns the count.
    std::int32_t pGetLineText(std::int32_t line, std::int32_t firstColumn, std::int32_t count, std::string& chars,
                              std::vector<unsigned char>* classes = nullptr) const;
    // Copies the text without the gap into `out` (resized to fit): the first `count` characters,
    // or all of them when count <= 0 or count >= BfrSize. Returns the count copied.
    std::int32_t pGetBfrDataWoGap(ByteBuffer& out, std::int32_t count = 0) const;
    // The whole text without the gap.
    std::string pGetText() const { return m_bfr.Text(); }

    ContentExtents pGetContentExtents() const noexcept;
    EditorStatus pGetStatus() const noexcept;
    std::int32_t pGetCaretLine() const noexcept;
    std::int32_t pGetCaretColumn() const noexcept;
    // Characters of a zero-based line without its line end; -1 outside the text.
    std::int32_t pGetLineLength(std::int32_t line) const noexcept;
    // Buffer index of (line, column), both zero-based: a column past the line's end gives the
    // line's end, a line past the last gives the end of the text.
    std::int32_t pGetPosFromLineCol(std::int32_t line, std::int32_t column) const noexcept;

    ViewPlace pGetViewPlace() const noexcept { return m_view; }
    void pSetViewPlace(const ViewPlace& place) noexcept { m_view = place; }

    // ---- error mark ----

    // Marks a zero-based line as where a run failed (a negative line clears the mark). The mark
    // stays on its line number while the text changes; when lines go it is shown on the last line.
    // Loads and pInit leave it. Tells ErrorMarkChanged when it changed.
    void pSetErrorMark(std::int32_t line);
    void pClearErrorMark() { pSetErrorMark(-1); }
    // The marked line, at most the last line; -1 without a mark.
    std::int32_t pGetErrorLine() const noexcept;

    // ---- document ----

    std::int32_t pGetDocIndex() const noexcept { return m_docIndex; }
    const std::string& pGetFilePathWName() const noexcept { return m_filePathWName; }
    const std::string& pGetFileName() const noexcept { return m_fileName; }
    std::int32_t pGetTabExpand() const noexcept { return m_tabExpand; }
    bool pGetRunWithoutSaveState() const noexcept { return m_runWithoutSave; }

    // ---- outline ----

    // Rescans the text for classes and functions (see modOutline.h) and returns how many (0..50).
    std::int32_t pGetOutlineItemNum();
    // The list row of item `index` from the last scan; empty outside the table.
    std::string pGetOutlineItem(std::int32_t index) const;
    void pSetRunWithoutSaveState(bool state) noexcept { m_runWithoutSave = state; }

    // ---- find ----

    // One find step on this document with the shared state (see modFind.h). New resets the state
    // (next start 0, step count 1); Next and Previous add 1 to the step count and start from the
    // state's next start, clamped to this text. A match found is selected exactly (its characters,
    // wherever the gap sits), the caret after its last character; the next start becomes the
    // match's text position (Previous) or the position after it (Next). The state keeps the
    // total, the match and its line. Without a match the selection stays as it was.
    FindResult pFind(FindState& state, FindStep step);

    // Reads the file (ReadTextFile) and, only when that succeeds, makes its text the document's:
    // caret at the end, no selection, edit count 0, undo ring empty, scroll place at the top.
    // Path and name stay as pInit set them. Returns the characters loaded: 0 for an empty file or
    // one without a valid byte (the document is then empty); -1 with the reason for a read
    // failure, the document untouched. `intake` tells what was dropped, split and converted.
    std::int64_t pFileOpen(const std::string& path, TextIntake* intake = nullptr, std::string* reason = nullptr);
    // The same from bytes in memory (a code sample); the document takes `name` as its name.
    std::int64_t pFileOpenSample(std::string_view text, const std::string& name, TextIntake* intake = nullptr);
    // Makes normalised text (NormaliseText's result; any byte outside the text set is dropped
    // here too) the document's, as pFileOpen does after its read. Returns the characters or -1.
    std::int64_t pLoadNormalisedText(ByteBuffer&& text);

    // Writes the text with CR LF line ends through FileWriteAll (temporary file, then rename).
    // An empty path writes nothing (0). Document: the empty text writes a 0-byte file; on success
    // the document takes the path and the part after the last "/" as its name and its edit count
    // becomes 0. RunCopy: an empty text writes nothing; path, name and edit count never change.
    // Returns the bytes written, or -1 with the system's reason, the document unchanged.
    std::int64_t pFileSave(const std::string& path, SaveKind kind = SaveKind::Document, std::string* reason = nullptr);

    // The buffer dump for the diagnostics window: the sizes and pointers, then the first 1000
    // buffer bytes in rows of 100 (a gap byte as "_", a carriage return as "|"), with "^" under
    // the caret and "-" under selected bytes. `markers` (one byte per buffer byte, non-zero where
    // Find marked a character) adds an "m" row under each row when it covers the buffer.
    std::string pGetDiagDump(std::span<const unsigned char> markers = {}) const;

private:
    // Converts typed or pasted text to buffer characters (text set only, tabs expanded).
    std::string Convert(std::string_view text) const;
    // Refuses converted characters that must not go in (nothing, or a full line); else none.
    InsertRefusal CheckInsert(std::string_view chars);
    // The same rule for the caret's line at `lineLen` characters.
    InsertRefusal RefusalOnLine(std::string_view chars, std::int32_t lineLen) const noexcept;
    // The length the caret's line will have once the selection is deleted (without a selection,
    // the caret's line as it is).
    std::int32_t LineLenWithoutSelection() const noexcept;
    // The converted characters when CheckInsert accepts them; nullopt (and the reason in
    // `refusal`) when it refuses.
    std::optional<std::string> AcceptedChars(std::string_view text, InsertRefusal* refusal);
    // Writes converted characters at the caret and keeps the line index. Returns the new GapPtr
    // or -1.
    std::int32_t InsertConverted(std::string_view chars);
    // Records, before an edit, that text positions [from, from + removed) will be replaced by
    // `inserted` characters (one undo step). False when the ring could not keep it.
    bool TakeSnapshot(std::int32_t from, std::int32_t removed, std::int32_t inserted);
    // Replaces text positions [from, to) by `chars` in the buffer, the line index and the
    // colours; no undo, no edit count, no listener. False (nothing changed) out of memory.
    bool SpliceText(std::int32_t from, std::int32_t to, std::string_view chars);
    void SendDiag(const char* header, std::int32_t shift) const;
    void ResetState();
    void RebuildLines();
    // Colours lines firstLine .. lastLine of the text as it now is; RecolorAll the whole text.
    void RecolorLines(std::int32_t firstLine, std::int32_t lastLine) noexcept;
    void RecolorAll() noexcept;
    std::int32_t CaretTextPos() const noexcept { return m_bfr.TextPosOf(m_CaretPtr); }
    std::int32_t SlctLenBetween(std::int32_t from, std::int32_t to) const noexcept;
    // Changes are gathered while a batch is open and told when the outermost one closes.
    void NotifyText(std::int32_t firstLine, std::int32_t lastLine, LineShift shift);
    void NotifyCaret() noexcept { m_pending.caret = true; }
    void BeginBatch() noexcept;
    void EndBatch();

    GapBuffer m_bfr;
    LineIndex m_lines;
    std::vector<OutlineItem> m_outline;
    UndoRing m_undo;

    std::int32_t m_CaretPtr = 0;
    std::int32_t m_LineLen = 0;  // length of the caret's line at the last insertion
    // Buffer indices, start <= end, end exclusive; equal when nothing is selected.
    std::int32_t m_SlctStartPtr = 0;
    std::int32_t m_SlctEndPtr = 0;
    // Characters between them; negative when selected forwards (caret at the end).
    std::int32_t m_SlctLen = 0;
    std::int32_t m_editCnt = 0;

    std::int32_t m_docIndex = 0;
    std::string m_filePathWName;
    std::string m_fileName;
    std::int32_t m_tabExpand = 4;
    std::int32_t m_lineLenLimit = 100;
    std::int32_t m_lineLenSplit = 200;
    bool m_runWithoutSave = false;
    ViewPlace m_view;

    // Input helpers.
    std::int32_t TypeChar(char c);
    std::int32_t ArrowKey(int keyCode);
    // The key table's document keys (Delete, movements, select all); see pKeyPress.
    std::int32_t DocumentKey(EditorAction action, bool shift);
    std::int32_t DeleteForward(bool word);
    // Where a movement takes the caret (a text position); Up/Down/page keys use the goal column.
    std::int32_t MoveTarget(EditorAction action);
    // Replaces text positions [from, to) by `chars` as one edit; the caret goes to text position
    // `caretPos` (in the new text) and the selection is cleared. Returns 1, or -1 out of memory
    // (nothing changed).
    std::int32_t ReplaceRange(std::int32_t from, std::int32_t to, const std::string& chars, std::int32_t caretPos);
    // Text position of a mouse point: its edge (where a click puts the caret) or its cell.
    enum class PointSnap { NearestEdge, Cell };
    std::int32_t PosFromPoint(const TextPoint& at, PointSnap snap = PointSnap::NearestEdge) const noexcept;
    std::int32_t SlctStartPos() const noexcept { return m_bfr.TextPosOf(m_SlctStartPtr); }
    std::int32_t SlctEndPos() const noexcept { return m_bfr.TextPosOf(m_SlctEndPtr); }
    std::string WordAtCaret() const;

    EditorConfig m_input;
    EditorServices* m_services = nullptr;
    std::int32_t m_mouseState = 0;
    std::int32_t m_anchorPos = 0;     // text position where the mouse selection began
    std::int32_t m_lastCaretMove = 0; // 1 mouse, 2 left, 3 right, 4 up or down
    std::int32_t m_goalColumn = 0;
    KeyRecord m_lastKey;
    char m_prevTyped = 0;
    bool m_indent = false;
    std::pair<int, int> m_popUpPoint{0, 0};

    std::int32_t m_errorLine = -1;

    EditorViewListener* m_listener = nullptr;
    // What the open batch has gathered, and the caret, selection and mark as it found them.
    struct PendingChange {
        std::int32_t firstLine = -1;  // -1: no text changed
        std::int32_t lastLine = -1;
        LineShift shift = LineShift::None;
        bool caret = false;
        bool keyed = false;
        std::int32_t caretPos = 0;
        std::int32_t slctStart = 0;
        std::int32_t slctEnd = 0;
        std::int32_t errorLine = -1;
    };
    PendingChange m_pending;
    int m_batchDepth = 0;
    std::function<void(const std::string&)> m_diagSink;
};

}  // namespace pennix
