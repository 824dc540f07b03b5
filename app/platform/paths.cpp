#include "app/platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace orv::platform {
namespace {

std::filesystem::path home_folder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return {};
}

}  // namespace

Result<std::filesystem::path> user_data_home() {
  // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    std::filesystem::path p(xdg);
    if (p.is_absolute()) return p;
  }
  std::filesystem::path home = home_folder();
  if (home.empty() || !home.is_absolute())
    return AppError::io(std::make_error_code(std::errc::no_such_file_or_directory),
                        "resolving the user data folder: neither XDG_DATA_HOME nor a home folder is set");
  return home / ".local" / "share";
}

Result<std::filesystem::path> app_data_dir() {
  ORV_TRY(auto base, user_data_home());
  return base / kAppFolderName;
}

Result<std::filesystem::path> app_local_data_dir() { return app_data_dir(); }

}  // namespace orv::platform
