// The solve command's events as the maker's server receives them: one per pass, with the
// payload only under a granted consent.
#include <gtest/gtest.h>

#include "app/telemetry/consent.h"
#include "fixture.h"
#include "support/fake_servers.h"

namespace orv::test {
namespace {

constexpr const char* kEventPath = "/api/v1/telemetry/event";

TEST(SolveEvents, EachPassIsPostedWithItsWordsAndThePayloadFollowsConsent) {
  for (bool granted : {true, false}) {
    SCOPED_TRACE(granted);
    FakeServers server;
    ASSERT_TRUE(server.running());
    ScopedEnv api("SCHEDULER_API_SERVER", server.base());
    SolveSchool s;
    telemetry::write_consent(s.app(), granted ? telemetry::ConsentState::Granted : telemetry::ConsentState::Denied);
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
      EXPECT_EQ(body["context"], "/schedules/:id");
      EXPECT_EQ(body.contains("payload"), granted);
      if (granted) EXPECT_EQ(body["payload"]["kind"], "solve_lesson");
      if (body["name"] == "redistribute") EXPECT_EQ(body["meta"], Json::parse(R"({"search":{"nodes":4}})"));
    }
    std::sort(words.begin(), words.end());  // posted from tasks of their own
    EXPECT_EQ(words, (std::vector<std::string>{"solve_lesson/redistribute/no_solution", "solve_lesson/soft/ok"}));
  }
}

}  // namespace
}  // namespace orv::test
