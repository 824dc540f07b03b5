/*
 * Sets up the process, reads the command line and runs either the headless server or the window.
 * The set-up calls come first, so that they hold for whatever mode follows. An unknown word, a bad
 * port or two modes at once ends in the usage text and exit status 2. The display is checked only
 * after the headless mode has branched off, as that mode needs none.
 */
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/headless_shell.h"
#include "app/platform/file_modes.h"
#include "app/platform/heap.h"
#include "app/platform/system.h"
#include "app/version.h"
#include "app/window_part.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: brenu-orvanta                      open the program's window (needs a display)\n"
               "       brenu-orvanta --automation         the window, driven by a WebDriver server (WebKitWebDriver)\n"
               "       brenu-orvanta --serve [--port N]   serve the interface and its commands on 127.0.0.1\n"
               "       brenu-orvanta --version\n");
  return 2;
}

bool parse_port(std::string_view text, int& port) {
  // from_chars stops at the first character that is no digit, so the test of end refuses "80x"; a
  // number too big for int is reported in ec. "-1" parses and is refused by the range, while 0
  // passes.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  return ec == std::errc() && end == text.data() + text.size() && port >= 0 && port <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
  orv::platform::keep_created_files_private();
  orv::platform::set_up_heap();
  // Recorded before anything can rename the executable (an update), for the restart.
  orv::platform::program_file();
  std::vector<std::string> args(argv, argv + argc);
  // args keeps the program's name at index 0, so a size of 2 means that "--version" is the only
  // argument.
  if (args.size() == 2 && args[1] == "--version") {
    std::printf("brenu-orvanta %s\n", std::string(orv::kAppVersion).c_str());
    return 0;
  }
  orv::headless::ServeOptions options;
  options.argv = args;
  bool serve = false;
  bool automation = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--serve") {
      serve = true;
    } else if (args[i] == "--automation") {
      automation = true;  // read by the window; the headless mode has no use for it
    } else if (args[i] == "--port" && i + 1 < args.size()) {
      // The index moves on to the value, so that the loop does not read it as an option. A
      // "--port" with nothing after it fails the condition above and ends in usage().
      if (!parse_port(args[++i], options.port)) return usage();
    } else {
      return usage();
    }
  }
  if (serve && automation) return usage();
  if (serve) return orv::headless::run_headless(options);
  if (!orv::desktop::display_present()) {
    std::fprintf(stderr, "no display to open the window on; use --serve to reach the program from a browser\n");
    return usage();
  }
  return orv::open_window(orv::desktop::WindowOptions{args, {}, {}});
}
