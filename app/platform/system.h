#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"

namespace orv::platform {

// The number of logical processors online for this process; 0 when it cannot be told.
std::uint32_t logical_processor_count();

// The files that hold this installation's machine identity, in the order they are tried.
const std::vector<std::filesystem::path>& default_machine_id_files();

// The raw machine identity: the content of the first of `files` that can be read and is
// not blank, without trailing line breaks, blanks and NULs; nothing when none qualifies.
std::optional<std::string> read_machine_identity(const std::vector<std::filesystem::path>& files);

// The running executable's absolute path as it was when first asked (the program asks at
// start-up): after an update has renamed the old file aside, this still names the
// installed program, where "/proc/self/exe" would follow the old file. Empty when the
// system cannot tell.
const std::filesystem::path& program_file();

// Replaces this process by a new run of the same executable with these arguments
// (argv[0] included): the file at program_file(), so that a restart after an update runs
// the new program. Returns only when that fails.
Status restart_process(const std::vector<std::string>& argv);

}  // namespace orv::platform
