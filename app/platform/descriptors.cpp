#include "app/platform/descriptors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orv::platform {
namespace {

// The descriptor a /proc entry names; -1 for "." and "..".
__attribute__((no_sanitize("address", "undefined"))) int descriptor_named(const char* name) noexcept {
  if (*name == '\0') return -1;
  int fd = 0;
  for (; *name; ++name) {
    if (*name < '0' || *name > '9' || fd > 100'000'000) return -1;
    fd = fd * 10 + (*name - '0');
  }
  return fd;
}

}  // namespace

// Sanitizers would run their own code in a child that shares the parent's memory.
__attribute__((no_sanitize("address", "undefined"))) void close_listed_descriptors_from(int first) noexcept {
  const int dir = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    // No /proc: every number the limit allows.
    rlimit limit{};
    const long last = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                          ? static_cast<long>(limit.rlim_cur) : 65536;
    for (long fd = first; fd < last; ++fd) ::close(static_cast<int>(fd));
    return;
  }
  // A close while the folder is read may move entries past the reader: read it again
  // from its start until a whole pass closes nothing.
  alignas(dirent64) char entries[4096];
  for (bool closed = true; closed;) {
    closed = false;
    ::lseek(dir, 0, SEEK_SET);
    for (long n; (n = ::syscall(SYS_getdents64, dir, entries, sizeof entries)) > 0;) {
      for (long at = 0; at < n;) {
        const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
        at += entry->d_reclen;
        const int fd = descriptor_named(entry->d_name);
        if (fd >= first && fd != dir) {
          ::close(fd);
          closed = true;
        }
      }
    }
  }
  ::close(dir);
}

__attribute__((no_sanitize("address", "undefined"))) void close_descriptors_from(int first) noexcept {
#ifdef SYS_close_range
  if (::syscall(SYS_close_range, static_cast<unsigned>(first), ~0U, 0U) == 0) return;
#endif
  close_listed_descriptors_from(first);
}

}  // namespace orv::platform
