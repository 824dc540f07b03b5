// The engine's duty mode run as a child process on generated rosters, every answer judged
// by the duty checker.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "bench/duty_rosters.h"
#include "engine/duty_checker.h"
#include "engine/engine_process.h"

namespace {

using engine_test::run_engine;
using engine_test::TempFolder;
using nlohmann::json;

using duty_rosters::duty_doc;
using duty_rosters::DutyShape;

// The engine reads its document from a file, which must outlive the run: `tmp` is removed only on
// return, after run_engine has waited for the process. The exit code is expected to be 0 for every
// document, refused ones too, since a refusal is an answer with a status. EXPECT lets the function
// go on to return a value; output that is not JSON then makes answer() throw, which fails the
// test.
json solve_duty(const json& in) {
  TempFolder tmp;
  auto run = run_engine({"duty", tmp.write("duty.json", in.dump())});
  EXPECT_EQ(run.exit_code, 0);
  return run.answer();
}

// Joins the checker's lines so that a comparison with "" shows every broken rule in the failure
// message, not just how many there were.
std::string rule_breaks(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += s + "\n";
  return out;
}

TEST(EngineDuty, GeneratedRostersKeepEveryRule) {
  struct Case {
    const char* name;
    DutyShape shape;
    const char* status;
  };
  // Fields a shape doesn't name keep DutyShape's defaults. The "partial" case can't be filled
  // whatever the draw: its counts ask for 3 + 2 = 5 teachers a day, and 4 teachers with at most
  // one duty a day fill 4 at the most.
  std::vector<Case> cases = {
      {"one week, room to spare", {}, "ok"},
      {"two weeks, location rotation", {.teachers = 40, .weeks = 2, .counts = {3, 2, 1}, .fixed_days = true, .seed = 2}, "ok"},
      {"three weeks, varying days", {.teachers = 30, .weeks = 3, .counts = {2, 2}, .vary_days = true, .seed = 3}, "ok"},
      {"four weeks, many marked days", {.teachers = 25, .weeks = 4, .counts = {2, 2}, .candidate_percent = 50, .marked_percent = 60, .seed = 4}, "ok"},
      {"too few teachers", {.teachers = 4, .counts = {3, 2}, .seed = 5}, "partial"},
      {"six school days, no fixed duty", {.teachers = 15, .school_days = 6, .counts = {1, 1, 1}, .fixed_percent = 0, .seed = 6}, "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json in = duty_doc(c.shape);
    const json ans = solve_duty(in);
    EXPECT_EQ(ans["status"], c.status) << ans.dump();
    EXPECT_EQ(rule_breaks(engine_test::check_duty_answer(in, ans)), "");
  }
}

// The checker accepts "no_solution" only if no teacher without a fixed duty that day has a
// candidate day among the duty days, so it confirms here that the roster really leaves nobody to
// place.
TEST(EngineDuty, NothingToPlaceIsNoSolution) {
  DutyShape s{.teachers = 3, .candidate_percent = 0, .fixed_percent = 0};
  const json in = duty_doc(s);
  const json ans = solve_duty(in);
  EXPECT_EQ(ans["status"], "no_solution");
  EXPECT_EQ(rule_breaks(engine_test::check_duty_answer(in, ans)), "");
}

TEST(EngineDuty, FixedDutiesAloneAnswerOk) {
  json in = duty_doc({.teachers = 3, .candidate_percent = 0, .fixed_percent = 0});
  // With no locations there is no open place, so the answer is "ok" although the engine places
  // nothing itself.
  in["locations"] = json::array();
  in["assigned"] = {{{"teacher_id", 2}, {"day", 6}, {"location_id", 9}}};  // a day and place not sent: kept
  const json ans = solve_duty(in);
  EXPECT_EQ(ans["status"], "ok");
  // Compared as a whole: a second cell, or another key in this one, would fail too.
  EXPECT_EQ(ans["assignments"], json::array({{{"teacher_id", 2}, {"day", 6}, {"location_id", 9}}}));
}

// With rotation "location" a teacher's weekdays are a rule: the same in every week, as
// long as the locks and the lessons leave room for it, which these rosters do. The demand
// is met and the checker judges the evening out by whole weekdays.
TEST(EngineDuty, FixedDaysAreTheSameWeekdaysInEveryWeek) {
  struct Case {
    const char* name;
    DutyShape shape;
  };
  // The first case's 120 duties are 2 + 1 + 1 + 2 = 6 places on 5 days in 4 weeks. The last has 2
  // * 5 * 3 = 30 duties for 10 teachers, 3 each, which is exactly one weekday kept through all
  // three weeks.
  const Case cases[] = {
      {"four weeks, lessons on 0 to 5 weekdays, 120 duties",
       {.teachers = 22, .weeks = 4, .counts = {2, 1, 1, 2}, .fixed_percent = 0, .fixed_days = true, .lessons_every_week = true}},
      {"two weeks with locks", {.teachers = 30, .weeks = 2, .counts = {2, 2, 1}, .fixed_percent = 10, .fixed_days = true,
                                .seed = 2, .lessons_every_week = true}},
      {"two weeks with locks, another draw", {.teachers = 26, .weeks = 2, .counts = {2, 1, 1, 2}, .fixed_percent = 8,
                                              .fixed_days = true, .seed = 7, .lessons_every_week = true}},
      {"three weeks", {.teachers = 25, .weeks = 3, .counts = {2, 2}, .fixed_percent = 4, .fixed_days = true, .seed = 3,
                       .lessons_every_week = true}},
      {"ten teachers free every day, three weeks",
       {.teachers = 10, .weeks = 3, .counts = {1, 1}, .candidate_percent = 100, .marked_percent = 0, .fixed_percent = 0,
        .fixed_days = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json in = duty_doc(c.shape);
    const json ans = solve_duty(in);
    EXPECT_EQ(ans["status"], "ok") << ans.dump();
    EXPECT_EQ(rule_breaks(engine_test::check_duty_answer(in, ans)), "");
    // The checker doesn't compare a teacher's weekdays between weeks, so that rule is counted
    // apart.
    const auto r = duty_rosters::rotation_of(in, ans);
    EXPECT_EQ(r.unequal_weekdays, 0) << "of " << r.teachers << " teachers";
  }
}

// With varied days a teacher keeps no weekday twice where the cycle has room for that:
// like teachers (free every day, no day preferred), one or two duties each a week, over as
// many weeks as there are school days or fewer.
TEST(EngineDuty, VaryDaysRepeatNoWeekdayThatCanBeAvoided) {
  struct Case {
    int teachers, weeks;
    std::vector<int> counts;
  };
  // Each case has as many places a week as teachers, for instance (2 + 1) * 5 = 15 for 15
  // teachers, so an even share is one duty a week. Over five weeks that leaves no slack: each
  // teacher needs all five weekdays once.
  const Case cases[] = {{10, 2, {1, 1}}, {10, 3, {1, 1}}, {10, 4, {1, 1}}, {10, 5, {1, 1}}, {20, 4, {2, 2}}, {15, 4, {2, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.teachers) + " teachers, " + std::to_string(c.weeks) + " weeks");
    const json in = duty_doc({.teachers = c.teachers, .weeks = c.weeks, .counts = c.counts, .candidate_percent = 100,
                              .marked_percent = 0, .fixed_percent = 0, .spreads = 1, .vary_days = true});
    const json ans = solve_duty(in);
    EXPECT_EQ(ans["status"], "ok") << ans.dump();
    EXPECT_EQ(rule_breaks(engine_test::check_duty_answer(in, ans)), "");
    EXPECT_EQ(duty_rosters::rotation_of(in, ans).repeats, 0);
  }
}

TEST(EngineDuty, TheHigherSpreadWinsAmongEquals) {
  json in = {{"days", {0, 1, 2, 3, 4}}, {"locations", {{{"location_id", 1}, {"count", 1}}}}, {"teachers", json::array()},
             {"assigned", json::array()}, {"time_limit_seconds", 10}, {"day_rules", true}};
  // Teacher t + 1 has spread 7 on day (t + 2) % 5 and 1 elsewhere: teacher 1 prefers day 2,
  // teacher 4 day 0. The five preferred days all differ and each day has one place, so everyone
  // can have theirs.
  for (int t = 0; t < 5; ++t) {
    json days = json::array();
    for (int d = 0; d < 5; ++d) days.push_back({{"day", d}, {"spread", d == (t + 2) % 5 ? 7 : 1}});
    in["teachers"].push_back({{"teacher_id", t + 1}, {"days", days}});
  }
  const json ans = solve_duty(in);
  // The size is asserted first because the loop below would pass on an empty list.
  ASSERT_EQ(ans["assignments"].size(), 5u) << ans.dump();
  for (const json& c : ans["assignments"]) EXPECT_EQ(c["day"], (c["teacher_id"].get<int>() - 1 + 2) % 5) << c.dump();
}

TEST(EngineDuty, AnswersWithinAZeroBudgetAndRefusesBrokenDocuments) {
  json in = duty_doc({.teachers = 60, .weeks = 4, .seed = 9});
  in["time_limit_seconds"] = 0;
  const json ans = solve_duty(in);
  EXPECT_EQ(ans["status"], "ok");
  // Only the evening out is waived; open places and the order of the marks are still judged.
  EXPECT_EQ(rule_breaks(engine_test::check_duty_answer(in, ans, {.even = false})), "");

  struct Broken {
    const char* edit;
    std::function<void(json&)> change;
  } broken[] = {
      {"day past the cycle", [](json& d) { d["days"].push_back(28); }},
      {"teacher twice", [](json& d) { d["teachers"].push_back(d["teachers"][0]); }},
      {"fixed teacher-day twice", [](json& d) {
         // The two cells agree in their location as well: a repeated teacher and day is refused
         // even when the entries don't contradict each other.
         const json cell = {{"teacher_id", 1}, {"day", 3}, {"location_id", 1}};
         d["assigned"] = {cell, cell};
       }},
      {"count as text", [](json& d) { d["locations"][0]["count"] = "2"; }},
      {"mark 3", [](json& d) { d["teachers"][0]["days"] = {{{"day", 0}, {"spread", 0}, {"last_resort", 3}}}; }},
  };
  for (const Broken& b : broken) {
    // Built anew for each case, so that every document carries one fault only and a refusal can't
    // stem from an earlier edit.
    json d = duty_doc({.teachers = 5, .seed = 11});
    b.change(d);
    EXPECT_EQ(solve_duty(d)["status"], "invalid_input") << b.edit;
  }
}

}  // namespace
