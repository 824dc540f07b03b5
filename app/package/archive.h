#pragma once
// Unpacking a verified package (the solver engine's, the program's own). The signature
// proves who made the package, but the unpacking is still written so that no archive can
// reach outside the scratch folder or fill the disk: a package signed by mistake, or with
// a stolen key, is not trusted to be well-formed.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace orv::package {

struct ArchiveLimits {
  std::uint64_t max_unpacked = std::uint64_t{1} << 30;  // all files together, 1 GiB
  std::uint64_t max_entries = 10'000;
};

// Extracts the whole archive below `dest` (an empty folder that exists), keeping its
// folder structure; false with the reason as text when refused: an entry name that is
// empty, absolute, holds a backslash or a ".." step; a name given twice; a symbolic link
// or any entry that is neither a file nor a folder; an encrypted entry; an archive on
// several disks; a bad CRC-32; more than max_entries entries or max_unpacked bytes; and
// an archive without the file `executable` at its top, which would leave nothing to run.
// Every check that the archive's directory allows (names, kinds, the sizes it states) is
// made before anything is written; the bytes are still counted as they are written,
// whatever the archive states, and the unpacking stops at the chunk that passes the
// limit. `executable` gets mode 0755, every other file 0644.
bool extract_archive(const std::filesystem::path& zip, const std::filesystem::path& dest, const ArchiveLimits& limits,
                     std::string_view executable, std::string& reason);

}  // namespace orv::package
