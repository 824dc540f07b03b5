// The new school year through the command table: the groups each selection clears with
// the ones it pulls in, the counts answered, what stays with its references emptied, the
// automatic backup taken first, and a failure half way that leaves everything in place.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "timesheet.h"

namespace orv {
namespace {

using test::Answer;
using test::TimesheetSchool;

const std::vector<std::string> kGroups = {"subjects",        "classes",         "teachers", "classrooms",
                                          "duty_locations",  "teacher_links",   "classroom_links",
                                          "lessons",         "schedules",       "duty_schedules"};

// The substitution school with a classroom link, a lesson group, a placement, a roster
// with a cell, an absence with a slot and a locked month.
class FullSchool : public TimesheetSchool {
 public:
  FullSchool() {
    place(1, {101});
    roster();
    duty(1, 1, 1, 1);
    absence(1, 2, "2026-09-15", "2026-09-15");
    slot(1, "2026-09-15", 101, 1, 4);
    sql("UPDATE substitutions SET class_subject_id = 3, schedule_id = 1;\n"
        "INSERT INTO classrooms (id, name, code) VALUES (1, 'Lab', 'LB');\n"
        "INSERT INTO classroom_class_subjects (classroom_id, class_subject_id) VALUES (1, 1);\n"
        "INSERT INTO lesson_groups (id, subject_id) VALUES (1, 1);\n"
        "INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (1, 1), (1, 2);");
    EXPECT_EQ(call("lock_puantaj_month", test::month_args("2026-09", "2026-09-15")).kind, Answer::Resolved);
  }
  OJson summary() { return OJson::parse(ok("get_new_year_summary")); }
  std::string kept() {
    return ok_json("list_calendar_days", "{}").dump() + stored("SELECT snapshot FROM puantaj_locks") +
           stored("SELECT group_concat(teacher_label || start_date || reason) FROM teacher_absences") +
           stored("SELECT group_concat(date || hour || status || absent_label) FROM substitutions");
  }
  std::string stored(const std::string& sql) {
    auto v = pool().query_scalar<std::string>(sql);
    EXPECT_TRUE(v.ok()) << sql;
    return v.ok() ? *v : "";
  }
  std::filesystem::path data_dir() { return pool().path().parent_path(); }
};

TEST(NewYear, EachSelectionClearsWhatCannotStayWithoutIt) {
  struct Case {
    std::string options;
    std::vector<std::string> cleared;
  };
  const std::vector<Case> cases = {
      {R"({"subjects":true})", {"subjects", "teacher_links", "classroom_links", "lessons", "schedules"}},
      {R"({"classes":true})", {"classes", "teacher_links", "classroom_links", "lessons", "schedules"}},
      {R"({"teachers":true})", {"teachers", "teacher_links", "schedules", "duty_schedules"}},
      {R"({"classrooms":true})", {"classrooms", "classroom_links"}},
      {R"({"duty_locations":true})", {"duty_locations", "duty_schedules"}},
      {R"({"teacher_links":true})", {"teacher_links", "schedules"}},
      {R"({"classroom_links":true})", {"classroom_links"}},
      {R"({"lessons":true})", {"lessons", "teacher_links", "classroom_links", "schedules"}},
      {R"({"schedules":true})", {"schedules"}},
      {R"({"duty_schedules":true})", {"duty_schedules"}},
      {R"({"schedules":true,"other":1})", {"schedules"}},
      {R"([false,false,false,false,false,false,false,false,true])", {"schedules"}},
      {R"({"classrooms":true,"duty_schedules":true,"schedules":false})",
       {"classrooms", "classroom_links", "duty_schedules"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    FullSchool school;
    const OJson before = school.summary();
    const std::string kept = school.kept();
    Answer a = school.call("reset_for_new_year", "{\"options\":" + c.options + "}");
    ASSERT_EQ(a.kind, Answer::Resolved) << a.json;
    EXPECT_EQ(OJson::parse(a.json), before);  // the counts from before, all ten
    const OJson after = school.summary();
    for (const std::string& g : kGroups) {
      SCOPED_TRACE(g);
      ASSERT_GT(before[g].get<std::int64_t>(), 0);
      const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), g) != c.cleared.end();
      EXPECT_EQ(after[g], cleared ? 0 : before[g].get<std::int64_t>());
    }
    EXPECT_EQ(school.kept(), kept);
    EXPECT_TRUE(std::filesystem::is_regular_file(school.data_dir() / "backups" / "auto.db"));
  }
}

TEST(NewYear, WhatStaysLosesItsReferencesOnly) {
  FullSchool school;
  ASSERT_EQ(school.call("reset_for_new_year", R"({"options":{"teachers":true,"subjects":true}})").kind,
            Answer::Resolved);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM teacher_absences WHERE teacher_id IS NULL AND teacher_label = 'x'"), 1);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM substitutions WHERE substitute_teacher_id IS NULL\n"
                         "  AND class_subject_id IS NULL AND schedule_id IS NULL"),
            1);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM puantaj_locks"), 1);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM puantaj_lock_schedules") +
                school.count("SELECT COUNT(*) FROM puantaj_lock_duty_schedules"),
            0);
  // The locked month is still answered from its snapshot, names and all.
  OJson month = school.month("2026-09", "2026-12-01");
  EXPECT_EQ(test::teacher_row(month, 1)["label"], "Ayşe");
}

TEST(NewYear, RefusalsAndFailuresClearNothing) {
  {
    FullSchool school;
    const OJson before = school.summary();
    for (const std::string& options : {std::string("{}"), std::string(R"({"subjects":false,"teachers":false})"),
                                       std::string("[]")})
      EXPECT_EQ(school.call("reset_for_new_year", "{\"options\":" + options + "}").json,
                R"({"error_code":"VALIDATION_FAILED","field":"options"})");
    EXPECT_EQ(school.summary(), before);
    EXPECT_FALSE(std::filesystem::exists(school.data_dir() / "backups" / "auto.db"));
  }
  {
    // A statement failing after the first deletes: the transaction goes back whole.
    FullSchool school;
    const OJson before = school.summary();
    school.sql("CREATE TRIGGER refuse_class_delete BEFORE DELETE ON classes BEGIN SELECT RAISE(ABORT, 'kept'); END;");
    EXPECT_EQ(school.call("reset_for_new_year", R"({"options":{"classes":true}})").kind, Answer::Rejected);
    EXPECT_EQ(school.summary(), before);
    EXPECT_EQ(school.count("SELECT COUNT(*) FROM schedule_assignments"), 1);
  }
  {
    // No backup, no reset: a file where the backups folder belongs.
    FullSchool school;
    const OJson before = school.summary();
    std::filesystem::remove_all(school.data_dir() / "backups");
    { std::ofstream(school.data_dir() / "backups") << "in the way"; }
    EXPECT_EQ(school.call("reset_for_new_year", R"({"options":{"schedules":true}})").kind, Answer::Rejected);
    EXPECT_EQ(school.summary(), before);
  }
}

}  // namespace
}  // namespace orv
