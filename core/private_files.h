#pragma once
// The program's data folder holds a school's staff, their absences and the reasons given,
// and the web account: it is its user's alone, whatever the umask, as other desktop
// programs keep private data. Its folders are made 0700 and its files 0600; a folder an
// earlier build made readable is closed once.
//
// A mode is changed only on what was opened without following a link, and a file only
// when the data folder holds its one name: a link the user put in the folder (a backups
// folder kept on another disk, a second name of a file elsewhere) leads to what is not
// the program's.
#include <filesystem>
#include <string_view>

#include "core/result.h"

namespace orv::files {

inline constexpr unsigned kPrivateFolderMode = 0700;
inline constexpr unsigned kPrivateFileMode = 0600;

// Written in a data folder once an earlier build's modes are closed there.
inline constexpr std::string_view kClosedToOthersMark = "closed-to-others";

// Creates `folder` (its parents as usual) with mode 0700; an existing one gets that mode,
// unless it is a link, which is used as it is.
Status make_private_folder(const std::filesystem::path& folder);

// Creates `file` empty with mode 0600 unless it exists, for a file that another library
// makes with the umask's mode (SQLite gives a new database 0644 less the umask, and its
// journal, write-ahead log and shared memory the database's mode).
Status create_private_file(const std::filesystem::path& file);

// Takes every permission of the group and of others from `folder` and from everything
// below it that is its user's own. Links are not followed, and a file with a name outside
// is left. Best effort: an entry that cannot be changed is left.
void close_to_others(const std::filesystem::path& folder);

// close_to_others on a data folder that has not been closed before, then marks it so:
// what the program makes is private as it is made, so only a folder of an earlier build
// needs the walk, and a start does not grow with the files kept in the folder.
void close_to_others_once(const std::filesystem::path& data_dir);

}  // namespace orv::files
