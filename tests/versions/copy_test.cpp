// Copying a version: every combination of the three flags, checked table by table against
// the source's rows, and the global settings row that every copy gets.
#include <string>
#include <vector>

#include "versions.h"

namespace orv {
namespace {

using test::create_args;
using test::schedule_json;

// A table to compare after a copy, with the one flag that decides whether its rows come along. The
// columns text is spliced as it stands into both json_array and ORDER BY in rows_of, so it must be
// a plain comma-separated list of column names.
struct CopiedTable {
  const char* table;
  const char* columns;  // every column besides the ids and time stamps
  enum Flag { Configs, Assignments, Locks } flag;
};

// The column order of the first entry is tied to default_global in the test below, which spells
// out eleven values in the same order; a column added here needs a value there.
const std::vector<CopiedTable> kTables = {
    {"schedule_global_configs",
     "teacher_max_gap, teacher_daily_max_lesson_hour, pattern_min_gap, split_class_same_teacher_lessons, "
     "split_class_lesson_groups, split_two_hour_blocks, teacher_min_days, teacher_max_days, "
     "teacher_weekly_max_free, teacher_no_consecutive_days, teacher_daily_min_lesson_hour",
     CopiedTable::Configs},
    {"schedule_teacher_configs",
     "teacher_id, teacher_max_gap, teacher_daily_max_lesson_hour, split_class_same_teacher_lessons, "
     "teacher_min_days, teacher_max_days, teacher_weekly_max_free, teacher_no_consecutive_days, "
     "teacher_daily_min_lesson_hour",
     CopiedTable::Configs},
    {"schedule_subject_configs", "subject_id, pattern_min_gap, split_two_hour_blocks", CopiedTable::Configs},
    {"schedule_subject_no_split_hours", "subject_id, hour", CopiedTable::Configs},
    {"schedule_class_subject_configs", "class_id, subject_id, group_id, pattern_min_gap, split_two_hour_blocks",
     CopiedTable::Configs},
    {"schedule_blocked_hours", "class_id, subject_id, teacher_id, group_id, hour, kind", CopiedTable::Configs},
    {"schedule_assignments", "class_subject_id, hour", CopiedTable::Assignments},
    {"schedule_class_locks", "class_id, hour", CopiedTable::Locks},
    {"schedule_teacher_locks", "teacher_id, hour", CopiedTable::Locks},
    {"schedule_classroom_locks", "classroom_id, hour", CopiedTable::Locks},
};

// A source version with rows in every table, nulls of each scope included, and a second
// version whose rows must not come along.
void fill_source(test::School& school) {
  // The ids of a fresh school count from 1, so this version is 1, the next one 2 and the later
  // copy 3. The JSON below uses these numbers directly, so the order of the calls matters.
  school.ok("create_schedule", create_args("Kaynak", "2025-09-01"));
  school.ok("create_schedule", create_args("Başka"));
  school.ok("update_schedule", R"({"id":1,"input":{"status":"solved"}})");
  school.ok("create_class", R"({"input":{"name":"9-A","hours":[]}})");
  school.ok("create_teacher", R"({"input":{"name":"Ayşe","code":"AY"}})");
  school.ok("create_subject", R"({"input":{"name":"Matematik","code":"MAT","weekly_hours":2,"pattern":[]}})");
  school.ok("create_classroom", R"({"input":{"name":"Lab","code":"L"}})");
  // Version 1 holds hours 0 and 1, version 2 holds hour 2. A copy that did not filter by version
  // would bring hour 2 into version 3, and rows_of would show it.
  school.sql(
      "INSERT INTO class_divisions (class_id, name) VALUES (1, 'Dil');\n"
      "INSERT INTO class_groups (division_id, name) VALUES (1, 'A');\n"
      "INSERT INTO class_subjects (class_id, subject_id) VALUES (1, 1);\n"
      "INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, 1, 0), (1, 1, 1), (2, 1, 2);");
  // The hours 3 and 1 are stored in schedule_subject_no_split_hours with a null subject_id; hour 5
  // of subject 1 below gives the same table a row with a subject.
  school.ok("update_schedule_global_config",
            R"({"scheduleId":1,"input":{"teacher_max_gap":2,"split_class_same_teacher_lessons":true,)"
            R"("split_class_lesson_groups":false,"split_two_hour_blocks":true,"teacher_no_consecutive_days":true,)"
            R"("no_split_lesson_hours":[3,1]}})");
  school.ok("set_schedule_teacher_config", R"({"scheduleId":1,"teacherId":1,"input":{"teacher_max_days":4}})");
  school.ok("set_schedule_subject_config",
            R"({"scheduleId":1,"subjectId":1,"input":{"pattern_min_gap":1,"no_split_lesson_hours":[5]}})");
  school.ok("set_schedule_class_subject_config",
            R"({"scheduleId":1,"classId":1,"subjectId":1,"input":{"split_two_hour_blocks":false}})");
  // Same class and subject as the call before, now with a group: the table then holds one row with
  // a null group_id and one with group 1, so a copy that dropped the group would differ.
  school.ok("set_schedule_class_subject_config",
            R"({"scheduleId":1,"classId":1,"subjectId":1,"groupId":1,"input":{"pattern_min_gap":2}})");
  school.ok("bulk_set_schedule_blocked_hours", R"({"scheduleId":1,"hours":[7],"softHours":[8]})");
  school.ok("bulk_set_schedule_blocked_hours",
            R"({"scheduleId":1,"classId":1,"subjectId":1,"groupId":1,"hours":[9]})");
  school.ok("bulk_set_schedule_blocked_hours", R"({"scheduleId":1,"teacherId":1,"hours":[10]})");
  school.ok("bulk_set_schedule_class_locks", R"({"scheduleId":1,"classId":1,"hours":[0]})");
  school.ok("bulk_set_schedule_teacher_locks", R"({"scheduleId":1,"teacherId":1,"hours":[1]})");
  school.ok("bulk_set_schedule_classroom_locks", R"({"scheduleId":1,"classroomId":1,"hours":[2]})");
  school.ok("bulk_set_schedule_class_locks", R"({"scheduleId":2,"classId":1,"hours":[5]})");
  test::add_substitution(school, 1, "2025-10-01");
}

// The three bools stand side by side, so their order counts: assignments, locks, configs.
// copy_args("B", false, false, true) asks for the settings alone, from version 1.
std::string copy_args(const std::string& name, bool assignments, bool locks, bool configs, int id = 1) {
  auto b = [](bool v) { return v ? "true" : "false"; };
  return "{\"id\":" + std::to_string(id) + R"(,"input":{"name":)" + test::q(name) + ",\"copy_assignments\":" +
         b(assignments) + ",\"copy_locks\":" + b(locks) + ",\"copy_configs\":" + b(configs) + "}}";
}

// The rows of one version in a table, as text, in a fixed order.
std::string rows_of(test::School& school, const CopiedTable& t, int schedule_id) {
  // json_array makes one text of a row and keeps nulls visible. Sorting by the compared columns,
  // not by id, makes two versions comparable whatever order their rows were written in. The
  // assignments of version 1 come out as [1,0];[1,1];
  auto rows = school.pool().query_all<std::string>(
      std::string("SELECT json_array(") + t.columns + ") FROM " + t.table + " WHERE schedule_id = ? ORDER BY " +
          t.columns,
      schedule_id);
  // An ASSERT cannot stand in a function that returns a value, so a failed query is recorded here
  // and the function goes on to return an empty text.
  EXPECT_TRUE(rows.ok()) << t.table;
  std::string out;
  for (const auto& r : rows.ok() ? *rows : std::vector<std::string>{}) out += r + ";";
  return out;
}

TEST(CopySchedule, EachCombinationOfFlagsCopiesExactlyItsTables) {
  const std::string default_global = "[null,null,null,0,0,0,null,null,null,null,null];";
  for (int mask = 0; mask < 8; ++mask) {
    const bool assignments = mask & 1, locks = mask & 2, configs = mask & 4;
    SCOPED_TRACE("assignments " + std::to_string(assignments) + ", locks " + std::to_string(locks) + ", configs " +
                 std::to_string(configs));
    test::School school;
    fill_source(school);
    EXPECT_EQ(school.ok("copy_schedule", copy_args("Kopya", assignments, locks, configs)),
              schedule_json(3, "Kopya", "solved"));
    for (const CopiedTable& t : kTables) {
      const bool copied = t.flag == CopiedTable::Configs       ? configs
                          : t.flag == CopiedTable::Assignments ? assignments
                                                               : locks;
      const std::string source = rows_of(school, t, 1);
      // Without this check an empty source would equal an empty copy, and the comparison below
      // would prove nothing for the table.
      ASSERT_FALSE(source.empty()) << t.table;
      std::string expected = copied ? source : "";
      // The one table that is not empty without its flag: the copy then has a row of defaults
      // instead of the source's values.
      if (!copied && std::string(t.table) == "schedule_global_configs") expected = default_global;
      EXPECT_EQ(rows_of(school, t, 3), expected) << t.table;
    }
  }
}

TEST(CopySchedule, ACopyAlwaysHasAGlobalSettingsRowItsUpdateCanChange) {
  test::School school;
  school.ok("create_schedule", create_args("A"));
  // With the source's row gone, copy_configs is true but there is nothing to copy, so the new
  // version's row cannot come from the source.
  school.sql("DELETE FROM schedule_global_configs WHERE schedule_id = 1");
  school.ok("copy_schedule", copy_args("B", false, false, true));
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM schedule_global_configs WHERE schedule_id = 2"), 1);
  EXPECT_EQ(school.call("update_schedule_global_config",
                        R"({"scheduleId":2,"input":{"split_class_same_teacher_lessons":true,)"
                        R"("split_class_lesson_groups":false,"split_two_hour_blocks":false,"no_split_lesson_hours":[]}})")
                .kind,
            test::Answer::Resolved);
}

TEST(CopySchedule, RefusalsLeaveTheDatabaseAsItWas) {
  // One hundred letters of two UTF-8 bytes each, 200 bytes in all. The name is accepted and one
  // letter more is refused, so the limit of 100 counts characters, not bytes.
  std::string name100;
  for (int i = 0; i < 100; ++i) name100 += "ı";
  // Each case starts again from the one version made by the last argument: the first case ends
  // with version 4, yet the second lists version 1 alone. Within the first case the accepted
  // copies get ids 2, 3 and 4, so the two refusals between them use up no id.
  test::run_cases(
      {
          {"names", {test::ok("copy_schedule", copy_args(name100, false, false, false), schedule_json(2, name100)),
                     test::fails("copy_schedule", copy_args(name100 + "ı", false, false, false), "FIELD_TOO_LONG",
                                 "name"),
                     test::fails("copy_schedule", copy_args("", false, false, false), "FIELD_REQUIRED", "name"),
                     test::ok("copy_schedule", copy_args("  ", false, false, false), schedule_json(3, "  ")),
                     test::ok("copy_schedule", copy_args("A", false, false, false), schedule_json(4, "A"))}},
          {"a missing source",
           {test::fails("copy_schedule", copy_args("B", true, true, true, 9), "NOT_FOUND"),
            test::ok("list_schedules", "{}", "[" + schedule_json(1, "A", "draft", "2026-01-01") + "]")}},
          {"every flag is required",
           {{"copy_schedule", R"({"id":1,"input":{"name":"B","copy_assignments":true,"copy_locks":true}})",
             test::Answer::Rejected,
             R"("invalid args `input` for command `copy_schedule`: missing field `copy_configs`")"}}},
      },
      {test::ok("create_schedule", create_args("A", "2026-01-01"))});
}

}  // namespace
}  // namespace orv
