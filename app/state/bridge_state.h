#pragma once
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

namespace orv {

// A signed-in web account. Only the refresh token is ever stored (app/bridge/session_file.h);
// the access token lives in memory and is obtained again from the refresh token.
struct BridgeSession {
  std::string email;         // normalised at sign-in
  std::string access_token;  // empty for a session read back from the stored file
  std::string refresh_token;
  // When the access token was granted; none for a session read back from the stored
  // file, whose first use therefore refreshes.
  std::optional<std::chrono::steady_clock::time_point> obtained_at;
};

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
