#pragma once
#include <string>
#include <vector>

namespace orv::headless {

struct ServeOptions {
  int port = 0;                   // 0: any free port
  std::vector<std::string> argv;  // the program's arguments, for a restart
};

// The shell without a window: runs the setup step, serves the command interface on
// 127.0.0.1, prints "serving http://127.0.0.1:PORT/?token=TOKEN" on standard output, and
// runs until SIGINT or SIGTERM (or a command that ends or restarts the run), taking the
// exit path on the way out unless the restart is one at once (Restart::AtOnce). Answers
// the process's exit code; a restart does not return.
// SIGINT and SIGTERM are taken by a handler for the run, whichever thread they land on.
int run_headless(const ServeOptions& options);

}  // namespace orv::headless
