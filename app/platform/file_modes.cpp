#include "app/platform/file_modes.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>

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
  // Read, not set and set back: meanwhile another thread would create with no umask.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  return kOwnerOnly;
}

}  // namespace orv::platform
