// The solve commands through the real dispatcher: the previews write nothing, and
// apply_solve_output stores what a preview gave.
#include <gtest/gtest.h>

#include "fixture.h"

namespace orv::test {
namespace {

// The engine runs that are not version probes.
std::vector<Json> solve_runs(const FakeEngine& engine) {
  // Calls are kept in the order the engine recorded them, so the tests below can use index 0 for
  // the first solve. A start counts as a probe when its arguments are exactly ["--version"].
  std::vector<Json> runs;
  for (const Json& c : engine.calls())
    if (c["args"] != Json::array({"--version"})) runs.push_back(c);
  return runs;
}

// Runs a command that must be rejected and hands back its error text for the caller to compare.
// EXPECT is used since a fatal ASSERT cannot stand in a function that returns a value. An
// unexpected success is therefore reported here and its answer is still returned.
std::string refused(SolveSchool& s, const std::string& command, const std::string& args) {
  Answer a = s.call(command, args);
  EXPECT_EQ(a.kind, Answer::Rejected) << a.json;
  return a.json;
}

// Follows one answer through both halves of the flow. The preview must leave the earlier
// placements and the draft status alone, and its own lessons, sent back unchanged, must then be
// accepted for storing.
TEST(Preview, APartialSolveWritesNothingAndItsLessonsCanBeStored) {
  SolveSchool s;
  s.place_earlier();
  // One lesson of two hours, standing at 0 and 100. The statistics below agree with it: 3 hours in
  // total, 2 placed, 1 unplaced.
  const std::string lessons = "[" + placed(1, 1, 2, "[[0,0],[100,100]]", 1) + "]";
  const std::string stats =
      R"({"total_hours":3,"placed_hours":2,"unplaced_hours":1,"unplaced_lessons":1,"incomplete_lessons":0,)"
      R"("dropped_lessons":0,"optimal":false,"bound_hours":2.5})";
  s.engine.script(answer(R"({"status":"partial","lessons":)" + lessons + R"(,"stats":)" + stats + "}"));
  Answer a = s.call("solve_schedule_partial", R"({"scheduleId":1,"scope":{"kind":"fill_unplaced","id":7}})");
  ASSERT_EQ(a.kind, Answer::Resolved) << a.json;
  // The preview is compared as text, so field names, their order and the empty values count too: a
  // lesson without extra teachers or rooms carries empty lists and a null classroom_id.
  const std::string written_lesson =
      R"({"class_lesson_id":1,"class_id":1,"lesson_id":1,"teacher_id":1,"classroom_id":null,"teacher_ids":[],)"
      R"("classroom_ids":[],"duration":2,"lesson_hours":[[0,0],[100,100]]})";
  EXPECT_EQ(a.json, R"({"status":"partial","lessons":[)" + written_lesson + R"(],"stats":)" + stats + "}");
  EXPECT_EQ(s.placements(), kEarlier);
  EXPECT_EQ(s.status(), "draft");

  auto runs = solve_runs(s.engine);
  ASSERT_EQ(runs.size(), 1u);
  // A partial solve gets no time limit from outside. Its 30 seconds travel inside the input
  // document, under "partial".
  EXPECT_EQ(runs[0]["max_time"], nullptr);
  EXPECT_EQ(Json::parse(runs[0]["input"].get<std::string>())["partial"],
            Json::parse(R"({"budget_seconds":30.0,"enabled":true})"));

  // The interface sends the previewed lessons back to store them.
  s.sql("UPDATE schedules SET status = 'solved' WHERE id = 1;");
  Json preview = Json::parse(a.json);
  // With keepStatus the version stays solved although its rows are replaced. The answer is the
  // number of hours stored, here 2 for the single lesson.
  Answer kept = s.call("apply_solve_output", R"({"scheduleId":1,"keepStatus":true,"lessons":)" +
                                                 preview["lessons"].dump() + "}");
  EXPECT_EQ(kept.json, "2");
  EXPECT_EQ(s.status(), "solved");
  // Storing the same lessons again without keepStatus puts the version back to draft. The answer
  // is 2 once more and just two rows remain, which shows that storing replaces the placements and
  // does not add to them.
  EXPECT_EQ(s.ok("apply_solve_output", R"({"scheduleId":1,"lessons":)" + preview["lessons"].dump() + "}"), "2");
  EXPECT_EQ(s.placements(), (Placements{{1, 0}, {1, 100}}));
  EXPECT_EQ(s.status(), "draft");
}

// The engine's answer has no "stats" here, so the command has to work them out. The lessons cover
// 3 hours and nothing is left over, which gives 3 total, 3 placed, a bound of 3.0 and optimal
// true.
TEST(Preview, ACompleteAnswerWithoutStatisticsGetsThemFromItsLessons) {
  SolveSchool s;
  s.engine.script(answer(answer_ok()));
  Answer a = s.call("solve_schedule_partial", R"({"scheduleId":1})");
  ASSERT_EQ(a.kind, Answer::Resolved) << a.json;
  EXPECT_EQ(Json::parse(a.json)["stats"],
            Json::parse(R"({"total_hours":3,"placed_hours":3,"unplaced_hours":0,"unplaced_lessons":0,)"
                        R"("incomplete_lessons":0,"dropped_lessons":0,"optimal":true,"bound_hours":3.0})"));
  EXPECT_EQ(Json::parse(a.json)["status"], "ok");
}

// Tries the same command twice, first with a lesson missing its hour and then with all hours
// placed, so the only difference between refusal and success is that one row.
TEST(Preview, ACompactionNeedsAFullyPlacedVersionAndWritesNothing) {
  SolveSchool s;
  const std::string stats = R"({"mode":"compact","gaps_before":2,"gaps_after":0,"moved_hours":2,"moved_lessons":1,)"
                            R"("optimal":true,"gap_bound":0,"stage2":false})";
  s.engine.script(answer(R"({"status":"ok","lessons":)" + good_lessons() + R"(,"stats":)" + stats + "}"));
  // Lesson 1 gets both of its hours, 2 and 3, while lesson 2 still has none. The refusal has to
  // come before any engine run, which the empty list of runs confirms.
  s.sql("INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, 1, 2), (1, 1, 3);");
  EXPECT_EQ(refused(s, "solve_schedule_compact", R"({"scheduleId":1})"), R"({"error_code":"VALIDATION_FAILED"})");
  EXPECT_TRUE(solve_runs(s.engine).empty());

  // Hour 102 for lesson 2 completes the version: 2 + 1 = 3 hours placed.
  s.sql("INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, 2, 102);");
  Answer a = s.call("solve_schedule_compact", R"({"scheduleId":1})");
  ASSERT_EQ(a.kind, Answer::Resolved) << a.json;
  // The engine's own compaction figures are passed on with the same values, unlike the case above
  // where they are derived from the lessons.
  EXPECT_EQ(Json::parse(a.json)["stats"], Json::parse(stats));
  EXPECT_EQ(Json::parse(a.json)["lessons"].size(), 2u);
  EXPECT_EQ(s.placements(), kEarlier);
  // The input tells the engine where each lesson stands now. Lesson 1 was inserted at 2 and 3, so
  // its current_lesson_hours are [2,3], and the 60 second budget sits in the document as for a
  // partial solve.
  Json sent = Json::parse(solve_runs(s.engine).at(0)["input"].get<std::string>());
  EXPECT_EQ(sent["compact"], Json::parse(R"({"budget_seconds":60.0,"enabled":true})"));
  EXPECT_EQ(sent["classes"][0]["lessons"][0]["current_lesson_hours"], Json::parse("[2,3]"));
}

// Each row pairs what the engine says about its version with what it would answer to a solve, then
// names the exact error expected. Most rows script a good solve answer, so a check that was
// skipped would show up as a success.
TEST(Preview, RefusalsOfTheCommands) {
  struct Refusal {
    std::string name;
    Json version_answer;  // what the engine says to --version
    std::string engine_answer, command, args, error;
  };
  // This answer says ok but brings no compaction statistics. Even with a version that is new
  // enough, a compaction treats that as an engine too old for the job.
  const std::string no_compact_stats = R"({"status":"ok","lessons":[]})";
  const std::vector<Refusal> cases = {
      {"partial needs 1.0.7", answer(R"({"engine_version":"1.0.6"})"), answer_ok(), "solve_schedule_partial",
       R"({"scheduleId":1})", R"({"error_code":"ENGINE_TOO_OLD"})"},
      {"compaction needs 1.0.11", answer(R"({"engine_version":"1.0.10"})"), answer_ok(), "solve_schedule_compact",
       R"({"scheduleId":1})", R"({"error_code":"ENGINE_TOO_OLD"})"},
      {"a version text that does not read", answer("1.0.16"), answer_ok(), "solve_schedule_partial",
       R"({"scheduleId":1})", R"({"error_code":"ENGINE_TOO_OLD"})"},
      {"a silent engine", answer(" \n"), answer_ok(), "solve_schedule", R"({"scheduleId":1})",
       R"({"error_code":"ENGINE_NOT_RUNNABLE"})"},
      {"an old engine's compaction", answer(R"({"engine_version":"1.0.16"})"), no_compact_stats,
       "solve_schedule_compact", R"({"scheduleId":1})", R"({"error_code":"ENGINE_TOO_OLD"})"},
      {"the scope full is no word", answer(R"({"engine_version":"1.0.16"})"), answer_ok(), "solve_schedule",
       R"({"scheduleId":1,"scope":{"kind":"full"}})", R"({"error_code":"VALIDATION_FAILED"})"},
      {"a teacher scope needs an id", answer(R"({"engine_version":"1.0.16"})"), answer_ok(), "solve_schedule_partial",
       R"({"scheduleId":1,"scope":{"kind":"teacher"}})", R"({"error_code":"VALIDATION_FAILED"})"},
      {"an unknown version", answer(R"({"engine_version":"1.0.16"})"), answer_ok(), "solve_schedule",
       R"({"scheduleId":5})", R"({"error_code":"NOT_FOUND"})"},
      {"storing into an unknown version", answer(R"({"engine_version":"1.0.16"})"), answer_ok(), "apply_solve_output",
       R"({"scheduleId":5,"lessons":[]})", R"({"error_code":"NOT_FOUND"})"},
  };
  // A new school for every row keeps one refusal from affecting the next. The placements are
  // compared each time because a refused command must not have cleared or replaced them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SolveSchool s;
    s.place_earlier();
    s.engine.script({{"version", c.version_answer}, {"stdout", c.engine_answer}});
    EXPECT_EQ(refused(s, c.command, c.args), c.error);
    EXPECT_EQ(s.placements(), kEarlier);
  }
}

// Unlike the previews, this command stores its result: three hours give the answer 3, and the
// status moves to solved. The limit from the request reaches the engine as the text "200".
TEST(Preview, TheFullSolveCommandStoresAndAnswersTheRowCount) {
  SolveSchool s;
  s.engine.script(answer(answer_ok()));
  EXPECT_EQ(s.ok("solve_schedule", R"({"scheduleId":1,"timeLimitSeconds":200})"), "3");
  EXPECT_EQ(s.placements(), kGood);
  EXPECT_EQ(s.status(), "solved");
  EXPECT_EQ(solve_runs(s.engine).at(0)["max_time"], "200");
}

TEST(Preview, NoSolveStartsTheEngineWhileAnInstallHoldsItsFolder) {
  SolveSchool s;
  s.place_earlier();
  s.engine.script(answer(answer_ok()));
  {
    // The returned value is the hold on the folder and must stay alive for the whole block. It is
    // released at the closing brace, and the solve after the block depends on that.
    auto install = s.control->engine_use.try_install();
    ASSERT_TRUE(install.has_value());
    // All three commands share the one hold, so each is refused with the reason install_running
    // and none reaches the point of running the engine for a solve.
    for (const char* command : {"solve_schedule", "solve_schedule_partial", "solve_schedule_compact"}) {
      SCOPED_TRACE(command);
      EXPECT_EQ(refused(s, command, R"({"scheduleId":1})"),
                R"({"details":{"reason":"install_running"},"error_code":"ENGINE_NOT_RUNNABLE"})");
    }
    EXPECT_TRUE(solve_runs(s.engine).empty());
  }
  // The install's end gives the folder back, and the solve's own end gives it back in turn.
  EXPECT_EQ(s.ok("solve_schedule", R"({"scheduleId":1})"), "3");
  EXPECT_EQ(s.control->engine_use.solves(), 0u);
  EXPECT_TRUE(s.control->engine_use.try_install().has_value());
}

}  // namespace
}  // namespace orv::test
