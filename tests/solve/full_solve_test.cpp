// The timetable solve against the fake engine on a real file: its passes, what it stores,
// and every answer that must leave the stored timetable as it was.
#include "app/solve/full_solve.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace orv::test {
namespace {

using solver::SolveScope;

// Runs the solve of version 1 in process and compares its result code, the events the host
// recorded, and the placements and status left in the database. A test builds a SolveSchool,
// scripts what the fake engine will answer, and then solves; a list of answers is used up one per
// engine run. Where a stored timetable could be lost, it is placed before the solve. State kept
// between solves lives in the school's control object, so a fresh school starts without it. The
// last test goes through the commands instead.
Result<std::int64_t> solve(SolveSchool& s, SolveScope scope = SolveScope::full(),
                           std::optional<std::uint64_t> limit = std::nullopt) {
  return solve::run_full_solve(s.pool(), *s.control, 1, scope, limit, s.host);
}

// Of the answers scripted here, this is the one that can lead to a second, soft pass; a timeout in
// the first pass does not.
constexpr const char* kNoSolution = R"({"status":"no_solution"})";

// Rows are filled by position, so the order of the fields matters. The defaults at the end
// describe a refused solve, with the earlier placements and the draft status kept; a row that
// succeeds must name kGood and "solved".
struct Case {
  std::string name;
  std::vector<Json> answers;
  bool soft_hours = false;
  std::optional<std::string> version = "1.0.16";
  std::string result;                    // "ok" or the error code
  std::vector<std::string> events;       // name/status
  Placements after = kEarlier;           // placements once the call has ended
  std::string status_after = "draft";
};

TEST(FullSolve, PassesAndTheirResults) {
  // Matematik at 0 and 1 meets Fizik at 1. Each lesson has its right number of hours and the
  // teachers differ, so the clash is in the class alone.
  const std::string two_in_one = "[" + placed(1, 1, 2, "[[0,0],[1,1]]", 1) + "," + placed(2, 2, 1, "[[1,1]]", 2) + "]";
  // Version 1.0.8 gets a soft pass, 1.0.7 does not, and an unknown version is given the chance. In
  // the last two rows the event says full/ok while the call still fails: each lesson has its full
  // count of hours, and the answer is refused only after the pass has been reported. Hour 600
  // there is not among the class's hours, 0 to 3 and 100 to 103.
  const std::vector<Case> cases = {
      {"a complete answer is stored", {answer(answer_ok())}, false, "1.0.16", "ok", {"full/ok"}, kGood, "solved"},
      {"no solution without soft hours", {answer(kNoSolution)}, false, "1.0.16", "SOLVER_NO_SOLUTION",
       {"full/no_solution"}},
      {"the soft pass solves", {answer(kNoSolution), answer(answer_ok())}, true, "1.0.8", "ok",
       {"full/no_solution", "soft/ok"}, kGood, "solved"},
      {"an unknown engine may run the soft pass", {answer(kNoSolution), answer(answer_ok())}, true, std::nullopt, "ok",
       {"full/no_solution", "soft/ok"}, kGood, "solved"},
      {"an engine before 1.0.8 gets no soft pass", {answer(kNoSolution)}, true, "1.0.7", "SOLVER_NO_SOLUTION",
       {"full/no_solution"}},
      {"a soft pass that times out", {answer(kNoSolution), answer(R"({"status":"timeout"})")}, true, "1.0.16",
       "SOLVER_SOFT_TIMEOUT", {"full/no_solution", "soft/timeout"}},
      {"a first pass that times out has no soft pass", {answer(R"({"status":"timeout"})")}, true, "1.0.16",
       "SOLVER_TIMEOUT", {"full/timeout"}},
      {"not a document after a clean exit", {answer("Traceback")}, false, "1.0.16", "SOLVER_INVALID_OUTPUT",
       {"full/error"}},
      {"not a document after a crash", {answer("", 3)}, false, "1.0.16", "SOLVER_FAILED", {"full/error"}},
      {"a partial answer to a full solve", {answer(R"({"status":"partial","stats":{}})")}, false, "1.0.16",
       "SOLVER_INVALID_OUTPUT", {"full/error"}},
      {"invalid input", {answer(R"({"status":"invalid_input","error_code":"x"})")}, false, "1.0.16",
       "SOLVER_INVALID_INPUT", {"full/error"}},
      {"an ok without lessons", {answer(R"({"status":"ok"})")}, false, "1.0.16", "SOLVER_INVALID_OUTPUT",
       {"full/error"}},
      {"a lesson left out", {answer(answer_ok("[" + placed(1, 1, 2, "[[0,0],[100,100]]", 1) + "]"))}, false,
       "1.0.16", "SOLVER_INVALID_OUTPUT", {"full/error"}},
      {"a lesson short of its hours",
       {answer(answer_ok("[" + placed(1, 1, 2, "[[0,0]]", 1) + "," + placed(2, 2, 1, "[[1,1]]", 2) + "]"))}, false,
       "1.0.16", "SOLVER_INVALID_OUTPUT", {"full/error"}},
      {"a lesson placed twice at one hour",
       {answer(answer_ok("[" + placed(1, 1, 2, "[[0,0],[0,0]]", 1) + "," + placed(2, 2, 1, "[[1,1]]", 2) + "]"))},
       false, "1.0.16", "SOLVER_INVALID_OUTPUT", {"full/error"}},
      {"a lesson the input does not hold",
       {answer(answer_ok("[" + placed(1, 1, 2, "[[0,0],[100,100]]", 1) + "," + placed(2, 2, 1, "[[1,1]]", 2) + "," +
                         placed(9, 2, 1, "[[2,2]]", 2) + "]"))},
       false, "1.0.16", "SOLVER_INVALID_OUTPUT", {"full/error"}},
      {"a reversed block",
       {answer(answer_ok("[" + placed(1, 1, 2, "[[101,100]]", 1) + "," + placed(2, 2, 1, "[[1,1]]", 2) + "]"))},
       false, "1.0.16", "SOLVER_INVALID_OUTPUT", {"full/error"}},
      {"a class booked twice", {answer(answer_ok(two_in_one))}, false, "1.0.16", "SOLVER_INVALID_OUTPUT", {"full/ok"}},
      {"an hour outside the school week",
       {answer(answer_ok("[" + placed(1, 1, 2, "[[0,0],[600,600]]", 1) + "," + placed(2, 2, 1, "[[1,1]]", 2) + "]"))},
       false, "1.0.16", "SOLVER_INVALID_OUTPUT", {"full/ok"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SolveSchool s;
    // The earlier hours 2, 3 and 102 share nothing with the 0, 100 and 1 of the good answer, so a
    // timetable that is half replaced or merged cannot pass for either.
    s.place_earlier();
    // Without a teacher or class id the soft hour is set for the version as a whole. Hour 3 is one
    // the class really has.
    if (c.soft_hours) s.ok("bulk_set_schedule_blocked_hours", R"({"scheduleId":1,"hours":[],"softHours":[3]})");
    s.engine.script({{"answers", c.answers}});
    s.host.version = c.version;
    auto r = solve(s);
    EXPECT_EQ(r.ok() ? "ok" : coded(r), c.result);
    // The result counts placed hours: two of Matematik and one of Fizik.
    if (r.ok()) { EXPECT_EQ(*r, 3); }
    EXPECT_EQ(s.host.words(), c.events);
    EXPECT_EQ(s.placements(), c.after);
    EXPECT_EQ(s.status(), c.status_after);
  }
}

TEST(FullSolve, WhatEachPassSendsTheEngine) {
  SolveSchool s;
  s.ok("bulk_set_schedule_blocked_hours", R"({"scheduleId":1,"hours":[],"softHours":[3]})");
  s.engine.script({{"answers", {answer(kNoSolution), answer(answer_ok())}}});
  // 900 seconds lies within the accepted limits, so it reaches the engine unchanged, yet it is
  // above the 600 that caps the soft budget. Both rules can be seen in one solve.
  ASSERT_TRUE(solve(s, SolveScope::full(), 900).ok());
  auto calls = s.engine.calls();
  ASSERT_EQ(calls.size(), 2u);
  Json first = Json::parse(calls[0]["input"].get<std::string>());
  Json second = Json::parse(calls[1]["input"].get<std::string>());
  // Pass one: the soft hour counts as blocked, the limit goes to the engine.
  EXPECT_EQ(calls[0]["max_time"], "900");
  EXPECT_EQ(first["classes"][0]["lessons"][0]["blocked_lesson_hours"], Json::parse("[3]"));
  EXPECT_FALSE(first.contains("soft"));
  // The soft pass: only avoided, with at most 600 s of budget.
  EXPECT_EQ(second["classes"][0]["lessons"][0]["blocked_lesson_hours"], Json::array());
  EXPECT_EQ(second["classes"][0]["lessons"][0]["soft_blocked_lesson_hours"], Json::parse("[3]"));
  // The budget is the smaller of the limit and 600, here 600 out of 900. The cap applies to this
  // field alone; the time limit given to the engine stays at 900.
  EXPECT_EQ(second["soft"], Json::parse(R"({"budget_seconds":600.0,"enabled":true})"));
  EXPECT_EQ(calls[1]["max_time"], "900");
  // The soft input is also kept in a file of its own, which must match what the engine read
  // character for character.
  EXPECT_EQ(test::read_file(s.engine.dir() / "last_soft_input.json"), calls[1]["input"].get<std::string>());
}

TEST(FullSolve, TimeLimitsAreClampedAndAbsentLimitsStayAbsent) {
  // Limits are held between 180 and 1800: 179 rises to 180, 5000 falls to 1800, and 1800 itself
  // passes. An absent limit is not replaced by a default, so the engine is sent none.
  const std::vector<std::pair<std::optional<std::uint64_t>, Json>> cases = {
      {0, "180"}, {179, "180"}, {1800, "1800"}, {5000, "1800"}, {std::nullopt, nullptr}};
  for (const auto& [limit, sent] : cases) {
    SolveSchool s;
    s.engine.script(answer(answer_ok()));
    ASSERT_TRUE(solve(s, SolveScope::full(), limit).ok());
    // The message prints 0 for an absent limit as well as for a real 0; the expected value tells
    // the two rows apart.
    EXPECT_EQ(s.engine.calls().at(0)["max_time"], sent) << limit.value_or(0);
  }
}

TEST(FullSolve, AScopedSolveMustKeepThePinnedLessons) {
  // A teacher-1 solve may move Matematik only; Fizik keeps its hour 102.
  struct ScopeCase {
    std::string name, answer, result;
    Placements after;
  };
  // The second row reuses the answer that a full solve accepts. It puts Fizik at 1 instead of 102,
  // so the scope alone makes it wrong.
  const std::vector<ScopeCase> cases = {
      {"Fizik kept", answer_ok("[" + placed(1, 1, 2, "[[0,0],[100,100]]", 1) + "," + placed(2, 2, 1, "[[102,102]]", 2) + "]"),
       "ok", {{1, 0}, {1, 100}, {2, 102}}},
      {"Fizik moved", answer_ok(), "SOLVER_INVALID_OUTPUT", kEarlier},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SolveSchool s;
    // The pinned hour comes from the stored timetable, so the placements must be there before the
    // scoped solve.
    s.place_earlier();
    s.engine.script(answer(c.answer));
    auto r = solve(s, SolveScope::teacher(1));
    EXPECT_EQ(r.ok() ? "ok" : coded(r), c.result);
    EXPECT_EQ(s.placements(), c.after);
    EXPECT_EQ(s.host.words(), std::vector<std::string>{std::string("redistribute/") + (r.ok() ? "ok" : "error")});
  }
}

TEST(FullSolve, RefusalsBeforeTheEngineRuns) {
  {
    SolveSchool s;
    s.engine.point_at((s.engine.dir() / "missing.exe").string());
    EXPECT_EQ(coded(solve(s)), "ENGINE_NOT_INSTALLED");
  }
  {
    SolveSchool s;
    // The helper always solves version 1, so an id that does not exist needs the direct call.
    EXPECT_EQ(coded(solve::run_full_solve(s.pool(), *s.control, 99, SolveScope::full(), std::nullopt, s.host)),
              "NOT_FOUND");
    EXPECT_TRUE(s.engine.calls().empty());
    EXPECT_TRUE(s.host.events.empty());
  }
}

TEST(FullSolve, TheStatusIsWrittenWithThePlacementsOrNotAtAll) {
  SolveSchool s;
  s.place_earlier();
  // The trigger refuses only the change to 'solved', so writing the placements is not itself
  // hindered. ABORT undoes just the failing statement; the earlier timetable comes back only if
  // placements and status share one transaction that is rolled back.
  s.sql(R"sql(CREATE TRIGGER refuse_solved BEFORE UPDATE OF status ON schedules WHEN NEW.status = 'solved'
              BEGIN SELECT RAISE(ABORT, 'refused'); END;)sql");
  s.engine.script(answer(answer_ok()));
  EXPECT_FALSE(solve(s).ok());
  EXPECT_EQ(s.placements(), kEarlier);
  EXPECT_EQ(s.status(), "draft");
}

TEST(FullSolve, TheSearchStatisticsTravelWithTheFirstEventOnly) {
  SolveSchool s;
  // A soft hour is needed for the first answer, no_solution, to be followed by a second pass and
  // so by a second event.
  s.ok("bulk_set_schedule_blocked_hours", R"({"scheduleId":1,"hours":[],"softHours":[3]})");
  s.engine.script({{"answers", {answer(R"({"status":"no_solution","search":{"nodes":7}})"),
                                answer(R"({"status":"ok","lessons":)" + good_lessons() + R"(,"search":{"nodes":9}})")}}});
  ASSERT_TRUE(solve(s).ok());
  ASSERT_EQ(s.host.events.size(), 2u);
  EXPECT_EQ(s.host.events[0].search, Json::parse(R"({"search":{"nodes":7}})"));
  // The second answer carries statistics too, with 9 nodes, so their absence here shows that they
  // were dropped and not that there were none.
  EXPECT_EQ(s.host.events[1].search, std::nullopt);
}

TEST(FullSolve, AnUnchangedVersionStartsItsNextFullSolveFromItsPlacements) {
  struct WarmCase {
    std::string name;
    std::optional<std::string> version;
    SolveScope scope;
    bool second_has_current;
  };
  // The starting placements are sent from engine 1.0.12 on. An unknown version is treated as too
  // old here, although it is allowed the soft pass.
  const std::vector<WarmCase> cases = {
      {"recent engine, full scope", "1.0.12", SolveScope::full(), true},
      {"engine before 1.0.12", "1.0.11", SolveScope::full(), false},
      {"unknown engine", std::nullopt, SolveScope::full(), false},
      {"a class scope neither uses nor stores a hash", "1.0.16", SolveScope::of_class(1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SolveSchool s;
    s.engine.script(answer(answer_ok()));
    s.host.version = c.version;
    // The first solve stores the placements and, with full scope, a hash of its input. The second
    // finds the version unchanged and may then offer those placements to the engine. One scripted
    // answer serves both runs.
    ASSERT_TRUE(solve(s, c.scope).ok());
    ASSERT_TRUE(solve(s, c.scope).ok());
    auto calls = s.engine.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0]["input"].get<std::string>().find("current_lesson_hours"), std::string::npos);
    const bool has = calls[1]["input"].get<std::string>().find("current_lesson_hours") != std::string::npos;
    EXPECT_EQ(has, c.second_has_current);
    // The hash is kept after a full solve whatever the engine's version; the version decides only
    // whether the placements are sent. A class scope leaves no entry for version 1.
    EXPECT_EQ(s.control->last_input_hashes.count(1), c.scope == SolveScope::full() ? 1u : 0u);
  }
}

TEST(FullSolve, WithoutAnEngineNoCommandStarts) {
  for (const char* command : {"solve_schedule", "solve_schedule_partial", "solve_schedule_compact"}) {
    SolveSchool s;
    s.engine.point_at((s.engine.dir() / "missing.exe").string());
    // The flag is raised beforehand, so a command that cleared it before looking for the engine
    // would be noticed.
    s.control->cancel_requested = true;
    Answer a = s.call(command, R"({"scheduleId":1})");
    EXPECT_EQ(a.json, R"({"error_code":"ENGINE_NOT_INSTALLED"})") << command;
    EXPECT_TRUE(s.control->cancel_requested.load()) << command;  // the flag is left alone
  }
}

}  // namespace
}  // namespace orv::test
