#pragma once
// The web-account commands: registration, a new verification mail, sign-in, sign-out and
// the status. All of them reach only the API server, without an access token.
#include <optional>
#include <string>

#include "app/app.h"
#include "app/state/bridge_state.h"
#include "core/codec/codec.h"
#include "core/result.h"

namespace orv::bridge {

struct BridgeStatus {
  bool logged_in = false;
  std::optional<std::string> email;
};

struct RegisterResult {
  std::string status;
  std::string email;
};

// The e-mail normalised, the password as typed, the other fields trimmed; the server
// validates. The session is not touched.
Result<RegisterResult> bridge_register(std::string email, std::string password, std::string name,
                                       std::string institution, std::string phone);
Status bridge_resend_verification(std::string email);

// Signs in; any earlier session stays as it was when the sign-in fails.
Result<BridgeStatus> bridge_login(App& app, BridgeState& st, std::string email, std::string password);

// Ends the session at once and removes the stored file, then asks the server to revoke
// the ended session's refresh token outside the lock, whatever it answers. A stored
// session this run has not loaded is not read: nothing is sent for it.
BridgeStatus bridge_logout(App& app, BridgeState& st);

// The session as it stands, the stored one read back first; no request is made.
BridgeStatus bridge_status(App& app, BridgeState& st);

}  // namespace orv::bridge

namespace orv {
ORV_RECORD(bridge::BridgeStatus, ORV_FIELD(logged_in), ORV_FIELD(email));
ORV_RECORD(bridge::RegisterResult, ORV_FIELD(status), ORV_FIELD(email));
}  // namespace orv
