/*
 * Answers the sign-in routes from three maps, accounts by e-mail and two kinds of token by their
 * text, all guarded by one mutex. An account has to be registered and then pass through verify()
 * before a login yields tokens. Login and refresh both get their pair from issue(), and owner_of()
 * later turns the access token back into the e-mail.
 */
#include "tools/fake_servers/accounts.h"

namespace fake {
namespace {

using Json = nlohmann::json;

AccountAnswer error(int status, const char* code, const char* field = nullptr) {
  Json body = {{"error_code", code}};
  if (field) body["field"] = field;
  return {status, body.dump()};
}

std::string text(const Json& body, const char* key) {
  auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// The caller must hold mu_, as answer() does; locking it again here would deadlock. The first call
// gives access-1 and refresh-1.
Json Accounts::issue(const std::string& email) {
  ++issued_;
  std::string refresh = "refresh-" + std::to_string(issued_);
  refresh_tokens_[refresh] = email;
  access_tokens_["access-" + std::to_string(issued_)] = email;
  return {{"access_token", "access-" + std::to_string(issued_)}, {"refresh_token", refresh}};
}

std::optional<AccountAnswer> Accounts::answer(const std::string& path, const std::string& raw) {
  Json body = Json::parse(raw, nullptr, false);
  // A body that is no object is read as an empty one, so it fails the field checks of each route
  // and needs no error of its own.
  if (!body.is_object()) body = Json::object();
  std::lock_guard lock(mu_);
  const std::string email = text(body, "email");
  if (path == "/api/v1/auth/register") {
    for (const char* field : {"name", "institution", "phone", "email"})
      if (text(body, field).empty()) return error(400, "FIELD_REQUIRED", field);
    if (text(body, "password").size() < 8) return error(400, "FIELD_TOO_SHORT", "password");
    if (accounts_.count(email)) return error(409, "EMAIL_TAKEN", "email");
    accounts_[email] = Account{text(body, "password"), false};
    return AccountAnswer{201, Json{{"status", "verification_sent"}, {"email", email}}.dump()};
  }
  if (path == "/api/v1/auth/resend-verification") return AccountAnswer{200, R"({"status":"sent"})"};
  if (path == "/api/v1/auth/login") {
    auto it = accounts_.find(email);
    // An unknown e-mail and a wrong password get the same answer, and only a right password learns
    // that the account is unverified.
    if (it == accounts_.end() || it->second.password != text(body, "password"))
      return error(401, "INVALID_CREDENTIALS");
    if (!it->second.verified) return error(403, "EMAIL_NOT_VERIFIED");
    return AccountAnswer{200, issue(email).dump()};
  }
  if (path == "/api/v1/auth/refresh") {
    auto it = refresh_tokens_.find(text(body, "refresh_token"));
    if (it == refresh_tokens_.end()) return error(401, "UNAUTHORIZED");
    // Copied before the erase, which destroys the string the iterator points to.
    std::string owner = it->second;
    refresh_tokens_.erase(it);
    return AccountAnswer{200, issue(owner).dump()};
  }
  if (path == "/api/v1/auth/logout") {
    refresh_tokens_.erase(text(body, "refresh_token"));
    return AccountAnswer{204, ""};
  }
  return std::nullopt;
}

bool Accounts::verify(const std::string& email) {
  std::lock_guard lock(mu_);
  auto it = accounts_.find(email);
  if (it == accounts_.end()) return false;
  it->second.verified = true;
  return true;
}

std::optional<std::string> Accounts::owner_of(const std::string& access_token) {
  std::lock_guard lock(mu_);
  auto it = access_tokens_.find(access_token);
  if (it == access_tokens_.end()) return std::nullopt;
  return it->second;
}

// The counter issued_ runs on, so a token from before the reset is not handed out again.
void Accounts::reset() {
  std::lock_guard lock(mu_);
  accounts_.clear();
  refresh_tokens_.clear();
  access_tokens_.clear();
}

}  // namespace fake
