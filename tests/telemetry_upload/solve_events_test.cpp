// Solve events: posted at once to the single-event address, with the solve's data only
// under a "granted" answer, and queued without it when the server asks to retry.
#include <regex>

#include "app/telemetry/consent.h"
#include "app/telemetry/solve_events.h"
#include "upload_fixture.h"

namespace orv::telemetry {
namespace {

constexpr const char* kEvent = "/api/v1/telemetry/event";

SolveEvent lesson_solve() {
  SolveEvent e;
  e.type = "solve_lesson";
  e.name = "full";
  e.status = "ok";
  e.duration_ms = 4321;
  e.payload = Json{{"input", {{"classes", {1, 2}}}}, {"output", nullptr}};
  e.meta = Json{{"search", {{"nodes", 17}, {"conflicts", 3}}}};
  return e;
}

// Runs the posting task to its end: the fixture's runtime has one worker.
void settle(App& app) { app.runtime().block_on([] {}); }

TEST_F(UploadTest, ASolveEventCarriesItsDataOnlyUnderGrantedConsent) {
  struct Case {
    std::string what;
    std::optional<ConsentState> consent;  // none: no answer stored
    std::string type;
    bool payload;
    std::string context;
  };
  const Case cases[] = {
      {"granted", ConsentState::Granted, "solve_lesson", true, "/schedules/:id"},
      {"denied", ConsentState::Denied, "solve_lesson", false, "/schedules/:id"},
      {"unanswered", std::nullopt, "solve_lesson", false, "/schedules/:id"},
      {"duty roster", ConsentState::Granted, "solve_duty", true, "/duty-schedules/:id"},
  };
  for (const auto& c : cases) {
    fake.reset();
    std::filesystem::remove(*consent_file_path(app()));
    if (c.consent) write_consent(app(), *c.consent);
    SolveEvent e = lesson_solve();
    e.type = c.type;
    record_solve_event(app(), e);
    settle(app());

    Json got = fake.requests(kEvent);
    ASSERT_EQ(got.size(), 1u) << c.what;
    EXPECT_EQ(got[0]["headers"]["content-type"], "application/json");
    Json body = Json::parse(got[0]["body"].get<std::string>());
    EXPECT_TRUE(std::regex_match(body["event_id"].get<std::string>(), std::regex(R"(\d+-\d+)"))) << c.what;
    EXPECT_TRUE(std::regex_match(body["occurred_at"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
    body.erase("event_id");
    body.erase("occurred_at");
    Json want = {{"machine_id", *session().machine_id()}, {"type", c.type}, {"name", "full"}, {"status", "ok"},
                 {"duration_ms", 4321}, {"context", c.context}, {"session_id", session().session_id()},
                 {"meta", *lesson_solve().meta}};
    if (c.payload) want["payload"] = {{"kind", c.type}, {"data", *lesson_solve().payload}};
    EXPECT_EQ(body, want) << c.what;
  }
  EXPECT_FALSE(std::filesystem::exists(queue_path()));
}

TEST_F(UploadTest, ASolveEventThatMustWaitIsQueuedWithoutItsData) {
  write_consent(app(), ConsentState::Granted);
  fake.script({{std::string("POST ") + kEvent, {{"status", 503}}}});
  SolveEvent e = lesson_solve();
  e.meta = Json{{"search", std::string(5000, 's')}};  // no size rule for solve events
  record_solve_event(app(), e);
  settle(app());
  ASSERT_EQ(fake.requests(kEvent).size(), 1u);
  auto q = queued();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].type, "solve_lesson");
  EXPECT_EQ(q[0].name, "full");
  EXPECT_EQ(q[0].status, "ok");
  EXPECT_EQ(q[0].duration_ms, 4321);
  EXPECT_EQ(q[0].context, "/schedules/:id");
  EXPECT_EQ(q[0].session_id, session().session_id());
  EXPECT_EQ(q[0].meta, e.meta);
  EXPECT_EQ(test::read_file(queue_path()).find("payload"), std::string::npos);

  // Refused for good: nothing is kept.
  std::filesystem::remove(queue_path());
  fake.script({{std::string("POST ") + kEvent, {{"status", 422}}}});
  testing::internal::CaptureStderr();
  record_solve_event(app(), lesson_solve());
  settle(app());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[telemetry] sunucu reddetti (HTTP 422) — olaylar düşürüldü\n");
  EXPECT_FALSE(std::filesystem::exists(queue_path()));
}

TEST_F(UploadTest, WithoutASessionTheEventGoesOutWithoutItsIdAndWithoutAMachineNotAtAll) {
  test::AppFixture no_session(1);
  record_solve_event(*no_session.app, lesson_solve());
  settle(*no_session.app);
  Json got = fake.requests(kEvent);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_FALSE(Json::parse(got[0]["body"].get<std::string>()).contains("session_id"));

  test::AppFixture anonymous(1, /*with_machine_id=*/false);
  record_solve_event(*anonymous.app, lesson_solve());
  settle(*anonymous.app);
  EXPECT_EQ(fake.requests(kEvent).size(), 1u);
}

}  // namespace
}  // namespace orv::telemetry
