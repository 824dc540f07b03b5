#pragma once
// The shell of a benchmark's App: no window, and nothing to exit or restart.
#include <memory>

#include "app/app.h"

namespace orv::bench {

class NoShell : public ShellHost {
 public:
  std::shared_ptr<MainWindow> main_window() override { return nullptr; }
  void request_exit(int) override {}
  void restart() override {}
};

}  // namespace orv::bench
