#pragma once
// The web-account session in use: reading back the stored one, handing out a valid
// access token (refreshing it when needed), and the authenticated request of the
// cloud-backup and feedback commands.
//
// Invariants (all under BridgeState::mu):
//  1. The stored file is read at most once per run, on the first use of the state
//     (bridge_file_read); after that the state in memory is the truth and the file
//     follows it.
//  2. At most one refresh runs at a time: ensure_access_token holds the lock across the
//     refresh request, so a caller that waited behind a refresh finds the new token
//     fresh and uses it.
//  3. Only the server's refusal of the refresh token itself (400, 401, 403) ends the
//     session. No answer, a server error, a rate limit or an answer that does not
//     decode leave session and file as they were, and a later call tries again.
//  4. Authenticated requests themselves run outside the lock, in parallel; a 401 to one
//     of them never ends the session.
#include <chrono>
#include <filesystem>
#include <string>

#include "app/app.h"
#include "app/bridge/error_answers.h"
#include "app/http/client.h"
#include "app/state/bridge_state.h"
#include "core/codec/codec.h"
#include "core/result.h"

namespace orv::bridge {

// An access token younger than this is used as it is.
inline constexpr std::chrono::seconds kAccessTokenLife{720};

// Whether a token granted at `obtained_at` (none: never) is still fresh at `now`, counted
// in whole seconds.
bool is_fresh(const std::optional<std::chrono::steady_clock::time_point>& obtained_at,
              std::chrono::steady_clock::time_point now);

// Reads the stored session into the state unless it has been read in this run. The
// caller holds the lock.
void load_stored_session(const App& app, BridgeState::Guarded& state);

// The answer of a sign-in or a refresh.
struct TokenPair {
  std::string access_token;
  std::string refresh_token;
};

struct AccessToken {
  std::string access_token;
  std::string email;
};

// A fresh access token (refreshed when stale, or always with `force`); fails with
// BRIDGE_AUTH_REQUIRED (no session, or the server refused the refresh token),
// BRIDGE_UNREACHABLE (no answer, or a server error), RATE_LIMITED or INTERNAL_ERROR
// (the answer did not decode).
Result<AccessToken> ensure_access_token(const App& app, BridgeState& st, bool force);

// The request with the bearer token, on the command's client: the answer of 200..299;
// what ensure_access_token failed with; BRIDGE_UNREACHABLE when no answer came; else
// read_error_response with the table. A 401 is tried once more with a new token.
Result<http::Response> send_authorized(const App& app, BridgeState& st, const http::Client& client,
                                       const http::Request& request, ErrorTable table);

// The local backups folder (not created); INTERNAL_ERROR, with the line
// "[bridge] app_data_dir: {}", when the data folder cannot be resolved.
Result<std::filesystem::path> backups_dir(const App& app);

}  // namespace orv::bridge

namespace orv {
ORV_RECORD(bridge::TokenPair, ORV_FIELD(access_token), ORV_FIELD(refresh_token));
}  // namespace orv
