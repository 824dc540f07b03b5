#include "app/bridge/account_commands.h"

#include <mutex>

#include "app/bridge/account_http.h"
#include "app/bridge/email.h"
#include "app/bridge/error_answers.h"
#include "app/bridge/session_file.h"
#include "app/bridge/tokens.h"

namespace orv::bridge {
namespace {

// POST under "/api/v1/auth/" for the registration calls: the answer of 200..299, or
// their table's error with the field the server named.
Result<http::Response> post_auth_request(std::string_view suffix, const Json& body) {
  auto answer = post_to_api(account_client(), "/api/v1/auth/" + std::string(suffix), body);
  if (!answer.ok()) return std::move(answer).error();
  if (succeeded(*answer)) return answer;
  return map_auth_error(answer->status, answer_body(*answer));
}

BridgeStatus status_of(const BridgeState::Guarded& state) {
  if (!state.session) return BridgeStatus{false, std::nullopt};
  return BridgeStatus{true, state.session->email};
}

}  // namespace

Result<RegisterResult> bridge_register(std::string email, std::string password, std::string name,
                                       std::string institution, std::string phone) {
  Json body = {{"email", normalize_email(email)},
               {"password", password},
               {"name", trim_white_space(name)},
               {"institution", trim_white_space(institution)},
               {"phone", trim_white_space(phone)}};
  auto answer = post_auth_request("register", body);
  if (!answer.ok()) return std::move(answer).error();
  auto result = codec::read_text<RegisterResult>(answer->body);
  if (!result.ok()) return ErrorCode::InternalError;
  return std::move(result).value();
}

Status bridge_resend_verification(std::string email) {
  auto answer = post_auth_request("resend-verification", Json{{"email", normalize_email(email)}});
  if (!answer.ok()) return std::move(answer).error();
  return {};
}

Result<BridgeStatus> bridge_login(App& app, BridgeState& st, std::string email, std::string password) {
  const std::string normalized = normalize_email(email);
  // Without the lock: a slow server holds up no other command.
  auto answer = post_to_api(account_client(), "/api/v1/auth/login", Json{{"email", normalized}, {"password", password}});
  if (!answer.ok()) return std::move(answer).error();
  if (!succeeded(*answer)) return check_bridge_response(*answer);
  auto pair = codec::read_text<TokenPair>(answer->body);
  if (!pair.ok()) return ErrorCode::InternalError;

  std::lock_guard lock(st.mu);
  st.guarded.bridge_file_read = true;
  st.guarded.session =
      BridgeSession{normalized, pair.value().access_token, pair.value().refresh_token, std::chrono::steady_clock::now()};
  write_bridge_file(app, BridgeFile{normalized, pair.value().refresh_token});
  return BridgeStatus{true, normalized};
}

BridgeStatus bridge_logout(App& app, BridgeState& st) {
  std::optional<BridgeSession> ended;
  {
    std::lock_guard lock(st.mu);
    // The stored file is not read first: a session not loaded in this run is none to
    // take, so a sign-out right after a start sends nothing and only removes the file.
    st.guarded.bridge_file_read = true;
    ended = std::move(st.guarded.session);
    st.guarded.session.reset();
    write_bridge_file(app, std::nullopt);
  }
  // Outside the lock: the status and the other commands never wait for this.
  if (ended) (void)post_to_api(account_client(), "/api/v1/auth/logout", Json{{"refresh_token", ended->refresh_token}});
  return BridgeStatus{false, std::nullopt};
}

BridgeStatus bridge_status(App& app, BridgeState& st) {
  std::lock_guard lock(st.mu);
  load_stored_session(app, st.guarded);
  return status_of(st.guarded);
}

}  // namespace orv::bridge
