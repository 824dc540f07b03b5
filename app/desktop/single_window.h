#pragma once
// One window per data folder, as desktop programs have it: a second start finds the running
// window through a socket in the data folder, has it raised and ends, instead of waiting
// for the folder's lock and failing.
#include <filesystem>
#include <functional>
#include <memory>

namespace orv::desktop {

class WindowCallListener {
 public:
  virtual ~WindowCallListener() = default;
};

// True when a running window of this data folder answered that it raised itself.
bool raise_running_window(const std::filesystem::path& data_dir);

// Listens for later starts while the window runs (on the GTK thread's loop); `raise` runs
// for each. Null when the socket cannot be made: then the folder's lock alone decides.
std::unique_ptr<WindowCallListener> listen_for_later_starts(const std::filesystem::path& data_dir,
                                                            std::function<void()> raise);

}  // namespace orv::desktop
