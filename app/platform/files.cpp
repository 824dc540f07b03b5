#include "app/platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

namespace orv::platform {
namespace {

AppError errno_error(const std::string& what, const std::filesystem::path& p) {
  return AppError::io(std::error_code(errno, std::generic_category()), what + " " + p.string());
}

}  // namespace

Status write_file_atomically(const std::filesystem::path& target, std::string_view content) {
  std::error_code ec;
  if (target.has_parent_path()) {
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return AppError::io(ec, "creating folder " + target.parent_path().string());
  }
  // A unique name per writer: two writers at once must not share one temporary file.
  std::string pattern = target.string() + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return errno_error("creating a temporary file for", target);
  std::filesystem::path tmp(name.data());

  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      AppError err = errno_error("writing", tmp);
      ::close(fd);
      ::unlink(tmp.c_str());
      return err;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // The file keeps mkostemp's mode 0600: these files are the user's own business (the
  // web-account file holds a session token).
  bool synced = ::fsync(fd) == 0;
  int sync_errno = errno;
  bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    if (!synced) errno = sync_errno;
    AppError err = errno_error("flushing", tmp);
    ::unlink(tmp.c_str());
    return err;
  }
  if (std::rename(tmp.c_str(), target.c_str()) != 0) {
    AppError err = errno_error("renaming into place", target);
    ::unlink(tmp.c_str());
    return err;
  }
  return {};
}

}  // namespace orv::platform
