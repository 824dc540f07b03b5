// The engine's duty mode run as a child process on generated rosters, every answer judged
// by the duty checker.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>

#include "engine/duty_checker.h"
#include "engine/engine_process.h"

namespace {

using engine_test::run_engine;
using engine_test::TempFolder;
using nlohmann::json;

struct DutyShape {
  int teachers = 20;
  int weeks = 1;
  int school_days = 5;
  std::vector<int> counts = {2, 1};  // per location
  int candidate_percent = 70;
  int marked_percent = 20;  // of the candidate days, half 1 and half 2
  int fixed_percent = 5;
  bool fixed_days = false;
  bool vary_days = false;
  unsigned seed = 1;
};

json duty_doc(const DutyShape& s) {
  std::mt19937 rng(s.seed);
  auto pct = [&](int p) { return int(rng() % 100) < p; };
  json in = {{"days", json::array()}, {"locations", json::array()}, {"teachers", json::array()}, {"assigned", json::array()}};
  auto day = [&](int w, int d) { return s.weeks >= 2 ? w * 7 + d : d; };
  for (int w = 0; w < s.weeks; ++w)
    for (int d = 0; d < s.school_days; ++d) in["days"].push_back(day(w, d));
  for (std::size_t l = 0; l < s.counts.size(); ++l) in["locations"].push_back({{"location_id", l + 1}, {"count", s.counts[l]}});
  for (int t = 1; t <= s.teachers; ++t) {
    json days = json::array();
    for (int w = 0; w < s.weeks; ++w)
      for (int d = 0; d < s.school_days; ++d) {
        if (pct(s.fixed_percent)) {
          in["assigned"].push_back({{"teacher_id", t}, {"day", day(w, d)}, {"location_id", 1 + rng() % s.counts.size()}});
          continue;
        }
        if (!pct(s.candidate_percent)) continue;
        json cd = {{"day", day(w, d)}, {"spread", rng() % 8}};
        if (pct(s.marked_percent)) cd["last_resort"] = 1 + rng() % 2;
        days.push_back(cd);
      }
    in["teachers"].push_back({{"teacher_id", t}, {"days", days}});
  }
  in["time_limit_seconds"] = 10;
  in["day_rules"] = true;
  if (s.weeks >= 2) {
    in["weeks"] = s.weeks;
    in["fixed_days"] = s.fixed_days;
    if (s.vary_days) in["vary_days"] = true;
  }
  return in;
}

json solve_duty(const json& in) {
  TempFolder tmp;
  auto run = run_engine({"duty", tmp.write("duty.json", in.dump())});
  EXPECT_EQ(run.exit_code, 0);
  return run.answer();
}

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

TEST(EngineDuty, NothingToPlaceIsNoSolution) {
  DutyShape s{.teachers = 3, .candidate_percent = 0, .fixed_percent = 0};
  const json in = duty_doc(s);
  const json ans = solve_duty(in);
  EXPECT_EQ(ans["status"], "no_solution");
  EXPECT_EQ(rule_breaks(engine_test::check_duty_answer(in, ans)), "");
}

TEST(EngineDuty, FixedDutiesAloneAnswerOk) {
  json in = duty_doc({.teachers = 3, .candidate_percent = 0, .fixed_percent = 0});
  in["locations"] = json::array();
  in["assigned"] = {{{"teacher_id", 2}, {"day", 6}, {"location_id", 9}}};  // a day and place not sent: kept
  const json ans = solve_duty(in);
  EXPECT_EQ(ans["status"], "ok");
  EXPECT_EQ(ans["assignments"], json::array({{{"teacher_id", 2}, {"day", 6}, {"location_id", 9}}}));
}

// Ten teachers free every day, ten places a week: each teacher keeps one duty a week.
json one_each_week(int weeks, bool fixed_days, bool vary_days) {
  DutyShape s{.teachers = 10, .weeks = weeks, .counts = {1, 1}, .candidate_percent = 100, .marked_percent = 0,
          .fixed_percent = 0, .fixed_days = fixed_days, .vary_days = vary_days};
  return duty_doc(s);
}

std::map<long, std::vector<long>> weekdays_by_teacher(const json& ans) {
  std::map<long, std::vector<long>> out;
  for (const json& c : ans["assignments"]) out[c["teacher_id"].get<long>()].push_back(c["day"].get<long>() % 7);
  return out;
}

TEST(EngineDuty, FixedDaysKeepTheWeekdayAndVaryDaysChangeIt) {
  {
    const json in = one_each_week(3, true, false);
    const json ans = solve_duty(in);
    EXPECT_EQ(rule_breaks(engine_test::check_duty_answer(in, ans)), "");
    for (auto& [t, wd] : weekdays_by_teacher(ans)) {
      ASSERT_EQ(wd.size(), 3u) << t;
      EXPECT_TRUE(wd[0] == wd[1] && wd[1] == wd[2]) << "teacher " << t;
    }
  }
  {
    const json in = one_each_week(3, false, true);
    const json ans = solve_duty(in);
    EXPECT_EQ(rule_breaks(engine_test::check_duty_answer(in, ans)), "");
    for (auto& [t, wd] : weekdays_by_teacher(ans)) {
      ASSERT_EQ(wd.size(), 3u) << t;
      EXPECT_EQ(std::set<long>(wd.begin(), wd.end()).size(), 3u) << "teacher " << t;
    }
  }
}

TEST(EngineDuty, TheHigherSpreadWinsAmongEquals) {
  json in = {{"days", {0, 1, 2, 3, 4}}, {"locations", {{{"location_id", 1}, {"count", 1}}}}, {"teachers", json::array()},
             {"assigned", json::array()}, {"time_limit_seconds", 10}, {"day_rules", true}};
  for (int t = 0; t < 5; ++t) {
    json days = json::array();
    for (int d = 0; d < 5; ++d) days.push_back({{"day", d}, {"spread", d == (t + 2) % 5 ? 7 : 1}});
    in["teachers"].push_back({{"teacher_id", t + 1}, {"days", days}});
  }
  const json ans = solve_duty(in);
  ASSERT_EQ(ans["assignments"].size(), 5u) << ans.dump();
  for (const json& c : ans["assignments"]) EXPECT_EQ(c["day"], (c["teacher_id"].get<int>() - 1 + 2) % 5) << c.dump();
}

TEST(EngineDuty, AnswersWithinAZeroBudgetAndRefusesBrokenDocuments) {
  json in = duty_doc({.teachers = 60, .weeks = 4, .seed = 9});
  in["time_limit_seconds"] = 0;
  const json ans = solve_duty(in);
  EXPECT_EQ(ans["status"], "ok");
  EXPECT_EQ(rule_breaks(engine_test::check_duty_answer(in, ans, {.even = false})), "");

  struct Broken {
    const char* edit;
    std::function<void(json&)> change;
  } broken[] = {
      {"day past the cycle", [](json& d) { d["days"].push_back(28); }},
      {"teacher twice", [](json& d) { d["teachers"].push_back(d["teachers"][0]); }},
      {"fixed teacher-day twice", [](json& d) {
         const json cell = {{"teacher_id", 1}, {"day", 3}, {"location_id", 1}};
         d["assigned"] = {cell, cell};
       }},
      {"count as text", [](json& d) { d["locations"][0]["count"] = "2"; }},
      {"mark 3", [](json& d) { d["teachers"][0]["days"] = {{{"day", 0}, {"spread", 0}, {"last_resort", 3}}}; }},
  };
  for (const Broken& b : broken) {
    json d = duty_doc({.teachers = 5, .seed = 11});
    b.change(d);
    EXPECT_EQ(solve_duty(d)["status"], "invalid_input") << b.edit;
  }
}

}  // namespace
