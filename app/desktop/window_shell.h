#pragma once
// The desktop shell: one GTK 3 window whose WebKitGTK view shows the interface from the
// asset table through the window's own URI scheme (no network listener), with commands
// through a script message handler that replies.
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"

namespace orv::desktop {

// What a test may do with the window once the page has loaded; all on the GTK thread.
class WindowProbe {
 public:
  virtual ~WindowProbe() = default;
  // Runs an async function body in the page and gives its JSON-able result as JSON text,
  // or the error's message prefixed with "error: ".
  virtual void run_script(const std::string& body, std::function<void(std::string)> done) = 0;
  // Writes a PNG of the visible page; `done` gets whether it worked.
  virtual void snapshot(const std::string& png_path, std::function<void(bool)> done) = 0;
  virtual bool window_visible() = 0;
  virtual std::string window_title() = 0;
  // Ends the run as closing the window would.
  virtual void close() = 0;
};

struct WindowOptions {
  std::vector<std::string> argv;  // the program's arguments, for a restart
  AppConfig config;
  // Tests only: called once when the interface's page has finished loading.
  std::function<void(WindowProbe&)> on_loaded;
};

// True when the environment names a display to open the window on. (Defined outside
// the window part: the executable asks before it loads the part.)
bool display_present();

// Runs the window until it is closed (or SIGINT/SIGTERM, or a command that ends or
// restarts the run), taking the exit path on the way out unless the restart is one at once
// (Restart::AtOnce). Answers the process's exit code; a restart does not return.
int run_window(WindowOptions options);

}  // namespace orv::desktop
