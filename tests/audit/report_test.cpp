// The audit report as a whole: the key order of its JSON form, the order of its findings,
// the summary's counters, and the teacher and class rows.
#include <gtest/gtest.h>

#include "audit/week.h"

namespace orv::test {
namespace {

using Rule = grid::BlockedHourRule;

TEST(AuditReport, KeysInOrderAndTheSummaryCountsHours) {
  Version v;
  v.add_class(1);
  v.add_class(2, {0, 1, 2});
  // Two soft findings of 3 and 2 hours; a group resource finding that no counter takes.
  // Lesson 4's surplus hour is data, its broken pattern a violation.
  v.add_lesson(1, 1, 5, 3, {10}, {1, 1, 1});
  v.place(1, {0, 100, 200});
  v.add_lesson(2, 1, 6, 2, {11}, {1, 1});
  v.place(2, {300, 400});
  for (std::int64_t h : {0, 100, 200, 300, 400}) v.block(h, Rule{.class_id = 1, .soft = true});
  v.add_lesson(3, 2, 5, 1, {12}, {1});
  v.add_lesson(4, 2, 6, 1, {12}, {1});
  v.group(3, 7, 8);
  v.group(4, 7, 9);
  v.place(3, {0});
  v.place(4, {1});
  v.place(4, {2});  // one hour too many
  const std::string report = codec::to_compact(v.audit());
  EXPECT_EQ(report,
            R"({"summary":{"total_hours":7,"placed_hours":7,"missing":0,"conflicts":0,"violations":1,"data_issues":1,"soft_used":5},)"
            R"("findings":[{"kind":"lesson_over","class_subject_id":4,"class_id":2,"subject_id":6,"placed":2,"needed":1,"focus":{"view":"class","entity_id":2,"hours":[1,2]}},)"
            R"({"kind":"soft_hour_used","scope":"class","class_subject_id":1,"class_id":1,"subject_id":5,"teacher_id":10,"hours":[0,100,200],"focus":{"view":"class","entity_id":1,"hours":[0,100,200]}},)"
            R"({"kind":"soft_hour_used","scope":"class","class_subject_id":2,"class_id":1,"subject_id":6,"teacher_id":11,"hours":[300,400],"focus":{"view":"class","entity_id":1,"hours":[300,400]}},)"
            R"({"kind":"pattern_broken","class_subject_id":4,"class_id":2,"subject_id":6,"reason":"day_overflow","day":0,"span":2,"pattern":[1],"focus":{"view":"class","entity_id":2,"hours":[1,2]}},)"
            R"({"kind":"group_resource_shared","class_id":2,"teacher_id":12,"classroom_id":null,"class_subject_ids":[3,4],"hours":2,"focus":{"view":"class","entity_id":2,"hours":[0,1,2]}}],)"
            R"("teachers":[{"teacher_id":10,"hours":3,"days":3,"free_hours":0,"single_hour_days":3,"longest_day":1},)"
            R"({"teacher_id":11,"hours":2,"days":2,"free_hours":0,"single_hour_days":2,"longest_day":1},)"
            R"({"teacher_id":12,"hours":3,"days":1,"free_hours":0,"single_hour_days":0,"longest_day":3}],)"
            R"("classes":[{"class_id":1,"hours":5,"free_hours":0},{"class_id":2,"hours":3,"free_hours":0}]})");
}

// The summary's counters against a version that raises one finding of each group.
TEST(AuditReport, SummaryCountersByGroup) {
  Version v;
  v.add_class(1, {0, 1, 2, 3, 4});
  v.add_lesson(1, 1, 5, 2, {10}, {1, 1});
  v.place(1, {0, 5});  // one hour off the grid, so one missing as well
  v.add_lesson(2, 1, 6, 1, {10}, {1});
  v.place(2, {0});  // class and teacher double booking
  v.add_lesson(3, 1, 7, 1, {}, {1});  // no teacher, unplaced
  v.block(0, Rule{});
  const audit::AuditSummary s = v.audit().summary;
  EXPECT_EQ(s.total_hours, 4);
  EXPECT_EQ(s.placed_hours, 2);
  EXPECT_EQ(s.missing, 2);       // lessons 1 and 3
  EXPECT_EQ(s.conflicts, 2);     // class and teacher at hour 0
  EXPECT_EQ(s.violations, 2);    // hour 0 blocked for lessons 1 and 2
  EXPECT_EQ(s.data_issues, 2);   // off_grid, no_teacher
  EXPECT_EQ(s.soft_used, 0);
}

// The run's order: placement and data checks first, then per lesson its blocked hours and
// lesson rules, then the teachers, then the classes.
TEST(AuditReport, FindingsKeepTheRunOrder) {
  Version v;
  v.add_class(1);
  v.global().teacher_max_days = 1;
  v.global().split_class_same_teacher_lessons = true;
  v.add_lesson(1, 1, 5, 1, {10}, {1});
  v.add_lesson(2, 1, 6, 2, {10}, {2});
  v.place(1, {100});
  v.place(2, {0, 100});  // class and teacher clash at 100; pattern [2] broken over two days
  v.block(0, Rule{.subject_id = 6});
  std::vector<std::string> kinds;
  for (const auto& f : v.audit().findings) {
    std::string text = codec::to_compact(f);
    kinds.push_back(text.substr(9, text.find('"', 9) - 9));
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"class_conflict", "teacher_conflict", "blocked_hour", "pattern_broken",
                                             "teacher_max_days", "split_same_teacher"}));
}

TEST(AuditRows, TeacherFreeHoursCountOnlyDaysOfThreeSchoolHoursOrMore) {
  struct Case {
    const char* what;
    Hours school, placed;
    std::int64_t free;
  };
  const Case cases[] = {
      {"periods 1 and 4 of six", week(1, 6), {1, 4}, 2},
      {"periods 1 and 2", week(1, 6), {1, 2}, 0},
      {"a day of two school hours", {0, 1, 100, 101, 102}, {0, 1}, 0},
      {"two days", week(2, 6), {0, 5, 100, 102}, 5},
  };
  for (const Case& c : cases) {
    Version v(c.school);
    v.add_class(1);
    v.add_lesson(1, 1, 5, std::int64_t(c.placed.size()), {10});
    v.place(1, c.placed);
    const auto rows = v.audit().teachers;
    ASSERT_EQ(rows.size(), 1u) << c.what;
    EXPECT_EQ(rows[0].free_hours, c.free) << c.what;
  }
}

TEST(AuditRows, OffGridHoursCountForNobody) {
  Version v;
  v.add_class(1, {0, 1});
  v.add_class(2, {});  // no hours at all: still a row
  v.global().teacher_max_days = 0;  // below 1: never tested
  v.global().teacher_no_consecutive_days = true;
  v.add_lesson(1, 1, 5, 2, {10});
  v.place(1, {100, 200});
  const auto report = v.audit();
  EXPECT_EQ(report.teachers, (std::vector<audit::AuditTeacherRow>{{10, 0, 0, 0, 0, 0}}));
  EXPECT_EQ(report.classes, (std::vector<audit::AuditClassRow>{{1, 0, 0}, {2, 0, 0}}));
  // Only the hour findings: no teacher rule looks at an empty week.
  EXPECT_EQ(report.findings.size(), 2u);  // lesson_missing, off_grid
}

TEST(AuditRows, ClassFreeHoursBetweenTheFirstAndLastBusyHourOfEachDay) {
  Version v;
  v.add_class(1, {0, 1, 2, 3, 100, 102, 104});  // Tuesday's class hours have holes
  v.add_class(3, {0, 1});
  v.ctx.class_hours.erase(3);  // a class without class hours gets no row
  v.add_lesson(1, 1, 5, 4, {10});
  v.place(1, {0, 3, 100, 104});
  EXPECT_EQ(v.audit().classes, (std::vector<audit::AuditClassRow>{{1, 4, 3}}));
}

// teacher_max_gap: too long only with the hours where one of the teacher's lessons could
// have been taught; a teacher with one teaching unit or almost no room is never judged.
TEST(AuditRules, TeacherGapsCountUsableHours) {
  struct Case {
    const char* what;
    std::function<void(Version&)> setup;
    std::size_t findings;
  };
  const Case cases[] = {
      {"a gap of three usable hours", [](Version&) {}, 1},
      {"the hours between blocked for both lessons",
       [](Version& v) {
         for (std::int64_t id : {1, 2}) v.entry(id)->blocked_lesson_hours = {1, 2, 3};
       },
       0},
      {"one hour between usable for one lesson: a gap of 1",
       [](Version& v) {
         v.entry(1)->blocked_lesson_hours = {1, 3};
         v.entry(2)->blocked_lesson_hours = {1, 2, 3};
       },
       1},
      {"a lesson group is one unit",
       [](Version& v) {
         v.input.lesson_groups.push_back({5, {1, 2}, {1, 2}});
       },
       0},
      {"a max gap of 4 is no rule", [](Version& v) { v.global().teacher_max_gap = 4; }, 0},
  };
  for (const Case& c : cases) {
    Version v;
    v.add_class(1);
    v.add_class(2);
    v.global().teacher_max_gap = 0;
    v.add_lesson(1, 1, 5, 1, {10});
    v.add_lesson(2, 2, 5, 1, {10});
    v.place(1, {0});
    v.place(2, {4});
    c.setup(v);
    EXPECT_EQ(v.findings("teacher_max_gap").size(), c.findings) << c.what;
  }
}

}  // namespace
}  // namespace orv::test
