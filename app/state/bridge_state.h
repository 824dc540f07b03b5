#pragma once
#include <mutex>
#include <optional>

namespace orv {

// A signed-in web account; the web-account work gives it its members.
struct BridgeSession {};

// The web-account state, managed as `st`: one lock over the signed-in session, if any,
// and whether "bridge.json" has been read in this run.
class BridgeState {
 public:
  struct Guarded {
    std::optional<BridgeSession> session;
    bool bridge_file_read = false;
  };

  // Taken by the web-account commands on worker threads only.
  std::mutex mu;
  Guarded guarded;
};

}  // namespace orv
