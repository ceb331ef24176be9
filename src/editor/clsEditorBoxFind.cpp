// clsEditorBox: the find step on the document's text, scanned in place.
#include "editor/clsEditorBox.h"

#include <algorithm>

namespace pennix {

FindResult clsEditorBox::pFind(FindState& state, FindStep step)
{
    if (step == FindStep::New) {
        state.nextStart = 0;
        state.backward = false;
        state.total = 0;
        state.stepCount = 1;
        state.stepMode = false;
    } else {
        state.stepMode = true;
        state.backward = step == FindStep::Previous;
        ++state.stepCount;
    }
    // An edit or another document since the last step may have left it past the end.
    state.nextStart = std::clamp(state.nextStart, 0, m_bfr.CharCnt());

    const FindText text{m_bfr.Front(), m_bfr.Back()};
    const FindScan scan = ScanFind(text, state.term, state.options, step, state.nextStart);
    FindResult out;
    out.result = scan.result;
    state.total = std::max(0, scan.result);
    if (scan.result > 0) {
        const auto length = static_cast<std::int32_t>(state.term.size());
        out.matchPos = scan.matchPos;
        out.matchLength = length;
        out.matchLine = m_lines.LineOf(scan.matchPos);
        state.matchPos = out.matchPos;
        state.matchLine = out.matchLine;
        state.nextStart = state.backward ? scan.matchPos : scan.matchPos + length;
        pSelect(m_bfr.IndexOf(scan.matchPos), m_bfr.IndexOf(scan.matchPos + length));
    }
    out.status = FindStatusText(out.result, out.matchPos, out.matchLine);
    return out;
}

}  // namespace pennix
