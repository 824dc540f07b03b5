// The shell's own commands through the real command table.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "app/command_table.h"
#include "app/platform/system.h"
#include "app/telemetry/session.h"
#include "support/app_fixture.h"

namespace orv {
namespace {

using test::Answer;

// Sends commands as JSON text through a dispatcher built from the real command table, against the
// fixture's app, and compares the kind of answer and its exact JSON. Since requests go through
// call(), decoding of arguments, the command itself and the writing of its answer are checked
// together. Stored consent and buffered events carry over from one call to the next within a test,
// so the rows of a case table depend on their order.
class ShellCommandsTest : public testing::Test {
 protected:
  // The session must exist before a test uses buffered(), which dereferences the result of
  // try_state without a check.
  ShellCommandsTest() : dispatcher(command_table()) { telemetry::init_telemetry_session(*fx.app); }
  Answer call(const std::string& name, const std::string& args) { return test::call(dispatcher, *fx.app, name, args); }
  std::size_t buffered() { return fx.app->try_state<telemetry::TelemetrySession>()->buffered(); }
  std::filesystem::path consent_file() { return fx.dir.path() / "local" / "consent.json"; }

  // Declared before the dispatcher, so it is built first and destroyed last.
  test::AppFixture fx;
  dispatch::Dispatcher dispatcher;
};

TEST_F(ShellCommandsTest, TheTableHoldsTheShellCommandsAsSyncRows) {
  // One letter and 8 to 35 more characters: regex_match takes the whole name, so a name has 9 to
  // 36 characters.
  std::regex snake("[a-z][a-z0-9_]{8,35}");
  std::set<std::string> names;
  for (const auto& c : command_table()) {
    std::string name(c.name());
    EXPECT_TRUE(std::regex_match(name, snake)) << name;
    EXPECT_TRUE(names.insert(name).second) << name << " twice";
  }
  // An exact count: adding or removing a command means changing this number too.
  EXPECT_EQ(names.size(), 200u);
  for (const char* name : {"engine_version", "get_signup_campaign"}) {
    const auto* c = dispatcher.find(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->mode(), dispatch::Async) << name;
  }
  for (const char* name : {"get_consent", "machine_info", "report_telemetry_event", "restart_app", "set_consent"}) {
    const auto* c = dispatcher.find(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->mode(), dispatch::Sync) << name;
  }
}

TEST_F(ShellCommandsTest, MachineInfoIgnoresItsArguments) {
  std::string expected = R"({"cpu_cores":)" + std::to_string(platform::logical_processor_count()) + "}";
  // Even an array and a bare null are accepted, so the arguments need not be an object here.
  for (const char* args : {"{}", R"({"x":[1,{"y":null}]})", "[1,2]", "null"}) {
    Answer a = call("machine_info", args);
    EXPECT_EQ(a.kind, Answer::Resolved) << args;
    EXPECT_EQ(a.json, expected) << args;
  }
  // The expected text comes from the same function, so a count of zero would pass unnoticed above.
  EXPECT_GT(platform::logical_processor_count(), 0u);
}

TEST_F(ShellCommandsTest, ConsentRoundTrip) {
  EXPECT_EQ(call("get_consent", "{}").json, R"("unanswered")");

  struct Case {
    std::string args;
    Answer::Kind kind;
    std::string json;
    std::string stored;  // the answer of get_consent afterwards
  };
  // The rows run in order on one stored state. The three rejected ones must leave the "granted" of
  // the first row in place. An object with the variant as its key and null as its value, as in
  // {"denied":null}, counts as the plain name.
  const Case cases[] = {
      {R"({"state":"granted"})", Answer::Resolved, "null", R"("granted")"},
      {R"({"state":"yes"})", Answer::Rejected,
       R"("invalid args `state` for command `set_consent`: unknown variant `yes`, expected one of `unanswered`, `granted`, `denied`")",
       R"("granted")"},
      {R"({"state":"GRANTED"})", Answer::Rejected,
       R"("invalid args `state` for command `set_consent`: unknown variant `GRANTED`, expected one of `unanswered`, `granted`, `denied`")",
       R"("granted")"},
      {R"({})", Answer::Rejected,
       R"("invalid args `state` for command `set_consent`: command set_consent missing required key state")",
       R"("granted")"},
      {R"({"state":{"denied":null}})", Answer::Resolved, "null", R"("denied")"},
      {R"({"state":"unanswered"})", Answer::Resolved, "null", R"("unanswered")"},
  };
  for (const auto& c : cases) {
    Answer a = call("set_consent", c.args);
    EXPECT_EQ(a.kind, c.kind) << c.args;
    EXPECT_EQ(a.json, c.json) << c.args;
    EXPECT_EQ(call("get_consent", "{}").json, c.stored) << c.args;
  }
  // The last row stored "unanswered", which is written out like any other state. The file's key is
  // usage_data, not the argument's name, and no line feed ends the text.
  EXPECT_EQ(test::read_file(consent_file()), "{\n  \"usage_data\": \"unanswered\"\n}");
}

TEST_F(ShellCommandsTest, ADamagedConsentFileReadsAsUnanswered) {
  // The text breaks off inside the value, so it is not valid JSON; the beginning of "granted" must
  // not pass for consent.
  test::write_file(consent_file(), "{\"usage_data\": \"gran");
  EXPECT_EQ(call("get_consent", "{}").json, R"("unanswered")");
}

TEST_F(ShellCommandsTest, ReportedEventsGoToTheBuffer) {
  struct Case {
    std::string args;
    Answer::Kind kind;
    std::string json;
    // A running total over the rows, not the number added by this one.
    std::size_t buffered_after;
  };
  // An argument of the wrong type is rejected, but a malformed event type such as "Page View"
  // resolves with null and only leaves the total at 1. Optional fields sent as null count as
  // absent, so that export is buffered and the total becomes 2.
  const Case cases[] = {
      {R"({"eventType":"app_ready","context":"/"})", Answer::Resolved, "null", 1},
      {R"({})", Answer::Rejected,
       R"("invalid args `eventType` for command `report_telemetry_event`: command report_telemetry_event missing required key eventType")",
       1},
      {R"({"eventType":"Page View"})", Answer::Resolved, "null", 1},
      {R"({"eventType":"export","durationMs":1.5})", Answer::Rejected,
       R"("invalid args `durationMs` for command `report_telemetry_event`: invalid type: floating point `1.5`, expected i64")",
       1},
      {R"({"eventType":"export","status":null,"errorCode":null,"meta":null,"name":null,"context":null,"durationMs":null})",
       Answer::Resolved, "null", 2},
      {R"({"eventType":"ui_click","status":"ok","errorCode":"E","meta":{"b":[1],"a":"x"},"name":"nav.home","context":"/","durationMs":-3})",
       Answer::Resolved, "null", 3},
  };
  testing::internal::CaptureStderr();
  for (const auto& c : cases) {
    Answer a = call("report_telemetry_event", c.args);
    EXPECT_EQ(a.kind, c.kind) << c.args;
    EXPECT_EQ(a.json, c.json) << c.args;
    EXPECT_EQ(buffered(), c.buffered_after) << c.args;
  }
  // The whole output is compared, so the rejected calls must have written nothing to stderr.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[telemetry] geçersiz olay türü atlandı: Page View\n");

  auto events = fx.app->try_state<telemetry::TelemetrySession>()->take_batch();
  // Stops the test here on a wrong count, before events[2] is indexed.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, "app_ready");
  EXPECT_EQ(events[0].context, "/");
  const auto& full = events[2];
  EXPECT_EQ(full.status, "ok");
  EXPECT_EQ(full.error_code, "E");
  EXPECT_EQ(full.meta, Json::parse(R"({"a":"x","b":[1]})"));
  EXPECT_EQ(full.name, "nav.home");
  // The event was sent with a duration of -3, which is kept as 0.
  EXPECT_EQ(full.duration_ms, 0);
}

TEST_F(ShellCommandsTest, RestartAppAsksTheShellAndGivesNoAnswer) {
  Answer a = call("restart_app", "{}");
  // The call leaves no answer, neither resolved nor rejected; its effect shows only in what the
  // fixture's shell recorded.
  EXPECT_EQ(a.kind, Answer::Unanswered);
  EXPECT_EQ(fx.shell.restarts, 1);
  EXPECT_EQ(fx.shell.last_restart, Restart::AtOnce);
}

}  // namespace
}  // namespace orv
