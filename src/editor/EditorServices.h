#pragma once
// What a document asks of the world outside its text while it handles keys, the mouse and the
// clipboard. Every call has a default that does nothing (or reports "nothing there"), so a
// document without services, and a host of subsystems not yet built, stay safe.

#include "ui/modMessages.h"

#include <string>

namespace pennix {

struct EditorServices {
    virtual ~EditorServices() = default;

    // ---- clipboards ----
    // The desktop clipboard as text. The document hands over CR LF line ends; the host stores the
    // platform's own. Returns 1, or -1 with the reason when the text could not be stored.
    virtual int ClipboardSetText(const std::string& /*text*/, std::string* reason)
    {
        if (reason != nullptr) *reason = "No clipboard";
        return -1;
    }
    // The desktop clipboard's text in `text`. Returns its length, 0 when it holds no text, -1
    // when there is no clipboard.
    virtual int ClipboardGetText(std::string& text)
    {
        text.clear();
        return -1;
    }
    // Local clipboards 1..3: add a copy (the clipboard appends or replaces), read the whole content
    // (false when it is empty), its character count.
    virtual void LocalClipboardAdd(int /*number*/, const std::string& /*text*/) {}
    virtual bool LocalClipboardGet(int /*number*/, std::string& /*text*/) { return false; }
    virtual int LocalClipboardCount(int /*number*/) { return 0; }

    // ---- feedback ----
    // The "SystemAsterisk" sound: a keystroke was refused.
    virtual void SystemAsterisk() {}
    // Numbered alert; `insert` goes where the message takes one.
    virtual void RaiseMessage(MessageId /*number*/, const std::string& /*insert*/) {}
    // Health-bar events: characters typed in, a Backspace, a paste of `length` clipboard bytes.
    virtual void HealthTextInserted(int /*count*/) {}
    virtual void HealthBackspace() {}
    virtual void HealthPaste(int /*length*/) {}

    // ---- auto-complete ----
    // Whether `word` names a library auto-complete knows.
    virtual bool AutoCompleteIsLibrary(const std::string& /*word*/) { return false; }
    // Starts the delay after which the list for `word` opens at the caret's pixel (x, y).
    virtual void AutoCompleteTimerStart(const std::string& /*word*/, int /*x*/, int /*y*/) {}
    virtual void AutoCompleteTimerStop() {}
    // The information window for a library word at the pixel (x, y).
    virtual void ShowLibInfo(const std::string& /*word*/, int /*x*/, int /*y*/) {}

    // ---- pop-up ----
    // A right-button release over the text: show the editor's pop-up at surface pixel (x, y).
    // `libInfoOffered` adds "Show Library Info" (the word under the click is a library).
    virtual void EditorPopUpRequest(int /*x*/, int /*y*/, bool /*libInfoOffered*/) {}
};

}  // namespace pennix
