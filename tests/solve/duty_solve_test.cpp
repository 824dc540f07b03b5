// The duty roster solve through the real dispatcher, the fake engine as a real child
// process: what reaches the engine, what is written, and every way the solve stops
// before anything of the roster changes.
#include <gtest/gtest.h>

#include <future>

#include "app/engine/engine_time.h"
#include "app/solve/duty_solve.h"
#include "app/solve/full_solve.h"
#include "fixture.h"
#include "support/inheritable_connection.h"
#include "support/processes.h"

namespace orv::test {
namespace {

using namespace std::chrono_literals;
using Cells = std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t>>;

constexpr std::string_view kSolveRoster = R"({"dutyScheduleId":1,"lessonScheduleId":1})";

// What the school's roster sends: teacher 1 on Monday, teacher 2 on Tuesday as a last resort.
constexpr std::string_view kDocument =
    R"({"days":[0,1,2,3,4],"locations":[{"location_id":1,"count":1}],)"
    R"("teachers":[{"teacher_id":1,"days":[{"day":0,"spread":1}]},)"
    R"({"teacher_id":2,"days":[{"day":1,"spread":0,"last_resort":1}]}],)"
    R"("assigned":[],"time_limit_seconds":10,"day_rules":true})";

// Wraps a list of rows in an answer with status ok, so that a case built with it can only be
// refused for the rows themselves.
std::string rows(const std::string& list) { return R"({"status":"ok","assignments":)" + list + "}"; }
// Fits kDocument exactly: teacher 1 on day 0 and teacher 2 on day 1, the one day each is offered,
// with a single duty at location 1 on each day.
const std::string kGoodRows = rows(R"([{"teacher_id":1,"day":0,"location_id":1},{"teacher_id":2,"day":1,"location_id":1}])");
// A cell by hand, in the later slot, which a solve replaces.
const Cells kByHand = {{0, 1, 3, 1, 2}};

// The solve school with a duty roster that already holds one cell. Tests compare with that cell to
// tell an untouched roster from a rewritten one.
struct DutySchool : SolveSchool {
  DutySchool() {
    place_earlier();
    add_duty_roster();
    // Needs the roster from the call above. Day 3 is not offered to teacher 1 in kDocument and
    // slot 2 is not the one a solve writes, so this cell cannot be mistaken for a solved one.
    ok("set_duty_assignment",
       R"({"dutyScheduleId":1,"input":{"teacher_id":1,"day":3,"duty_location_id":1,"time_slot_id":2}})");
    host.event_type = "solve_duty";
  }
  // The engine runs that were not version probes.
  std::vector<Json> runs() {
    // A probe is recognised by its whole argument list, so a run with other arguments is still
    // counted.
    std::vector<Json> out;
    for (const Json& c : engine.calls())
      if (c["args"] != Json::array({"--version"})) out.push_back(c);
    return out;
  }
  // Calls the flow without the dispatcher and hands it the recording host, whose events the tests
  // can then read.
  Result<std::uint64_t> solve() { return solve::run_duty_solve(pool(), *control, host, 1, 1); }
};

TEST(DutySolve, TheEngineFillsTheRosterInItsFirstSlot) {
  DutySchool s;
  s.engine.script(answer(kGoodRows));
  Answer a = s.call("solve_duty_schedule", kSolveRoster);
  EXPECT_EQ(a.kind, Answer::Resolved);
  EXPECT_EQ(a.json, "2");  // a bare number
  // Both cells are in week 0 and slot 1, and the cell placed by hand is gone: a solve replaces the
  // roster instead of adding to it.
  EXPECT_EQ(s.duty_cells(), (Cells{{0, 1, 0, 1, 1}, {0, 2, 1, 1, 1}}));
  auto runs = s.runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["args"][0], "duty");
  EXPECT_EQ(runs[0]["max_time"], nullptr);  // the document carries the limit
  // Compared as text, so a changed key order in the document fails here as much as a changed
  // value.
  EXPECT_EQ(runs[0]["input"], kDocument);
  EXPECT_EQ(read_file(s.engine.dir() / "last_duty_input.json"), kDocument);
}

// The engine is a program of its own: of this one's open files it gets none, not even a
// connection that was opened without close-on-exec.
TEST(DutySolve, TheEngineHoldsOnlyItsThreeStreams) {
  DutySchool s;
  s.engine.script(answer(kGoodRows));
  // Opened before the solve and kept until the test ends, so it is open at the moment the engine
  // process is started.
  InheritableConnection connection;
  ASSERT_TRUE(connection.open());
  ASSERT_TRUE(s.solve().ok());
  ASSERT_EQ(s.runs().size(), 1u);
  // Goes through all calls, not only runs(), so the version probe is held to the same rule if
  // there is one. The assertion above keeps the loop from passing on an empty list.
  for (const Json& c : s.engine.calls()) EXPECT_EQ(c["fds"], Json::array({0, 1, 2})) << c["args"];
}

TEST(DutySolve, EveryRunIsOneEventWithItsWord) {
  struct EventCase {
    std::string name;
    Json script;
    std::string code, word;
  };
  // Several failures share the word error, and only the code tells them apart. The partial answer
  // carries a row that fits the document and is refused all the same. In the last case teacher 1
  // is offered day 0 only, so day 1 turns an ok answer into an error.
  const std::vector<EventCase> cases = {
      {"ok", answer(kGoodRows), "ok", "ok"},
      {"no solution", answer(R"({"status":"no_solution"})"), "SOLVER_NO_SOLUTION", "no_solution"},
      {"the engine's timeout", answer(R"({"status":"timeout"})"), "SOLVER_TIMEOUT", "timeout"},
      {"a partial answer is a failure", answer(R"({"status":"partial","assignments":[{"teacher_id":1,"day":0,"location_id":1}]})"), "SOLVER_FAILED", "error"},
      {"invalid input", answer(R"({"status":"invalid_input","error_code":"x"})"), "SOLVER_INVALID_INPUT", "error"},
      {"rows the document never offered", answer(rows(R"([{"teacher_id":1,"day":1,"location_id":1}])")),
       "SOLVER_INVALID_OUTPUT", "error"},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.name);
    DutySchool s;
    // The payload read below is optional; the case sets consent before the solve so that the event
    // carries one.
    s.host.consent = true;
    s.engine.script(c.script);
    EXPECT_EQ(coded(s.solve()), c.code);
    // Stops the test unless there is exactly one event, because the next line reads the first one
    // without checking.
    ASSERT_EQ(s.host.words(), std::vector<std::string>{"duty/" + c.word});
    const Json& payload = *s.host.events[0].payload;
    EXPECT_EQ(payload["status"], c.word);
    // Refused rows are not reported either: the output is empty even where the engine did send
    // assignments.
    EXPECT_EQ(payload["output"].size(), c.word == "ok" ? 2u : 0u);
    if (c.word != "ok") { EXPECT_EQ(s.duty_cells(), kByHand); }
  }
}

// Each row breaks one rule of the document; none may reach the roster.
TEST(DutySolve, RowsThatDoNotFitTheDocumentLeaveTheRosterAsItWas) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a teacher never sent", R"([{"teacher_id":9,"day":0,"location_id":1}])"},
      {"a day not offered to the teacher", R"([{"teacher_id":2,"day":0,"location_id":1}])"},
      {"a location never sent", R"([{"teacher_id":1,"day":0,"location_id":7}])"},
      {"two duties of one teacher-day",
       R"([{"teacher_id":1,"day":0,"location_id":1},{"teacher_id":1,"day":0,"location_id":1}])"},
      {"a location past its count",
       R"([{"teacher_id":1,"day":0,"location_id":1},{"teacher_id":2,"day":0,"location_id":1}])"},
      {"a day outside the week", R"([{"teacher_id":1,"day":9,"location_id":1}])"},
  };
  for (const auto& [name, list] : cases) {
    SCOPED_TRACE(name);
    DutySchool s;
    // The status is ok in each case, so the refusal has to come from checking the rows against the
    // document that was sent.
    s.engine.script(answer(rows(list)));
    EXPECT_EQ(s.call("solve_duty_schedule", kSolveRoster).json, R"({"error_code":"SOLVER_INVALID_OUTPUT"})");
    EXPECT_EQ(s.duty_cells(), kByHand);
  }
}

// Each of these ends the solve before the engine runs and sends no event.
TEST(DutySolve, WhatFailsBeforeTheEngineRuns) {
  // An empty prepare leaves the school as built. An empty answer means that only the rejection is
  // checked, not its text.
  struct EarlyCase {
    std::string name;
    std::function<void(DutySchool&)> prepare;
    std::string args, answer;
  };
  const std::vector<EarlyCase> cases = {
      {"a roster without time slots", [](DutySchool& s) { s.sql("DELETE FROM duty_time_slots;"); },
       std::string(kSolveRoster), R"({"error_code":"SOLVER_FAILED"})"},
      {"an unknown lesson timetable version", nullptr, R"({"dutyScheduleId":1,"lessonScheduleId":9})",
       R"({"error_code":"NOT_FOUND","field":"lessonScheduleId"})"},
      {"an unknown roster", nullptr, R"({"dutyScheduleId":9,"lessonScheduleId":1})", R"({"error_code":"NOT_FOUND"})"},
      {"an engine too old for a cycle of two weeks",
       [](DutySchool& s) {
         // Replaces the script set by the loop, so the engine now reports this version. The cycle
         // of two weeks is then stored without complaint; it is the solve that refuses it.
         s.engine.script({{"version", {{"stdout", R"({"engine_version":"1.0.15"})"}}}});
         s.ok("set_duty_cycle", R"({"dutyScheduleId":1,"cycle":{"cycle_weeks":2,"rotation":"location"}})");
       },
       std::string(kSolveRoster), R"({"error_code":"ENGINE_TOO_OLD"})"},
      {"an engine too old for rules other than the defaults",
       [](DutySchool& s) {
         // The cycle stays as it was here, so the stored rules alone make this version too old.
         s.engine.script({{"version", {{"stdout", R"({"engine_version":"1.0.14"})"}}}});
         s.ok("set_duty_rules", R"({"dutyScheduleId":1,"rules":{"no_lesson_days":"never",)"
                                R"("few_lesson_days":"last_resort","few_lesson_threshold":3}})");
       },
       std::string(kSolveRoster), R"({"error_code":"ENGINE_TOO_OLD"})"},
      {"no engine installed", [](DutySchool& s) { s.engine.point_at((s.engine.dir() / "missing.exe").string()); },
       std::string(kSolveRoster), R"({"error_code":"ENGINE_NOT_INSTALLED"})"},
      {"no lesson timetable version given", nullptr, R"({"dutyScheduleId":1})", ""},
  };
  for (const EarlyCase& c : cases) {
    SCOPED_TRACE(c.name);
    DutySchool s;
    s.engine.script(answer(kGoodRows));
    // Calling an empty std::function throws, and several cases pass nullptr.
    if (c.prepare) c.prepare(s);
    Answer a = s.call("solve_duty_schedule", c.args);
    EXPECT_EQ(a.kind, Answer::Rejected) << a.json;
    if (!c.answer.empty()) { EXPECT_EQ(a.json, c.answer); }
    // Version probes are filtered out of runs(), so the engine may have been asked its version,
    // but it was never given a roster to solve.
    EXPECT_TRUE(s.runs().empty());
    // Deleting the time slots takes the cell placed by hand with them, so that case starts and
    // ends with an empty roster.
    EXPECT_EQ(s.duty_cells(), c.name == "a roster without time slots" ? Cells{} : kByHand);
  }
  // The same through the flow itself: no event is sent.
  DutySchool s;
  s.sql("DELETE FROM duty_time_slots;");
  EXPECT_EQ(coded(s.solve()), "SOLVER_FAILED");
  EXPECT_TRUE(s.host.events.empty());
}

// The engine is held in the middle of its run while the cycle changes. Its rows still fit the
// document it was given, but that document no longer describes the roster, so the solve must
// refuse them.
TEST(DutySolve, ACycleChangedWhileTheEngineRanIsRefused) {
  const std::vector<std::pair<std::string, std::string>> changes = {
      {"one week to two", R"({"cycle_weeks":2,"rotation":"location"})"},
      {"one week to three with the other rotation", R"({"cycle_weeks":3,"rotation":"day_and_location"})"},
  };
  for (const auto& [name, cycle] : changes) {
    SCOPED_TRACE(name);
    DutySchool s;
    const auto release = s.engine.record_dir() / "release";
    Json script = answer(kGoodRows);
    script["wait_for_file"] = release.string();
    s.engine.script(script);
    auto solving = s.start("solve_duty_schedule", kSolveRoster);
    // The change must come after the engine has started. Made earlier, it could become part of the
    // document, and there would be nothing to refuse.
    ASSERT_TRUE(eventually([&] { return !s.runs().empty(); }));
    s.ok("set_duty_cycle", R"({"dutyScheduleId":1,"cycle":)" + cycle + "}");
    // Lets the engine answer only now, when the new cycle is stored.
    write_file(release, "");
    Answer a = solving.get();
    EXPECT_EQ(a.json, R"({"error_code":"DUTY_CYCLE_CHANGED"})");
    EXPECT_EQ(s.duty_cells(), kByHand);
  }
}

TEST(DutySolve, ACancelStopsTheEngineAndWritesNothing) {
  DutySchool s;
  s.engine.script({{"hang", true}});
  auto solving = s.start("solve_duty_schedule", kSolveRoster);
  // Waits for the real run, not the version probe, so that the cancel meets an engine that is
  // already working.
  ASSERT_TRUE(eventually([&] { return !s.runs().empty(); }));
  EXPECT_EQ(s.call("cancel_solve").json, "null");
  EXPECT_EQ(solving.get().json, R"({"error_code":"SOLVER_CANCELLED"})");
  // Polled, because the process may disappear a little later than the command's answer arrives.
  EXPECT_TRUE(eventually([&] { return process_ended(std::to_string(s.runs()[0]["pid"].get<int>())); }));
  EXPECT_EQ(s.duty_cells(), kByHand);
}

// A cancel that arrives before the engine waits is read from the flag once the output has
// ended; the start of a solve of the other kind in between must not clear it.
TEST(DutySolve, TheTwoKindsOfSolveNeverClearEachOthersCancel) {
  {
    DutySchool s;
    s.engine.script(answer(kGoodRows));
    // The cancel sets the flag of each kind, and the exchange then clears the timetable's, as a
    // starting timetable solve would. If the two kinds shared one flag, the cancel would be lost
    // here and the good rows would be written.
    s.host.on_version = [&] {
      s.control->request_cancel();
      s.control->cancel_flag(SolveKind::Timetable).exchange(false);  // a timetable solve starts
    };
    EXPECT_EQ(coded(s.solve()), "SOLVER_CANCELLED");
    EXPECT_EQ(s.host.words(), std::vector<std::string>{"duty/cancelled"});
    EXPECT_EQ(s.duty_cells(), kByHand);
  }
  {
    // The same with the roles exchanged. The plain school has no earlier placements of its own, so
    // they are added for the comparison at the end.
    SolveSchool s;
    s.place_earlier();
    s.engine.script(answer(answer_ok()));
    s.host.on_version = [&] {
      s.control->request_cancel();
      s.control->cancel_flag(SolveKind::Duty).exchange(false);  // a duty solve starts
    };
    auto r = solve::run_full_solve(s.pool(), *s.control, 1, solver::SolveScope::full(), std::nullopt, s.host);
    EXPECT_EQ(coded(r), "SOLVER_CANCELLED");
    EXPECT_EQ(s.placements(), kEarlier);
  }
}

}  // namespace
}  // namespace orv::test
