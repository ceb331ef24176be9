// The document's text store under a stream of edits, undos and loads decoded from the input,
// checked after every step against a plain string with a caret and a 50-step undo list: the text,
// the caret, the line count and the longest line must agree.

#include "FuzzCheck.h"
#include "editor/clsEditorBox.h"
#include "editor/modEditorKeys.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace {

// Reads the fuzz input front to back; once it runs out, byte() yields 0 and bytes(n) shrinks n to
// what is left, so a short input never reads past its end.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool more() const { return at < size; }
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::string bytes(std::size_t n)
    {
        n = std::min(n, size - at);
        std::string out(reinterpret_cast<const char*>(data) + at, n);
        at += n;
        return out;
    }
};

// The reference the document must match; Edit is called before each change that alters the text,
// saving the old text and caret and dropping the oldest entry past 50, and Compare requires the
// document's undo count to equal this list's size.
struct Model {
    std::string text;
    std::int32_t caret = 0;
    std::deque<std::pair<std::string, std::int32_t>> undo;  // text and caret before each edit
    void Edit()
    {
        undo.emplace_back(text, caret);
        if (undo.size() > 50) undo.pop_front();
    }
};

// Typed or pasted text as the document takes it: the text set only, a tab as four spaces.
std::string Converted(const std::string& raw)
{
    // Keeps CR and 32..126, turns a tab into four spaces and drops all else, LF included: "a\tb\n"
    // becomes "a    b", six characters.
    std::string out;
    for (const char ch : raw) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\t') out += "    ";
        else if (c == '\r' || (c >= 32 && c <= 126)) out.push_back(ch);
    }
    return out;
}

// Buffer index to text position: indexes past the gap lose the gap's width, so with the gap at 3
// and its end at 10, index 12 is position 5.
std::int32_t TextPos(const pennix::clsEditorBox& doc, std::int32_t index)
{
    return index <= doc.pGetGapPtr() ? index : index - (doc.pGetPstGapPtr() - doc.pGetGapPtr());
}
// The reverse mapping: position 5 with the same gap becomes index 12, while positions before 3
// stay as they are.
std::int32_t Index(const pennix::clsEditorBox& doc, std::int32_t pos)
{
    return pos < doc.pGetGapPtr() ? pos : pos + (doc.pGetPstGapPtr() - doc.pGetGapPtr());
}

void Compare(const pennix::clsEditorBox& doc, const Model& m)
{
    FUZZ_CHECK(doc.pGetText() == m.text);
    FUZZ_CHECK(TextPos(doc, doc.pGetCaretPtr()) == m.caret);
    FUZZ_CHECK(doc.pGetUndoCount() == static_cast<int>(m.undo.size()));
    // Lines are one more than the CRs, and a line's length leaves out its CR: "ab\rcde" has 2
    // lines, the longest 3.
    std::int32_t lines = 1;
    std::int32_t longest = 0;
    std::int32_t current = 0;
    for (const char c : m.text) {
        if (c == '\r') {
            ++lines;
            current = 0;
        } else {
            longest = std::max(longest, ++current);
        }
    }
    const pennix::ContentExtents extents = doc.pGetContentExtents();
    FUZZ_CHECK(extents.lineCount == lines);
    FUZZ_CHECK(extents.longestLine == longest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pennix;
    Input in{data, size};
    EditorConfig config;
    config.LineLenLimit = 0;  // no refusals: the model inserts whatever is valid
    clsEditorBox doc;
    doc.pInit(0, "", "fuzz.py", config);
    Model m;
    for (int steps = 0; in.more() && steps < 400; ++steps) {
        const auto len = static_cast<std::int32_t>(m.text.size());
        // Each step takes one byte to choose among seven operations, and most then take their
        // arguments from the bytes that follow.
        switch (in.byte() % 7) {
        case 0: {
            const std::string raw = in.bytes(in.byte() % 16);
            const std::string chars = Converted(raw);
            // An insert that converts to nothing changes no text and records no undo, and the
            // document must return 0 for it.
            if (!chars.empty()) {
                m.Edit();
                m.text.insert(static_cast<std::size_t>(m.caret), chars);
                m.caret += static_cast<std::int32_t>(chars.size());
            }
            FUZZ_CHECK(doc.pInsertText(raw) == static_cast<std::int32_t>(chars.size()));
            break;
        }
        case 1: {
            // A negative signed byte deletes before the caret, a positive one after it, clamped to
            // what is there: caret 3 and n = -5 removes 3 and leaves the caret at 0.
            const auto n = static_cast<std::int32_t>(static_cast<std::int8_t>(in.byte()));
            const std::int32_t room = n < 0 ? m.caret : len - m.caret;
            const std::int32_t take = std::min(n < 0 ? -n : n, room);
            if (n != 0 && take > 0) {
                m.Edit();
                if (n < 0) {
                    m.text.erase(static_cast<std::size_t>(m.caret - take), static_cast<std::size_t>(take));
                    m.caret -= take;
                } else {
                    m.text.erase(static_cast<std::size_t>(m.caret), static_cast<std::size_t>(take));
                }
            }
            FUZZ_CHECK(doc.BfrTextDelete(n) == (n != 0 ? take : 0));
            break;
        }
        case 2: {
            // The caret can land anywhere from 0 to len; moving it records no undo.
            const std::int32_t pos = static_cast<std::int32_t>(in.byte() << 8 | in.byte()) % (len + 1);
            doc.pSetCaretPtr(Index(doc, pos));
            m.caret = pos;
            break;
        }
        case 3:
            // With no undo left the model stays as it is, so the document's undo must change
            // nothing either.
            if (!m.undo.empty()) {
                m.text = m.undo.back().first;
                m.caret = m.undo.back().second;
                m.undo.pop_back();
            }
            doc.pUndo();
            doc.pClearSelection();  // the undone edit's selection comes back; the model keeps none
            break;
        case 4: {
            std::string raw = in.bytes(in.byte());
            ByteBuffer normal(raw.begin(), raw.end());
            // A load replaces everything: the caret goes to the end and the undo list is emptied.
            FUZZ_CHECK(NormaliseText(normal, 200) >= 0);
            // What the document holds afterwards: the normalised text, tabs expanded.
            const std::string expected = Converted(std::string(normal.begin(), normal.end()));
            FUZZ_CHECK(doc.pFileOpenSample(raw, "fuzz.py") == static_cast<std::int64_t>(expected.size()));
            m.text = expected;
            m.caret = static_cast<std::int32_t>(expected.size());
            m.undo.clear();
            break;
        }
        case 5: {
            const std::int32_t a = static_cast<std::int32_t>(in.byte()) % (len + 1);
            const std::int32_t c = static_cast<std::int32_t>(in.byte()) % (len + 1);
            doc.pSelect(Index(doc, a), Index(doc, c));
            m.caret = c;
            // The caret ends at c even when nothing is selected; a = 7 and c = 2 erase five
            // characters from 2 and leave the caret at 2.
            if (a != c) {
                m.Edit();
                m.text.erase(static_cast<std::size_t>(std::min(a, c)), static_cast<std::size_t>(std::abs(a - c)));
                m.caret = std::min(a, c);
            }
            FUZZ_CHECK(doc.pDeleteSelection() == std::abs(a - c));
            break;
        }
        default: {
            const int key = in.byte() % 3;
            // Delete at the end or Backspace at the start changes nothing in either.
            if (key == 0 && m.caret < len) {
                m.Edit();
                m.text.erase(static_cast<std::size_t>(m.caret), 1);
            } else if (key == 1 && m.caret > 0) {
                m.Edit();
                m.text.erase(static_cast<std::size_t>(--m.caret), 1);
            } else if (key == 2) {
                doc.pKeyPress('A', CapsLock::Off, kMaskCtrl);
                // Ctrl+A puts the caret at the end, so the undo entry saved before Delete clears
                // the text holds the caret at len.
                if (len > 0) {
                    m.caret = len;
                    m.Edit();
                    m.text.clear();
                    m.caret = 0;
                }
            }
            doc.pKeyPress(key == 1 ? kKeyBackspace : kKeyDelete, CapsLock::Off, 0);
            break;
        }
        }
        // Comparing after every step catches a difference at the operation that caused it.
        Compare(doc, m);
    }
    return 0;
}
