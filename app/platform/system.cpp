#include "app/platform/system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/platform/file_modes.h"

namespace orv::platform {

std::uint32_t logical_processor_count() {
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<std::uint32_t>(n) : 0;
}

const std::vector<std::filesystem::path>& default_machine_id_files() {
  static const std::vector<std::filesystem::path> files = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
  return files;
}

std::optional<std::string> read_machine_identity(const std::vector<std::filesystem::path>& files) {
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) continue;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                             text.back() == '\t' || text.back() == '\0'))
      text.pop_back();
    if (!text.empty()) return text;
  }
  return std::nullopt;
}

const std::filesystem::path& program_file() {
  static const std::filesystem::path file = [] {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p;
  }();
  return file;
}

Status restart_process(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const std::string file = program_file().empty() ? std::string("/proc/self/exe") : program_file().string();
  // The new run takes the session's umask for its own, as the first run did.
  const mode_t private_umask = ::umask(session_umask());
  ::execv(file.c_str(), args.data());
  const int failure = errno;
  ::umask(private_umask);
  errno = failure;
  return AppError::io(std::error_code(errno, std::generic_category()), "restarting " + file);
}

}  // namespace orv::platform
