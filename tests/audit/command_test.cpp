// audit_schedule and get_soft_hours_used through the real command table on a real
// database file.
#include <gtest/gtest.h>

#include <string>

#include "master_data/school.h"

namespace orv::test {
namespace {

// Version 1; a week of two days with three periods; 9-A at all of it. Matematik (two
// hours in one block) by teacher 1; Fizik (one hour) without a teacher.
constexpr std::string_view kVersion = R"sql(
  DELETE FROM school_hours;
  INSERT INTO school_hours (hour) VALUES (0), (1), (2), (100), (101), (102);
  INSERT INTO teachers (id, name, code) VALUES (1, 'Ayşe', 'AY'), (2, 'Bora', 'BO');
  INSERT INTO classes (id, name) VALUES (1, '9-A');
  INSERT INTO class_hours (class_id, hour) VALUES (1, 0), (1, 1), (1, 2), (1, 100), (1, 101), (1, 102);
  INSERT INTO subjects (id, name, code, weekly_hours, pattern) VALUES (1, 'Matematik', 'MAT', 2, '[2]'),
    (2, 'Fizik', 'FİZ', 1, '[1]'), (3, 'Kimya', 'KİM', 1, '[1]');
  INSERT INTO class_subjects (id, class_id, subject_id) VALUES (1, 1, 1), (2, 1, 2);
  INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1);
  INSERT INTO schedules (id, name) VALUES (1, 'Güz');
)sql";

// total_hours is 2 + 1 = 3, but missing counts lessons, not hours: both lack hours, so it is 2.
// The one data issue is Fizik's missing teacher, which comes on top of its lesson_missing finding.
// Bora teaches nothing here and Kimya belongs to no class, so neither appears.
const std::string kUnplacedReport =
    R"({"summary":{"total_hours":3,"placed_hours":0,"missing":2,"conflicts":0,"violations":0,"data_issues":1,"soft_used":0},)"
    R"("findings":[{"kind":"lesson_missing","class_subject_id":1,"class_id":1,"subject_id":1,"placed":0,"needed":2,"focus":{"view":"class","entity_id":1,"hours":[]}},)"
    R"({"kind":"lesson_missing","class_subject_id":2,"class_id":1,"subject_id":2,"placed":0,"needed":1,"focus":{"view":"class","entity_id":1,"hours":[]}},)"
    R"({"kind":"no_teacher","class_subject_id":2,"class_id":1,"subject_id":2,"focus":{"view":"class","entity_id":1,"hours":[]}}],)"
    R"("teachers":[{"teacher_id":1,"hours":0,"days":0,"free_hours":0,"single_hour_days":0,"longest_day":0}],)"
    R"("classes":[{"class_id":1,"hours":0,"free_hours":0}]})";

TEST(AuditCommands, AVersionWithoutPlacementsAndALessonWithoutTeacher) {
  School school;
  school.sql(kVersion);
  // The whole answer is kept, so the second call below is compared by kind as well as by text.
  const Answer report = school.call("audit_schedule", R"({"scheduleId":1})");
  EXPECT_EQ(report.kind, Answer::Resolved) << report.json;
  EXPECT_EQ(report.json, kUnplacedReport);
  EXPECT_EQ(school.call("get_soft_hours_used", R"({"scheduleId":1})").json, "[]");
  // Nothing is written or kept: the same bytes again.
  EXPECT_EQ(school.call("audit_schedule", R"({"scheduleId":1})"), report);
}

TEST(AuditCommands, SoftHoursUsedKeepTheReportsOrder) {
  School school;
  school.sql(kVersion);
  // Each of the three placed hours meets one soft block: 100 through the class, 101 through
  // teacher 1 and 0 through teacher 2. The blocks are inserted in the reverse of the expected
  // order, so insertion order cannot pass by luck.
  school.sql(R"sql(
    INSERT INTO class_subjects (id, class_id, subject_id) VALUES (3, 1, 3);
    INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (2, 3);
    INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, 1, 100), (1, 1, 101), (1, 3, 0);
    INSERT INTO schedule_blocked_hours (schedule_id, teacher_id, hour, kind) VALUES (1, 2, 0, 1), (1, 1, 101, 1);
    INSERT INTO schedule_blocked_hours (schedule_id, class_id, hour, kind) VALUES (1, 1, 100, 1);
  )sql");
  // The block belongs to the class, yet teacher_id still names the lesson's teacher.
  const std::string soft_1 =
      R"({"kind":"soft_hour_used","scope":"class","class_subject_id":1,"class_id":1,"subject_id":1,"teacher_id":1,"hours":[100],"focus":{"view":"class","entity_id":1,"hours":[100]}})";
  const std::string soft_2 =
      R"({"kind":"soft_hour_used","scope":"teacher","class_subject_id":1,"class_id":1,"subject_id":1,"teacher_id":1,"hours":[101],"focus":{"view":"class","entity_id":1,"hours":[101]}})";
  // Hour 0 is the earliest of the week but comes last, because the findings are not sorted by
  // hour.
  const std::string soft_3 =
      R"({"kind":"soft_hour_used","scope":"teacher","class_subject_id":3,"class_id":1,"subject_id":3,"teacher_id":2,"hours":[0],"focus":{"view":"class","entity_id":1,"hours":[0]}})";
  // The findings are parsed and written out again before they are compared as text, so the JSON
  // type must keep the order of keys.
  const OJson report = OJson::parse(school.call("audit_schedule", R"({"scheduleId":1})").json);
  EXPECT_EQ(report["summary"]["soft_used"], 3);
  // The text starts with one character, so a size above 1 means a finding is already in it and a
  // comma is due.
  std::string from_report = "[";
  for (const OJson& f : report["findings"])
    if (f["kind"] == "soft_hour_used") from_report += (from_report.size() > 1 ? "," : "") + codec::compact(f);
  from_report += "]";
  const std::string expected = "[" + soft_1 + "," + soft_2 + "," + soft_3 + "]";
  EXPECT_EQ(from_report, expected);
  // The command must give exactly the report's soft findings, with the same text and order, as a
  // bare array without the summary.
  EXPECT_EQ(school.call("get_soft_hours_used", R"({"scheduleId":1})").json, expected);
}

TEST(AuditCommands, AMissingVersionAndArgumentsThatCannotBeRead) {
  School school;
  school.sql(kVersion);
  // Only version 1 exists, so 7 is well formed but not found. The second group fails on the
  // argument itself: absent, a string or null. The string "1" is not converted, although version 1
  // is there. For these only the rejection is checked, not its text.
  for (const char* command : {"audit_schedule", "get_soft_hours_used"}) {
    const Answer missing = school.call(command, R"({"scheduleId":7})");
    EXPECT_EQ(missing.kind, Answer::Rejected) << command;
    EXPECT_EQ(missing.json, R"({"error_code":"NOT_FOUND"})") << command;
    for (const char* args : {R"({})", R"({"scheduleId":"1"})", R"({"scheduleId":null})"})
      EXPECT_EQ(school.call(command, args).kind, Answer::Rejected) << command << " " << args;
  }
}

}  // namespace
}  // namespace orv::test
