// What a delete of master data takes with it, by the foreign keys of the schema. The rows of
// other subsystems are written with SQL, since their commands live elsewhere.
#include <string>
#include <utility>
#include <vector>

#include "school.h"

namespace orv {
namespace {

// Teachers 1 Ayşe (homeroom of class 1) and 2 Bora; classes 1 9-A (hours 0..3) and 2 9-B;
// subjects 1 MAT, 2 FİZ and 3 KİM; classrooms 1 Lab and 2 Atölye; two timetable versions.
// Lessons: 1 = 9-A MAT, 2 = 9-A FİZ, 3 = 9-B MAT.
void build_school(test::School& school) {
  // The classes must exist before the teachers, because the last value of Ayşe's entry in the next
  // call is the id of class 1. Together they have six class hours, four and two.
  school.ok("create_classes_bulk", R"({"inputs":[["9-A",[0,1,2,3]],["9-B",[0,1]]]})");
  school.ok("create_teachers_bulk", R"({"inputs":[["Ayşe","AY",1],["Bora","BO"]]})");
  // No lesson uses KİM. Only the second lesson group names it, so deleting it meets that foreign
  // key and not the check for lessons.
  school.ok("create_subjects_bulk", R"({"inputs":[["Matematik","MAT",4,[]],["Fizik","FİZ",2,[]],["Kimya","KİM",2,[]]]})");
  school.ok("create_classrooms_bulk", R"({"inputs":[["Lab","L"],["Atölye","A"]]})");
  // The inserts name rows by number, which holds only while each table starts empty and its ids
  // count from 1 in the order written. Parents come before the rows that refer to them. Most
  // tables hold rows of the thing to be deleted beside rows of another, so a delete that reaches
  // too far shows in the counts. The substitution belongs to Bora's absence but names Ayşe and
  // lesson 1, so either delete can clear its own column while the row stays.
  school.sql(R"(
    INSERT INTO schedules (name) VALUES ('Güz'), ('Bahar');
    INSERT INTO class_subjects (class_id, subject_id) VALUES (1, 1), (1, 2), (2, 1);
    INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1), (1, 3), (2, 2);
    INSERT INTO classroom_class_subjects (classroom_id, class_subject_id) VALUES (1, 1), (1, 2), (2, 3);
    INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, 1, 0), (1, 2, 1), (1, 3, 0), (2, 1, 3);
    INSERT INTO schedule_teacher_configs (schedule_id, teacher_id) VALUES (1, 1), (2, 1), (1, 2);
    INSERT INTO schedule_teacher_locks (schedule_id, teacher_id, hour) VALUES (1, 1, 5), (1, 2, 5);
    INSERT INTO schedule_class_locks (schedule_id, class_id, hour) VALUES (1, 1, 3), (1, 2, 3);
    INSERT INTO schedule_classroom_locks (schedule_id, classroom_id, hour) VALUES (1, 1, 4), (2, 1, 4), (1, 2, 4);
    INSERT INTO schedule_blocked_hours (schedule_id, teacher_id, hour) VALUES (1, 1, 6), (1, 2, 6);
    INSERT INTO schedule_blocked_hours (schedule_id, class_id, hour) VALUES (1, 1, 7), (1, 2, 7);
    INSERT INTO schedule_blocked_hours (schedule_id, subject_id, hour) VALUES (1, 2, 7);
    INSERT INTO schedule_subject_configs (schedule_id, subject_id) VALUES (1, 2), (1, 1);
    INSERT INTO schedule_subject_no_split_hours (schedule_id, subject_id, hour) VALUES (1, 2, 0);
    INSERT INTO schedule_class_subject_configs (schedule_id, class_id, subject_id) VALUES (1, 1, 2), (1, 2, 1);
    INSERT INTO class_divisions (class_id, name) VALUES (1, 'Dil'), (2, 'Dil');
    INSERT INTO class_groups (division_id, name) VALUES (1, 'İngilizce'), (2, 'Almanca');
    INSERT INTO class_parallel_links (division_id) VALUES (1), (2);
    INSERT INTO lesson_groups (subject_id, name) VALUES (1, 'Ortak'), (3, 'Kimya grubu');
    INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (1, 1), (1, 3);
    INSERT INTO duty_locations (name, code) VALUES ('Bahçe', 'B');
    INSERT INTO duty_schedules (name) VALUES ('Nöbet');
    INSERT INTO duty_time_slots (duty_schedule_id, name) VALUES (1, 'Sabah');
    INSERT INTO duty_assignments (duty_schedule_id, teacher_id, day, duty_location_id, time_slot_id)
      VALUES (1, 1, 0, 1, 1), (1, 2, 1, 1, 1);
    INSERT INTO duty_locks (duty_schedule_id, teacher_id, day) VALUES (1, 1, 0), (1, 2, 1);
    INSERT INTO teacher_absences (teacher_id, teacher_label, start_date, end_date, reason)
      VALUES (1, 'Ayşe', '2024-10-01', '2024-10-01', 'rapor'), (2, 'Bora', '2024-10-02', '2024-10-02', 'izin');
    INSERT INTO substitutions (absence_id, date, hour, class_subject_id, substitute_teacher_id, substitute_label)
      VALUES (2, '2024-10-02', 0, 1, 1, 'Ayşe');
  )");
}

// One delete with its expected outcome, which may be a refusal, and the state of the tables
// afterwards.
struct Cascade {
  std::string name;
  test::Step command;
  // Queries of one number and the number each must give after the command.
  std::vector<std::pair<std::string, std::int64_t>> after;
};

TEST(Deletes, CascadeAsTheSchemaSays) {
  // The counts follow from the rows of build_school. Teacher links are (1,1), (1,3) and (2,2) as
  // teacher and lesson: without teacher 1 one remains, while all three lessons stay. Class 1 owns
  // lessons 1 and 2, so its delete leaves only link (1,3), one classroom link of three and one
  // placement of four. The lesson group loses the member for lesson 1 but is itself kept. A
  // filtered count of 0 beside a total of 1 shows that the right rows went and the others did not.
  const std::vector<Cascade> cases = {
      {"a teacher: links, settings, locks, blocked hours and duties go; absences and substitutions stay",
       test::ok("delete_teacher", R"({"id":1})", "null"),
       {{"SELECT COUNT(*) FROM teachers", 1},
        {"SELECT COUNT(*) FROM teacher_class_subjects WHERE teacher_id = 1", 0},
        {"SELECT COUNT(*) FROM teacher_class_subjects", 1},
        {"SELECT COUNT(*) FROM schedule_teacher_configs WHERE teacher_id = 1", 0},
        {"SELECT COUNT(*) FROM schedule_teacher_configs", 1},
        {"SELECT COUNT(*) FROM schedule_teacher_locks", 1},
        {"SELECT COUNT(*) FROM schedule_blocked_hours WHERE teacher_id IS NOT NULL", 1},
        {"SELECT COUNT(*) FROM duty_assignments", 1},
        {"SELECT COUNT(*) FROM duty_locks", 1},
        {"SELECT COUNT(*) FROM teacher_absences", 2},
        {"SELECT COUNT(*) FROM teacher_absences WHERE teacher_id IS NULL AND teacher_label = 'Ayşe'", 1},
        {"SELECT COUNT(*) FROM substitutions WHERE substitute_teacher_id IS NULL AND substitute_label = 'Ayşe'", 1},
        {"SELECT COUNT(*) FROM class_subjects", 3}}},
      {"a class: its hours, lessons with their links and placements, divisions, locks, blocked hours and "
       "settings go; its homeroom teacher stays",
       test::ok("delete_class", R"({"id":1})", "null"),
       {{"SELECT COUNT(*) FROM class_hours", 2},
        {"SELECT COUNT(*) FROM class_subjects", 1},
        {"SELECT COUNT(*) FROM teacher_class_subjects", 1},
        {"SELECT COUNT(*) FROM classroom_class_subjects", 1},
        {"SELECT COUNT(*) FROM schedule_assignments", 1},
        {"SELECT COUNT(*) FROM lesson_group_members", 1},
        {"SELECT COUNT(*) FROM lesson_groups", 2},
        {"SELECT COUNT(*) FROM class_divisions", 1},
        {"SELECT COUNT(*) FROM class_groups", 1},
        {"SELECT COUNT(*) FROM class_parallel_links", 1},
        {"SELECT COUNT(*) FROM schedule_class_locks", 1},
        {"SELECT COUNT(*) FROM schedule_blocked_hours WHERE class_id IS NOT NULL", 1},
        {"SELECT COUNT(*) FROM schedule_class_subject_configs", 1},
        {"SELECT COUNT(*) FROM teachers WHERE id = 1 AND homeroom_class_id IS NULL", 1},
        {"SELECT COUNT(*) FROM substitutions WHERE class_subject_id IS NULL", 1}}},
      {"a classroom: its lesson links and locked hours go; the lessons stay",
       test::ok("delete_classroom", R"({"id":1})", "null"),
       {{"SELECT COUNT(*) FROM classroom_class_subjects", 1},
        {"SELECT COUNT(*) FROM schedule_classroom_locks", 1},
        {"SELECT COUNT(*) FROM class_subjects", 3},
        {"SELECT COUNT(*) FROM classrooms", 1}}},
      {"a subject that a lesson uses stays", test::fails("delete_subject", R"({"id":2})", "SUBJECT_HAS_CLASS_LESSONS"),
       {{"SELECT COUNT(*) FROM subjects", 3}, {"SELECT COUNT(*) FROM schedule_subject_configs", 2}}},
      {"a subject that a co-taught group names stays", test::fails("delete_subject", R"({"id":3})", "FK_VIOLATION"),
       {{"SELECT COUNT(*) FROM subjects", 3}}},
  };
  for (const Cascade& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new school, as the deletes would otherwise add up and the counts would
    // depend on the order of the cases.
    test::School school;
    build_school(school);
    // The plain call is used because some cases expect a refusal. The kind and the text are
    // compared below.
    test::Answer a = school.call(c.command.command, c.command.args);
    EXPECT_EQ(a.kind, c.command.kind);
    EXPECT_EQ(a.json, c.command.expect);
    // The counts are checked after a refusal too: with subject 2 refused, its settings row must
    // still be there, which keeps that count at 2.
    for (const auto& [query, n] : c.after) EXPECT_EQ(school.count(query), n) << query;
  }
}

TEST(Deletes, ASubjectWithoutLessonsTakesItsSettingsWithIt) {
  test::School school;
  build_school(school);
  // Lesson 2 is the only one that uses subject 2. While it exists the delete answers
  // SUBJECT_HAS_CLASS_LESSONS, so it has to go first.
  school.sql("DELETE FROM class_subjects WHERE subject_id = 2");
  EXPECT_EQ(school.ok("delete_subject", R"({"id":2})"), "null");
  // There were two rows, for subjects 2 and 1, and the one for subject 1 stays.
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM schedule_subject_configs"), 1);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM schedule_subject_no_split_hours"), 0);
  // The blocked hours of teachers and classes share this table, so only rows that carry a subject
  // are counted.
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM schedule_blocked_hours WHERE subject_id IS NOT NULL"), 0);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM schedule_class_subject_configs WHERE subject_id = 2"), 0);
}

// Fewer class hours, or a smaller school week, leave the lessons and placements alone.
TEST(Deletes, HoursThatLeaveAClassKeepItsPlacements) {
  test::School school;
  build_school(school);
  // Class 1 had hours 0 to 3 and now loses 0 and 3, exactly the hours at which lesson 1 is placed
  // in the two timetable versions.
  EXPECT_EQ(school.ok("set_class_hours", R"({"classId":1,"hours":[1,2]})"), "[1,2]");
  // Both placements of lesson 1 remain, although the class no longer has either hour.
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM schedule_assignments WHERE class_subject_id = 1 AND hour IN (0, 3)"), 2);
  // The week shrinks to the single hour 2, which takes hour 1 from the class as well.
  school.ok("update_school_hours", R"({"hours":[2]})");
  EXPECT_EQ(school.ok("get_class", R"({"id":1})"), R"({"id":1,"name":"9-A","hours":[2],"sort_order":null})");
  // None of the four placements is at hour 2, so all of them are now outside the school week and
  // are still kept.
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM schedule_assignments"), 4);
  // Both class locks are at hour 3, also outside the week, and they stay too.
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM schedule_class_locks"), 2);
}

}  // namespace
}  // namespace orv
