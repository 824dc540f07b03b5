// The settings of a version through the command table: global settings with the
// version-wide no-split hours, and the teacher, subject and class-subject rows.
#include <string>

#include "versions.h"

namespace orv {
namespace {

using test::create_args;
using test::fails;
using test::ok;

// What a version that was never updated answers. Answers are compared with this as text, so the
// order of the keys counts; the switches are false while the limits are null.
const std::string kGlobalDefault =
    R"({"schedule_id":1,"teacher_max_gap":null,"teacher_daily_max_lesson_hour":null,"pattern_min_gap":null,)"
    R"("split_class_same_teacher_lessons":false,"split_class_lesson_groups":false,"split_two_hour_blocks":false,)"
    R"("teacher_min_days":null,"teacher_max_days":null,"teacher_weekly_max_free":null,)"
    R"("teacher_no_consecutive_days":false,"teacher_daily_min_lesson_hour":null,"no_split_lesson_hours":[]})";

// Builds an update of version 1. The three split switches and the hours are always sent; settings
// adds further "key":value pairs, without braces and without a leading comma.
std::string global_input(const std::string& settings, const std::string& hours = "[]") {
  std::string s = R"({"scheduleId":1,"input":{"split_class_same_teacher_lessons":false,)"
                  R"("split_class_lesson_groups":false,"split_two_hour_blocks":false,"no_split_lesson_hours":)" +
                  hours;
  if (!settings.empty()) s += "," + settings;
  return s + "}}";
}

// The order gives the ids used below: version 1, teachers 1 and 2, subjects 1 and 2, classes 1 and
// 2. run_cases takes the list as its setup, and the tests with a School of their own run it step
// by step.
const std::vector<test::Step> kSchool = {
    ok("create_schedule", create_args("A")),
    ok("create_teacher", R"({"input":{"name":"Ayşe","code":"AY"}})"),
    ok("create_teacher", R"({"input":{"name":"Can","code":"CN"}})"),
    ok("create_subject", R"({"input":{"name":"Matematik","code":"MAT","weekly_hours":2,"pattern":[]}})"),
    ok("create_subject", R"({"input":{"name":"Fizik","code":"FİZ","weekly_hours":2,"pattern":[]}})"),
    ok("create_class", R"({"input":{"name":"9-A","hours":[]}})"),
    ok("create_class", R"({"input":{"name":"9-B","hours":[]}})"),
};

// An update replaces the whole row: the second one sends only a null gap, and the other values of
// the first, which it leaves out, are back to their defaults as well. The daily minimum is not
// checked against the daily maximum: 9 and 2 are stored together.
TEST(GlobalSettings, SetClearedAndRefused) {
  // A refused update changes neither values nor hours: gap 1 and hour 4 survive a teacher gap of
  // 11 sent with hour 6, a weekly free limit of 61, and the hours 700 and -1. For the missing
  // version 9, hour 700 gives HOUR_OUT_OF_RANGE and only a valid hour gets as far as NOT_FOUND.
  test::run_cases(
      {
          {"a new version's settings",
           {ok("get_schedule_global_config", R"({"scheduleId":1})", kGlobalDefault),
            fails("get_schedule_global_config", R"({"scheduleId":9})", "NOT_FOUND")}},
          {"values are stored as sent, hours once each and ascending; a null clears",
           {ok("update_schedule_global_config",
               global_input(R"("teacher_max_gap":3,"teacher_daily_min_lesson_hour":9,"teacher_daily_max_lesson_hour":2,)"
                            R"("teacher_no_consecutive_days":true)",
                            "[5,3,5,699]"),
               R"({"schedule_id":1,"teacher_max_gap":3,"teacher_daily_max_lesson_hour":2,"pattern_min_gap":null,)"
               R"("split_class_same_teacher_lessons":false,"split_class_lesson_groups":false,)"
               R"("split_two_hour_blocks":false,"teacher_min_days":null,"teacher_max_days":null,)"
               R"("teacher_weekly_max_free":null,"teacher_no_consecutive_days":true,)"
               R"("teacher_daily_min_lesson_hour":9,"no_split_lesson_hours":[3,5,699]})"),
            ok("update_schedule_global_config", global_input(R"("teacher_max_gap":null)"), kGlobalDefault)}},
          {"out of range values and hours change nothing",
           {ok("update_schedule_global_config", global_input(R"("pattern_min_gap":1)", "[4]")),
            fails("update_schedule_global_config", global_input(R"("teacher_max_gap":11)", "[6]"), "VALIDATION_FAILED"),
            fails("update_schedule_global_config", global_input(R"("teacher_weekly_max_free":61)"), "VALIDATION_FAILED"),
            fails("update_schedule_global_config", global_input("", "[1,700]"), "HOUR_OUT_OF_RANGE", "hour"),
            fails("update_schedule_global_config", global_input("", "[-1]"), "HOUR_OUT_OF_RANGE", "hour"),
            ok("get_schedule_global_config", R"({"scheduleId":1})",
               R"({"schedule_id":1,"teacher_max_gap":null,"teacher_daily_max_lesson_hour":null,"pattern_min_gap":1,)"
               R"("split_class_same_teacher_lessons":false,"split_class_lesson_groups":false,)"
               R"("split_two_hour_blocks":false,"teacher_min_days":null,"teacher_max_days":null,)"
               R"("teacher_weekly_max_free":null,"teacher_no_consecutive_days":false,)"
               R"("teacher_daily_min_lesson_hour":null,"no_split_lesson_hours":[4]})")}},
          {"a missing version: the hours are judged first",
           {fails("update_schedule_global_config", R"({"scheduleId":9,"input":{"split_class_same_teacher_lessons":false,)"
                  R"("split_class_lesson_groups":false,"split_two_hour_blocks":false,"no_split_lesson_hours":[700]}})",
                  "HOUR_OUT_OF_RANGE", "hour"),
            fails("update_schedule_global_config", R"({"scheduleId":9,"input":{"split_class_same_teacher_lessons":false,)"
                  R"("split_class_lesson_groups":false,"split_two_hour_blocks":false,"no_split_lesson_hours":[1]}})",
                  "NOT_FOUND"),
            ok("get_schedule_global_config", R"({"scheduleId":1})", kGlobalDefault)}},
      },
      kSchool);
}

TEST(GlobalSettings, TheVersionWideHoursLeaveEverySubjectsOwnHours) {
  test::School school;
  for (const auto& s : kSchool) school.ok(s.command, s.args);
  // Hour 1 is in the subject's list and in the version-wide one set next. Both live in one table,
  // told apart by a null subject_id, so a delete by version and hour alone would take the
  // subject's hour too.
  school.ok("set_schedule_subject_config", R"({"scheduleId":1,"subjectId":1,"input":{"no_split_lesson_hours":[2,1]}})");
  school.ok("update_schedule_global_config", global_input("", "[1,7]"));
  school.ok("update_schedule_global_config", global_input("", "[]"));
  EXPECT_EQ(school.ok("list_schedule_subject_configs", R"({"scheduleId":1})"),
            R"([{"id":1,"schedule_id":1,"subject_id":1,"pattern_min_gap":null,"split_two_hour_blocks":null,)"
            R"("no_split_lesson_hours":[1,2]}])");
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM schedule_subject_no_split_hours WHERE subject_id IS NULL"), 0);
}

// The expected row of version 1 without created_at and updated_at, whose values a test cannot know
// beforehand. values must name the remaining keys in the order the command prints them.
std::string teacher_row(int id, int teacher, const std::string& values) {
  return "{\"id\":" + std::to_string(id) + ",\"schedule_id\":1,\"teacher_id\":" + std::to_string(teacher) + "," +
         values + "}";
}
// The two switches are null here, not false as in the global settings: a teacher's row tells "not
// set" from "set to false".
const std::string kTeacherNulls =
    R"("teacher_max_gap":null,"teacher_daily_max_lesson_hour":null,"split_class_same_teacher_lessons":null,)"
    R"("teacher_min_days":null,"teacher_max_days":null,"teacher_weekly_max_free":null,)"
    R"("teacher_no_consecutive_days":null,"teacher_daily_min_lesson_hour":null)";

// Teacher 2 is set first and gets id 1, teacher 1 gets id 2, yet the list has teacher 1 in front:
// it is ordered by teacher, not by id. The second set of teacher 2 answers with id 1 again, with
// false where that was sent and null where a key was left out.
TEST(TeacherSettings, SetClearedDeletedAndRefused) {
  // The refusals differ in cause: 8 days is out of range and gives VALIDATION_FAILED, while an
  // unknown teacher or version gives FK_VIOLATION; the 5 days set before stay. A list for an
  // unknown version is empty rather than an error, but deleting a row that is already gone is
  // NOT_FOUND.
  test::run_cases(
      {
          {"set, then set again: the same row, a null clears, false is not null",
           {ok("set_schedule_teacher_config", R"({"scheduleId":1,"teacherId":2,"input":{"teacher_max_gap":3}})"),
            ok("set_schedule_teacher_config", R"({"scheduleId":1,"teacherId":1,"input":{}})",
               teacher_row(2, 1, kTeacherNulls)),
            ok("set_schedule_teacher_config",
               R"({"scheduleId":1,"teacherId":2,"input":{"teacher_max_gap":null,"split_class_same_teacher_lessons":false,)"
               R"("teacher_daily_min_lesson_hour":1,"teacher_no_consecutive_days":true}})",
               teacher_row(1, 2,
                           R"("teacher_max_gap":null,"teacher_daily_max_lesson_hour":null,)"
                           R"("split_class_same_teacher_lessons":false,"teacher_min_days":null,"teacher_max_days":null,)"
                           R"("teacher_weekly_max_free":null,"teacher_no_consecutive_days":true,)"
                           R"("teacher_daily_min_lesson_hour":1)")),
            ok("list_schedule_teacher_configs", R"({"scheduleId":1})",
               "[" + teacher_row(2, 1, kTeacherNulls) + "," +
                   teacher_row(1, 2,
                               R"("teacher_max_gap":null,"teacher_daily_max_lesson_hour":null,)"
                               R"("split_class_same_teacher_lessons":false,"teacher_min_days":null,)"
                               R"("teacher_max_days":null,"teacher_weekly_max_free":null,)"
                               R"("teacher_no_consecutive_days":true,"teacher_daily_min_lesson_hour":1)") +
                   "]"),
            ok("list_schedule_teacher_configs", R"({"scheduleId":9})", "[]")}},
          {"refusals keep the old row",
           {ok("set_schedule_teacher_config", R"({"scheduleId":1,"teacherId":1,"input":{"teacher_max_days":5}})"),
            fails("set_schedule_teacher_config", R"({"scheduleId":1,"teacherId":1,"input":{"teacher_max_days":8}})",
                  "VALIDATION_FAILED"),
            fails("set_schedule_teacher_config", R"({"scheduleId":1,"teacherId":9,"input":{}})", "FK_VIOLATION"),
            fails("set_schedule_teacher_config", R"({"scheduleId":9,"teacherId":1,"input":{}})", "FK_VIOLATION"),
            ok("list_schedule_teacher_configs", R"({"scheduleId":1})",
               "[" + teacher_row(1, 1,
                                 R"("teacher_max_gap":null,"teacher_daily_max_lesson_hour":null,)"
                                 R"("split_class_same_teacher_lessons":null,"teacher_min_days":null,)"
                                 R"("teacher_max_days":5,"teacher_weekly_max_free":null,)"
                                 R"("teacher_no_consecutive_days":null,"teacher_daily_min_lesson_hour":null)") +
                   "]")}},
          {"delete",
           {ok("set_schedule_teacher_config", R"({"scheduleId":1,"teacherId":1,"input":{}})"),
            ok("delete_schedule_teacher_config", R"({"scheduleId":1,"teacherId":1})", "null"),
            fails("delete_schedule_teacher_config", R"({"scheduleId":1,"teacherId":1})", "NOT_FOUND")}},
      },
      kSchool);
}

// A second set must change the existing row. Deleting and inserting it, as a set of locked hours
// does, would give it a new id.
TEST(TeacherSettings, ASecondSetKeepsIdAndCreationStamp) {
  test::School school;
  for (const auto& s : kSchool) school.ok(s.command, s.args);
  Json first = school.ok_json("set_schedule_teacher_config", R"({"scheduleId":1,"teacherId":1,"input":{}})");
  // Both sets can fall into the same millisecond, and then equal stamps would say nothing. With
  // the stamp put back to the year 2000 in between, a set that did not refresh updated_at is
  // noticed.
  school.backdate("schedule_teacher_configs");
  Json second =
      school.ok_json("set_schedule_teacher_config", R"({"scheduleId":1,"teacherId":1,"input":{"teacher_max_gap":1}})");
  EXPECT_EQ(second["id"], first["id"]);
  EXPECT_EQ(second["created_at"], first["created_at"]);
  EXPECT_NE(second["updated_at"], "2000-01-01T00:00:00.000Z");
}

// gap, split and hours are pasted in as JSON text, so "null", "false" or "[4]" is passed just as
// it should appear.
std::string subject_row(int id, int subject, const std::string& gap, const std::string& split,
                        const std::string& hours) {
  return "{\"id\":" + std::to_string(id) + ",\"schedule_id\":1,\"subject_id\":" + std::to_string(subject) +
         ",\"pattern_min_gap\":" + gap + ",\"split_two_hour_blocks\":" + split + ",\"no_split_lesson_hours\":" + hours +
         "}";
}

// The hours 305, 102, 305 come back as 102, 305. The second set leaves out the gap, so the 2 turns
// null, and its hours 0 and 699, the first and last ones allowed, replace the old ones. Row 1
// belongs to subject 2 and row 2 to subject 1, and the list goes by subject.
TEST(SubjectSettings, SetClearedDeletedAndRefused) {
  // A refusal must leave both halves alone, the row and its hours: a gap of 6 sent with hour 5
  // keeps hour 4 in place. After a delete the next set makes a new row with id 2. The last get is
  // given no expected text; the version-wide rows are counted in DeleteLeavesNoHalfBehind.
  test::run_cases(
      {
          {"hours once each and ascending; a second set replaces values and hours",
           {ok("set_schedule_subject_config",
               R"({"scheduleId":1,"subjectId":2,"input":{"pattern_min_gap":2,"no_split_lesson_hours":[305,102,305]}})",
               subject_row(1, 2, "2", "null", "[102,305]")),
            ok("set_schedule_subject_config",
               R"({"scheduleId":1,"subjectId":2,"input":{"split_two_hour_blocks":false,"no_split_lesson_hours":[0,699]}})",
               subject_row(1, 2, "null", "false", "[0,699]")),
            ok("set_schedule_subject_config", R"({"scheduleId":1,"subjectId":1,"input":{"no_split_lesson_hours":[]}})",
               subject_row(2, 1, "null", "null", "[]")),
            ok("list_schedule_subject_configs", R"({"scheduleId":1})",
               "[" + subject_row(2, 1, "null", "null", "[]") + "," + subject_row(1, 2, "null", "false", "[0,699]") +
                   "]")}},
          {"refusals keep the row and its hours",
           {ok("set_schedule_subject_config", R"({"scheduleId":1,"subjectId":1,"input":{"no_split_lesson_hours":[4]}})"),
            fails("set_schedule_subject_config",
                  R"({"scheduleId":1,"subjectId":1,"input":{"pattern_min_gap":6,"no_split_lesson_hours":[5]}})",
                  "VALIDATION_FAILED"),
            fails("set_schedule_subject_config", R"({"scheduleId":1,"subjectId":1,"input":{"no_split_lesson_hours":[700]}})",
                  "HOUR_OUT_OF_RANGE", "hour"),
            fails("set_schedule_subject_config", R"({"scheduleId":1,"subjectId":1,"input":{"no_split_lesson_hours":[-1]}})",
                  "HOUR_OUT_OF_RANGE", "hour"),
            fails("set_schedule_subject_config", R"({"scheduleId":1,"subjectId":9,"input":{"no_split_lesson_hours":[]}})",
                  "FK_VIOLATION"),
            ok("list_schedule_subject_configs", R"({"scheduleId":1})", "[" + subject_row(1, 1, "null", "null", "[4]") + "]")}},
          {"delete takes the hours along and leaves the version-wide ones",
           {ok("update_schedule_global_config", global_input("", "[9]")),
            ok("set_schedule_subject_config", R"({"scheduleId":1,"subjectId":1,"input":{"no_split_lesson_hours":[4]}})"),
            ok("delete_schedule_subject_config", R"({"scheduleId":1,"subjectId":1})", "null"),
            fails("delete_schedule_subject_config", R"({"scheduleId":1,"subjectId":1})", "NOT_FOUND"),
            ok("set_schedule_subject_config", R"({"scheduleId":1,"subjectId":1,"input":{"no_split_lesson_hours":[]}})",
               subject_row(2, 1, "null", "null", "[]")),
            ok("get_schedule_global_config", R"({"scheduleId":1})")}},
      },
      kSchool);
}

// The hours are in a table of their own, apart from the settings row, so the test counts that
// table directly: the subject's 4 and 5 must be gone, and hour 9 with its null subject_id is the
// one row left.
TEST(SubjectSettings, DeleteLeavesNoHalfBehind) {
  test::School school;
  for (const auto& s : kSchool) school.ok(s.command, s.args);
  school.ok("update_schedule_global_config", global_input("", "[9]"));
  school.ok("set_schedule_subject_config", R"({"scheduleId":1,"subjectId":1,"input":{"no_split_lesson_hours":[4,5]}})");
  school.ok("delete_schedule_subject_config", R"({"scheduleId":1,"subjectId":1})");
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM schedule_subject_no_split_hours WHERE subject_id = 1"), 0);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM schedule_subject_no_split_hours WHERE subject_id IS NULL"), 1);
}

// group is text so that "null" can stand for the whole class: pair_row(2, 1, 1, "null", "null",
// "true") is the row of class 1 and subject 1 without a group.
std::string pair_row(int id, int klass, int subject, const std::string& group, const std::string& gap,
                     const std::string& split) {
  return "{\"id\":" + std::to_string(id) + ",\"schedule_id\":1,\"class_id\":" + std::to_string(klass) +
         ",\"subject_id\":" + std::to_string(subject) + ",\"group_id\":" + group + ",\"pattern_min_gap\":" + gap +
         ",\"split_two_hour_blocks\":" + split + "}";
}

TEST(ClassSubjectSettings, WholePairAndGroupRowsAreApart) {
  test::School school;
  for (const auto& s : kSchool) school.ok(s.command, s.args);
  // Groups 1 and 2 belong to class 1, group 3 to class 2; the refusals below need a group of
  // another class.
  school.sql(
      "INSERT INTO class_divisions (class_id, name) VALUES (1, 'Dil'), (2, 'Dil');\n"
      "INSERT INTO class_groups (division_id, name) VALUES (1, 'A'), (1, 'B'), (2, 'A');");
  // key is put directly after the subject and so needs its own leading comma; an empty key leaves
  // groupId out altogether. It uses call because some of the inputs are meant to be refused.
  auto set = [&](const std::string& key, const std::string& input) {
    return school.call("set_schedule_class_subject_config",
                       R"({"scheduleId":1,"classId":1,"subjectId":1)" + key + R"(,"input":)" + input + "}");
  };
  EXPECT_EQ(test::without_time_stamps(set(R"(,"groupId":2)", R"({"pattern_min_gap":1})").json),
            pair_row(1, 1, 1, "2", "1", "null"));
  EXPECT_EQ(test::without_time_stamps(set("", "{}").json), pair_row(2, 1, 1, "null", "null", "null"));
  // An explicit null means the same as no groupId and must find row 2 again. SQL does not count
  // two nulls as equal, so a plain = on group_id would not match the row.
  EXPECT_EQ(test::without_time_stamps(set(R"(,"groupId":null)", R"({"split_two_hour_blocks":true})").json),
            pair_row(2, 1, 1, "null", "null", "true"));
  // Group 3 exists but belongs to class 2, group 9 does not exist at all; both give the same
  // answer, which names the field.
  EXPECT_EQ(set(R"(,"groupId":3)", "{}").json, R"({"error_code":"VALIDATION_FAILED","field":"group_id"})");
  EXPECT_EQ(set(R"(,"groupId":9)", "{}").json, R"({"error_code":"VALIDATION_FAILED","field":"group_id"})");
  EXPECT_EQ(set("", R"({"pattern_min_gap":6})").json, R"({"error_code":"VALIDATION_FAILED"})");
  EXPECT_EQ(school.call("set_schedule_class_subject_config",
                        R"({"scheduleId":1,"classId":1,"subjectId":9,"input":{}})").json,
            R"({"error_code":"FK_VIOLATION"})");
  // The row for the whole class comes before the group's although its id is higher: a null group
  // sorts first.
  EXPECT_EQ(school.ok("list_schedule_class_subject_configs", R"({"scheduleId":1})"),
            "[" + pair_row(2, 1, 1, "null", "null", "true") + "," + pair_row(1, 1, 1, "2", "1", "null") + "]");

  // Without groupId the delete takes the whole-class row alone. The second one is NOT_FOUND
  // although the row of group 2 still has the same class and subject.
  EXPECT_EQ(school.ok("delete_schedule_class_subject_config", R"({"scheduleId":1,"classId":1,"subjectId":1})"), "null");
  EXPECT_EQ(school.call("delete_schedule_class_subject_config", R"({"scheduleId":1,"classId":1,"subjectId":1})").json,
            R"({"error_code":"NOT_FOUND"})");
  EXPECT_EQ(school.ok("list_schedule_class_subject_configs", R"({"scheduleId":1})"),
            "[" + pair_row(1, 1, 1, "2", "1", "null") + "]");
  // The settings of a group go with the group; they do not stay behind as a row with a null
  // group_id, which would then hold for the whole class.
  school.sql("DELETE FROM class_groups WHERE id = 2");
  EXPECT_EQ(school.ok("list_schedule_class_subject_configs", R"({"scheduleId":1})"), "[]");
}

}  // namespace
}  // namespace orv
