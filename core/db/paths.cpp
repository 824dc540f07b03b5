/*
 * Derives the data folder from the environment, asking the user database for a home folder only
 * when HOME is unset or empty.
 */
#include "core/db/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace orv::db {

Result<std::filesystem::path> resolve_data_dir() {
  namespace fs = std::filesystem;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / kAppFolderName;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // No HOME in the environment (a service, a stripped sudo): ask the user database.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) home = pw->pw_dir;
  }
  // A relative home is refused too, since the data folder would then change with the working
  // directory.
  if (!home || !*home || !fs::path(home).is_absolute())
    return AppError::io(std::make_error_code(std::errc::no_such_file_or_directory),
                        "resolving the data folder: no home folder");
  return fs::path(home) / ".local" / "share" / kAppFolderName;
}

}  // namespace orv::db
