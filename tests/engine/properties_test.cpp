// Every "ok" answer the engine gives for generated schools passes the checker.
#include <gtest/gtest.h>

#include <functional>

#include "bench/full_week_school.h"
#include "engine/checker.h"
#include "engine/engine_process.h"
#include "engine/short_school.h"
#include "support/school_generator.h"

namespace {

using engine_test::solve;
using nlohmann::json;

struct Case {
  const char* name;
  school_gen::Shape shape;
};

school_gen::Shape shape(int classes, bool features, uint64_t seed, int periods = 8) {
  school_gen::Shape s;
  s.classes = classes;
  s.periods = periods;
  s.divisions = s.co_taught = s.blocked = s.teacher_rules = features;
  s.seed = seed;
  return s;
}

std::vector<std::string> solve_and_check(const json& doc, const std::map<std::string, std::string>& env = {}) {
  auto run = solve(doc, env);
  EXPECT_EQ(run.exit_code, 0);
  return checker::broken_rules(doc, run.answer());
}

TEST(EngineProperties, GeneratedSchoolsGetTimetablesThatKeepEveryRule) {
  const Case cases[] = {
      {"small plain", shape(6, false, 1)},         {"small plain 2", shape(6, false, 2)},
      {"small features", shape(6, true, 3)},       {"small features 2", shape(8, true, 4)},
      {"small tight day", shape(6, true, 5, 7)},   {"medium plain", shape(20, false, 6)},
      {"medium features", shape(20, true, 7)},     {"medium features 2", shape(20, true, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json doc = school_gen::generate(c.shape);
    EXPECT_EQ(solve_and_check(doc), std::vector<std::string>{});
    // Each method alone must find a timetable that keeps every rule too.
    for (const char* method : {"chains", "complete"}) {
      SCOPED_TRACE(method);
      EXPECT_EQ(solve_and_check(doc, {{"SCHED_METHOD", method}}), std::vector<std::string>{});
    }
  }
}

// Full weeks: every class hour carries a lesson and teachers have unavailable hours,
// most days and daily minimums. The timetable each school was drawn from keeps every
// rule (or the generator, not the engine, would be at fault), and the engine finds one.
TEST(EngineProperties, FullWeekSchoolsGetTimetablesThatKeepEveryRule) {
  struct FullCase { const char* name; int classes, periods; uint64_t seed; };
  const FullCase cases[] = {{"four classes, 25 hours", 4, 5, 1}, {"six classes, 25 hours", 6, 5, 2},
                            {"six classes, 30 hours", 6, 6, 3}, {"eight classes, 25 hours", 8, 5, 4}};
  for (const FullCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto school = orv::bench::full_week_school(
        {.classes = c.classes, .periods = c.periods, .teacher_rules = true, .seed = c.seed});
    EXPECT_EQ(checker::broken_rules(school.doc, school.planted), std::vector<std::string>{});
    for (const char* method : {"", "complete"}) {
      SCOPED_TRACE(method);
      auto run = solve(school.doc, {{"SCHED_METHOD", method}});
      ASSERT_EQ(run.answer()["status"], "ok");
      EXPECT_EQ(checker::broken_rules(school.doc, run.answer()), std::vector<std::string>{});
    }
  }
}

// A full week made short (classes given more hours than their week holds): the shortfall
// is the only obstacle, so the partial mode leaves no more than it off, whichever method
// runs.
TEST(EngineProperties, PartialLeavesNoMoreThanTheShortfallOff) {
  struct ShortCase { const char* name; int classes, periods; uint64_t seed; std::vector<int> extra; };
  const ShortCase cases[] = {{"one hour short", 6, 5, 2, {1}},
                             {"twelve hours short over four classes", 8, 5, 4, {3, 3, 4, 2}},
                             {"six hours short, 30-hour week", 6, 6, 3, {5, 1}}};
  for (const ShortCase& c : cases) {
    SCOPED_TRACE(c.name);
    json doc = orv::bench::full_week_school(
                   {.classes = c.classes, .periods = c.periods, .teacher_rules = true, .seed = c.seed})
                   .doc;
    const int shortfall = engine_test::make_short(doc, c.extra);
    // The search ends once it proves the fewest; the budget only has to outlast a loaded machine.
    doc["partial"] = {{"budget_seconds", 300.0}, {"enabled", true}};
    for (const char* method : {"", "complete"}) {
      SCOPED_TRACE(method);
      json answer = solve(doc, {{"SCHED_METHOD", method}}).answer();
      ASSERT_EQ(answer["status"], "partial");
      EXPECT_EQ(checker::broken_rules(doc, answer, true), std::vector<std::string>{});
      EXPECT_EQ(answer["stats"]["unplaced_hours"], shortfall);
      EXPECT_EQ(answer["stats"]["placed_hours"].get<int>() + shortfall, answer["stats"]["total_hours"].get<int>());
      EXPECT_TRUE(answer["stats"]["optimal"].get<bool>());
    }
  }
}

TEST(EngineProperties, KeptHoursStayWhereTheyAre) {
  json doc = school_gen::generate(shape(8, true, 11));
  json first = solve(doc).answer();
  ASSERT_EQ(first["status"], "ok");
  // Keep every third lesson wholly and the first hour of every fifth where the first
  // answer put it, then solve again from scratch.
  std::map<int64_t, std::vector<int>> placed;
  for (const json& l : first["lessons"])
    for (const json& b : l["lesson_hours"])
      for (int h = b[0]; h <= b[1].get<int>(); ++h) placed[l["class_lesson_id"]].push_back(h);
  int k = 0;
  for (json& c : doc["classes"])
    for (json& l : c["lessons"]) {
      auto& hours = placed[l["class_lesson_id"]];
      if (++k % 3 == 0) l["assigned_lesson_hours"] = hours;
      else if (k % 5 == 0 && !hours.empty()) l["assigned_lesson_hours"] = {hours.front()};
    }
  EXPECT_EQ(solve_and_check(doc), std::vector<std::string>{});
}

// With one thread a seed fixes the answer (with more, the first stream to finish wins).
TEST(EngineProperties, SameSeedSameAnswer) {
  json doc = school_gen::generate(shape(12, true, 21));
  auto a = solve(doc, {{"SCHED_SEED", "7"}, {"SCHED_THREADS", "1"}}).answer();
  auto b = solve(doc, {{"SCHED_SEED", "7"}, {"SCHED_THREADS", "1"}}).answer();
  ASSERT_EQ(a["status"], "ok");
  EXPECT_EQ(a["lessons"], b["lessons"]);
}

// The same where the chains stall and the complete method takes turns between fresh
// starts: a real school's shape (7-day week, divided classes, minimum gaps) whose first
// chains stall a rule short, found after two turns.
TEST(EngineProperties, SameSeedSameAnswerAcrossTurns) {
  const json doc = orv::bench::full_week_school({.classes = 30, .days = 7, .periods = 7, .teacher_load = 40,
                                                 .teacher_rules = true, .longer_days = 1, .class_hours = 47,
                                                 .divided_percent = 50, .group_hours = 6, .spaced_percent = 90})
                       .doc;
  auto a = solve(doc, {{"SCHED_SEED", "1"}, {"SCHED_THREADS", "1"}});
  auto b = solve(doc, {{"SCHED_SEED", "1"}, {"SCHED_THREADS", "1"}});
  ASSERT_EQ(a.answer()["status"], "ok");
  EXPECT_EQ(checker::broken_rules(doc, a.answer()), std::vector<std::string>{});
  EXPECT_EQ(a.answer()["lessons"], b.answer()["lessons"]);
}

TEST(EngineProperties, ClassRulesAndNoSplitBoundariesHold) {
  // Teachers' subject spreading comes from the generator's teacher settings; here two
  // short lessons of each class share a subject group name, and a lunch break after the
  // fourth period is a no-split boundary for everyone.
  json doc = school_gen::generate(shape(8, true, 31));
  doc["global_config"]["split_class_lesson_groups"] = true;
  doc["global_config"]["teacher_min_days"] = 2;
  for (json& c : doc["classes"]) {
    int named = 0;
    for (json& l : c["lessons"]) {
      l["nosplit_lesson_hours"] = {3, 103, 203, 303, 403};
      if (named < 2 && l["pattern"].size() <= 2 && !l.contains("division_id")) {
        l["lesson_group"] = "Fen";
        ++named;
      }
    }
  }
  EXPECT_EQ(solve_and_check(doc), std::vector<std::string>{});
}

}  // namespace

namespace {

// The checker itself must see faults, or every property above passes for nothing.
TEST(EngineChecker, SeesBrokenRulesInAnAnswer) {
  json doc = school_gen::generate(shape(6, true, 51));
  json good = solve(doc).answer();
  ASSERT_EQ(checker::broken_rules(doc, good), std::vector<std::string>{});
  auto first_hour = [](const json& l) { return l["lesson_hours"][0][0].get<int>(); };
  const std::pair<const char*, std::function<void(json&)>> faults[] = {
      {"a lesson dropped", [](json& a) { a["lessons"].erase(0); }},
      {"an hour too few", [](json& a) { a["lessons"][0]["lesson_hours"].erase(0); }},
      {"two lessons of a class at one hour",
       [&](json& a) {
         int h = first_hour(a["lessons"][1]);
         a["lessons"][0]["lesson_hours"][0] = {h, h + a["lessons"][0]["lesson_hours"][0][1].get<int>() -
                                                      a["lessons"][0]["lesson_hours"][0][0].get<int>()};
       }},
      {"an hour outside the week", [](json& a) { a["lessons"][0]["lesson_hours"][0] = {650, 650}; }},
      {"status not ok", [](json& a) { a["status"] = "timeout"; }},
  };
  for (const auto& [name, fault] : faults) {
    SCOPED_TRACE(name);
    json bad = good;
    fault(bad);
    EXPECT_FALSE(checker::broken_rules(doc, bad).empty());
  }
}

}  // namespace
