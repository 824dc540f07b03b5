// precheck_schedule through the real command table on a real database file: each case is
// the school's rows, the arguments, and the answer the interface gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/large_school.h"
#include "master_data/school.h"

namespace orv::test {
namespace {

// Version 1 without lessons; teacher 2 teaches nothing.
constexpr std::string_view kVersion = R"sql(
  INSERT INTO teachers (id, name, code) VALUES (1, 'Ayşe', 'AY'), (2, 'Bora', 'BO');
  INSERT INTO classes (id, name) VALUES (1, '9-A'), (2, '9-B');
  INSERT INTO class_hours (class_id, hour) VALUES (1, 0), (1, 1), (1, 2), (1, 100), (1, 101), (2, 0);
  INSERT INTO subjects (id, name, code, weekly_hours, pattern) VALUES (1, 'Matematik', 'MAT', 2, '[2]'),
    (2, 'Fizik', 'FİZ', 6, '[2,2,2]');
  INSERT INTO schedules (id, name) VALUES (1, 'Güz');
)sql";

// Matematik in 9-A by teacher 1, which fits.
constexpr std::string_view kOneLesson = R"sql(
  INSERT INTO class_subjects (id, class_id, subject_id) VALUES (1, 1, 1);
  INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1);
)sql";

// Fizik needs six hours of 9-A's five, in blocks of two.
constexpr std::string_view kTooMuch = R"sql(
  INSERT INTO class_subjects (id, class_id, subject_id) VALUES (2, 1, 2);
  INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 2);
)sql";

// Kimya in blocks of three in 9-C, whose days hold two hours each.
constexpr std::string_view kLongBlock = R"sql(
  INSERT INTO classes (id, name) VALUES (3, '9-C');
  INSERT INTO class_hours (class_id, hour) VALUES (3, 0), (3, 1), (3, 100), (3, 101);
  INSERT INTO subjects (id, name, code, weekly_hours, pattern) VALUES (3, 'Kimya', 'KİM', 3, '[3]');
  INSERT INTO class_subjects (id, class_id, subject_id) VALUES (4, 3, 3);
  INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (2, 4);
)sql";

// Teacher 2 teaches Tarih in 9-D, 9-E and 9-F, which all sit at hours 0 and 1 only, and
// in 9-G, which sits at hours 2 and 3: enough hours in all, but three lessons on two.
constexpr std::string_view kThreeOnTwo = R"sql(
  INSERT INTO classes (id, name) VALUES (4, '9-D'), (5, '9-E'), (6, '9-F'), (7, '9-G');
  INSERT INTO class_hours (class_id, hour) VALUES (4, 0), (4, 1), (5, 0), (5, 1), (6, 0), (6, 1), (7, 2), (7, 3);
  INSERT INTO subjects (id, name, code, weekly_hours, pattern) VALUES (4, 'Tarih', 'TAR', 1, '[1]');
  INSERT INTO class_subjects (id, class_id, subject_id) VALUES (14, 4, 4), (15, 5, 4), (16, 6, 4), (17, 7, 4);
  INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (2, 14), (2, 15), (2, 16), (2, 17);
)sql";

// 9-A blocked at four of its five hours, hard or soft.
std::string blocked_9a(int kind) {
  // The rows name no subject, so a block covers the whole class, unlike those in closing_school.
  // Of 9-A's hours 0, 1, 2, 100 and 101 just 101 stays open. Kind 0 is hard, kind 1 soft.
  std::string rows = "INSERT INTO schedule_blocked_hours (schedule_id, class_id, hour, kind) VALUES ";
  // The comma test relies on hour 0 coming first in the list: h is zero just there, so that row
  // gets no comma in front. Another hour in first place would break the SQL.
  for (int h : {0, 1, 2, 100}) rows += (h ? ", " : "") + ("(1, 1, " + std::to_string(h) + ", " + std::to_string(kind) + ")");
  return rows + ";";
}

// A small school for the closing checks: version 1, a week of `days` x `periods` hours,
// teachers 1 to 3, and classes whose lessons each have a subject of their own (subject
// id = 100 + lesson id) and may be hard-blocked at some of the class's hours.
struct LessonRow {
  // The id also makes the subject's id, name and code, so it has to differ across the classes of a
  // school, not just within one: lesson 4 becomes subject 104 with code D4.
  int id, teacher;
  std::vector<int> pattern;
  std::vector<int> blocked = {};
};
struct ClassRow {
  int id;
  // Hours are written day * 100 + period, both counted from 0, so 102 is the third hour of day 1.
  std::vector<int> hours;
  std::vector<LessonRow> lessons;
};

// Builds the SQL so that rows come after the ones they refer to: school hours, teachers and
// version first, then for each class its hours, and for each lesson its subject, class subject,
// teacher and blocks. A new School already holds school hours, so these are deleted first;
// otherwise the week would be longer than days x periods.
std::string closing_school(int days, int periods, const std::vector<ClassRow>& classes) {
  std::string sql = "DELETE FROM school_hours;\n";
  for (int d = 0; d < days; ++d)
    for (int p = 0; p < periods; ++p) sql += "INSERT INTO school_hours (hour) VALUES (" + std::to_string(d * 100 + p) + ");\n";
  sql += "INSERT INTO teachers (id, name, code) VALUES (1, 'Ayşe', 'AY'), (2, 'Bora', 'BO'), (3, 'Cem', 'CE');\n"
         "INSERT INTO schedules (id, name) VALUES (1, 'Güz');\n";
  for (const ClassRow& c : classes) {
    const std::string cls = std::to_string(c.id);
    sql += "INSERT INTO classes (id, name) VALUES (" + cls + ", '10-" + cls + "');\n";
    for (int h : c.hours) sql += "INSERT INTO class_hours (class_id, hour) VALUES (" + cls + ", " + std::to_string(h) + ");\n";
    for (const LessonRow& l : c.lessons) {
      const std::string id = std::to_string(l.id), subject = std::to_string(100 + l.id);
      int weekly = 0;
      std::string pattern = "[";
      // weekly doubles as the comma flag, so the comma must be chosen before b is added. For {2,
      // 1} the first pass sees 0 and writes "2", the second sees 2 and writes ",1", which leaves
      // weekly at 3. The first block must be above zero, or the next one gets no comma.
      for (int b : l.pattern) pattern += (weekly ? "," : "") + std::to_string(b), weekly += b;
      sql += "INSERT INTO subjects (id, name, code, weekly_hours, pattern) VALUES (" + subject + ", 'Ders " + id + "', 'D" +
             id + "', " + std::to_string(weekly) + ", '" + pattern + "]');\n";
      sql += "INSERT INTO class_subjects (id, class_id, subject_id) VALUES (" + id + ", " + cls + ", " + subject + ");\n";
      sql += "INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (" + std::to_string(l.teacher) + ", " + id + ");\n";
      // The block carries the subject, so it binds this lesson alone and the class's other lessons
      // may still use the hour. The closing cases depend on that difference.
      for (int h : l.blocked)
        sql += "INSERT INTO schedule_blocked_hours (schedule_id, class_id, subject_id, hour, kind) VALUES (1, " + cls + ", " +
               subject + ", " + std::to_string(h) + ", 0);\n";
    }
  }
  return sql;
}

struct CommandCase {
  const char* what;
  std::vector<std::string_view> rows;
  std::string args;
  Answer::Kind kind;
  // Left empty when the full error text is not compared; the loop then looks for
  // MISSING_TEACHER_ASSIGNMENTS in it.
  std::string answer;
};

TEST(PrecheckCommand, Answers) {
  // Depends on the whole school, not on the scope: teacher 2 has no lesson in either case, yet
  // gets this answer without kOneLesson and an empty list with it.
  const std::string no_lessons = R"([{"kind":"no_lessons"}])";
  // These need names because the cases hold string views of them; a temporary would be gone before
  // the loop reads its text.
  const std::string hard_blocks = blocked_9a(0), soft_blocks = blocked_9a(1);
  // With kOneLesson and kTooMuch, 9-A and teacher 1 both need 2 + 6 = 8 of five hours, Fizik alone
  // needs 6 of five, and its three blocks meet two days, hence four findings. Kimya has four hours
  // for its three, so just the run of 2 is too short. In kThreeOnTwo, lessons 14 to 16 need three
  // hours out of 0 and 1, while lesson 17 sits at 2 and 3 and stays out of the finding.
  const CommandCase cases[] = {
      {"a version without lessons", {}, R"({"scheduleId":1})", Answer::Resolved, no_lessons},
      {"a teacher who teaches nothing, in a school with lessons", {kOneLesson},
       R"({"scheduleId":1,"scope":{"kind":"teacher","id":2}})", Answer::Resolved, "[]"},
      {"the same teacher in a school without lessons", {}, R"({"scheduleId":1,"scope":{"kind":"teacher","id":2}})",
       Answer::Resolved, no_lessons},
      {"a class without lessons, in a school with lessons", {kOneLesson},
       R"({"scheduleId":1,"scope":{"kind":"class","id":2}})", Answer::Resolved, "[]"},
      {"a classroom that serves nothing", {kOneLesson}, R"({"scheduleId":1,"scope":{"kind":"classroom","id":9}})",
       Answer::Resolved, "[]"},
      {"fill_unplaced with no lesson to fill", {}, R"({"scheduleId":1,"scope":{"kind":"fill_unplaced"}})",
       Answer::Resolved, no_lessons},
      {"a version that fits", {kOneLesson}, R"({"scheduleId":1})", Answer::Resolved, "[]"},
      {"the findings, in the run's order", {kOneLesson, kTooMuch}, R"({"scheduleId":1,"scope":null})",
       Answer::Resolved,
       R"([{"kind":"class_capacity","class_id":1,"required":8,"available":5},{"kind":"lesson_no_room","class_id":1,"subject_id":2,"required":6,"available":5},)"
       R"({"kind":"lesson_days_infeasible","class_id":1,"subject_id":2,"required":3,"available":2,"block":1},)"
       R"({"kind":"teacher_capacity","teacher_id":1,"required":8,"available":5,"pinned":0}])"},
      {"a block longer than the class's runs", {kOneLesson, kLongBlock}, R"({"scheduleId":1})", Answer::Resolved,
       R"([{"kind":"block_too_long","class_id":3,"subject_id":3,"block":3,"max_run":2}])"},
      {"hard blocked hours are taken away", {kOneLesson, hard_blocks}, R"({"scheduleId":1})", Answer::Resolved,
       R"([{"kind":"class_capacity","class_id":1,"required":2,"available":1},{"kind":"lesson_no_room","class_id":1,"subject_id":1,"required":2,"available":1},)"
       R"({"kind":"teacher_capacity","teacher_id":1,"required":2,"available":1,"pinned":0}])"},
      {"a teacher whose lessons share too few hours", {kThreeOnTwo}, R"({"scheduleId":1})", Answer::Resolved,
       R"([{"kind":"teacher_lessons_no_room","teacher_id":2,"lessons":[{"class_id":4,"subject_id":4,"class_lesson_id":14},)"
       R"({"class_id":5,"subject_id":4,"class_lesson_id":15},{"class_id":6,"subject_id":4,"class_lesson_id":16}],"required":3,"available":2}])"},
      {"soft blocked hours stay free", {kOneLesson, soft_blocks}, R"({"scheduleId":1})", Answer::Resolved, "[]"},
      {"a class scope without an id", {kOneLesson}, R"({"scheduleId":1,"scope":{"kind":"class"}})", Answer::Rejected,
       R"({"error_code":"VALIDATION_FAILED"})"},
      {"the full scope by name", {kOneLesson}, R"({"scheduleId":1,"scope":{"kind":"full"}})", Answer::Rejected,
       R"({"error_code":"VALIDATION_FAILED"})"},
      {"a missing version", {kOneLesson}, R"({"scheduleId":7})", Answer::Rejected, R"({"error_code":"NOT_FOUND"})"},
      {"a lesson without a teacher, as the solve refuses it", {R"sql(
         INSERT INTO class_subjects (id, class_id, subject_id) VALUES (3, 1, 1);)sql"},
       R"({"scheduleId":1})", Answer::Rejected, ""},
  };
  // A new School per case keeps the rows of one case from reaching the next. kVersion goes in
  // first because the case rows refer to its teachers, classes and subjects.
  for (const auto& c : cases) {
    School school;
    school.sql(kVersion);
    for (std::string_view rows : c.rows) school.sql(rows);
    const Answer a = school.call("precheck_schedule", c.args);
    EXPECT_EQ(a.kind, c.kind) << c.what << ": " << a.json;
    if (!c.answer.empty()) EXPECT_EQ(a.json, c.answer) << c.what;
    else EXPECT_NE(a.json.find("MISSING_TEACHER_ASSIGNMENTS"), std::string::npos) << c.what << ": " << a.json;
    // The pre-check writes nothing and gives the same bytes again.
    EXPECT_EQ(school.call("precheck_schedule", c.args), a) << c.what;
  }
}

// Each closing check on a school that only it can tell apart from a solvable one.
TEST(PrecheckCommand, ClosingChecks) {
  // Answers are compared in full, so a case also requires the other checks to stay silent. Except
  // in the teacher day load case, the class concerned has exactly as many lesson hours as class
  // hours, so a single hour left empty already rules out a timetable.
  struct ClosingCase {
    const char* what;
    std::string rows;
    std::string answer;
  };
  // In the second case the two-hour block cannot use a one-hour day and lesson 3 is blocked at 0
  // and 200, which leaves lesson 4 for two days. In the fourth, lesson 3 is blocked at 1 and 100,
  // so teacher 1 must hold both in class 2, while lesson 1 fits nowhere else. In the fifth, lesson
  // 4 finds just hour 200 on day 2, so lesson 3's single hour is that day's most: 3 + 3 + 1 = 7.
  // In the last, day 0 gets 1 from the split lesson plus 0 or 2.
  const ClosingCase cases[] = {
      {"day 1 has three hours, but one lesson reaches only one of them and the other puts one hour a day",
       closing_school(2, 3, {{1, {1, 2, 100, 101, 102}, {{1, 3, {1, 1}, {1}}, {2, 2, {2, 1}, {101, 102}}}}}),
       R"([{"kind":"class_day_fill","class_id":1,"capacity":5,"demand":5,"slack":0,"days":[{"day":1,"hours":3,"fillable":2,"subject_ids":[101,102]}]}])"},
      {"the odd days 0 and 2 of class 2 can only take the same one-hour lesson",
       closing_school(3, 2, {{1, {0, 100, 101, 200, 201}, {{1, 1, {1, 1}, {200}}}},
                             {2, {0, 100, 101, 200}, {{2, 1, {2}}, {3, 2, {1}, {0, 200}}, {4, 2, {1}}}}}),
       R"([{"kind":"class_odd_day_blocks","class_id":2,"capacity":4,"demand":4,"slack":0,"odd_days":[0,2],"odd_day_hours":[1,1],"coverable":1,"unreachable_days":[]}])"},
      {"two lessons of class 3 need five of the four hours that neither has blocked",
       closing_school(3, 3, {{1, {0, 1, 2, 101, 102, 201, 202}, {{1, 1, {1, 1}, {102}}}},
                             {2, {2, 100, 101, 102, 200, 201, 202}, {{2, 1, {2}, {2, 102, 201}}}},
                             {3, {0, 2, 100, 101, 201, 202}, {{3, 1, {1, 1}, {2, 101}}, {4, 2, {2, 1}, {2, 101}}, {5, 3, {1}, {202}}}}}),
       R"([{"kind":"class_lessons_no_room","class_id":3,"subject_ids":[103,104],"required":5,"available":4}])"},
      {"teacher 1 cannot be in both classes at hour 1 and 100 as their lessons need",
       closing_school(2, 3, {{1, {1, 100, 102}, {{1, 1, {1}, {102}}}},
                             {2, {0, 1, 100, 101, 102}, {{2, 1, {2, 1}, {102}}, {3, 2, {1, 1}, {1, 100}}}}}),
       R"([{"kind":"teacher_supply_shortage","days":[0,1],"whole_week":true,"class_ids":[2],"need":6,"avail":5}])"},
      {"teacher 1's blocks give at most 3, 3 and 1 hours on the three days, one short of eight",
       closing_school(3, 3, {{1, {0, 1, 2, 100, 101}, {{1, 1, {2, 1}, {0}}, {2, 1, {2}, {101}}}},
                             {2, {0, 1, 2, 100, 101, 102, 200, 202}, {{3, 1, {1}, {102}}}},
                             {3, {0, 1, 2, 100, 101, 102, 200, 202}, {{4, 1, {2}, {202}}}}}),
       R"([{"kind":"teacher_day_load_infeasible","teacher_id":1,"required":8,"cause":"blocks","available":7,"days":[{"day":0,"max_load":3},{"day":1,"max_load":3},{"day":2,"max_load":1}],)"
       R"("daily_max":null,"min_days":null,"max_days":null,"no_consecutive":false,"daily_min":null,"max_free":null,"forced_free":null,"free_days":[]}])"},
      {"day 0's two hours take one or three hours of the two teachers, never two",
       closing_school(2, 2, {{1, {0, 1, 100, 101}, {{1, 2, {2}}, {2, 1, {1, 1}, {101}}}}}),
       R"([{"kind":"teacher_day_totals_infeasible","days":[0],"need":2,"below":1,"above":3,"teacher_ids":[1,2]}])"},
  };
  for (const auto& c : cases) {
    School school;
    school.sql(c.rows);
    const Answer a = school.call("precheck_schedule", R"({"scheduleId":1})");
    EXPECT_EQ(a.kind, Answer::Resolved) << c.what;
    EXPECT_EQ(a.json, c.answer) << c.what;
  }
}

TEST(PrecheckCommand, RefusesAnArgumentItCannotRead) {
  School school;
  school.sql(kVersion);
  // The arguments lack the version id, give it as a string, or give a scope without its kind. Just
  // the rejection is checked, not the error text.
  for (const char* args : {R"({})", R"({"scheduleId":"1"})", R"({"scheduleId":1,"scope":{"id":2}})"})
    EXPECT_EQ(school.call("precheck_schedule", args).kind, Answer::Rejected) << args;
}

// A lesson outside the scope keeps its placement as fixed hours; placed hours that are
// school hours but not the class's own are reported with their source.
TEST(PrecheckCommand, PlacedHoursOutsideTheClass) {
  School school;
  school.sql(kVersion);
  school.sql(kOneLesson);
  // Neither hour is among 9-A's 0, 1, 2, 100 and 101. Together they form the one two-hour block
  // that Matematik needs, so the position is all that is reported.
  school.sql("INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, 1, 300), (1, 1, 301);");
  // The scope is class 2, which has no lesson, so the finding comes from 9-A's lesson outside it.
  // from_placement is true because the hours were read from schedule_assignments.
  const Answer a = school.call("precheck_schedule", R"({"scheduleId":1,"scope":{"kind":"class","id":2}})");
  EXPECT_EQ(a.json,
            R"([{"kind":"lock_off_class_hours","items":[{"class_id":1,"subject_id":1,"class_lesson_id":1,"hours":[300,301],"from_placement":true}]}])");
}

// The generated large school, which the engine solves, holds nothing that blocks a solve.
TEST(PrecheckCommand, GeneratedLargeSchoolHasNoFinding) {
  AppFixture fx;
  auto school = bench::generate_school(fx.dir.path() / "school", bench::SchoolSize::large());
  // Has to pass before school is dereferenced below; a failed generation ends the test here with
  // its own error.
  ASSERT_TRUE(school.ok()) << to_diagnostic(school.error());
  // The generated school comes with its own database pool, which the app must be given before the
  // call so that the command reads that school.
  fx.app->manage(school->db.pool);
  const dispatch::Dispatcher dispatcher(command_table());
  // The version id comes from the generator rather than being taken as 1, as in the tests above.
  const Answer a = call(dispatcher, *fx.app, "precheck_schedule", R"({"scheduleId":)" + std::to_string(school->schedule_id) + "}");
  EXPECT_EQ(a.kind, Answer::Resolved);
  EXPECT_EQ(a.json, "[]");
}

}  // namespace
}  // namespace orv::test
