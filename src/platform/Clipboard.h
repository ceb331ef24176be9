#pragma once
// The system clipboard's text, in plain C++ types. Text is passed as UTF-8 bytes.

#include <string>

namespace pennix {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's text. Returns 1, or -1 when there is no clipboard to write to
    // (reason says why).
    virtual int SetText(const std::string& text, std::string* reason = nullptr) = 0;
    // The clipboard's text in `text` ("" when it holds none). Returns its length in bytes, or -1
    // when there is no clipboard to read (reason says why; `text` is cleared).
    virtual int GetText(std::string& text, std::string* reason = nullptr) = 0;
};

// The real clipboard of this desktop (needs a QGuiApplication; without one every call fails).
Clipboard& SystemClipboard();

}  // namespace pennix
