#pragma once
// Gives every test its own temporary program folder, HOME and XDG_* folders, so no test can
// touch the developer's real files or see another test's leftovers.

#include <functional>
#include <string>
#include <vector>

namespace pennix::test {

struct TestHome {
    std::string root;       // the temporary folder holding everything below
    std::string home;       // $HOME, with Desktop and Documents made
    std::string desktop;    // $HOME/Desktop
    std::string documents;  // $HOME/Documents
    std::string dataHome;   // $XDG_DATA_HOME (the application-data folder)
    std::string appDir;     // $PENNIX_APP_DIR (the program's folder)
};

// The folders of the running test. Valid between a test's start and end.
const TestHome& currentHome();

// Registers the per-test listener with GoogleTest. Call once from main, after InitGoogleTest.
void installTestHomeListener();

// Removes every test's folders again (kept ones aside). Qt may write its own settings into a
// finished test's HOME late, when the program ends; mains call this last.
void removeAllTestHomes();

// Small file helpers for tests: whole-file read and write with no line-end changes.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool pathExists(const std::string& path);

// The names in a folder, sorted, without "." and "..".
std::vector<std::string> folderEntries(const std::string& folder);

// Runs `body` in a forked child, so limits and signal settings made there stay there. Returns the
// wait status; the body's return value is the child's exit status.
int runInChild(const std::function<int()>& body);

}  // namespace pennix::test
