#include "app/platform/file_modes.h"

#include <sys/stat.h>

#include <atomic>

namespace orv::platform {
namespace {

constexpr mode_t kOwnerOnly = 077;

// -1 until keep_created_files_private has run.
std::atomic<int> g_session_umask{-1};

}  // namespace

void keep_created_files_private() {
  const mode_t before = ::umask(kOwnerOnly);
  int expected = -1;
  // A second call would read the private umask as the session's.
  g_session_umask.compare_exchange_strong(expected, static_cast<int>(before));
}

mode_t session_umask() {
  const int kept = g_session_umask.load();
  if (kept >= 0) return static_cast<mode_t>(kept);
  const mode_t current = ::umask(0);
  ::umask(current);
  return current;
}

}  // namespace orv::platform
