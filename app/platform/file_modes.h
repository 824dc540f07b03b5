#pragma once
// What this process creates is its user's alone as it is made. The data folder holds a
// school's staff and their absences, and the libraries that write there choose their own
// modes (WebKit's storage and caches, SQLite's journals): a umask that takes every bit
// from the group and from others covers all of them, the window's helper processes too,
// from the first file on. What is the user's rather than the program's keeps the mode the
// session would give it: a file the user saves elsewhere, a program started for the user
// (the browser of a link), the program itself after a restart.
#include <sys/types.h>

namespace orv::platform {

// Call at the start of main(), before anything is written or any thread starts.
void keep_created_files_private();

// The umask the program was started with (the current one when not yet changed).
mode_t session_umask();

}  // namespace orv::platform
