// The class weekly-hours load on a real database: whole-class lessons add up, each division
// needs as much as its busiest group, teacher or classroom, and a co-taught lesson group
// takes a shared teacher once; every command that can add hours to a class checks it as a
// lesson save does.
#include <gtest/gtest.h>

#include "core/commands/lessons/class_load.h"
#include "lessons/fixture.h"

namespace orv::test {
namespace {

std::int64_t load_of(School& school, std::int64_t class_id) {
  auto load = class_load::class_weekly_hours_load(school.pool(), class_id);
  EXPECT_TRUE(load.ok()) << to_diagnostic(load.error());
  return load.ok() ? *load : -1;
}

// The worked example: whole-class 6 + 5 (override) + 4; division Dil with groups A and B
// where teacher T1 (Ayşe) teaches 4 hours in each group; division Lab whose two groups share
// classroom R1 (Lab) for 2 hours each.
constexpr const char* kTwoDivisions = R"(
  INSERT INTO subjects (id, name, code, weekly_hours, pattern) VALUES
    (6, 'Kimya', 'KİM', 2, '[2]'), (7, 'Biyoloji', 'BİY', 2, '[2]'), (8, 'Tarih', 'TAR', 6, '[2,2,2]'),
    (9, 'Coğrafya', 'COĞ', 2, '[2]');
  INSERT INTO teachers (id, name, code) VALUES (4, 'Deniz', 'DE'), (5, 'Ece', 'EC');
  INSERT INTO class_subjects (id, class_id, subject_id, group_id, weekly_hours, pattern) VALUES
    (1, 1, 1, NULL, NULL, NULL), (2, 1, 8, NULL, 5, '[5]'), (3, 1, 2, NULL, NULL, NULL),
    (11, 1, 3, 1, NULL, NULL), (12, 1, 6, 1, NULL, NULL), (13, 1, 4, 2, NULL, NULL), (14, 1, 7, 2, NULL, NULL),
    (15, 1, 9, 3, NULL, NULL), (16, 1, 9, 4, NULL, NULL);
  INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES
    (1, 11), (2, 12), (1, 13), (3, 14), (4, 15), (5, 16);
  INSERT INTO classroom_class_subjects (classroom_id, class_subject_id) VALUES (1, 15), (1, 16);
)";

TEST(ClassLoad, TwoDivisionsAddTheirBusiestGroupTeacherOrClassroom) {
  LessonSchool school;
  EXPECT_EQ(load_of(school, 1), 0);   // no lessons
  EXPECT_EQ(load_of(school, 99), 0);  // no class
  school.sql(kTwoDivisions);
  EXPECT_EQ(load_of(school, 1), 15 + 8 + 4);

  // Lessons 11 and 13 taught together: Ayşe counts once, Dil needs its groups' 6.
  school.sql("INSERT INTO lesson_groups (id, subject_id) VALUES (1, 3);"
             "INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (1, 11), (1, 13);");
  EXPECT_EQ(load_of(school, 1), 15 + 6 + 4);
}

TEST(ClassLoad, EachRuleOfTheCount) {
  struct Case {
    std::string name;
    std::string sql;
    std::int64_t load;
  };
  const std::vector<Case> cases = {
      {"only whole-class lessons, an override in place of the subject's hours",
       "INSERT INTO class_subjects (class_id, subject_id, weekly_hours, pattern) VALUES (1, 1, 3, '[3]'), (1, 2, NULL, NULL);",
       7},
      {"groups without teachers: the larger group",
       "INSERT INTO class_subjects (class_id, subject_id, group_id) VALUES (1, 1, 1), (1, 3, 1), (1, 2, 2);", 10},
      {"a lesson with two teachers adds to both",
       "INSERT INTO class_subjects (id, class_id, subject_id, group_id) VALUES (1, 1, 3, 1), (2, 1, 2, 2), (3, 1, 5, 2);"
       "INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1), (2, 1), (2, 2), (1, 3);",
       8},
      {"one teacher in two divisions counts in each alone",
       "INSERT INTO class_subjects (id, class_id, subject_id, group_id) VALUES (1, 1, 3, 1), (2, 1, 3, 3);"
       "INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1), (1, 2);",
       8},
      {"whole-class lessons are not tallied by teacher",
       "INSERT INTO class_subjects (id, class_id, subject_id, group_id) VALUES (1, 1, 3, NULL), (2, 1, 2, 1);"
       "INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1), (1, 2);",
       8},
      {"another class's lessons do not count",
       "INSERT INTO class_subjects (class_id, subject_id) VALUES (2, 1);", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LessonSchool school;
    school.sql(c.sql);
    EXPECT_EQ(load_of(school, 1), c.load);
  }
}

TEST(ClassLoad, CreateClassSubjectIsRefusedAboveTheClassHours) {
  LessonSchool school;
  school.sql("INSERT INTO class_subjects (class_id, subject_id, weekly_hours, pattern) VALUES (1, 1, 24, '[24]');");
  school.ok("create_class_subject", R"({"input":{"class_id":1,"subject_id":2,"group_id":1}})");  // 24 + 4 = 28
  EXPECT_EQ(school.refused("create_class_subject", R"({"input":{"class_id":1,"subject_id":3}})"),
            R"({"details":{"assigned":28,"capacity":30,"class_name":"9-A","load":32},"error_code":"CLASS_HOURS_EXCEEDED"})");
  school.ok("create_class_subject", R"({"input":{"class_id":1,"subject_id":5}})");  // 28 + 2 = 30
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects"), 3);
}

// 9-A's division Dil: İngilizce (11) in group A and Almanca (12) in group B, 4 hours each.
constexpr const char* kDilLessons = "INSERT INTO class_subjects (id, class_id, subject_id, group_id) VALUES (11, 1, 3, 1), (12, 1, 4, 2);";
// İngilizce in both groups of Dil, taught by Ayşe in one lesson group (1); with 9-B's
// whole-class İngilizce (13) as a third lesson of the subject, in no group.
constexpr const char* kCoTaught = R"(
  INSERT INTO class_subjects (id, class_id, subject_id, group_id) VALUES (11, 1, 3, 1), (12, 1, 3, 2), (13, 2, 3, NULL);
  INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 11), (1, 12);
  INSERT INTO lesson_groups (id, subject_id) VALUES (1, 3);
  INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (1, 11), (1, 12);
)";
// 9-B's division with a teacher in both groups.
constexpr const char* kSourceDivision = R"(
  INSERT INTO class_groups (id, division_id, name) VALUES (5, 5, 'A'), (6, 5, 'B');
  INSERT INTO class_subjects (id, class_id, subject_id, group_id) VALUES (21, 2, 3, 5), (22, 2, 4, 6);
  INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 21), (1, 22);
)";

// Each command makes 9-A need 8 hours a week where it needed `assigned`. With 6 class hours
// it is refused as a save is, with the same details, and the load stays; with 8 it passes.
TEST(ClassLoad, EveryCommandThatAddsHoursChecksTheClassAsASaveDoes) {
  struct Case {
    std::string name;
    std::string sql;
    std::string command;
    std::string args;
    std::int64_t assigned;
  };
  const std::vector<Case> cases = {
      {"adding Ayşe to group B's lesson as well", std::string(kDilLessons) +
           "INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 11);",
       "add_teacher_class_subject", R"({"teacherId":1,"classSubjectId":12})", 4},
      {"making Ayşe group B's only teacher", std::string(kDilLessons) +
           "INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 11), (2, 12);",
       "set_teacher_class_subject", R"({"teacherId":1,"classSubjectId":12})", 4},
      {"adding the Lab to group B's lesson as well", std::string(kDilLessons) +
           "INSERT INTO classroom_class_subjects (classroom_id, class_subject_id) VALUES (1, 11);",
       "add_classroom_class_subject", R"({"classroomId":1,"classSubjectId":12})", 4},
      {"making the Lab group B's only classroom", std::string(kDilLessons) +
           "INSERT INTO classroom_class_subjects (classroom_id, class_subject_id) VALUES (1, 11), (2, 12);",
       "set_classroom_class_subject", R"({"classroomId":1,"classSubjectId":12})", 4},
      {"creating a plain lesson row", "INSERT INTO class_subjects (id, class_id, subject_id) VALUES (11, 1, 3);",
       "create_class_subject", R"({"input":{"class_id":1,"subject_id":2}})", 4},
      {"copying a new division whose teacher is in both groups",
       std::string("INSERT INTO class_divisions (id, class_id, name) VALUES (5, 2, 'Spor');") + kSourceDivision,
       "copy_class_subjects", R"({"input":{"source_class_id":2,"target_class_ids":[1],"copy_teachers":true}})", 0},
      {"copying that teacher onto the lessons of a division the class has",
       std::string(kDilLessons) + "INSERT INTO class_divisions (id, class_id, name) VALUES (5, 2, 'Dil');" +
           kSourceDivision,
       "copy_class_subjects", R"({"input":{"source_class_id":2,"target_class_ids":[1],"copy_teachers":true}})", 4},
      {"taking a lesson out of the lesson group", kCoTaught, "update_lesson_group",
       R"({"id":1,"input":{"subject_id":3,"class_subject_ids":[11]}})", 4},
      {"deleting the lesson group", kCoTaught, "delete_lesson_group", R"({"id":1})", 4},
      {"saving another class's lesson of the group without one of 9-A's",
       std::string(kCoTaught) + "INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (1, 13);",
       "save_lesson", R"({"input":{"id":13,"class_id":2,"subject_id":3,"co_class_subject_ids":[11]}})", 4},
      {"saving another class's lesson with a partner taken from its lesson group", kCoTaught, "save_lesson",
       R"({"input":{"id":13,"class_id":2,"subject_id":3,"co_class_subject_ids":[11]}})", 4},
  };
  for (const Case& c : cases) {
    for (const std::int64_t class_hours : {6, 8}) {
      SCOPED_TRACE(c.name + ", " + std::to_string(class_hours) + " class hours");
      LessonSchool school;
      school.sql("DELETE FROM class_hours WHERE class_id = 1 AND hour >= " + std::to_string(class_hours) + ";" + c.sql);
      ASSERT_EQ(load_of(school, 1), c.assigned);
      Answer a = school.call(c.command, c.args);
      if (class_hours == 8) {
        EXPECT_EQ(a.kind, Answer::Resolved) << a.json;
        EXPECT_EQ(load_of(school, 1), 8);
        continue;
      }
      EXPECT_EQ(a.kind, Answer::Rejected);
      EXPECT_EQ(a.json, R"({"details":{"assigned":)" + std::to_string(c.assigned) +
                            R"(,"capacity":6,"class_name":"9-A","load":8},"error_code":"CLASS_HOURS_EXCEEDED"})");
      EXPECT_EQ(load_of(school, 1), c.assigned);
    }
  }
}

}  // namespace
}  // namespace orv::test
