#include "app/window_part.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace orv {
namespace desktop {

// Here rather than in the part: it decides whether the part is loaded at all.
bool display_present() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace desktop

int open_window(desktop::WindowOptions options) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    std::fprintf(stderr, "cannot open the window: the program's own path is unknown (%s)\n", ec.message().c_str());
    return 1;
  }
  const std::filesystem::path part = exe.parent_path() / kWindowPartFile;
  // Bound at once, so that a part that does not fit this executable fails here, named.
  void* handle = dlopen(part.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "cannot open the window: %s\n", dlerror());
    return 1;
  }
  auto entry = reinterpret_cast<WindowPartEntry>(dlsym(handle, kWindowPartEntry));
  if (!entry) {
    std::fprintf(stderr, "cannot open the window: %s has no entry %s\n", part.c_str(), kWindowPartEntry);
    return 1;
  }
  // The part stays loaded to the end: its threads (WebKit's) may outlive the window.
  return entry(&options);
}

}  // namespace orv
