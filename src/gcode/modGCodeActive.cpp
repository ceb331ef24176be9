/*
 * Fills the session's last result from the active editor's text and passes the parse's first error
 * to the registered window. The copy buffer is kept between calls, so a parse after the first one
 * usually needs no new allocation.
 */
#include "gcode/modGCodeActive.h"

#include "editor/clsEditorBox.h"
#include "gcode/modGCode.h"

#include <string_view>

namespace pennix {

modGCodeActive::modGCodeActive() : result_(std::make_unique<GCodeResult>()) {}
modGCodeActive::~modGCodeActive() = default;

void modGCodeActive::GCodeParseActive(const clsEditorBox* document)
{
    std::int32_t size = 0;
    // The size returned is how many bytes of gap-free text were copied into text_. It is parsed as
    // a view of those bytes, not as a string ending with zero.
    if (document && document->pGetBfrSize() > 0) size = document->pGetBfrDataWoGap(text_);
    if (size < 0) size = 0;  // no memory for a copy: parse as empty rather than fail
    GCodeParse(std::string_view(reinterpret_cast<const char*>(text_.data()), static_cast<std::size_t>(size)), *result_);
    // Only the first error is shown. A parse without errors calls nothing.
    if (const GCodeError* first = result_->errors.GCodeErrorGet(0)) window_->ShowFirstGCodeError(*first);
}

}  // namespace pennix
