#include "app/bridge/tokens.h"

#include <cstdio>
#include <mutex>

#include "app/bridge/account_http.h"
#include "app/bridge/session_file.h"
#include "core/codec/codec.h"

namespace orv::bridge {
namespace {

using Clock = std::chrono::steady_clock;

// The refresh, with the lock held by the caller and a session present.
Result<AccessToken> refresh(const App& app, BridgeState::Guarded& state) {
  BridgeSession& session = *state.session;
  auto answer = post_to_api(account_client(), "/api/v1/auth/refresh", Json{{"refresh_token", session.refresh_token}});
  if (!answer.ok()) return std::move(answer).error();
  const int status = answer->status;
  if (succeeded(*answer)) {
    auto pair = codec::read_text<TokenPair>(answer->body);
    if (!pair.ok()) return ErrorCode::InternalError;
    session.access_token = pair.value().access_token;
    session.refresh_token = pair.value().refresh_token;
    session.obtained_at = Clock::now();
    write_bridge_file(app, BridgeFile{session.email, session.refresh_token});
    return AccessToken{session.access_token, session.email};
  }
  if (status == 400 || status == 401 || status == 403) {
    state.session.reset();
    write_bridge_file(app, std::nullopt);
    return ErrorCode::BridgeAuthRequired;
  }
  if (status == 429) return ErrorCode::RateLimited;
  return ErrorCode::BridgeUnreachable;
}

}  // namespace

bool is_fresh(const std::optional<Clock::time_point>& obtained_at, Clock::time_point now) {
  if (!obtained_at) return false;
  return std::chrono::duration_cast<std::chrono::seconds>(now - *obtained_at) < kAccessTokenLife;
}

void load_stored_session(const App& app, BridgeState::Guarded& state) {
  if (state.bridge_file_read) return;
  state.bridge_file_read = true;
  if (auto file = read_bridge_file(app))
    state.session = BridgeSession{std::move(file->email), "", std::move(file->refresh_token), std::nullopt};
}

Result<AccessToken> ensure_access_token(const App& app, BridgeState& st, bool force) {
  std::lock_guard lock(st.mu);
  auto& state = st.guarded;
  load_stored_session(app, state);
  if (!state.session) return ErrorCode::BridgeAuthRequired;
  const BridgeSession& session = *state.session;
  if (!force && !session.access_token.empty() && is_fresh(session.obtained_at, Clock::now()))
    return AccessToken{session.access_token, session.email};
  return refresh(app, state);
}

Result<http::Response> send_authorized(const App& app, BridgeState& st, const http::Client& client,
                                       const http::Request& request, ErrorTable table) {
  for (int attempt = 1; attempt <= 2; ++attempt) {
    auto token = ensure_access_token(app, st, attempt == 2);
    if (!token.ok()) return std::move(token).error();
    http::Request sent = request;
    sent.headers.emplace_back("Authorization", "Bearer " + token->access_token);
    auto answer = send_account_request(client, std::move(sent));
    if (!answer.ok()) return std::move(answer).error();
    if (succeeded(*answer)) return answer;
    if (answer->status == 401 && attempt == 1) continue;
    return read_error_response(*answer, table);
  }
  return ErrorCode::InternalError;  // not reached: attempt 2 always returns
}

Result<std::filesystem::path> backups_dir(const App& app) {
  auto dir = app.data_dir();
  if (!dir.ok()) {
    std::fprintf(stderr, "[bridge] app_data_dir: %s\n", to_diagnostic(dir.error()).c_str());
    return ErrorCode::InternalError;
  }
  return *dir / "backups";
}

}  // namespace orv::bridge
