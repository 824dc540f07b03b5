#include "core/private_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace orv::files {
namespace {

namespace fs = std::filesystem;

AppError errno_error(const std::string& what, const fs::path& p) {
  return AppError::io(std::error_code(errno, std::generic_category()), what + " " + p.string());
}

// Opens an entry for its mode alone, never through a link. Non-blocking, so that a fifo
// put in its place meanwhile does not hold the start.
int open_entry(int dir_fd, const char* name, int flags) {
  return ::openat(dir_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags);
}

// The opened entry's mode less the group's and others' bits, when it is the user's own
// and, for a file, the folder holds its only name.
void close_opened(int fd, const struct stat& st) {
  if (st.st_uid != ::geteuid() || (S_ISREG(st.st_mode) && st.st_nlink != 1)) return;
  if ((st.st_mode & 077) != 0) (void)::fchmod(fd, st.st_mode & 07700);
}

// Closes the opened folder and everything below it; takes `dir_fd` over.
void close_folder(int dir_fd) {
  struct stat st {};
  if (::fstat(dir_fd, &st) == 0) close_opened(dir_fd, st);
  DIR* dir = ::fdopendir(dir_fd);
  if (!dir) {
    ::close(dir_fd);
    return;
  }
  while (const dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    if (e->d_type != DT_DIR && e->d_type != DT_REG && e->d_type != DT_UNKNOWN) continue;
    const int fd = open_entry(::dirfd(dir), e->d_name, 0);
    if (fd < 0) continue;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      close_folder(fd);
      continue;
    }
    if (S_ISREG(st.st_mode)) close_opened(fd, st);
    ::close(fd);
  }
  ::closedir(dir);
}

}  // namespace

Status make_private_folder(const fs::path& folder) {
  std::error_code ec;
  if (folder.has_parent_path()) {
    fs::create_directories(folder.parent_path(), ec);
    if (ec) return AppError::io(ec, "creating folder " + folder.parent_path().string());
  }
  if (::mkdir(folder.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) return errno_error("creating folder", folder);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // A link the user put there: its folder is used as it is.
    if (errno == ELOOP || errno == ENOTDIR) {
      struct stat st {};
      if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return {};
    }
    return errno_error("opening folder", folder);
  }
  // The umask may have cut the mode of a new folder, and an existing one keeps its own.
  struct stat st {};
  Status set;
  if (::fstat(fd, &st) != 0 || ((st.st_mode & 07777) != kPrivateFolderMode && ::fchmod(fd, kPrivateFolderMode) != 0))
    set = errno_error("setting the mode of", folder);
  ::close(fd);
  return set;
}

Status create_private_file(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFileMode);
  if (fd < 0 && errno != EEXIST) return errno_error("creating", file);
  if (fd >= 0) ::close(fd);
  return {};
}

void close_to_others(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) close_folder(fd);
}

void close_to_others_once(const fs::path& data_dir) {
  const fs::path mark = data_dir / kClosedToOthersMark;
  struct stat st {};
  if (::lstat(mark.c_str(), &st) == 0) return;
  close_to_others(data_dir);
  (void)create_private_file(mark);
}

}  // namespace orv::files
