#pragma once
// What /proc says about a process, for tests that must prove a child (and what it started) is gone.

namespace pennix::test {

// State letter of a process ('R', 'S', 'Z', ...), 0 when there is none; its group id in `pgrp`.
char processState(int pid, int* pgrp = nullptr);
// The process exists and is not a zombie.
bool processAlive(int pid);
// Live (not zombie) processes whose process group is `pgid`; -1 when /proc cannot be read.
int liveInGroup(int pgid);

}  // namespace pennix::test
