#include "core/durable_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace orv::files {
namespace {

namespace fs = std::filesystem;

AppError errno_error(int err, const std::string& what, const fs::path& p) {
  return AppError::io(std::error_code(err, std::generic_category()), what + " " + p.string());
}

Status write_all(int fd, std::string_view content, const fs::path& p) {
  const char* at = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return errno_error(n < 0 ? errno : EIO, "writing", p);
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace

Status sync_file(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno_error(errno, "opening for flush", file);
  int rc = ::fsync(fd);
  int err = errno;
  ::close(fd);
  if (rc != 0) return errno_error(err, "flushing", file);
  return {};
}

void sync_folder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

Status write_file_synced(const fs::path& file, std::string_view content, std::optional<unsigned> mode) {
  // With a mode, never through a link: the mode is that of the file written here.
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (mode ? O_NOFOLLOW : 0);
  int fd = ::open(file.c_str(), flags, mode ? static_cast<mode_t>(*mode) : 0644);
  if (fd < 0) return errno_error(errno, "creating", file);
  // An existing file keeps its mode through open(2): it is set before the first byte.
  if (mode && ::fchmod(fd, static_cast<mode_t>(*mode)) != 0) {
    int err = errno;
    ::close(fd);
    return errno_error(err, "setting the mode of", file);
  }
  Status written = write_all(fd, content, file);
  if (written.ok() && ::fsync(fd) != 0) written = errno_error(errno, "flushing", file);
  if (::close(fd) != 0 && written.ok()) written = errno_error(errno, "closing", file);
  return written;
}

Status write_file_durably(const fs::path& target, const fs::path& temporary, std::string_view content,
                          std::optional<unsigned> mode) {
  Status written = write_file_synced(temporary, content, mode);
  if (written.ok() && std::rename(temporary.c_str(), target.c_str()) != 0)
    written = errno_error(errno, "renaming into place", target);
  if (!written.ok()) {
    ::unlink(temporary.c_str());
    return written;
  }
  return {};
}

Status copy_file_durably(const fs::path& from, const fs::path& to, std::optional<unsigned> mode) {
  std::error_code ec;
  // A new file, not one that a link or a second name at `to` leads to.
  fs::remove(to, ec);
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) return AppError::io(ec, "copying " + from.string() + " to " + to.string());
  if (!mode) return sync_file(to);
  const int fd = ::open(to.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno_error(errno, "opening for flush", to);
  Status done;
  if (::fchmod(fd, static_cast<mode_t>(*mode)) != 0) done = errno_error(errno, "setting the mode of", to);
  else if (::fsync(fd) != 0) done = errno_error(errno, "flushing", to);
  ::close(fd);
  return done;
}

Status rename_no_replace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return errno_error(errno, "renaming into place", to);
  // A file system without the flag: a hard link fails on an existing name just the same.
  if (::link(from.c_str(), to.c_str()) != 0) return errno_error(errno, "linking into place", to);
  ::unlink(from.c_str());
  return {};
}

bool is_already_exists(const AppError& error) {
  const IoError* io = error.io_error();
  return io && io->code == std::errc::file_exists;
}

}  // namespace orv::files
