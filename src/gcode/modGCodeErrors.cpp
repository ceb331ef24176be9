/*
 * Builds error entries for the G-code parser and reads them back. Each entry's text is the
 * offending text followed by the name of its kind. The store keeps only the first kCapacity errors
 * of a parse.
 */
#include "gcode/modGCodeErrors.h"

namespace pennix {

const char* GCodeErrorKindName(std::int32_t kind) noexcept
{
    switch (kind) {
    case 1: return "Invalid word letter";
    case 2: return "Invalid word value";
    case 3: return "Value without word letter";
    case 4: return "Word without value";
    case 5: return "Duplicated word in line";
    case 6: return "Invalid G-Code";
    default: return "";
    }
}

void modGCodeErrors::GCodeErrorAdd(std::int32_t kind, std::int32_t line, std::string_view text)
{
    // Once 32 entries are held, every later error is dropped, so the earliest ones survive.
    if (GCodeErrorCount() >= kCapacity) return;
    GCodeError e;
    e.kind = kind;
    e.line = line;
    e.text.reserve(text.size() + 32);
    // For example, kind 1 with text "Q5" stores "Q5  Invalid word letter". A kind outside 1..6
    // leaves the two spaces at the end.
    e.text.append(text).append("  ").append(GCodeErrorKindName(kind));
    m_entries.push_back(std::move(e));
}

const GCodeError* modGCodeErrors::GCodeErrorGet(std::int32_t index) const noexcept
{
    if (index < 0 || index >= GCodeErrorCount()) return nullptr;
    return &m_entries[static_cast<std::size_t>(index)];
}

}  // namespace pennix
