// The errors of the last G-code parse: kind, 1-based line and a text naming the offending word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pennix {

struct GCodeError {
    std::int32_t kind = 0;
    std::int32_t line = 0;   // 1-based
    std::string text;        // offending text, two spaces, the kind's name
};

// Kinds 1..6; "" for any other.
const char* GCodeErrorKindName(std::int32_t kind) noexcept;

class modGCodeErrors {
public:
    static constexpr std::int32_t kCapacity = 32;

    // Stores an entry unless the store is full; `text` is the offending text alone.
    void GCodeErrorAdd(std::int32_t kind, std::int32_t line, std::string_view text);
    std::int32_t GCodeErrorCount() const noexcept { return static_cast<std::int32_t>(m_entries.size()); }
    // nullptr for an index outside the store.
    const GCodeError* GCodeErrorGet(std::int32_t index) const noexcept;
    void Clear() noexcept { m_entries.clear(); }

private:
    std::vector<GCodeError> m_entries;
};

}  // namespace pennix
