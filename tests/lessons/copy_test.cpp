// Copying a class's lessons and a division to other classes: all targets or none.
#include <gtest/gtest.h>

#include "lessons/fixture.h"

namespace orv::test {
namespace {

// 9-A: whole-class Matematik (teachers Bora then Ayşe) and Fizik (override 3 in 2+1);
// division Dil: İngilizce in A (Cem, classroom Lab) and Almanca in B, parallel-linked;
// division Lab: Fizik in group G. 9-D is a fourth class, with 30 class hours.
constexpr const char* kSource = R"(
  INSERT INTO classes (id, name) VALUES (4, '9-D');
  INSERT INTO class_hours (class_id, hour)
    WITH RECURSIVE h(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM h WHERE x < 29) SELECT 4, x FROM h;
  INSERT INTO class_parallel_links (id, division_id) VALUES (1, 1);
  INSERT INTO class_subjects (id, class_id, subject_id, group_id, weekly_hours, pattern, parallel_link_id) VALUES
    (1, 1, 1, NULL, NULL, NULL, NULL), (2, 1, 2, NULL, 3, '[2,1]', NULL),
    (3, 1, 3, 1, NULL, NULL, 1), (4, 1, 4, 2, NULL, NULL, 1), (5, 1, 2, 3, NULL, NULL, NULL);
  INSERT INTO teacher_class_subjects (id, teacher_id, class_subject_id) VALUES (1, 2, 1), (2, 1, 1), (3, 3, 3);
  INSERT INTO classroom_class_subjects (classroom_id, class_subject_id) VALUES (1, 3);
)";

class CopySchool : public LessonSchool {
 public:
  CopySchool() { sql(kSource); }
};

std::string copy_input(std::string_view body) { return std::string(R"({"input":)") + std::string(body) + "}"; }

TEST(CopyClassSubjects, Refusals) {
  const std::vector<Case> cases = {
      {"empty targets", {fails("copy_class_subjects", copy_input(R"({"source_class_id":1,"target_class_ids":[]})"), "VALIDATION_FAILED", "target_class_ids")}},
      {"source among targets", {fails("copy_class_subjects", copy_input(R"({"source_class_id":1,"target_class_ids":[2,1]})"), "VALIDATION_FAILED", "target_class_ids")}},
      {"a target twice", {fails("copy_class_subjects", copy_input(R"({"source_class_id":1,"target_class_ids":[2,4,2]})"), "VALIDATION_FAILED", "target_class_ids")}},
      {"no source", {fails("copy_class_subjects", copy_input(R"({"source_class_id":99,"target_class_ids":[2]})"), "NOT_FOUND")}},
      {"third target missing",
       {fails("copy_class_subjects", copy_input(R"({"source_class_id":1,"target_class_ids":[2,4,99]})"), "NOT_FOUND"),
        ok("list_class_subjects", R"({"classId":2})", "[]")}},
  };
  run_cases<CopySchool>(cases);
}

TEST(CopyClassSubjects, ASecondTargetThatOverflowsLeavesTheFirstUnchanged) {
  CopySchool school;
  // 9-A needs 6 + 3 whole-class hours, 4 for Dil and 4 for Lab: 17. 9-D keeps 16 hours.
  school.sql("DELETE FROM class_hours WHERE class_id = 4 AND hour >= 16;");
  EXPECT_EQ(school.refused("copy_class_subjects", copy_input(R"({"source_class_id":1,"target_class_ids":[2,4]})")),
            R"({"details":{"assigned":0,"capacity":16,"class_name":"9-D","load":17},"error_code":"CLASS_HOURS_EXCEEDED"})");
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects WHERE class_id IN (2, 4)"), 0);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_divisions WHERE class_id IN (2, 4)"), 0);
  // Exactly full passes.
  school.sql("INSERT INTO class_hours (class_id, hour) VALUES (4, 16);");
  school.ok("copy_class_subjects", copy_input(R"({"source_class_id":1,"target_class_ids":[2,4]})"));
}

TEST(CopyClassSubjects, TwoTargetsWithDivisionsLinksAndTeachers) {
  CopySchool school;
  // 9-D already has a division Lab with Almanca in its group G, and a whole-class
  // Matematik without teacher; 9-B has nothing.
  school.sql(R"(
    INSERT INTO class_divisions (id, class_id, name) VALUES (9, 4, 'Lab');
    INSERT INTO class_groups (id, division_id, name) VALUES (9, 9, 'G');
    INSERT INTO class_subjects (id, class_id, subject_id, group_id) VALUES (90, 4, 1, NULL), (91, 4, 4, 9);
  )");
  EXPECT_EQ(school.ok("copy_class_subjects",
                      copy_input(R"({"source_class_id":1,"target_class_ids":[2,4],"copy_teachers":true,"copy_classrooms":true})")),
            R"({"classes":2,"added":7,"skipped":3,"teachers_set":6,"classrooms_set":2,"divisions_added":3,"divisions_skipped":1})");

  // 9-B: everything, with the link between its own copies of lessons 3 and 4.
  Json b = school.ok_json("list_lessons", R"({"classId":2})");
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[1]["weekly_hours"], 3);
  EXPECT_EQ(b[1]["pattern"], Json::parse("[2,1]"));
  EXPECT_EQ(b[0]["teachers"], Json::parse(R"([{"id":2,"name":"Bora","code":"BO"},{"id":1,"name":"Ayşe","code":"AY"}])"));
  EXPECT_EQ(b[2]["division_name"], "Dil");
  EXPECT_EQ(b[2]["classrooms"].size(), 1u);
  EXPECT_TRUE(b[2]["parallel_link_id"].is_number());
  EXPECT_EQ(b[2]["parallel_link_id"], b[3]["parallel_link_id"]);
  EXPECT_NE(b[2]["parallel_link_id"], 1);

  // 9-D: Fizik whole-class copied (its subjects were Matematik and Almanca); Dil copied
  // with İngilizce only (Almanca skipped), so no link; Lab skipped by name; Matematik kept
  // and given the source's teachers.
  Json d = school.ok_json("list_lessons", R"({"classId":4})");
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0]["teachers"].size(), 2u);
  EXPECT_EQ(d[2]["subject_id"], 2);
  EXPECT_EQ(d[3]["subject_id"], 3);
  EXPECT_EQ(d[3]["parallel_link_id"], nullptr);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_groups WHERE division_id = 9"), 1);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_parallel_links"), 2);
}

TEST(CopyDivision, CasesPerTarget) {
  const std::vector<Case> cases = {
      {"own class, a new target twice, a target with the name",
       {ok("create_class_division", R"({"input":{"class_id":4,"name":"Dil"}})"),
        ok("copy_division_to_classes", copy_input(R"({"division_id":1,"target_class_ids":[1,2,2,4]})"),
           R"({"copied":1,"skipped":3})"),
        ok("list_class_divisions", R"({"classId":2})",
           R"([{"id":4,"class_id":2,"name":"Dil","groups":[{"id":5,"division_id":4,"name":"A"},{"id":6,"division_id":4,"name":"B"}]}])"),
        ok("list_class_subjects", R"({"classId":2})", "[]")}},
      {"empty list", {ok("copy_division_to_classes", copy_input(R"({"division_id":1,"target_class_ids":[]})"), R"({"copied":0,"skipped":0})")}},
      {"a name differing in case is copied",
       {ok("create_class_division", R"({"input":{"class_id":2,"name":"dil"}})"),
        ok("copy_division_to_classes", copy_input(R"({"division_id":1,"target_class_ids":[2]})"), R"({"copied":1,"skipped":0})")}},
      {"no such division", {fails("copy_division_to_classes", copy_input(R"({"division_id":99,"target_class_ids":[2]})"), "NOT_FOUND")}},
      {"a target that is no class stores nothing",
       {fails("copy_division_to_classes", copy_input(R"({"division_id":1,"target_class_ids":[2,99]})"), "FK_VIOLATION"),
        ok("list_class_divisions", R"({"classId":2})", "[]")}},
  };
  run_cases<CopySchool>(cases);
}

}  // namespace
}  // namespace orv::test
