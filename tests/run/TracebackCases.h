#pragma once
// Programs of tests/fixtures/tracebacks whose standard error was captured by capture.sh there, with
// what a run of each must report. Shared by the report's tests (fed the captured bytes) and the
// runner's (a real interpreter runs the program).

#include <string>

namespace pennix::test {

// The folder capture.sh ran the programs in.
inline const std::string kCaptureFolder = "/tmp/pennix-tb";

struct TracebackCase {
    const char* name;    // <name>.py, <name>.stderr, <name>.exit
    const char* folder;  // below the run's base folder: where run.py lies ("" the base itself)
    int line;            // the marked line; 0: no report
    const char* message; // the error text, CR LF, two spaces and the code line
};

inline const TracebackCase kTracebackCases[] = {
    {"custom_exception", "", 6, "player pressed Q\r\n  raise StopGame(\"player pressed Q\")"},
    {"keyboard_interrupt", "", 4, "KeyboardInterrupt\r\n  os.kill(os.getpid(), signal.SIGINT)"},
    {"bare_assert", "", 2, "AssertionError\r\n  assert n > 0"},
    {"bare_raise", "", 2, "ValueError\r\n  raise ValueError"},
    {"qualified_name", "", 3, "Expecting value: line 1 column 1 (char 0)\r\n  json.loads(\"\")"},
    // The last sub-exception as Python lists it, at the program's innermost frame.
    {"exception_group", "", 3, "negative: -3\r\n  raise ValueError(f\"negative: {value}\")"},
    // pkg/run.py is a module of the program, not the program.
    {"package_run", "", 3, "division by zero\r\n  helper.go()"},
    {"handled_then_crash", "", 10, "list index out of range\r\n  print(items[3])"},
    // Exits 0: "Run OK" although it printed a traceback.
    {"handled_only", "", 0, ""},
    {"raise_from", "", 5, "cannot load\r\n  raise RuntimeError(\"cannot load\") from e"},
    // "During handling ...": the second traceback ended the run, not the first.
    {"chained", "", 4, "bad\r\n  raise RuntimeError(\"bad\")"},
    {"non_ascii", "", 2, "caf\xC3\xA9 Zo\xC3\xAB \xE2\x9C\x93\r\n  raise ValueError(f\"caf\xC3\xA9 {name} \xE2\x9C\x93\")"},
    {"quoted_folder", "my \"game\" folder", 3, "division by zero\r\n  x = 1/0"},
};

}  // namespace pennix::test
