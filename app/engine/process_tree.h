#pragma once
// Ending a started program together with whatever it started. Killing its process group
// alone misses a helper that left the group (setsid), and such a helper, still holding
// the program's output pipe, would keep running on its own. So the tree is found three
// ways, from /proc:
//   1. the members of the root's process group (the root leads its own group);
//   2. the descendants of everything found, by their parent links;
//   3. every process that holds the output pipe open: a helper that was orphaned (its
//      parent gone, so no parent link leads to it) but still writes where the root did.
// Whatever is found is stopped at once (SIGSTOP), so that it cannot start another process
// unseen, and the search repeats until it finds nothing new; then all of it is killed.
//
// Processes whose parent is this program are never taken as pipe holders, apart from the
// root itself: a child that another thread is starting holds every open descriptor for a
// moment, until it closes them before its exec. A helper that dropped the output and
// whose parent links are gone cannot be found; it no longer holds a run.
#include <sys/types.h>

namespace orv::engine {

// Kills the root, its group, its descendants and the other holders of `output_pipe` (the
// pipe's inode number). The root must not have been reaped yet, so that its pid cannot
// name another process; reaping it is left to the caller.
void end_process_tree(pid_t root, ino_t output_pipe);

}  // namespace orv::engine
