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

// Whether an entry is one whose mode is to be closed: the user's own, not a link, open to
// others, and, for a file, one that the folder holds the only name of.
bool to_close(const struct stat& st) {
  if (st.st_uid != ::geteuid() || (st.st_mode & 077) == 0) return false;
  return S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink == 1);
}

// Closes the opened folder and everything below it; takes `dir_fd` over. The folder is
// closed before its entries are read: from then on nobody but its user can put a link in
// place of an entry that was looked at, so a file is changed by its name there. An
// entry already closed is only looked at. A folder that is not the user's own is left
// with all it holds.
void close_folder(int dir_fd) {
  struct stat st {};
  if (::fstat(dir_fd, &st) != 0 || st.st_uid != ::geteuid() || !S_ISDIR(st.st_mode) ||
      (to_close(st) && ::fchmod(dir_fd, st.st_mode & 07700) != 0)) {
    ::close(dir_fd);
    return;
  }
  DIR* dir = ::fdopendir(dir_fd);
  if (!dir) {
    ::close(dir_fd);
    return;
  }
  const int fd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    if (e->d_type != DT_DIR && e->d_type != DT_REG && e->d_type != DT_UNKNOWN) continue;
    if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      const int sub = ::openat(fd, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub >= 0) close_folder(sub);
    } else if (S_ISREG(st.st_mode) && to_close(st)) {
      (void)::fchmodat(fd, e->d_name, st.st_mode & 07700, 0);
    }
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
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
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
