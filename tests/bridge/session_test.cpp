// The web-account session through the real dispatcher against the stand-in server: the
// sign-in and its stored file, the restart, the refresh and what its failures keep,
// sign-out, and the address check that keeps secrets off plain http.
#include <thread>

#include "app/bridge/account_http.h"
#include "app/bridge/tokens.h"
#include "support/coded.h"
#include "tests/bridge/support.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

TEST(BridgeSession, SignInNormalisesTheAddressAndStoresOnlyTheRefreshTokenPrivately) {
  Account a;
  a.open_account("ali.ince@okul.edu.tr", " secret pass ");
  // Blanks, capitals and a dotted capital İ: one account.
  Answer in = a.command("bridge_login", {{"email", "  Ali.İnce@OKUL.edu.TR\t"}, {"password", " secret pass "}});
  // The account was opened with a plain i, so the sign-in succeeds only if İ is folded to that
  // same letter before the address is sent.
  EXPECT_EQ(in.json, signed_in("ali.ince@okul.edu.tr"));
  Json sent = Json::parse(a.fake.requests("/api/v1/auth/login").at(0)["body"].get<std::string>());
  // The address goes out normalised, but the password keeps its outer blanks; trimming it would
  // lock out this account.
  EXPECT_EQ(sent, (Json{{"email", "ali.ince@okul.edu.tr"}, {"password", " secret pass "}}));

  EXPECT_EQ(a.stored(), (Json{{"email", "ali.ince@okul.edu.tr"}, {"refresh_token", "refresh-1"}}));
  EXPECT_EQ(read_file(a.session_file()).find("access-"), std::string::npos);
  EXPECT_EQ(read_file(a.session_file()).back(), '}');
  // The file holds a secret, so it and its folder are open to the owner alone. The check for a
  // leftover ".tmp" name makes sure that no second copy of the token stays behind.
  EXPECT_EQ(Account::mode_of(a.session_file()), 0600u);
  EXPECT_EQ(Account::mode_of(a.session_file().parent_path()), 0700u);
  EXPECT_FALSE(fs::exists(a.session_file().string() + ".tmp"));
  EXPECT_EQ(a.command("bridge_status").json, signed_in("ali.ince@okul.edu.tr"));
}

TEST(BridgeSession, ARestartIsSignedInWithoutARequestAndTheFirstUseRefreshes) {
  Account a;
  a.open_account("ayse@okul.tr", "parola123");
  ASSERT_EQ(a.command("bridge_login", {{"email", "ayse@okul.tr"}, {"password", "parola123"}}).json,
            signed_in("ayse@okul.tr"));
  // Drops what the program held in memory, the access token included, and leaves the session file
  // as the only source.
  a.restart();
  a.fake.reset();  // forgets the requests (and the accounts: the refresh is scripted below)
  EXPECT_EQ(a.command("bridge_status").json, signed_in("ayse@okul.tr"));
  EXPECT_EQ(a.fake.requests().size(), 0u);

  // Two commands at once with the stale token: one refresh, held back until both wait.
  a.fake.script({{"POST /api/v1/auth/refresh",
                  {{"delay_ms", 120000}, {"body", R"({"access_token":"access-9","refresh_token":"refresh-9"})"}}},
                 {"GET /api/bridge/backups", {{"body", "[]"}}}});
  // Goes past the dispatcher to the shared sending function, so that the threads need no command
  // of their own. The result is "ok" or the error's code.
  auto send = [&] {
    http::Request r = http::get(a.fake.base() + "/api/bridge/backups");
    return coded(bridge::send_authorized(*a.app, *a.state, bridge::account_client(), r, bridge::map_bridge_error_code));
  };
  std::string first, second;
  std::thread one([&] { first = send(); });
  // Waits until the first thread's refresh has reached the server, so the second one starts while
  // that refresh is under way. The long delay is just an upper bound, as release ends it.
  a.fake.wait_for("/api/v1/auth/refresh", 1);
  std::thread two([&] { second = send(); });
  // Whether the second thread is already waiting or arrives a moment later, it must use the new
  // token and not spend the old refresh token again.
  a.fake.release();
  // Both threads write their results into local strings, so they are joined before these are read.
  one.join();
  two.join();
  EXPECT_EQ(first, "ok");
  EXPECT_EQ(second, "ok");
  auto refreshes = a.fake.requests("/api/v1/auth/refresh");
  ASSERT_EQ(refreshes.size(), 1u);
  EXPECT_EQ(Json::parse(refreshes[0]["body"].get<std::string>()), (Json{{"refresh_token", "refresh-1"}}));
  auto uses = a.fake.requests("/api/bridge/backups");
  ASSERT_EQ(uses.size(), 2u);
  for (const auto& r : uses) EXPECT_EQ(r["headers"]["authorization"], "Bearer access-9");
  // The server hands out a new refresh token with each refresh, and the new one has to replace
  // refresh-1 on disk or the next start would send a spent token.
  EXPECT_EQ(a.stored()["refresh_token"], "refresh-9");
}

TEST(BridgeSession, OnlyARefusedRefreshTokenEndsTheSession) {
  // The status decides whether the session ends: 400, 401 and 403 remove it, while server errors,
  // rate limiting and unusable success bodies keep it. The 503 row carries the code UNAUTHORIZED
  // to show that the body cannot end a session when the status does not.
  struct Case {
    Json answer;
    std::string error;
    bool keeps;
  } cases[] = {
      {{{"status", 500}}, "BRIDGE_UNREACHABLE", true},
      {{{"status", 503}, {"body", R"({"error_code":"UNAUTHORIZED"})"}}, "BRIDGE_UNREACHABLE", true},
      {{{"status", 429}}, "RATE_LIMITED", true},
      {{{"body", R"({"access_token":"only-one"})"}}, "INTERNAL_ERROR", true},
      {{{"fill_to", 1 << 20}, {"body", R"({"access_token":"a","refresh_token":"b","pad":")"}}, "INTERNAL_ERROR", true},
      {{{"status", 400}}, "BRIDGE_AUTH_REQUIRED", false},
      {{{"status", 401}, {"body", R"({"error_code":"UNAUTHORIZED"})"}}, "BRIDGE_AUTH_REQUIRED", false},
      {{{"status", 403}}, "BRIDGE_AUTH_REQUIRED", false},
  };
  for (const auto& c : cases) {
    Account a;
    // Written straight to disk, so the token is loaded as after a start and has to be refreshed,
    // with no sign-in request before it.
    write_file(a.session_file(), R"({"email":"ayse@okul.tr","refresh_token":"stored-token"})");
    a.fake.script({{"POST /api/v1/auth/refresh", c.answer}});
    EXPECT_EQ(coded(bridge::ensure_access_token(*a.app, *a.state, false)), c.error) << c.answer.dump();
    EXPECT_EQ(a.command("bridge_status").json, c.keeps ? signed_in("ayse@okul.tr") : kSignedOut) << c.answer.dump();
    // Status and file are checked apart, because a session dropped from memory alone would come
    // back at the next start.
    EXPECT_EQ(fs::exists(a.session_file()), c.keeps) << c.answer.dump();
  }
}

TEST(BridgeSession, AFreshTokenIsReusedAndARefusedResourceKeepsTheSession) {
  Account a;
  a.open_account("ayse@okul.tr", "parola123");
  ASSERT_EQ(a.command("bridge_login", {{"email", "ayse@okul.tr"}, {"password", "parola123"}}).kind, Answer::Resolved);
  // The token from the sign-in is still fresh, so it is returned as it is and no refresh is sent.
  auto token = bridge::ensure_access_token(*a.app, *a.state, false);
  ASSERT_TRUE(token.ok());
  EXPECT_EQ(token->access_token, "access-1");
  EXPECT_EQ(a.fake.requests("/api/v1/auth/refresh").size(), 0u);

  // 401 twice: the second attempt refreshes first, then the table decides; still signed in.
  a.fake.script({{"GET /api/bridge/backups", {{"status", 401}}}});
  http::Request r = http::get(a.fake.base() + "/api/bridge/backups");
  EXPECT_EQ(coded(bridge::send_authorized(*a.app, *a.state, bridge::account_client(), r, bridge::map_bridge_error_code)),
            "BRIDGE_AUTH_REQUIRED");
  auto uses = a.fake.requests("/api/bridge/backups");
  // Exactly two: the first with the token at hand, the second with the refreshed one. A third
  // would mean that a server refusing steadily is asked over and over.
  ASSERT_EQ(uses.size(), 2u);
  EXPECT_EQ(uses[0]["headers"]["authorization"], "Bearer access-1");
  EXPECT_EQ(uses[1]["headers"]["authorization"], "Bearer access-2");
  EXPECT_EQ(a.command("bridge_status").json, signed_in("ayse@okul.tr"));

  // The mapping passed in belongs to backups, so NOT_FOUND becomes BACKUP_NOT_FOUND, and
  // FIELD_TOO_SHORT is an INTERNAL_ERROR here although registration turns it into
  // VALIDATION_FAILED.
  struct Case {
    Json answer;
    std::string error;
  } cases[] = {
      {{{"status", 404}, {"body", R"({"error_code":"NOT_FOUND"})"}}, "BACKUP_NOT_FOUND"},
      {{{"status", 400}, {"body", R"({"error_code":"FIELD_TOO_SHORT"})"}}, "INTERNAL_ERROR"},
      {{{"status", 429}, {"body", "slow down"}, {"content_type", "text/plain"}}, "RATE_LIMITED"},
  };
  for (const auto& c : cases) {
    a.fake.script({{"GET /api/bridge/backups", c.answer}});
    EXPECT_EQ(coded(bridge::send_authorized(*a.app, *a.state, bridge::account_client(), r, bridge::map_bridge_error_code)),
              c.error)
        << c.answer.dump();
  }
}

TEST(BridgeSession, ATokenIsFreshForTwelveMinutesInWholeSeconds) {
  // The present time is passed in as an argument, so the limits can be tested from a fixed point
  // without waiting.
  const Clock::time_point granted{};
  // The age is cut down to whole seconds: 719999 ms counts as 719 and is fresh, while 720 s,
  // twelve minutes, is not. A token with no known time is stale even at age 0.
  struct Case {
    std::optional<Clock::time_point> obtained;
    Clock::duration age;
    bool fresh;
  } cases[] = {
      {granted, std::chrono::seconds(0), true},
      {granted, std::chrono::seconds(719), true},
      {granted, std::chrono::milliseconds(719'999), true},
      {granted, std::chrono::seconds(720), false},
      {std::nullopt, std::chrono::seconds(0), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bridge::is_fresh(c.obtained, granted + c.age), c.fresh) << c.age.count();
}

TEST(BridgeSession, StoredFilesThatHoldNoUsableSessionCountAsSignedOut) {
  // A token of the wrong type or a missing one counts the same as text that is not JSON. The last
  // row shows that key order and unknown keys do not matter.
  struct Case {
    std::string text;
    std::string status;
  } cases[] = {
      {R"({"email":"ayse@okul.tr"})", kSignedOut},
      {R"({"email":"ayse@okul.tr","refresh_token":7})", kSignedOut},
      {"not json", kSignedOut},
      // The token is in a secret store that this run cannot reach.
      {R"({"email":"ayse@okul.tr","refresh_token":"secret-service"})", kSignedOut},
      {R"({"refresh_token":"plain","email":"ayse@okul.tr","other":1})", signed_in("ayse@okul.tr")},
  };
  for (const auto& c : cases) {
    Account a;
    write_file(a.session_file(), c.text);
    EXPECT_EQ(a.command("bridge_status").json, c.status) << c.text;
    // The file stays even when it cannot be used, so reading the status does not destroy a session
    // that a later run might be able to open.
    EXPECT_TRUE(fs::exists(a.session_file())) << c.text;
  }
}

// A session not loaded in this run is no session to take: a sign-out first thing after a
// start sends nothing, yet the stored file goes. Once loaded, its token is revoked.
TEST(BridgeSession, SignOutRightAfterAStartSendsNothing) {
  Account a;
  a.open_account("ayse@okul.tr", "parola123");
  ASSERT_EQ(a.command("bridge_login", {{"email", "ayse@okul.tr"}, {"password", "parola123"}}).json,
            signed_in("ayse@okul.tr"));
  a.restart();
  // No status is asked for between the restart and this command, since asking would load the
  // session and change the case.
  EXPECT_EQ(a.command("bridge_logout").json, kSignedOut);
  EXPECT_EQ(a.fake.requests("/api/v1/auth/logout").size(), 0u);
  EXPECT_FALSE(fs::exists(a.session_file()));
  EXPECT_EQ(a.command("bridge_status").json, kSignedOut);
  EXPECT_EQ(a.fake.requests("/api/v1/auth/refresh").size(), 0u);

  // The sign-out above removed the file, so the second half starts from a new one with a token of
  // its own.
  write_file(a.session_file(), R"({"email":"ayse@okul.tr","refresh_token":"stored-token"})");
  a.restart();
  // This command is what loads the session, and that is why the sign-out after it has a token to
  // revoke.
  EXPECT_EQ(a.command("bridge_status").json, signed_in("ayse@okul.tr"));
  EXPECT_EQ(a.command("bridge_logout").json, kSignedOut);
  auto posts = a.fake.requests("/api/v1/auth/logout");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(Json::parse(posts[0]["body"].get<std::string>()), (Json{{"refresh_token", "stored-token"}}));
  EXPECT_FALSE(fs::exists(a.session_file()));
}

TEST(BridgeSession, TheStatusDoesNotWaitForASlowSignOut) {
  Account a;
  write_file(a.session_file(), R"({"email":"ayse@okul.tr","refresh_token":"stored-token"})");
  ASSERT_EQ(a.command("bridge_status").json, signed_in("ayse@okul.tr"));
  a.fake.script({{"POST /api/v1/auth/logout", {{"delay_ms", 120000}, {"status", 204}}}});
  // Runs in the background and gives a future, which leaves this thread free to ask for the
  // status.
  auto out = a.begin("bridge_logout");
  // Without this wait the status could be asked before the sign-out had begun, and would rightly
  // still show the account.
  a.fake.wait_for("/api/v1/auth/logout", 1);
  EXPECT_EQ(a.command("bridge_status").json, kSignedOut);
  // Checked after the status has answered: the sign-out is still pending, so the status cannot
  // have waited for it.
  EXPECT_EQ(out.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  a.fake.release();
  EXPECT_EQ(out.get().json, kSignedOut);

  // An unreachable server: signed out all the same.
  write_file(a.session_file(), R"({"email":"ayse@okul.tr","refresh_token":"stored-token"})");
  a.restart();
  ASSERT_EQ(a.command("bridge_status").json, signed_in("ayse@okul.tr"));
  // Stopped after the session is loaded, so the sign-out does have a token to revoke and meets the
  // failure.
  a.fake.stop();
  EXPECT_EQ(a.command("bridge_logout").json, kSignedOut);
  EXPECT_FALSE(fs::exists(a.session_file()));
}

TEST(BridgeSession, SecretsGoOnlyOverHttpsOrLoopback) {
  struct Case {
    std::string url;
    bool allowed;
  } cases[] = {
      {"https://api.example.org/api/v1/auth/login", true},
      {"HTTPS://api.example.org/x", true},
      {"http://127.0.0.1:8080/api/v1/auth/login", true},
      {"http://localhost:8080/x", true},
      {"http://[::1]:8080/x", true},
      {"http://api.example.org/api/v1/auth/login", false},
      {"http://127.0.0.1.example.org/x", false},
      {"http://10.0.0.1/x", false},
      {"ftp://127.0.0.1/x", false},
      {"/api/v1/auth/login", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(bridge::may_carry_secrets(c.url), c.allowed) << c.url;

  // Refused before anything is sent: the password never leaves the machine.
  Account a;
  ScopedEnv plain("SCHEDULER_API_SERVER", "http://api.example.org");
  EXPECT_EQ(error_of(a.command("bridge_login", {{"email", "a@b.c"}, {"password", "parola123"}})), "BRIDGE_UNREACHABLE");
  write_file(a.session_file(), R"({"email":"ayse@okul.tr","refresh_token":"stored-token"})");
  // The stored refresh token is a secret like the password, so the same check stops the refresh.
  // It counts as an unreachable server, and the session is therefore kept.
  EXPECT_EQ(coded(bridge::ensure_access_token(*a.app, *a.state, false)), "BRIDGE_UNREACHABLE");
  EXPECT_EQ(a.command("bridge_status").json, signed_in("ayse@okul.tr"));
}

}  // namespace
}  // namespace orv::test
