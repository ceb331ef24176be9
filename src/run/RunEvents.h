#pragma once
// What the process runner tells the rest of the program about a run of the user's program. Every
// default does nothing, so a listener overrides only what it needs (error decoding, the run log,
// the health bar and the amusements listen here).

#include <string_view>

namespace pennix {

// How a run came to its end: the child was reaped, or Stop (also a second Run, or quitting) ended it.
enum class RunEnd { Exited, Stopped };

class RunEvents {
public:
    virtual ~RunEvents() = default;
    // A child is about to be started. Texts kept from an earlier run are stale from here on.
    virtual void RunStarting() {}
    // Bytes the child wrote to its standard error, as read: a chunk may end in the middle of a line
    // or of a character. Sent whether or not the terminal is shown.
    virtual void RunStderr(std::string_view /*bytes*/) {}
    // One poll of a running child has finished; `stderrArrived` says whether it read standard error.
    virtual void RunPolled(bool /*stderrArrived*/) {}
    // The child has been reaped with this exit code (0 to 255; -1 when a signal ended it). Sent
    // only for a run that ends by itself, just before RunEnded(RunEnd::Exited, ...).
    virtual void RunExited(int /*exitCode*/) {}
    // The run is over and its child is gone. `errorSeen`: standard-error text arrived during the run.
    virtual void RunEnded(RunEnd /*how*/, bool /*errorSeen*/) {}
};

}  // namespace pennix
