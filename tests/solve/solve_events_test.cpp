// The solve command's events as the maker's server receives them: one per pass, with the
// payload only under a granted consent.
#include <gtest/gtest.h>

#include "app/telemetry/consent.h"
#include "fixture.h"
#include "support/fake_servers.h"

namespace orv::test {
namespace {

// Both tests wait on this path for a given number of posts, since the events arrive separately
// from the command's answer.
constexpr const char* kEventPath = "/api/v1/telemetry/event";

// A school whose solve events go to a stand-in server, under a consent granted or denied.
struct Posting {
  explicit Posting(bool granted) : api("SCHEDULER_API_SERVER", server.base()) {
    telemetry::write_consent(school.app(),
                             granted ? telemetry::ConsentState::Granted : telemetry::ConsentState::Denied);
  }
  // The order of these members matters. The address of the server is needed to set the environment
  // variable, and the school is built after both. Destruction runs the other way, so the school
  // goes first, while the variable and the server are still there.
  FakeServers server;
  ScopedEnv api;
  SolveSchool school;
};

// Runs the check once with consent granted and once with it denied, each time on a new server and
// school, so that no event from the first round is counted in the second.
template <class Check>
void under_both_consents(Check check) {
  for (bool granted : {true, false}) {
    SCOPED_TRACE(granted);
    Posting posting(granted);
    ASSERT_TRUE(posting.server.running());
    check(posting.school, posting.server, granted);
  }
}

TEST(SolveEvents, EachPassIsPostedWithItsWordsAndThePayloadFollowsConsent) {
  under_both_consents([](SolveSchool& s, FakeServers& server, bool granted) {
    // The soft hour is what gives the solve a second pass. The first pass fails with no_solution,
    // the second one answers ok, and so a single command yields two events.
    s.ok("bulk_set_schedule_blocked_hours", R"({"scheduleId":1,"hours":[],"softHours":[3]})");
    s.engine.script({{"answers", {answer(R"({"status":"no_solution","search":{"nodes":4}})"), answer(answer_ok())}}});
    EXPECT_EQ(s.ok("solve_schedule", R"({"scheduleId":1,"scope":{"kind":"class","id":1}})"), "3");

    Json posted = server.wait_for(kEventPath, 2);
    ASSERT_EQ(posted.size(), 2u);
    std::vector<std::string> words;
    for (const Json& request : posted) {
      Json body = Json::parse(request["body"].get<std::string>());
      words.push_back(body["type"].get<std::string>() + "/" + body["name"].get<std::string>() + "/" +
                      body["status"].get<std::string>());
      // The context names the route with ":id" in place of the real number.
      EXPECT_EQ(body["context"], "/schedules/:id");
      EXPECT_EQ(body.contains("payload"), granted);
      if (granted) { EXPECT_EQ(body["payload"]["kind"], "solve_lesson"); }
      // The search figures of the failed pass travel in "meta", which is expected under a denied
      // consent as well; only "payload" depends on consent.
      if (body["name"] == "redistribute") { EXPECT_EQ(body["meta"], Json::parse(R"({"search":{"nodes":4}})")); }
    }
    std::sort(words.begin(), words.end());  // posted from tasks of their own
    EXPECT_EQ(words, (std::vector<std::string>{"solve_lesson/redistribute/no_solution", "solve_lesson/soft/ok"}));
  });
}

// A duty solve has one pass and so one event, named duty. Under a granted consent its payload must
// hold the engine's assignments as output, with the same values as in the scripted answer.
TEST(SolveEvents, ADutySolveIsOneSolveDutyEventOfTheRostersContext) {
  under_both_consents([](SolveSchool& s, FakeServers& server, bool granted) {
    s.place_earlier();
    s.add_duty_roster();
    s.engine.script(answer(R"({"status":"ok","assignments":[{"teacher_id":1,"day":0,"location_id":1}]})"));
    EXPECT_EQ(s.ok("solve_duty_schedule", R"({"dutyScheduleId":1,"lessonScheduleId":1})"), "1");

    Json posted = server.wait_for(kEventPath, 1);
    ASSERT_EQ(posted.size(), 1u);
    Json body = Json::parse(posted[0]["body"].get<std::string>());
    EXPECT_EQ(body["type"], "solve_duty");
    EXPECT_EQ(body["name"], "duty");
    EXPECT_EQ(body["status"], "ok");
    EXPECT_EQ(body["context"], "/duty-schedules/:id");
    EXPECT_EQ(body.contains("payload"), granted);
    if (granted) {
      EXPECT_EQ(body["payload"]["kind"], "solve_duty");
      EXPECT_EQ(body["payload"]["data"]["output"], Json::parse(R"([{"teacher_id":1,"day":0,"location_id":1}])"));
    }
  });
}

}  // namespace
}  // namespace orv::test
