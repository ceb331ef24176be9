#pragma once
// The steps of a local run's start, advanced by the main window's 100 ms tick; the values are the
// state numbers.

namespace pennix {

enum class RunState : int {
    Idle = 0,      // no run starting
    Prepared = 1,  // "run.py" written; the next tick moves on
    Starting = 2,  // the next tick builds the command line and starts the interpreter
};

}  // namespace pennix
