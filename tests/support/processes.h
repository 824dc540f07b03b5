#pragma once
// Processes that a test does not own but must see end (an engine the program started, a
// helper the engine left behind), and folders that refuse writes.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/app_fixture.h"

namespace orv::test {

// True once the process has ended: gone from /proc, or a zombie waiting for whoever
// adopted it to reap it.
inline bool process_ended(const std::string& pid) {
  const std::string stat = read_file("/proc/" + pid + "/stat");
  const auto close = stat.rfind(')');
  return stat.empty() || (close != std::string::npos && stat.compare(close + 2, 1, "Z") == 0);
}

// Makes a folder refuse new files for the holder's lifetime, as a folder installed by the
// system's package manager does for the user: mode 0555, and where that does not stop the
// test (run as root) the immutable attribute too. refuses_writes() tells whether it took.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::filesystem::path dir) : dir_(std::move(dir)) {
    ::chmod(dir_.c_str(), 0555);
    if (!refuses_writes()) set_immutable(true);
  }
  ~ReadOnlyFolder() {
    set_immutable(false);
    ::chmod(dir_.c_str(), 0755);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  bool refuses_writes() const {
    const std::filesystem::path probe = dir_ / ".write-probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
  }

 private:
  void set_immutable(bool on) {
    const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && ((flags & FS_IMMUTABLE_FL) != 0) != on) {
      flags ^= FS_IMMUTABLE_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
  }

  std::filesystem::path dir_;
};

}  // namespace orv::test
