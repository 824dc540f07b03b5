// The lesson group commands and the agreement rule of co-taught lessons.
#include <gtest/gtest.h>

#include "lessons/fixture.h"

namespace orv::test {
namespace {

// Müzik lessons 40, 41, 42 of 9-A, 9-B, 9-C (42 overrides with 2 hours in blocks 1, 1);
// Fizik lessons 43 of 9-A (subject's 4 in 2+2) and 44 of 9-B overriding to 4 in 2+2;
// İngilizce 45 of 9-B (4 in one block).
constexpr const char* kGrouped = R"(
  INSERT INTO class_subjects (id, class_id, subject_id, weekly_hours, pattern) VALUES
    (40, 1, 5, NULL, NULL), (41, 2, 5, NULL, NULL), (42, 3, 5, 2, '[1,1]'),
    (43, 1, 2, NULL, NULL), (44, 2, 2, 4, '[2,2]'), (45, 2, 3, NULL, NULL);
  INSERT INTO lesson_groups (id, subject_id, name) VALUES (5, 2, 'Fen');
  INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (5, 44);
)";

// Adds the rows of kGrouped to the school of LessonSchool, so a test starts with lesson group 5
// holding lesson 44 alone and with lessons 40 to 43 and 45 in no group.
class GroupSchool : public LessonSchool {
 public:
  // The base constructor has already inserted the classes and subjects that these lesson rows
  // refer to, so kGrouped must run after it. Plain SQL also skips the commands' checks, which is
  // how 9-C gets lesson 42 while it has no class hours.
  GroupSchool() { sql(kGrouped); }
};

// Wraps the body for commands that take only an input. The update calls carry an id beside the
// input and so spell out their JSON in full.
std::string group_input(std::string_view body) { return std::string(R"({"input":)") + std::string(body) + "}"; }

TEST(LessonGroups, CommandCases) {
  // Steps of a case run in order and later ones read what earlier ones left. The error codes also
  // fix the order of checks: unknown subject 99 with no members gets as far as the foreign key,
  // but with lesson 40 listed it fails at the member lookup. Agreement compares resolved values:
  // 43 takes 4 hours in 2+2 from its subject and matches the override of 44, while 40 and 42 both
  // have 2 hours but differ in pattern. An update that gives no name clears the stored one.
  const std::vector<Case> cases = {
      {"create without members",
       {ok("create_lesson_group", group_input(R"({"subject_id":1,"class_subject_ids":[]})"),
           R"({"id":6,"subject_id":1,"name":null,"class_subject_ids":[]})")}},
      {"create trims the name and sorts the members",
       {ok("create_lesson_group", group_input(R"({"subject_id":5,"name":"  Koro ","class_subject_ids":[41,40]})"),
           R"({"id":6,"subject_id":5,"name":"Koro","class_subject_ids":[40,41]})"),
        ok("list_lesson_groups", "{}",
           R"([{"id":5,"subject_id":2,"name":"Fen","class_subject_ids":[44]},{"id":6,"subject_id":5,"name":"Koro","class_subject_ids":[40,41]}])")}},
      {"a blank name is none",
       {ok("create_lesson_group", group_input(R"({"subject_id":5,"name":" \t","class_subject_ids":[40]})"),
           R"({"id":6,"subject_id":5,"name":null,"class_subject_ids":[40]})")}},
      {"no subject and no member", {fails("create_lesson_group", group_input(R"({"subject_id":99,"class_subject_ids":[]})"), "FK_VIOLATION")}},
      {"no subject with a member", {fails("create_lesson_group", group_input(R"({"subject_id":99,"class_subject_ids":[40]})"), "CLASS_SUBJECT_NOT_FOUND")}},
      {"a lesson of another subject", {fails("create_lesson_group", group_input(R"({"subject_id":5,"class_subject_ids":[40,43]})"), "CLASS_SUBJECT_NOT_FOUND")}},
      {"a lesson twice", {fails("create_lesson_group", group_input(R"({"subject_id":5,"class_subject_ids":[40,40]})"), "CLASS_SUBJECT_NOT_FOUND")}},
      {"equal hours, other pattern", {fails("create_lesson_group", group_input(R"({"subject_id":5,"class_subject_ids":[40,42]})"), "LESSON_GROUP_HOURS_MISMATCH")}},
      {"an override agreeing with the subject's values",
       {ok("update_lesson_group", R"({"id":5,"input":{"subject_id":2,"class_subject_ids":[43,44]}})",
           R"({"id":5,"subject_id":2,"name":null,"class_subject_ids":[43,44]})")}},
      {"a member of another group is refused and nothing changes",
       {fails("create_lesson_group", group_input(R"({"subject_id":2,"class_subject_ids":[44]})"), "DUPLICATE"),
        ok("list_lesson_groups", "{}", R"([{"id":5,"subject_id":2,"name":"Fen","class_subject_ids":[44]}])")}},
      {"update checks members before the id",
       {fails("update_lesson_group", R"({"id":99,"input":{"subject_id":5,"class_subject_ids":[43]}})", "CLASS_SUBJECT_NOT_FOUND"),
        fails("update_lesson_group", R"({"id":99,"input":{"subject_id":5,"class_subject_ids":[40]}})", "NOT_FOUND")}},
      {"update replaces the member list",
       {ok("update_lesson_group", R"({"id":5,"input":{"subject_id":2,"name":"Fen","class_subject_ids":[43]}})",
           R"({"id":5,"subject_id":2,"name":"Fen","class_subject_ids":[43]})"),
        ok("list_lessons", R"({"classId":2})")}},
      {"delete, then delete again",
       {ok("delete_lesson_group", R"({"id":5})", "null"), fails("delete_lesson_group", R"({"id":5})", "NOT_FOUND"),
        fails("get_lesson_group", R"({"id":5})", "NOT_FOUND")}},
      {"a deleted lesson leaves the group",
       {ok("delete_class_subject", R"({"id":44})", "null"),
        ok("get_lesson_group", R"({"id":5})", R"({"id":5,"subject_id":2,"name":"Fen","class_subject_ids":[]})")}},
  };
  // Several cases expect a new group to get id 6, the next after group 5, so each case needs a
  // freshly built school.
  run_cases<GroupSchool>(cases);
}

TEST(LessonGroups, ThreeClassesWithDisagreeingHoursAreRefusedBySaveAndCommand) {
  GroupSchool school;
  // Lessons 40 and 41 agree, both using the subject's 2 hours and empty pattern; the [1,1] of
  // lesson 42 alone is enough to refuse all three.
  EXPECT_EQ(school.refused("save_lesson", R"({"input":{"id":40,"class_id":1,"subject_id":5,"co_class_subject_ids":[41,42]}})"),
            error_json("LESSON_GROUP_HOURS_MISMATCH"));
  EXPECT_EQ(school.refused("create_lesson_group", group_input(R"({"subject_id":5,"class_subject_ids":[40,41,42]})")),
            error_json("LESSON_GROUP_HOURS_MISMATCH"));
  // The one group left is group 5 from the fixture, so neither refused call stored a group.
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM lesson_groups"), 1);
  // Agreeing, the three form one group and each lists the other two classes.
  school.sql("UPDATE class_subjects SET weekly_hours = NULL, pattern = NULL WHERE id = 42;"
             "INSERT INTO class_hours (class_id, hour) VALUES (3, 0), (3, 1);");
  // With its override cleared, lesson 42 falls back to the subject's 2 hours and now agrees with
  // the others. The two class hours just inserted equal that load, so 9-C is exactly full and not
  // over.
  Json saved = school.ok_json("save_lesson", R"({"input":{"id":42,"class_id":3,"subject_id":5,"co_class_subject_ids":[40,41]}})");
  EXPECT_EQ(saved["co_class_names"], Json::parse(R"(["9-A","9-B"])"));
  // Read from 9-B, the group shows that the save of lesson 42 also made its partners members.
  EXPECT_EQ(school.ok_json("list_lessons", R"({"classId":2})")[0]["co_class_names"], Json::parse(R"(["9-A","9-C"])"));
}

}  // namespace
}  // namespace orv::test
