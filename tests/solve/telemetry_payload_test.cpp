// What a solve event carries: with consent the anonymised input, the answer, the status,
// the duration and the version's rules; without consent nothing but the words.
#include "core/solver/telemetry_payload.h"

#include <gtest/gtest.h>

#include "app/solve/full_solve.h"
#include "fixture.h"

namespace orv::test {
namespace {

// Checks how texts become numbered placeholders, and that input which is no JSON object gives no
// payload at all.
TEST(TelemetryPayload, AnonymisationNumbersTextsInKeyOrderAndDropsNames) {
  struct Case {
    const char* in;
    const char* out;
  };
  // In the first row "a" is visited before "b", so x becomes #1 and keeps that number inside the
  // list, while y becomes #2. The lesson_name entry vanishes. In the second row class_name is
  // dropped without using up a number, class_names is kept, and even an empty text gets a
  // placeholder. Numbers, booleans and null pass through.
  const Case cases[] = {
      {R"({"b":["x","y"],"a":"x","lesson_name":"z"})", R"({"a":"#1","b":["#1","#2"]})"},
      {R"([{"class_name":"9-A","class_names":"k","name":""},1,true,null])",
       R"([{"class_names":"#1","name":"#2"},1,true,null])"},
      {R"({"deep":{"list":[{"lesson_name":"q","v":"q"}]}})", R"({"deep":{"list":[{"v":"#1"}]}})"},
  };
  for (const auto& c : cases) {
    // A new map for each row starts the numbering at #1 again.
    solver::PlaceholderMap m;
    EXPECT_EQ(solver::anonymize_json(Json::parse(c.in), m).dump(), c.out) << c.in;
  }
  // "[1]" is valid JSON but an array, and the next text does not parse; both give nullopt.
  EXPECT_EQ(solver::solve_telemetry_payload("[1]", nullptr, "ok", 1, std::nullopt), std::nullopt);
  EXPECT_EQ(solver::solve_telemetry_payload("not json", nullptr, "ok", 1, std::nullopt), std::nullopt);
}

// Calls the solve directly with the fixture's host, which records the events, so the complete
// payload of both passes can be compared as text.
TEST(TelemetryPayload, TheSolveEventsPayloadWithAndWithoutConsent) {
  for (bool consent : {true, false}) {
    SCOPED_TRACE(consent);
    SolveSchool s;
    // The lock closes hour 103 for teacher 1 in both passes. The blocked hour of kind 1 is the one
    // that differs: hour 3 is closed to lesson 2 in the first pass and only soft in the second.
    s.sql(R"sql(INSERT INTO schedule_teacher_locks (id, schedule_id, teacher_id, hour) VALUES (7, 1, 1, 103);
                INSERT INTO schedule_blocked_hours (schedule_id, class_id, subject_id, hour, kind) VALUES (1, 1, 2, 3, 1);)sql");
    s.engine.script({{"answers", {answer(R"({"status":"no_solution"})"), answer(answer_ok())}}});
    s.host.consent = consent;
    auto r = solve::run_full_solve(s.pool(), *s.control, 1, solver::SolveScope::full(), std::nullopt, s.host);
    ASSERT_TRUE(r.ok()) << coded(r);
    ASSERT_EQ(s.host.words(), (std::vector<std::string>{"full/no_solution", "soft/ok"}));
    if (!consent) {
      for (const auto& e : s.host.events) EXPECT_EQ(e.payload, std::nullopt);
      continue;
    }
    for (const auto& e : s.host.events) {
      ASSERT_TRUE(e.payload);
      EXPECT_TRUE((*e.payload)["duration_ms"].is_number_integer());
    }
    Json first = *s.host.events[0].payload, soft = *s.host.events[1].payload;
    // The duration varies from run to run, so its type is checked above and its value is set to 0
    // before the texts are compared.
    first["duration_ms"] = soft["duration_ms"] = 0;
    const std::string school_hours =
        "[0,1,2,3,4,5,6,7,100,101,102,103,104,105,106,107,200,201,202,203,204,205,206,207,"
        "300,301,302,303,304,305,306,307,400,401,402,403,404,405,406,407]";
    // Settings list every rule table, empty ones included. The rows leave out their own id and the
    // schedule_id: the lock stored with id 7 appears with just its hour and teacher.
    const std::string settings =
        R"({"schedule_blocked_hours":[{"class_id":1,"group_id":null,"hour":3,"kind":1,"subject_id":2,"teacher_id":null}],)"
        R"("schedule_class_locks":[],"schedule_class_subject_configs":[],"schedule_classroom_locks":[],)"
        R"("schedule_global_configs":[],"schedule_subject_configs":[],"schedule_subject_no_split_hours":[],)"
        R"("schedule_teacher_configs":[],"schedule_teacher_locks":[{"hour":103,"teacher_id":1}]})";
    // Lesson 1 reads the same in both passes, with 103 blocked by the lock, so the two expected
    // texts share it.
    const std::string mat =
        R"({"assigned_lesson_hours":[],"blocked_lesson_hours":[103],"class_lesson_id":1,"classroom_id":null,)"
        R"("duration":2,"lesson_group":null,"lesson_id":1,"nosplit_lesson_hours":[],"pattern":[1,1],"teacher_id":1})";
    // The failed pass still reports its input and settings, with an empty output and the status
    // no_solution.
    EXPECT_EQ(first.dump(),
              R"({"duration_ms":0,"input":{"classes":[{"class_id":1,"lesson_hours":[0,1,2,3,100,101,102,103],"lessons":[)" +
                  mat +
                  R"(,{"assigned_lesson_hours":[],"blocked_lesson_hours":[3],"class_lesson_id":2,"classroom_id":null,)"
                  R"("duration":1,"lesson_group":null,"lesson_id":2,"nosplit_lesson_hours":[],"pattern":[1],"teacher_id":2}]}],)"
                  R"("global_config":null,"lesson_config":[],"lesson_groups":[],"school_hours":)" +
                  school_hours + R"(,"teacher_config":[]},"output":[],"settings":)" + settings +
                  R"(,"status":"no_solution"})");
    // Here hour 3 has moved from blocked_lesson_hours to soft_blocked_lesson_hours for lesson 2,
    // and the input gains a "soft" entry with its budget. The output lists the placed lessons.
    EXPECT_EQ(soft.dump(),
              R"({"duration_ms":0,"input":{"classes":[{"class_id":1,"lesson_hours":[0,1,2,3,100,101,102,103],"lessons":[)" +
                  mat +
                  R"(,{"assigned_lesson_hours":[],"blocked_lesson_hours":[],"class_lesson_id":2,"classroom_id":null,)"
                  R"("duration":1,"lesson_group":null,"lesson_id":2,"nosplit_lesson_hours":[],"pattern":[1],)"
                  R"("soft_blocked_lesson_hours":[3],"teacher_id":2}]}],)"
                  R"("global_config":null,"lesson_config":[],"lesson_groups":[],"school_hours":)" +
                  school_hours + R"(,"soft":{"budget_seconds":60.0,"enabled":true},"teacher_config":[]},"output":[)"
                  R"({"class_id":1,"class_lesson_id":1,"classroom_id":null,"classroom_ids":[],"duration":2,)"
                  R"("lesson_hours":[[0,0],[100,100]],"lesson_id":1,"teacher_id":1,"teacher_ids":[]},)"
                  R"({"class_id":1,"class_lesson_id":2,"classroom_id":null,"classroom_ids":[],"duration":1,)"
                  R"("lesson_hours":[[1,1]],"lesson_id":2,"teacher_id":2,"teacher_ids":[]}],"settings":)" +
                  settings + R"(,"status":"ok"})");
  }
}

}  // namespace
}  // namespace orv::test
