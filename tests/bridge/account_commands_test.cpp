// Registration, the verification mail and the sign-in's refusals, through the real
// dispatcher against the stand-in server.
#include "app/bridge/email.h"
#include "tests/bridge/support.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// The blanks around the address, name, institution and phone must be gone from what is sent, while
// those around the password must stay, since they are part of the secret. The tab before the
// institution shows that trimming covers more than the space character.
const Json kForm = {{"email", " Ayse.KAYA@Okul.tr "}, {"password", "  parola 1  "}, {"name", " Ayşe Kaya "},
                    {"institution", "\tAtatürk Lisesi "}, {"phone", " 0555 123 45 67 "}};

TEST(BridgeAccount, NormalisedAddresses) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {" İLKER.Işık@OKUL.TR ", "ilker.işık@okul.tr"},
      {"\u00a0\u2003ali@okul.tr\u3000", "ali@okul.tr"},
      {"IIIıi", "iiiıi"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(bridge::normalize_email(c.in), c.out) << c.in;
}

TEST(BridgeAccount, RegistrationSendsTheFormAndTheVerifiedAccountSignsIn) {
  Account a;
  EXPECT_EQ(a.command("bridge_register", kForm).json, R"({"status":"verification_sent","email":"ayse.kaya@okul.tr"})");
  Json sent = Json::parse(a.fake.requests("/api/v1/auth/register").at(0)["body"].get<std::string>());
  // The whole object is compared, so an extra or missing field fails as well as a wrong value.
  EXPECT_EQ(sent, (Json{{"email", "ayse.kaya@okul.tr"}, {"password", "  parola 1  "}, {"name", "Ayşe Kaya"},
                        {"institution", "Atatürk Lisesi"}, {"phone", "0555 123 45 67"}}));
  EXPECT_EQ(a.command("bridge_status").json, kSignedOut);  // registering does not sign in

  EXPECT_EQ(a.command("bridge_resend_verification", {{"email", "AYSE.kaya@okul.tr "}}).json, "null");
  EXPECT_EQ(a.fake.requests("/api/v1/auth/resend-verification").at(0)["body"], R"({"email":"ayse.kaya@okul.tr"})");

  Json login = {{"email", "ayse.kaya@okul.tr"}, {"password", "  parola 1  "}};
  // The password is right here, so the refusal comes from the missing verification alone. The same
  // login succeeds after the control request below, which takes the place of the mail's link.
  EXPECT_EQ(error_of(a.command("bridge_login", login)), "EMAIL_NOT_VERIFIED");
  httplib::Client(a.fake.base()).Post("/_control/verify", R"({"email":"ayse.kaya@okul.tr"})", "application/json");
  EXPECT_EQ(a.command("bridge_login", login).json, signed_in("ayse.kaya@okul.tr"));
  // The part after the slash is the form field that the error names. The account from the first
  // registration is what makes this address taken.
  EXPECT_EQ(error_of(a.command("bridge_register", kForm)), "EMAIL_TAKEN/email");
}

TEST(BridgeAccount, RegistrationRefusalsByTheirTable) {
  // A field the form knows is passed on with the error, and an unknown one such as "school" is
  // dropped. A bare 400 counts as a validation failure, but a 400 with an unknown code becomes
  // INTERNAL_ERROR and still keeps its field. A success status is not enough either: the 201
  // without an email and the body filled up to 1 MiB both end as INTERNAL_ERROR.
  struct Case {
    Json answer;
    std::string error;
  } cases[] = {
      {{{"status", 400}, {"body", R"({"error_code":"FIELD_TOO_SHORT","field":"password"})"}}, "VALIDATION_FAILED/password"},
      {{{"status", 400}, {"body", R"({"error_code":"FIELD_REQUIRED","field":"school"})"}}, "VALIDATION_FAILED"},
      {{{"status", 400}}, "VALIDATION_FAILED"},
      {{{"status", 400}, {"body", R"({"error_code":"NO_SUCH_CODE","field":"phone"})"}}, "INTERNAL_ERROR/phone"},
      {{{"status", 429}, {"body", "too many"}, {"content_type", "text/plain"}}, "RATE_LIMITED"},
      {{{"status", 503}, {"body", R"({"error_code":"REGISTRATION_CLOSED"})"}}, "REGISTRATION_CLOSED"},
      {{{"status", 502}, {"body", R"({"error_code":"EMAIL_SEND_FAILED"})"}}, "EMAIL_SEND_FAILED"},
      {{{"status", 500}}, "INTERNAL_ERROR"},
      {{{"status", 201}, {"body", R"({"status":"ok"})"}}, "INTERNAL_ERROR"},
      {{{"fill_to", 1 << 20}, {"body", R"({"status":"ok","email":"x","pad":")"}}, "INTERNAL_ERROR"},
  };
  for (const auto& c : cases) {
    // A new account and server for each row, so that no script or session carries over from the
    // row before.
    Account a;
    a.fake.script({{"POST /api/v1/auth/register", c.answer}});
    EXPECT_EQ(error_of(a.command("bridge_register", kForm)), c.error) << c.answer.dump();
  }
  Account a;
  // The body is not JSON and the command still resolves to null: for a resend the success status
  // is enough.
  a.fake.script({{"POST /api/v1/auth/resend-verification", {{"status", 200}, {"body", "anything"}}}});
  EXPECT_EQ(a.command("bridge_resend_verification", {{"email", "a@b.c"}}).json, "null");
  a.fake.script({{"POST /api/v1/auth/resend-verification", {{"status", 429}}}});
  EXPECT_EQ(error_of(a.command("bridge_resend_verification", {{"email", "a@b.c"}})), "RATE_LIMITED");
  // Stopping the server comes last, because the cases above need its answers.
  a.fake.stop();
  EXPECT_EQ(error_of(a.command("bridge_resend_verification", {{"email", "a@b.c"}})), "BRIDGE_UNREACHABLE");
  EXPECT_EQ(error_of(a.command("bridge_register", kForm)), "BRIDGE_UNREACHABLE");
}

TEST(BridgeAccount, AFailedSignInLeavesTheEarlierSessionAsItWas) {
  // The two 401 rows differ in the body alone: without a code the status gives
  // BRIDGE_AUTH_REQUIRED, with one the server's own code is passed on. The rows without a status
  // are successes whose body lacks a token or does not parse.
  struct Case {
    Json answer;
    std::string error;
  } cases[] = {
      {{{"status", 401}}, "BRIDGE_AUTH_REQUIRED"},
      {{{"status", 401}, {"body", R"({"error_code":"INVALID_CREDENTIALS"})"}}, "INVALID_CREDENTIALS"},
      {{{"status", 403}, {"body", R"({"error_code":"WEB_BETA_ONLY"})"}}, "WEB_BETA_ONLY"},
      {{{"status", 429}}, "RATE_LIMITED"},
      {{{"status", 500}}, "INTERNAL_ERROR"},
      {{{"body", R"({"access_token":"a"})"}}, "INTERNAL_ERROR"},
      {{{"body", "not json"}}, "INTERNAL_ERROR"},
  };
  // One account serves the whole loop, so the first session has to outlive the failures one after
  // another.
  Account a;
  a.open_account("ayse@okul.tr", "parola123");
  ASSERT_EQ(a.command("bridge_login", {{"email", "ayse@okul.tr"}, {"password", "parola123"}}).json,
            signed_in("ayse@okul.tr"));
  const std::string stored = read_file(a.session_file());
  for (const auto& c : cases) {
    a.fake.script({{"POST /api/v1/auth/login", c.answer}});
    // A second address is used on purpose: had the failed attempt replaced the session, the status
    // below would show veli or a signed-out state instead of ayse.
    EXPECT_EQ(error_of(a.command("bridge_login", {{"email", "veli@okul.tr"}, {"password", "x"}})), c.error)
        << c.answer.dump();
    EXPECT_EQ(a.command("bridge_status").json, signed_in("ayse@okul.tr"));
    // Comparing the bytes also catches a file that was rewritten with another token for the same
    // address.
    EXPECT_EQ(read_file(a.session_file()), stored);
  }
  a.fake.stop();
  EXPECT_EQ(error_of(a.command("bridge_login", {{"email", "veli@okul.tr"}, {"password", "x"}})), "BRIDGE_UNREACHABLE");
  // A missing argument is the dispatcher's refusal, before any request.
  Answer missing = a.command("bridge_login", {{"email", "veli@okul.tr"}});
  // Rejected is a different kind of answer from a command's own error, so the text is searched for
  // the argument's name instead of being read with error_of.
  EXPECT_EQ(missing.kind, Answer::Rejected);
  EXPECT_NE(missing.json.find("password"), std::string::npos);
}

// The API address is used exactly as set: one that ends in "/" puts "//" before the
// path, and every account request goes there.
TEST(BridgeAccount, AnApiAddressEndingInASlashIsNotChanged) {
  Account a;
  // Declared after the account because it needs the running server's address. The commands below
  // follow the changed value although the account already exists.
  ScopedEnv slash("SCHEDULER_API_SERVER", a.fake.base() + "/");
  (void)a.command("bridge_login", {{"email", "ayse@okul.tr"}, {"password", "parola123"}});
  (void)a.command("bridge_register", kForm);
  (void)a.command("bridge_resend_verification", {{"email", "ayse@okul.tr"}});
  // The commands' results are ignored, since the recorded paths are the whole test. They are
  // compared in order, so an extra request would fail it too.
  std::vector<std::string> paths;
  for (const Json& r : a.fake.requests()) paths.push_back(r["path"].get<std::string>());
  EXPECT_EQ(paths, (std::vector<std::string>{"//api/v1/auth/login", "//api/v1/auth/register",
                                             "//api/v1/auth/resend-verification"}));
}

}  // namespace
}  // namespace orv::test
