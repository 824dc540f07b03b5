// The generated large school solved by our engine and stored: the audit finds no double
// booking and no broken hard rule, as the engine tests' independent checker does not;
// and where a stored hour is moved onto another lesson's, both see it.
#include "bench/large_school.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/commands/checks/schedule_audit.h"
#include "core/solver/apply_output.h"
#include "core/solver/build_input.h"
#include "core/solver/input_helpers.h"
#include "core/solver/output.h"
#include "engine/checker.h"
#include "engine/engine_process.h"
#include "support/app_fixture.h"

namespace orv::test {
namespace {

using nlohmann::json;

// The generator asks for more than a week can give in two places, as the engine
// benchmark notes: lessons whose own day gap cannot be kept, and classrooms booked past
// the week. The version loses its lessons' own gaps, and each classroom the lessons that
// would take it past 80 % of the school hours.
void make_solvable(db::DbPool& pool, std::int64_t schedule_id) {
  ASSERT_TRUE(pool.exec("UPDATE schedule_class_subject_configs SET pattern_min_gap = NULL").ok());
  auto built = solver::build_solver_input(pool, schedule_id, solver::SolveScope::full(), true);
  ASSERT_TRUE(built.ok());
  const auto cap = std::int64_t(built->input.school_hours.size()) * 8 / 10;
  std::map<std::int64_t, std::int64_t> room_load;
  for (const auto& c : built->input.classes)
    for (const auto& l : c.lessons)
      for (std::int64_t r : solver::lesson_classroom_ids(l)) {
        if (room_load[r] + l.duration > cap) {
          ASSERT_TRUE(pool.exec("DELETE FROM classroom_class_subjects WHERE classroom_id = ? AND class_subject_id = ?",
                                r, l.class_lesson_id)
                          .ok());
          continue;
        }
        room_load[r] += l.duration;
      }
}

// The first pass's document: soft blocked hours kept free like banned ones.
std::string first_pass_document(solver::SolverInput input) {
  for (auto& c : input.classes)
    for (auto& l : c.lessons) {
      auto& b = l.blocked_lesson_hours;
      b.insert(b.end(), l.soft_blocked_lesson_hours.begin(), l.soft_blocked_lesson_hours.end());
      std::sort(b.begin(), b.end());
      b.erase(std::unique(b.begin(), b.end()), b.end());
    }
  return solver::solver_input_to_json(input);
}

// The kinds of the hard rules the checker also judges.
const std::set<std::string> kHardKinds = {
    "lesson_over",    "off_grid",     "class_conflict", "teacher_conflict", "classroom_conflict", "group_split",
    "parallel_split", "blocked_hour", "soft_hour_used", "pattern_broken",   "no_split_boundary"};

std::vector<std::string> hard_findings(const audit::AuditReport& report) {
  std::vector<std::string> out;
  for (const auto& f : report.findings) {
    std::string text = codec::to_compact(f);
    if (kHardKinds.contains(text.substr(9, text.find('"', 9) - 9))) out.push_back(text);
  }
  return out;
}

TEST(AuditLargeSchool, AnEngineTimetableKeepsEveryRuleTheCheckerKnows) {
  TempDir tmp;
  auto school = bench::generate_school(tmp.path() / "data", bench::SchoolSize::large());
  ASSERT_TRUE(school.ok()) << to_diagnostic(school.error());
  db::DbPool& pool = *school->db.pool;
  const std::int64_t version = school->schedule_id;
  make_solvable(pool, version);
  auto built = solver::build_solver_input(pool, version, solver::SolveScope::full(), true);
  ASSERT_TRUE(built.ok());
  const std::string doc = first_pass_document(built->input);

  engine_test::TempFolder folder;
  auto run = engine_test::run_engine({folder.write("input.json", doc)},
                                     {{"SCHED_BOOL_MAX_TIME", "300"}, {"SCHED_SEED", "1"}, {"SCHED_THREADS", "2"}});
  const json answer = json::parse(run.out);
  ASSERT_EQ(answer.value("status", ""), "ok") << run.out.substr(0, 400);
  EXPECT_EQ(checker::broken_rules(json::parse(doc), answer), std::vector<std::string>{});
  auto lessons = solver::parse_solver_result(run.out, run.exit_code == 0);
  ASSERT_TRUE(lessons.ok()) << to_diagnostic(lessons.error());
  ASSERT_TRUE(solver::apply_scheduled_lessons(pool, version, *lessons).ok());

  auto report = schedule_audit::run_schedule_audit(pool, version);
  ASSERT_TRUE(report.ok()) << to_diagnostic(report.error());
  EXPECT_EQ(hard_findings(*report), std::vector<std::string>{});
  // Only the lessons without a teacher, which no solve places, lack hours.
  std::set<std::int64_t> missing;
  for (const auto& f : report->findings)
    if (const auto* m = std::get_if<audit::finding::LessonMissing>(&f)) missing.insert(m->class_subject_id);
  const auto& untaught = built->untaught_class_subject_ids;
  EXPECT_EQ(missing, std::set<std::int64_t>(untaught.begin(), untaught.end()));
  EXPECT_EQ(report->summary.conflicts, 0);

  // One stored hour of a lesson moved onto an hour of another lesson of its class that
  // is not a group of one division with it: both judges see the double booking.
  const auto& first_class = built->input.classes.front();
  const solver::SolverLesson* a = nullptr;
  const solver::SolverLesson* b = nullptr;
  for (const auto& x : first_class.lessons)
    for (const auto& y : first_class.lessons)
      if (!a && x.class_lesson_id != y.class_lesson_id && !x.division_id && !y.division_id &&
          x.assigned_lesson_hours.empty() && y.assigned_lesson_hours.empty()) {
        a = &x;
        b = &y;
      }
  ASSERT_TRUE(a && b);
  auto hours_of = [&](std::int64_t id) {
    auto rows = pool.query_all<std::int64_t>(
        "SELECT hour FROM schedule_assignments WHERE schedule_id = ? AND class_subject_id = ? ORDER BY hour", version,
        id);
    return rows.ok() ? *rows : std::vector<std::int64_t>{};
  };
  const std::int64_t from = hours_of(a->class_lesson_id).front(), to = hours_of(b->class_lesson_id).front();
  ASSERT_TRUE(
      pool.exec("UPDATE schedule_assignments SET hour = ? WHERE schedule_id = ? AND class_subject_id = ? AND hour = ?",
                to, version, a->class_lesson_id, from)
          .ok());
  json moved = answer;
  for (json& l : moved["lessons"]) {
    if (l["class_lesson_id"] != a->class_lesson_id) continue;
    json single = json::array();  // each hour a block of its own, `from` now at `to`
    for (const json& block : l["lesson_hours"])
      for (std::int64_t h = block[0]; h <= block[1].get<std::int64_t>(); ++h)
        single.push_back({h == from ? to : h, h == from ? to : h});
    l["lesson_hours"] = single;
  }
  EXPECT_NE(checker::broken_rules(json::parse(doc), moved), std::vector<std::string>{});
  auto after = schedule_audit::run_schedule_audit(pool, version);
  ASSERT_TRUE(after.ok());
  bool clash = false;
  for (const auto& f : after->findings)
    if (const auto* c = std::get_if<audit::finding::ClassConflict>(&f))
      clash |= c->class_id == first_class.class_id && c->hour == to;
  EXPECT_TRUE(clash) << codec::to_compact(*after).substr(0, 2000);
}

}  // namespace
}  // namespace orv::test
