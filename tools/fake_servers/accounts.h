#pragma once
// The stand-in's web accounts: registration with a verification step, sign-in, token
// refresh with rotation, and sign-out, kept in memory for the life of the process.
//
//   POST /api/v1/auth/register             {email, password, name, institution, phone}
//        201 {"status": "verification_sent", "email"}; 400 FIELD_TOO_SHORT (password under
//        8) or FIELD_REQUIRED (an empty field) with its "field"; 409 EMAIL_TAKEN "email"
//   POST /api/v1/auth/resend-verification  {email}   200 {"status": "sent"}
//   POST /api/v1/auth/login                {email, password}
//        200 {access_token, refresh_token}; 401 INVALID_CREDENTIALS; 403 EMAIL_NOT_VERIFIED
//   POST /api/v1/auth/refresh              {refresh_token}
//        200 a new pair (the old refresh token is spent); 401 UNAUTHORIZED
//   POST /api/v1/auth/logout               {refresh_token}   204, the token revoked
//
// E-mail addresses are compared as sent: the program normalises them. Tokens are
// "access-N" and "refresh-N" with one counter, so a test can tell which pair it holds.
// A control route marks an account verified, as the link in the mail would:
//   POST /_control/verify  {"email"}   204, or 404 for an unknown account
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace fake {

struct AccountAnswer {
  int status = 200;
  std::string body;  // JSON; empty for none
};

class Accounts {
 public:
  // The answer for a path under "/api/v1/auth/", or none for one it does not know.
  std::optional<AccountAnswer> answer(const std::string& path, const std::string& body);
  bool verify(const std::string& email);
  // The account an access token was issued to; none for an unknown token.
  std::optional<std::string> owner_of(const std::string& access_token);
  void reset();

 private:
  struct Account {
    std::string password;
    bool verified = false;
  };
  nlohmann::json issue(const std::string& email);

  std::mutex mu_;
  std::map<std::string, Account> accounts_;
  std::map<std::string, std::string> refresh_tokens_;  // token -> e-mail
  std::map<std::string, std::string> access_tokens_;   // token -> e-mail
  std::uint64_t issued_ = 0;
};

}  // namespace fake
