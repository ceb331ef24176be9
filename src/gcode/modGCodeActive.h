// The session's G-code state: the last parse of the active document, for the toolpath viewer and
// the report, and the port that shows a parse's first error. Kept apart from the interpreter's
// header so the session does not rebuild with it.
#pragma once

#include <memory>
#include <vector>

namespace pennix {

class clsEditorBox;
struct GCodeError;
struct GCodeResult;

// Shows the first error of a parse (highlights its line, pops up its text). The toolpath viewer
// implements it; until then nothing is shown.
class GCodeErrorWindow {
public:
    virtual ~GCodeErrorWindow() = default;
    virtual void ShowFirstGCodeError(const GCodeError& /*error*/) {}
};

class modGCodeActive {
public:
    modGCodeActive();
    ~modGCodeActive();
    modGCodeActive(const modGCodeActive&) = delete;
    modGCodeActive& operator=(const modGCodeActive&) = delete;

    // nullptr restores the do-nothing window. The window must outlive its registration.
    void SetErrorWindow(GCodeErrorWindow* window) noexcept { window_ = window ? window : &none_; }

    // Parses `document`'s text (nothing: an empty program) into the last result; the first error,
    // if any, goes to the error window.
    void GCodeParseActive(const clsEditorBox* document);

    const GCodeResult& result() const noexcept { return *result_; }

private:
    std::unique_ptr<GCodeResult> result_;
    std::vector<unsigned char> text_;  // reused between parses
    GCodeErrorWindow none_;
    GCodeErrorWindow* window_ = &none_;
};

}  // namespace pennix
