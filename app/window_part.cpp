#include "app/window_part.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/platform/program_files.h"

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
  const std::filesystem::path part = platform::program_part_file(kWindowPartFile);
  if (part.empty()) {
    std::fprintf(stderr, "cannot open the window: the program's own path is unknown\n");
    return 1;
  }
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
