/*
 * Holds one editor document: its text and colour codes in the gap buffer m_bfr, a LineIndex kept
 * in step with every edit, undo change records in an UndoRing, and a caret and selection kept as
 * buffer indices. Each public edit opens a ChangeBatch, changes the buffer through the gap, and
 * patches m_lines, rebuilding them from the buffer when that runs out of memory. It then recolours
 * the touched lines and records what changed through NotifyText and NotifyCaret. The listener is
 * told once, when the outermost batch ends. The free functions read files and normalise them to
 * carriage-return line ends; loading expands tabs, and saving writes each carriage return as CR
 * LF.
 */
#include "editor/clsEditorBox.h"

#include "language/modEditorSyntaxColor.h"
#include "settings/SettingsRecord.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <sys/stat.h>

namespace pennix {
namespace {

// pGetSelectedText gives nothing beyond kSelectedTextMax characters. The dump shows at most
// kDumpBytes bytes, in rows of kDumpRow. pInsertBlankLines takes 1 to kBlankLinesMax lines.
constexpr std::int32_t kSelectedTextMax = 100;
constexpr std::int32_t kDumpBytes = 1000;
constexpr std::int32_t kDumpRow = 100;
constexpr std::int32_t kBlankLinesMax = 5;
const char* const kOutOfMemory = "Out of memory";

void setReason(std::string* reason, const std::string& text)
{
    // A null reason just drops the text.
    if (reason != nullptr) *reason = text;
}

// Split lengths below 30 fall back to 200, so 0 or 10 give 200 while 80 stays 80.
std::int32_t effectiveSplit(std::int32_t lineLenSplit) { return lineLenSplit < 30 ? 200 : lineLenSplit; }

// Breaks every line longer than `split`: at its last space, or else before the character that
// would pass the length. No character but a replaced space is lost.
ByteBuffer splitLongLines(const ByteBuffer& in, std::size_t length, std::int32_t split, std::int64_t& breaks)
{
    ByteBuffer out;
    // Allows at most one added line end per split characters of input, plus one.
    out.reserve(length + length / static_cast<std::size_t>(split) + 1);
    std::int32_t count = 0;
    std::ptrdiff_t lastSpace = -1;  // index in `out` of the last space since the line's start or break
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = in[i];
        // Only a carriage return from the input resets the count; breaks made by this pass set it
        // below.
        if (c == kCharCR) {
            out.push_back(c);
            count = 0;
            lastSpace = -1;
            continue;
        }
        // Example with split 5 and "ab cdefg": at e the count would reach 6. The space at out
        // index 2 becomes a carriage return, the count restarts at 2 for "cd", and "cdefg" ends up
        // on a line of its own.
        if (count + 1 > split) {
            // breaks is added to, not reset; NormaliseText passes a fresh counter.
            ++breaks;
            if (lastSpace >= 0) {
                out[static_cast<std::size_t>(lastSpace)] = kCharCR;
                // What followed the space opens the new line; it holds no space, being after the last.
                count = static_cast<std::int32_t>(static_cast<std::ptrdiff_t>(out.size()) - lastSpace - 1);
                lastSpace = -1;
            } else {
                // With no space since the line began, the break goes right before c, which then
                // opens the new line with count 1.
                out.push_back(kCharCR);
                count = 0;
            }
        }
        out.push_back(c);
        ++count;
        if (c == ' ') lastSpace = static_cast<std::ptrdiff_t>(out.size()) - 1;
    }
    return out;
}

std::string format00(std::int64_t n)
{
    // Pads the magnitude to two digits and puts the sign in front: 7 gives "07", -5 gives "-05",
    // and 123 stays "123".
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return n < 0 ? "-" + digits : digits;
}

}  // namespace

EditorConfig EditorConfigFrom(const Settings& settings)
{
    // A plain field copy. The tab width and split are clamped later, in pInit and pSetLineLimits.
    EditorConfig config;
    config.TabExpand = settings.Editor.TabExpand;
    config.LineLenLimit = settings.Editor.LineLenLimit;
    config.LineLenSplit = settings.Editor.LineLenSplit;
    config.AutoEnclosure = settings.Editor.AutoEnclosure;
    config.AutoQuote = settings.Editor.AutoQuote;
    config.AutoIndent = settings.Editor.AutoIndent;
    config.MultiLineComment = settings.Editor.MultiLineComment;
    config.PasteCharLimit = settings.Editor.PasteCharLimit;
    config.AutoCompleteEnabled = settings.AutoComplete.Enabled;
    config.RightClickInfo = settings.AutoComplete.RightClickInfo;
    return config;
}

std::int64_t NormaliseText(ByteBuffer& bytes, std::int32_t lineLenSplit, TextIntake* intake)
{
    const std::int32_t split = effectiveSplit(lineLenSplit);
    TextIntake counts;
    // Rewrites the bytes in place with a write index w that never passes the read index r. A
    // second buffer is needed only for splitting.
    std::size_t w = 0;
    unsigned char prev = 0;
    std::int64_t lineLength = 0;
    bool tooLong = false;
    for (std::size_t r = 0; r < bytes.size(); ++r) {
        const unsigned char b = bytes[r];
        // A carriage return is kept. A line feed becomes one unless the previous input byte was a
        // carriage return, so CR LF and a lone LF each give one line end while LF CR gives two.
        // prev is the raw previous byte, dropped bytes included.
        if (b == kCharCR || b == kCharLF) {
            if (b == kCharCR) {
                ++counts.carriageReturns;
                bytes[w++] = kCharCR;
            } else {
                ++counts.lineFeeds;
                if (prev != kCharCR) bytes[w++] = kCharCR;
            }
            lineLength = 0;
        } else if (IsTextChar(b)) {
            // Tabs are kept and only counted here; pLoadNormalisedText expands them.
            if (b == kCharTab) ++counts.tabs;
            bytes[w++] = b;
            // lineLength counts kept characters since the last line end. One line over split sends
            // the whole text through splitLongLines.
            if (++lineLength > split) tooLong = true;
        } else {
            ++counts.droppedBytes;
        }
        prev = b;
    }
    if (tooLong) {
        try {
            // Only the first w bytes are compacted text, so w is passed rather than bytes.size().
            ByteBuffer split_ = splitLongLines(bytes, w, split, counts.linesSplit);
            bytes.swap(split_);
        } catch (const std::bad_alloc&) {
            // On failure, bytes holds the compacted text in its first w bytes with stale bytes
            // after, and intake is not written.
            return -1;
        }
    } else {
        bytes.resize(w);
    }
    // intake is written only on success.
    if (intake != nullptr) *intake = counts;
    return static_cast<std::int64_t>(bytes.size());
}

std::int64_t ReadTextFile(const std::string& path, std::int32_t lineLenSplit, ByteBuffer& text, TextIntake* intake,
                          std::string* reason)
{
    ByteBuffer raw;
    std::string why;
    // Returns the normalised length, or -1 with reason set. The reason is the reader's own when
    // the file cannot be read, and the out-of-memory text when normalising fails. text is replaced
    // only on success.
    if (FileReadAll(path, raw, &why) < 0) {
        // The reader refuses empty files like unreadable ones; an empty regular file is a document.
        struct stat st {};
        // Only a regular file of size 0 becomes an empty document; other read failures keep the
        // reader's reason.
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) {
            text.clear();
            if (intake != nullptr) *intake = TextIntake{};
            return 0;
        }
        setReason(reason, why);
        return -1;
    }
    raw.pop_back();  // the reader's terminating zero
    TextIntake counts;
    const std::int64_t length = NormaliseText(raw, lineLenSplit, &counts);
    if (length < 0) {
        setReason(reason, kOutOfMemory);
        return -1;
    }
    text.swap(raw);
    if (intake != nullptr) *intake = counts;
    return length;
}

clsEditorBox::clsEditorBox() = default;

clsEditorBox::~clsEditorBox()
{
    // m_listener is cleared before Detached runs, so nothing this object reports afterwards
    // reaches that listener.
    if (EditorViewListener* listener = std::exchange(m_listener, nullptr)) listener->Detached();
}

void clsEditorBox::pSetViewListener(EditorViewListener* listener)
{
    // Setting the same listener again returns early, so it is not told Detached.
    if (listener == m_listener) return;
    EditorViewListener* old = std::exchange(m_listener, listener);
    // The old listener hears Detached only once the new one is in place.
    if (old != nullptr) old->Detached();
}

void clsEditorBox::pInit(std::int32_t docIndex, const std::string& filePathWName, const std::string& fileName,
                         const EditorConfig& config)
{
    m_docIndex = docIndex;
    m_filePathWName = filePathWName;
    m_fileName = fileName;
    // Tabs expand to 1 to 4 spaces, whatever the settings hold.
    m_tabExpand = std::clamp(config.TabExpand, 1, 4);
    pSetLineLimits(config.LineLenLimit, config.LineLenSplit);
    pSetInputOptions(config);
    m_runWithoutSave = false;
    const ChangeBatch batch(*this);
    ResetState();
    NotifyText(0, 0, LineShift::Replaced);
    NotifyCaret();
}

void clsEditorBox::pSetLineLimits(std::int32_t lineLenLimit, std::int32_t lineLenSplit)
{
    // A limit of 0 or less turns off the LineFull refusal in RefusalOnLine.
    m_lineLenLimit = lineLenLimit;
    m_lineLenSplit = effectiveSplit(lineLenSplit);
}

void clsEditorBox::ResetState()
{
    // Returns to an empty document: empty buffer, one empty line, no undo, caret and selection at
    // 0. File names, limits, listener and error mark are left as they are.
    m_bfr.Reset();
    m_lines = LineIndex();
    m_undo.Clear();
    m_CaretPtr = 0;
    m_LineLen = 0;
    m_SlctStartPtr = m_SlctEndPtr = m_SlctLen = 0;
    m_editCnt = 0;
    m_view = ViewPlace{};
    m_mouseState = 0;
    m_anchorPos = 0;
    m_lastCaretMove = 0;
    m_goalColumn = 0;
    m_prevTyped = 0;
    m_indent = false;
}

// ---- editing ----

std::string clsEditorBox::Convert(std::string_view text) const
{
    std::string out;
    out.reserve(text.size());
    // Each tab becomes m_tabExpand spaces and bytes IsTextChar rejects are dropped, so a tab with
    // width 4 gives four spaces. The result may be empty.
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == kCharTab)
            out.append(static_cast<std::size_t>(m_tabExpand), ' ');
        else if (IsTextChar(c))
            out.push_back(ch);
    }
    return out;
}

InsertRefusal clsEditorBox::CheckInsert(std::string_view chars)
{
    if (chars.empty()) return InsertRefusal::NothingValid;
    // Refreshes the cached caret line length m_LineLen, which the diagnostic dump also prints.
    m_LineLen = m_lines.LineLength(m_lines.LineOf(CaretTextPos()));
    return RefusalOnLine(chars, m_LineLen);
}

InsertRefusal clsEditorBox::RefusalOnLine(std::string_view chars, std::int32_t lineLen) const noexcept
{
    if (chars.empty()) return InsertRefusal::NothingValid;
    // A line end makes no line longer, also with the indent auto-indent puts after it, so Enter
    // always works.
    const bool lineEnd =
        chars[0] == static_cast<char>(kCharCR) && chars.find_first_not_of(' ', 1) == std::string_view::npos;
    // Only a line that has already reached the limit refuses. With limit 80, text typed into a
    // line of 78 passes even if it ends past 80, while typing x into a line of 80 gives LineFull.
    if (m_lineLenLimit > 0 && lineLen >= m_lineLenLimit && !lineEnd) return InsertRefusal::LineFull;
    return InsertRefusal::None;
}

std::int32_t clsEditorBox::LineLenWithoutSelection() const noexcept
{
    if (m_SlctLen == 0) return m_lines.LineLength(m_lines.LineOf(CaretTextPos()));
    // What is left of the first selected line before the selection joins what follows it on the last.
    const std::int32_t start = SlctStartPos();
    const std::int32_t end = SlctEndPos();
    // Example: a selection from column 3 of one line to column 5 of a later line of length 9
    // leaves 3 + 9 - 5 = 7 characters on the joined line.
    return m_lines.ColumnOf(start) + m_lines.LineLength(m_lines.LineOf(end)) - m_lines.ColumnOf(end);
}

std::int32_t clsEditorBox::InsertConverted(std::string_view chars)
{
    // The text position is read first; moving the gap changes buffer indices, not text positions.
    const std::int32_t pos = CaretTextPos();
    std::int32_t shift = 0;
    m_bfr.MoveGapTo(m_CaretPtr, &shift);  // the caret always rests on a text index
    m_CaretPtr = m_bfr.GapPtr();
    // The selection is only forgotten; its characters stay in the text.
    pClearSelection();
    SendDiag("BfrTextInsert() ByteShift=", shift);
    const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(chars.data()), chars.size());
    // A failed insert leaves the line index and colours untouched, since the text did not change.
    if (m_bfr.Insert(bytes) < 0) return -1;
    m_CaretPtr = m_bfr.GapPtr();
    try {
        m_lines.Inserted(pos, bytes);
    } catch (const std::bad_alloc&) {
        // Rebuilding from the buffer recovers an index that Inserted left half done when memory
        // ran out.
        RebuildLines();
    }
    // Recolours from the insert point's line to the line holding the end of the new text, which
    // covers every line the insert split.
    RecolorLines(m_lines.LineOf(pos), m_lines.LineOf(pos + static_cast<std::int32_t>(bytes.size())));
    // Returns the buffer index just past the new text.
    return m_bfr.GapPtr();
}

std::optional<std::string> clsEditorBox::AcceptedChars(std::string_view text, InsertRefusal* refusal)
{
    std::string chars = Convert(text);
    const InsertRefusal why = CheckInsert(chars);
    if (refusal != nullptr) *refusal = why;
    if (why != InsertRefusal::None) return std::nullopt;
    return chars;
}

std::int32_t clsEditorBox::BfrTextInsert(std::string_view text, InsertRefusal* refusal)
{
    // Inserts with no undo record, edit count or notice to the view. Returns 0 when refused, -1
    // when out of memory, and otherwise the buffer index after the text.
    if (refusal != nullptr) *refusal = InsertRefusal::None;
    try {
        const std::optional<std::string> chars = AcceptedChars(text, refusal);
        if (!chars) return 0;
        return InsertConverted(*chars);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

std::int32_t clsEditorBox::pInsertText(std::string_view text, InsertRefusal* refusal)
{
    if (refusal != nullptr) *refusal = InsertRefusal::None;
    const ChangeBatch batch(*this);
    try {
        const std::optional<std::string> accepted = AcceptedChars(text, refusal);
        if (!accepted) return 0;
        const std::string& chars = *accepted;
        const std::int32_t firstLine = pGetCaretLine();
        const std::int32_t linesBefore = m_lines.LineCount();
        // The record is taken before the buffer changes: from the caret's text position, nothing
        // removed, the converted length inserted.
        const bool snapped = TakeSnapshot(CaretTextPos(), 0, static_cast<std::int32_t>(chars.size()));
        if (InsertConverted(chars) < 0) {
            // Pop runs only when Take kept the record, so an older record is never removed in its
            // place.
            UndoSnapshot unused;
            if (snapped) m_undo.Pop(unused);  // the edit did not happen, so neither may its undo
            return -1;
        }
        ++m_editCnt;
        // Shifted tells the view that the lines below moved, because the insert added line ends.
        NotifyText(firstLine, firstLine, m_lines.LineCount() != linesBefore ? LineShift::Shifted : LineShift::None);
        NotifyCaret();
        return static_cast<std::int32_t>(chars.size());
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

std::int32_t clsEditorBox::pInsertBlankLines(std::int32_t count)
{
    // Counts outside 1 to kBlankLinesMax insert nothing. The carriage returns go through the same
    // checks and undo record as typing.
    if (count < 1 || count > kBlankLinesMax) return 0;
    return pInsertText(std::string(static_cast<std::size_t>(count), static_cast<char>(kCharCR)));
}

std::int32_t clsEditorBox::BfrTextDelete(std::int32_t n)
{
    const std::int32_t pos = CaretTextPos();
    // A negative n deletes before the caret and a positive one after it; room is what lies on that
    // side.
    const std::int32_t room = n < 0 ? pos : m_bfr.CharCnt() - pos;
    if (n == 0 || room == 0) return 0;
    // n may be the most negative int: compare in 64 bits before negating.
    const auto want = static_cast<std::int32_t>(std::min<std::int64_t>(std::llabs(static_cast<std::int64_t>(n)), room));
    const std::int32_t linesBefore = m_lines.LineCount();
    const ChangeBatch batch(*this);

    // The record is taken before the delete so it can copy the characters that go. With the caret
    // at 3 and n = -10, room and want are 3 and the record covers positions 0 to 2.
    TakeSnapshot(n < 0 ? pos - want : pos, want, 0);
    std::int32_t shift = 0;
    m_bfr.MoveGapTo(m_CaretPtr, &shift);
    pClearSelection();
    SendDiag("BfrTextDelete() ByteShift=", shift);
    // removed is what the buffer actually deleted, and everything after uses it rather than want.
    const std::int32_t removed = n < 0 ? m_bfr.DeleteBefore(want) : m_bfr.DeleteAfter(want);
    const std::int32_t from = n < 0 ? pos - removed : pos;
    try {
        m_lines.Deleted(from, removed);
    } catch (const std::bad_alloc&) {
        RebuildLines();
    }
    // After a delete only the line at from has changed, since any lines it merged are now that one
    // line.
    RecolorLines(m_lines.LineOf(from), m_lines.LineOf(from));
    SendDiag("BfrTextDelete() ByteShift=", 0);
    m_CaretPtr = m_bfr.GapPtr();
    ++m_editCnt;
    const std::int32_t firstLine = m_lines.LineOf(from);
    NotifyText(firstLine, firstLine, m_lines.LineCount() != linesBefore ? LineShift::Shifted : LineShift::None);
    NotifyCaret();
    return removed;
}

bool clsEditorBox::TakeSnapshot(std::int32_t from, std::int32_t removed, std::int32_t inserted)
{
    // Only what the edit replaces is kept, so a keystroke in a large document copies a few bytes
    // rather than the whole buffer.
    UndoPointers p;
    // Caret and selection are kept as text positions, which pUndo turns back through IndexOf,
    // because buffer indices change whenever the gap moves.
    p.CaretPtr = CaretTextPos();
    p.GapPtr = m_bfr.GapPtr();
    p.PstGapPtr = m_bfr.PstGapPtr();
    p.CharCnt = m_bfr.CharCnt();
    p.SlctStartPtr = m_bfr.TextPosOf(m_SlctStartPtr);
    p.SlctEndPtr = m_bfr.TextPosOf(m_SlctEndPtr);
    p.SlctLen = m_SlctLen;
    p.DeltaFrom = from;
    p.DeltaInsertedLen = inserted;
    std::vector<unsigned char> gone;
    try {
        gone.reserve(static_cast<std::size_t>(std::max(0, removed)));
        // Removed characters are read by text position, wherever the gap is.
        for (std::int32_t i = from; i < from + removed; ++i) gone.push_back(m_bfr.CharAt(i));
    } catch (const std::bad_alloc&) {
        m_undo.Clear();  // an Undo must never skip this edit
        return false;
    }
    // A pure insert gives no bytes, and Take still keeps it because DeltaFrom is set. When Take
    // refuses a record for size or memory, it empties the ring.
    return m_undo.Take(gone, {}, p);
}

bool clsEditorBox::SpliceText(std::int32_t from, std::int32_t to, std::string_view chars)
{
    // Replaces text positions from to to with chars, keeping m_lines and the colours in step.
    // Returning false leaves the text as it was.
    std::string original;
    try {
        // The original is copied first so that a failed insert can put it back.
        original.reserve(static_cast<std::size_t>(to - from));
        for (std::int32_t p = from; p < to; ++p) original.push_back(static_cast<char>(m_bfr.CharAt(p)));
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto bytesOf = [](std::string_view s) {
        return std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(s.data()), s.size());
    };
    m_bfr.MoveGapTo(m_bfr.IndexOf(to));
    // With the gap at to, deleting to - from characters before it leaves the gap at from, where
    // chars go.
    m_bfr.DeleteBefore(to - from);
    if (m_bfr.Insert(bytesOf(chars)) < 0) {
        // The gap now holds at least the original's room, so putting it back needs no memory.
        m_bfr.Insert(bytesOf(original));
        RecolorLines(m_lines.LineOf(from), m_lines.LineOf(to));
        return false;
    }
    try {
        // The line index takes the splice as a delete followed by an insert at the same position.
        m_lines.Deleted(from, to - from);
        m_lines.Inserted(from, bytesOf(chars));
    } catch (const std::bad_alloc&) {
        RebuildLines();
    }
    RecolorLines(m_lines.LineOf(from), m_lines.LineOf(from + static_cast<std::int32_t>(chars.size())));
    return true;
}

std::int32_t clsEditorBox::pUndo()
{
    UndoSnapshot snap;
    // Returns 1 when a record was applied and 0 otherwise. A record popped but not applied is not
    // put back.
    if (!m_undo.Pop(snap)) return 0;
    const UndoPointers& p = snap.pointers;
    // Records come from this document, but one that does not fit the text is not applied.
    if (p.DeltaFrom < 0 || p.DeltaInsertedLen < 0 || p.DeltaFrom > m_bfr.CharCnt() - p.DeltaInsertedLen) return 0;
    const std::string_view gone(reinterpret_cast<const char*>(snap.bytes.data()), snap.bytes.size());
    const ChangeBatch batch(*this);
    // Typing "abc" at 10 left DeltaFrom 10, inserted 3 and no bytes, so the splice removes
    // positions 10 to 12. A Backspace of x at 4 left DeltaFrom 4, inserted 0 and bytes "x", so the
    // splice puts x back at 4.
    if (!SpliceText(p.DeltaFrom, p.DeltaFrom + p.DeltaInsertedLen, gone)) return 0;
    m_CaretPtr = m_bfr.IndexOf(p.CaretPtr);
    m_SlctStartPtr = m_bfr.IndexOf(p.SlctStartPtr);
    // The end is kept at or after the start, and a collapsed selection gets length 0.
    m_SlctEndPtr = std::max(m_SlctStartPtr, m_bfr.IndexOf(p.SlctEndPtr));
    m_SlctLen = m_SlctStartPtr == m_SlctEndPtr ? 0 : p.SlctLen;
    // The caret jumped to the undone edit: the next Up or Down starts from its column.
    m_lastCaretMove = 0;
    ++m_editCnt;
    NotifyText(0, m_lines.LineCount() - 1, LineShift::Shifted);
    NotifyCaret();
    return 1;
}

void clsEditorBox::RecolorLines(std::int32_t firstLine, std::int32_t lastLine) noexcept
{
    // Colours buffer indices from the start of firstLine to the start of the line after lastLine,
    // or to the buffer's end for the last line. The whole buffer is passed with its gap bounds.
    const std::int32_t from = m_bfr.IndexOf(m_lines.LineStart(firstLine));
    const std::int32_t to =
        lastLine + 1 < m_lines.LineCount() ? m_bfr.IndexOf(m_lines.LineStart(lastLine + 1)) : m_bfr.BfrSize();
    const auto size = static_cast<std::size_t>(m_bfr.BfrSize());
    pEditorSyntaxColor_ColorLines({m_bfr.TextBfr(), size}, m_bfr.ColorSpan(), from, to, m_bfr.GapPtr(),
                                  m_bfr.PstGapPtr());
}

void clsEditorBox::RecolorAll() noexcept
{
    const auto size = static_cast<std::size_t>(m_bfr.BfrSize());
    pEditorSyntaxColor_ColorLines({m_bfr.TextBfr(), size}, m_bfr.ColorSpan(), 0, m_bfr.BfrSize(), m_bfr.GapPtr(),
                                  m_bfr.PstGapPtr());
}

void clsEditorBox::RebuildLines()
{
    try {
        m_lines.Rebuild(m_bfr.Front(), m_bfr.Back());
    } catch (const std::bad_alloc&) {
        // Line numbers go wrong for a while; the text itself is intact.
    }
}

// ---- caret and selection ----

void clsEditorBox::pSetCaretPtr(std::int32_t index)
{
    const ChangeBatch batch(*this);
    // The round trip through a text position puts the caret on a buffer index that stands for a
    // text position.
    m_CaretPtr = m_bfr.IndexOf(m_bfr.TextPosOf(index));
    NotifyCaret();
}

std::int32_t clsEditorBox::pCaretLeft()
{
    const std::int32_t pos = CaretTextPos();
    // Returns 1 when the caret moved and 0 at the start of the text; pCaretRight returns 0 at the
    // end.
    if (pos == 0) return 0;
    const ChangeBatch batch(*this);
    m_CaretPtr = m_bfr.IndexOf(pos - 1);
    NotifyCaret();
    return 1;
}

std::int32_t clsEditorBox::pCaretRight()
{
    const std::int32_t pos = CaretTextPos();
    if (pos >= m_bfr.CharCnt()) return 0;
    const ChangeBatch batch(*this);
    m_CaretPtr = m_bfr.IndexOf(pos + 1);
    NotifyCaret();
    return 1;
}

std::int32_t clsEditorBox::SlctLenBetween(std::int32_t from, std::int32_t to) const noexcept
{
    return m_bfr.TextPosOf(to) - m_bfr.TextPosOf(from);
}

void clsEditorBox::pSelect(std::int32_t anchor, std::int32_t caret)
{
    const ChangeBatch batch(*this);
    const std::int32_t a = m_bfr.IndexOf(m_bfr.TextPosOf(anchor));
    const std::int32_t c = m_bfr.IndexOf(m_bfr.TextPosOf(caret));
    // The sign of m_SlctLen records direction: negative when the caret is after the anchor,
    // positive when it is before. With no gap between them, anchor 2 and caret 7 give start 2, end
    // 7 and length -5.
    if (a < c) {
        m_SlctStartPtr = a;
        m_SlctEndPtr = c;
        m_SlctLen = -SlctLenBetween(a, c);
    } else if (c < a) {
        m_SlctStartPtr = c;
        m_SlctEndPtr = a;
        m_SlctLen = SlctLenBetween(c, a);
    } else {
        // Equal ends mean no selection.
        pClearSelection();
    }
    m_CaretPtr = c;
    NotifyCaret();
}

void clsEditorBox::pSelectAll() { pSelect(0, m_bfr.BfrSize()); }

void clsEditorBox::pClearSelection() noexcept
{
    const ChangeBatch batch(*this);
    m_SlctStartPtr = m_SlctEndPtr = m_SlctLen = 0;
}

std::int32_t clsEditorBox::pDeleteSelection()
{
    if (m_SlctLen == 0) return 0;
    const ChangeBatch batch(*this);
    // The deletion counts from the caret, so the caret must stand at the selection's own end.
    m_CaretPtr = m_bfr.IndexOf(m_bfr.TextPosOf(m_SlctLen < 0 ? m_SlctEndPtr : m_SlctStartPtr));
    // BfrTextDelete makes its own undo record and view notice inside this batch.
    const std::int32_t removed = BfrTextDelete(m_SlctLen);
    pClearSelection();
    return removed;
}

std::int32_t clsEditorBox::pGetSelectedCharCnt() const noexcept { return m_SlctLen < 0 ? -m_SlctLen : m_SlctLen; }

TextSpan clsEditorBox::pGetSelectionSpan() const noexcept
{
    if (m_SlctLen == 0) return {};
    const std::int32_t start = SlctStartPos();
    const std::int32_t end = SlctEndPos();
    return {m_lines.LineOf(start), m_lines.ColumnOf(start), m_lines.LineOf(end), m_lines.ColumnOf(end)};
}

std::string clsEditorBox::pGetSelectedText() const
{
    const std::int32_t count = pGetSelectedCharCnt();
    // More than kSelectedTextMax characters gives an empty string, as no selection does.
    if (count == 0 || count > kSelectedTextMax || m_SlctStartPtr >= m_bfr.BfrSize()) return {};
    std::string out;
    for (std::int32_t i = m_SlctStartPtr; i < m_SlctEndPtr; ++i)
        if (const unsigned char b = m_bfr.ByteAt(i)) out.push_back(static_cast<char>(b));
    return out;
}

// ---- reading ----

std::int32_t clsEditorBox::pGetBfrDataWoGap(ByteBuffer& out, std::int32_t count) const
{
    const std::int32_t all = m_bfr.CharCnt();
    // A count of 0 or less, or one of at least BfrSize, means the whole text; any other count
    // gives at most count characters.
    const std::int32_t n = (count <= 0 || count >= m_bfr.BfrSize()) ? all : std::min(count, all);
    try {
        out.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    const auto front = m_bfr.Front();
    const auto back = m_bfr.Back();
    // Example: a front of 5 and a back of 10 with count 8 copy 5 characters from the front and 3
    // from the back.
    const auto fromFront = std::min<std::size_t>(front.size(), static_cast<std::size_t>(n));
    std::copy_n(front.begin(), fromFront, out.begin());
    std::copy_n(back.begin(), static_cast<std::size_t>(n) - fromFront, out.begin() + static_cast<std::ptrdiff_t>(fromFront));
    return n;
}

ContentExtents clsEditorBox::pGetContentExtents() const noexcept { return {m_lines.LineCount(), m_lines.LongestLine()}; }

EditorStatus clsEditorBox::pGetStatus() const noexcept
{
    EditorStatus s;
    s.caretColumn = pGetCaretColumn();
    s.caretLine = pGetCaretLine();
    s.lineCount = m_lines.LineCount();
    s.linesInView = m_view.linesInView;
    s.firstVisibleLine = m_view.firstVisibleLine;
    return s;
}

std::int32_t clsEditorBox::pGetCaretLine() const noexcept { return m_lines.LineOf(CaretTextPos()); }

std::int32_t clsEditorBox::pGetCaretColumn() const noexcept { return m_lines.ColumnOf(CaretTextPos()); }

std::int32_t clsEditorBox::pGetLineLength(std::int32_t line) const noexcept { return m_lines.LineLength(line); }

std::int32_t clsEditorBox::pGetLineText(std::int32_t line, std::int32_t firstColumn, std::int32_t count,
                                        std::string& chars, std::vector<unsigned char>* classes) const
{
    chars.clear();
    if (classes != nullptr) classes->clear();
    const std::int32_t length = m_lines.LineLength(line);
    // A missing line (length -1), an empty line or a count of 0 or less gives no characters.
    if (length <= 0 || count <= 0) return 0;
    const std::int32_t from = std::clamp(firstColumn, 0, length);
    // The sum is taken in 64 bits so that a huge count cannot overflow.
    const auto to = static_cast<std::int32_t>(std::min<std::int64_t>(length, std::int64_t{from} + count));
    if (from >= to) return 0;
    const std::int32_t start = m_lines.LineStart(line);
    chars.reserve(static_cast<std::size_t>(to - from));
    for (std::int32_t p = start + from; p < start + to; ++p) chars.push_back(static_cast<char>(m_bfr.CharAt(p)));
    if (classes != nullptr) {
        const unsigned char* codes = m_bfr.ColorBfr();
        const std::int32_t size = m_bfr.BfrSize();
        // An index outside the buffer reads as 0, which counts as no code.
        auto codeAt = [&](std::int32_t pos) -> unsigned char {
            const std::int32_t index = m_bfr.IndexOf(pos);
            return index >= 0 && index < size ? codes[index] : 0;
        };
        // A token's code stands on its last character, which may lie past the columns asked for.
        unsigned char carry = 1;
        // The starting carry is the first non-zero code after the requested columns on this line,
        // or 1 when there is none.
        for (std::int32_t p = start + to; p < start + length; ++p) {
            if (const unsigned char code = codeAt(p)) {
                carry = code;
                break;
            }
        }
        classes->resize(static_cast<std::size_t>(to - from));
        // Walking right to left gives each column the nearest code at or after it, so spaces
        // before a token take that token's code. In "foo bar" with codes only on the last o and on
        // r, columns 0 to 2 get the o's code and columns 3 to 6 get r's.
        for (std::int32_t column = to; column-- > from;) {
            if (const unsigned char code = codeAt(start + column)) carry = code;
            (*classes)[static_cast<std::size_t>(column - from)] = carry;
        }
    }
    return to - from;
}

std::int32_t clsEditorBox::pGetPosFromLineCol(std::int32_t line, std::int32_t column) const noexcept
{
    // PositionOf clamps out-of-range lines and columns before the text position becomes a buffer
    // index.
    return m_bfr.IndexOf(m_lines.PositionOf(line, column));
}

// ---- files ----

std::int64_t clsEditorBox::pLoadNormalisedText(ByteBuffer&& text)
{
    try {
        std::int64_t size = 0;
        // The first pass sizes the expanded text in 64 bits, so a text too large for 32-bit
        // positions is refused before anything is allocated.
        for (const unsigned char c : text)
            if (IsTextChar(c)) size += c == kCharTab ? m_tabExpand : 1;
        if (size >= std::numeric_limits<std::int32_t>::max()) return -1;
        ByteBuffer chars;
        chars.reserve(static_cast<std::size_t>(size) + 1);  // room for the one-byte gap
        for (const unsigned char c : text) {
            if (c == kCharTab)
                chars.insert(chars.end(), static_cast<std::size_t>(m_tabExpand), ' ');
            else if (IsTextChar(c))
                chars.push_back(c);
        }
        // The input is released here, before the line index is built.
        text = ByteBuffer();
        // Everything that can fail happens before the document changes.
        LineIndex lines;
        lines.Rebuild(chars);
        const ChangeBatch batch(*this);
        ResetState();
        // An empty text skips Load and stays the empty document ResetState made.
        if (size == 0) {
            NotifyText(0, 0, LineShift::Replaced);
            NotifyCaret();
            return 0;
        }
        if (m_bfr.Load(std::move(chars)) < 0) {
            // No memory for the colours: the document stays the empty one ResetState made.
            NotifyText(0, 0, LineShift::Replaced);
            NotifyCaret();
            return -1;
        }
        m_lines = std::move(lines);
        RecolorAll();
        m_CaretPtr = m_bfr.GapPtr();
        NotifyText(0, m_lines.LineCount() - 1, LineShift::Replaced);
        NotifyCaret();
        return m_bfr.CharCnt();
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

std::int64_t clsEditorBox::pFileOpen(const std::string& path, TextIntake* intake, std::string* reason)
{
    ByteBuffer text;
    if (ReadTextFile(path, m_lineLenSplit, text, intake, reason) < 0) return -1;
    // intake is already filled even when loading then fails for lack of memory.
    const std::int64_t loaded = pLoadNormalisedText(std::move(text));
    if (loaded < 0) setReason(reason, kOutOfMemory);
    return loaded;
}

std::int64_t clsEditorBox::pFileOpenSample(std::string_view text, const std::string& name, TextIntake* intake)
{
    try {
        ByteBuffer bytes(text.begin(), text.end());
        if (NormaliseText(bytes, m_lineLenSplit, intake) < 0) return -1;
        const std::int64_t loaded = pLoadNormalisedText(std::move(bytes));
        // Only the name changes; the path stays as it was.
        if (loaded >= 0) m_fileName = name;
        return loaded;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

std::int64_t clsEditorBox::pFileSave(const std::string& path, SaveKind kind, std::string* reason)
{
    // An empty path writes nothing and returns 0, and so does a run copy of an empty document.
    if (path.empty()) return 0;
    if (kind == SaveKind::RunCopy && m_bfr.CharCnt() == 0) return 0;
    ByteBuffer bytes;
    try {
        // Reserves room for every character plus one line feed per line; each carriage return
        // gains one.
        bytes.reserve(static_cast<std::size_t>(m_bfr.CharCnt()) + static_cast<std::size_t>(m_lines.LineCount()));
        for (const auto part : {m_bfr.Front(), m_bfr.Back()}) {
            for (const unsigned char c : part) {
                bytes.push_back(c);
                // Each carriage return is written as CR LF, and no other byte changes.
                if (c == kCharCR) bytes.push_back(kCharLF);
            }
        }
    } catch (const std::bad_alloc&) {
        setReason(reason, kOutOfMemory);
        return -1;
    }
    if (FileWriteAll(path, bytes.data(), bytes.size(), reason) != 0) return -1;
    // Only a document save takes the new path and name (the part after the last slash) and marks
    // the text unchanged; a run copy leaves them alone.
    if (kind == SaveKind::Document) {
        m_filePathWName = path;
        const auto slash = path.find_last_of('/');
        m_fileName = slash == std::string::npos ? path : path.substr(slash + 1);
        m_editCnt = 0;
    }
    // Returns the number of bytes written, line feeds included.
    return static_cast<std::int64_t>(bytes.size());
}

// ---- diagnostics ----

std::string clsEditorBox::pGetDiagDump(std::span<const unsigned char> markers) const
{
    const std::int32_t size = m_bfr.BfrSize();
    // Markers are shown only when they cover every buffer index.
    const bool showMarkers = !markers.empty() && markers.size() >= static_cast<std::size_t>(size);
    std::string out = "\r\n";
    out += " UBound+1=" + format00(size) + "  BfrSize:" + std::to_string(size) + "  CharCnt:" + format00(m_bfr.CharCnt())
           + "\r\n";
    out += " CaretPtr:" + format00(m_CaretPtr) + "  GapPtr:" + format00(m_bfr.GapPtr()) + "  PstGapPtr:"
           + format00(m_bfr.PstGapPtr()) + "  LineLen:" + std::to_string(m_LineLen) + "\r\n";
    out += " SlctStartPtr:" + format00(m_SlctStartPtr) + "  SlctEndPtr:" + format00(m_SlctEndPtr)
           + "  SlctLen:" + format00(m_SlctLen) + "\r\n";
    if (showMarkers) out += " MarkerBfrSize=" + format00(static_cast<std::int64_t>(markers.size())) + "\r\n";

    const std::int32_t shown = std::min(size, kDumpBytes);
    // In a one-row dump the marker line reaches one column further, so a caret at BfrSize shows.
    const bool oneRow = size <= kDumpRow;
    // Each row of up to kDumpRow bytes prints the columns' tens digits, then units digits, then
    // the bytes (zero as _, carriage return as |), then marks: ^ at the caret and - on selected
    // non-zero bytes. Column 37 shows 3 over 7.
    for (std::int32_t rowStart = 0; rowStart < shown; rowStart += kDumpRow) {
        const std::int32_t rowEnd = std::min(shown, rowStart + kDumpRow);
        std::string tens, units, bytes, marks, found;
        for (std::int32_t i = rowStart; i < rowEnd; ++i) {
            const std::int32_t col = i - rowStart;
            tens.push_back(static_cast<char>('0' + (col / 10) % 10));
            units.push_back(static_cast<char>('0' + col % 10));
            const unsigned char b = m_bfr.ByteAt(i);
            bytes.push_back(b == 0 ? '_' : b == kCharCR ? '|' : static_cast<char>(b));
            const bool selected = b != 0 && i >= m_SlctStartPtr && i < m_SlctEndPtr;
            marks.push_back(i == m_CaretPtr ? '^' : selected ? '-' : ' ');
            if (showMarkers) found.push_back(markers[static_cast<std::size_t>(i)] != 0 ? 'm' : '.');
        }
        if (oneRow) marks.push_back(m_CaretPtr == size ? '^' : ' ');
        out += tens + "\r\n" + units + "\r\n" + bytes + "\r\n" + marks + "\r\n";
        if (showMarkers) out += found + "\r\n\r\n";
    }
    return out;
}

void clsEditorBox::SendDiag(const char* header, std::int32_t shift) const
{
    // The dump is built only when a sink is set.
    if (m_diagSink) m_diagSink(header + std::to_string(shift) + " " + pGetDiagDump());
}

// ---- error mark ----

void clsEditorBox::pSetErrorMark(std::int32_t line)
{
    const ChangeBatch batch(*this);
    // Any negative line clears the mark to -1.
    m_errorLine = line < 0 ? -1 : line;
}

std::int32_t clsEditorBox::pGetErrorLine() const noexcept
{
    // Clamped to the last line, since the text may have lost lines after the mark was set.
    return m_errorLine < 0 ? -1 : std::min(m_errorLine, m_lines.LineCount() - 1);
}

// ---- telling the view ----

clsEditorBox::ChangeBatch::ChangeBatch(clsEditorBox& doc) noexcept : m_doc(doc) { m_doc.BeginBatch(); }

clsEditorBox::ChangeBatch::~ChangeBatch() { m_doc.EndBatch(); }

void clsEditorBox::BeginBatch() noexcept
{
    // Only the outermost batch records the state it starts from; nested batches share it.
    if (m_batchDepth++ > 0) return;
    m_pending = PendingChange{};
    m_pending.caretPos = CaretTextPos();
    m_pending.slctStart = SlctStartPos();
    m_pending.slctEnd = SlctEndPos();
    m_pending.errorLine = m_errorLine;
}

void clsEditorBox::NotifyText(std::int32_t firstLine, std::int32_t lastLine, LineShift shift)
{
    // A firstLine below 0 means no text change is pending yet. Later notices widen the range and
    // keep the greater LineShift.
    if (m_pending.firstLine < 0) {
        m_pending.firstLine = firstLine;
        m_pending.lastLine = lastLine;
    } else {
        m_pending.firstLine = std::min(m_pending.firstLine, firstLine);
        m_pending.lastLine = std::max(m_pending.lastLine, lastLine);
    }
    m_pending.shift = std::max(m_pending.shift, shift);
}

void clsEditorBox::EndBatch()
{
    // Inner batches only count down, so the listener hears once, when the outermost batch closes.
    if (--m_batchDepth > 0) return;
    m_batchDepth = 0;
    // m_pending is reset before any listener call, so a batch opened from a callback starts fresh.
    const PendingChange done = std::exchange(m_pending, PendingChange{});
    if (m_listener == nullptr) return;
    const std::int32_t lastLine = m_lines.LineCount() - 1;
    const bool textChanged = done.firstLine >= 0;
    if (textChanged) {
        // Lines that moved are all below the first change: the rest of the text changed.
        const std::int32_t first = std::min(done.firstLine, lastLine);
        const std::int32_t last = done.shift != LineShift::None ? lastLine : std::clamp(done.lastLine, first, lastLine);
        m_listener->TextChanged(first, last, done.shift);
    }
    CaretChange caret;
    // A text change counts as a caret move even when the caret's text position is unchanged.
    caret.moved = textChanged || CaretTextPos() != done.caretPos;
    caret.selectionChanged = SlctStartPos() != done.slctStart || SlctEndPos() != done.slctEnd;
    caret.keyed = done.keyed;
    // A listener may have been detached by the calls before.
    if (m_listener != nullptr && (caret.moved || caret.selectionChanged || caret.keyed)) m_listener->CaretMoved(caret);
    if (m_listener != nullptr && m_errorLine != done.errorLine) m_listener->ErrorMarkChanged();
}

}  // namespace pennix

namespace pennix {

std::int32_t clsEditorBox::pGetOutlineItemNum()
{
    // Scans the whole text on each call and caches the result. pGetOutlineItem reads only that
    // cache, so this must run after edits before items are read.
    m_outline = ScanOutline(m_bfr.Front(), m_bfr.Back());
    return static_cast<std::int32_t>(m_outline.size());
}

std::string clsEditorBox::pGetOutlineItem(std::int32_t index) const
{
    // An index outside the cached outline gives an empty string.
    if (index < 0 || index >= static_cast<std::int32_t>(m_outline.size())) return {};
    return OutlineEntryText(m_outline[static_cast<std::size_t>(index)]);
}

}  // namespace pennix
