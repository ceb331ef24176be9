/*
 * Reads /proc/<pid>/stat to tell whether a process, or any member of a process group, still lives.
 * processState parses the state letter and group, and the other two functions leave out zombies
 * ('Z') and dead entries ('X').
 */
#include "support/Processes.h"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace pennix::test {

char processState(int pid, int* pgrp)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    const std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold blanks; the fields follow its last ')'.
    const auto paren = all.rfind(')');
    // A missing process leaves the text empty, so no ')' is found and 0 comes back. The offset
    // paren + 2 skips the ") " before the state letter.
    if (paren == std::string::npos || paren + 2 >= all.size()) return 0;
    std::istringstream rest(all.substr(paren + 2));
    char state = 0;
    int ppid = 0, group = 0;
    rest >> state >> ppid >> group;
    if (pgrp) *pgrp = group;
    return state;
}

bool processAlive(int pid)
{
    const char s = processState(pid);
    return s != 0 && s != 'Z' && s != 'X';
}

int liveInGroup(int pgid)
{
    int count = 0;
    DIR* d = opendir("/proc");
    if (!d) return -1;
    while (dirent* e = readdir(d)) {
        // Entries that are not numbers, such as "self", give 0 from atoi and are skipped. A
        // process that ends during the scan reads as state 0 and is not counted.
        const int pid = std::atoi(e->d_name);
        if (pid <= 0) continue;
        int group = 0;
        const char s = processState(pid, &group);
        if (group == pgid && s != 0 && s != 'Z' && s != 'X') ++count;
    }
    closedir(d);
    return count;
}

}  // namespace pennix::test
