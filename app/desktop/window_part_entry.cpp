// The entry that the executable looks up in the window part (app/window_part.h).
#include "app/desktop/window_shell.h"
#include "app/window_part.h"

extern "C" __attribute__((visibility("default"))) int orv_window_main(orv::desktop::WindowOptions* options) {
  static_assert(std::is_same_v<decltype(&orv_window_main), orv::WindowPartEntry>);
  return orv::desktop::run_window(std::move(*options));
}
