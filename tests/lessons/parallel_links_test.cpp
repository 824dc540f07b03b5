// Parallel links and the deletes that prune them.
#include <gtest/gtest.h>

#include "lessons/fixture.h"

namespace orv::test {
namespace {

// Dil (division 1) gets a third group C (5). Lessons: 10 İngilizce A, 11 Almanca B,
// 12 Fizik C (4 hours, 2+2 like Almanca), 13 İngilizce B, 14 Matematik A (6 hours),
// 15 Fizik G of division Lab, 16 Almanca whole class, 17 Almanca C with its own 4 hours
// in blocks 2, 2 written with a blank, 18 Müzik A with a pattern text that is no list.
constexpr const char* kLessons = R"(
  INSERT INTO class_groups (id, division_id, name) VALUES (5, 1, 'C');
  INSERT INTO class_subjects (id, class_id, subject_id, group_id, weekly_hours, pattern) VALUES
    (10, 1, 3, 1, NULL, NULL), (11, 1, 4, 2, NULL, NULL), (12, 1, 2, 5, NULL, NULL), (13, 1, 3, 2, NULL, NULL),
    (14, 1, 1, 1, NULL, NULL), (15, 1, 2, 3, NULL, NULL), (16, 1, 4, NULL, NULL, NULL), (17, 1, 4, 5, 4, '[2, 2]'),
    (18, 1, 5, 1, 2, 'nonsense');
  INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 10), (2, 11), (3, 12), (2, 14);
)";

// The lesson links test has a class and a constant of the same names. The unnamed namespace gives
// each source file its own, so the two can be linked into one program.
class LinkSchool : public LessonSchool {
 public:
  LinkSchool() { sql(kLessons); }
};

// The ids go in as raw JSON, so the caller writes the brackets: "[11,12]" gives
// {"input":{"class_subject_ids":[11,12]}}.
std::string link(std::string_view ids) { return std::string(R"({"input":{"class_subject_ids":)") + std::string(ids) + "}}"; }

TEST(ParallelLinks, SetRefusals) {
  // Some lists break more than one rule, which pins the order of the checks. Lesson 16 alone would
  // be a mismatch, but the missing 99 is reported first. Lessons 14 and 11 share teacher 2, yet
  // their 6 against 4 hours give the mismatch. Lessons 10 and 11 both have 4 hours, in blocks [4]
  // and [2,2]. In the accepted pair 11 and 12, teacher 2 also has lesson 14, which is not in the
  // list.
  const std::vector<Case> cases = {
      {"empty list", {fails("set_parallel_link", link("[]"), "VALIDATION_FAILED")}},
      {"one id", {fails("set_parallel_link", link("[11]"), "VALIDATION_FAILED")}},
      {"a missing lesson is found before a mismatch", {fails("set_parallel_link", link("[16,99]"), "CLASS_SUBJECT_NOT_FOUND")}},
      {"whole-class lesson first", {fails("set_parallel_link", link("[16,11]"), "PARALLEL_LINK_MISMATCH")}},
      {"whole-class lesson later", {fails("set_parallel_link", link("[11,16]"), "PARALLEL_LINK_MISMATCH")}},
      {"the same id twice", {fails("set_parallel_link", link("[11,11]"), "PARALLEL_LINK_MISMATCH")}},
      {"two divisions", {fails("set_parallel_link", link("[12,15]"), "PARALLEL_LINK_MISMATCH")}},
      {"one group twice", {fails("set_parallel_link", link("[11,13]"), "PARALLEL_LINK_MISMATCH")}},
      {"unequal hours", {fails("set_parallel_link", link("[14,11]"), "PARALLEL_LINK_MISMATCH")}},
      {"equal hours, other pattern", {fails("set_parallel_link", link("[10,11]"), "PARALLEL_LINK_MISMATCH")}},
      {"shared teacher", {ok("save_lesson", R"({"input":{"id":12,"class_id":1,"subject_id":2,"group_id":5,"teacher_ids":[3,2]}})"),
                          fails("set_parallel_link", link("[11,12]"), "PARALLEL_LINK_SHARED_RESOURCE")}},
      {"shared classroom",
       {ok("add_classroom_class_subject", R"({"classroomId":2,"classSubjectId":11})"),
        ok("add_classroom_class_subject", R"({"classroomId":2,"classSubjectId":12})"),
        fails("set_parallel_link", link("[11,12]"), "PARALLEL_LINK_SHARED_RESOURCE")}},
      {"a teacher shared with a lesson outside the list does not block",
       {ok("set_parallel_link", link("[11,12]"), "1")}},
      {"spacing of a pattern does not matter; an override matches the subject's values",
       {ok("set_parallel_link", link("[11,17]"), "1")}},
      {"clear of a missing link", {fails("clear_parallel_link", R"({"linkId":5})", "NOT_FOUND")}},
  };
  // Both accepted cases answer with link id 1, which holds only when each case starts without
  // links.
  run_cases<LinkSchool>(cases);
}

TEST(ParallelLinks, RelinkingPrunesTheOldLink) {
  LinkSchool school;
  // Lesson 19 is a Fizik lesson for a fourth group D, so it takes the subject's 4 hours in blocks
  // 2+2 and can join 11 (B) and 12 (C).
  school.sql("INSERT INTO class_groups (id, division_id, name) VALUES (6, 1, 'D');"
             "INSERT INTO class_subjects (id, class_id, subject_id, group_id) VALUES (19, 1, 2, 6);");
  EXPECT_EQ(school.ok("set_parallel_link", link("[11,12,19]")), "1");
  // Two of three move: the old link keeps lesson 19 alone and is deleted.
  EXPECT_EQ(school.ok("set_parallel_link", link("[12,11]")), "2");
  // Link 1 is gone and link 2 is the only row. A link needs at least two members, so one left with
  // a single lesson is deleted.
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_parallel_links"), 1);
  // The lesson itself outlives its link and only loses the reference to it.
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects WHERE id = 19 AND parallel_link_id IS NULL"), 1);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects WHERE parallel_link_id = 2"), 2);
  // A pattern text that is no list counts as the empty list: lesson 18 (2 hours,
  // "nonsense") and a 2-hour Müzik lesson of B with the subject's "[]" match.
  school.sql("INSERT INTO class_subjects (id, class_id, subject_id, group_id) VALUES (20, 1, 5, 2);");
  EXPECT_EQ(school.ok("set_parallel_link", link("[18,20]")), "3");
  // Clearing removes link 3 but keeps lessons 18 and 20, and link 2 is not touched.
  EXPECT_EQ(school.ok("clear_parallel_link", R"({"linkId":3})"), "null");
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects WHERE id IN (18, 20) AND parallel_link_id IS NULL"), 2);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_parallel_links"), 1);
}

TEST(ParallelLinks, RelinkingTwoOfFourKeepsTheOldLinkForTheOtherTwo) {
  // The link under test needs four members in four different groups. Lesson 17 shares group C with
  // lesson 12, so the setup moves it to group A: the members are then 11 (B), 12 (C), 17 (A) and
  // 19 (D).
  LinkSchool school;
  school.sql(R"(
    INSERT INTO class_groups (id, division_id, name) VALUES (6, 1, 'D');
    INSERT INTO class_parallel_links (id, division_id) VALUES (9, 1);
    INSERT INTO class_subjects (id, class_id, subject_id, group_id, parallel_link_id) VALUES (19, 1, 2, 6, 9);
    UPDATE class_subjects SET parallel_link_id = 9 WHERE id IN (11, 12, 17);
    UPDATE class_subjects SET group_id = 1, subject_id = 2 WHERE id = 17;
  )");
  // The new link takes the next id after 9.
  EXPECT_EQ(school.ok("set_parallel_link", link("[11,12]")), "10");
  // Lessons 17 and 19 remain. Two members are enough to keep a link, so this marks the boundary of
  // the prune.
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects WHERE parallel_link_id = 9"), 2);
}

TEST(ParallelLinks, DeletingADivisionTakesGroupsLessonsLinksAndPrunesTheRest) {
  LinkSchool school;
  // Link 1 lies in the division to be deleted. Link 2 joins lessons 15 and 21 of the other
  // division and must survive. Link 3 has lesson 22 as its only member, a state written straight
  // into the tables because set_parallel_link refuses a single id.
  school.sql(R"(
    INSERT INTO class_parallel_links (id, division_id) VALUES (1, 1), (2, 2), (3, 2);
    UPDATE class_subjects SET parallel_link_id = 1 WHERE id IN (11, 12);
    INSERT INTO class_subjects (id, class_id, subject_id, group_id, parallel_link_id) VALUES (21, 1, 2, 4, 2);
    UPDATE class_subjects SET parallel_link_id = 2 WHERE id = 15;
    INSERT INTO class_subjects (id, class_id, subject_id, group_id, parallel_link_id) VALUES (22, 1, 5, 3, 3);
    INSERT INTO lesson_groups (id, subject_id) VALUES (1, 3);
    INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (1, 10), (1, 13);
  )");
  // Link 3 of division Lab has one member: the prune over the whole table removes it too.
  EXPECT_EQ(school.ok("delete_class_division", R"({"id":1})"), "null");
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_groups WHERE division_id = 1"), 0);
  // These are the lessons of groups A, B and C. All the teacher links of the setup hang on four of
  // them, so that table ends up empty.
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects WHERE id IN (10, 11, 12, 13, 14, 17, 18)"), 0);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM teacher_class_subjects"), 0);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_parallel_links"), 1);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_parallel_links WHERE id = 2"), 1);
  // Lesson 16 belongs to the same class but to no group, so deleting the division does not reach
  // it. The other three are in groups of division 2.
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects WHERE id IN (15, 16, 21, 22)"), 4);
  // Lesson 22 stays although its link was pruned.
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects WHERE id = 22 AND parallel_link_id IS NULL"), 1);
  // The lesson group keeps its row without members.
  EXPECT_EQ(school.ok("get_lesson_group", R"({"id":1})"), R"({"id":1,"subject_id":3,"name":null,"class_subject_ids":[]})");
  EXPECT_EQ(school.refused("get_class_division", R"({"id":1})"), error_json("NOT_FOUND"));
}

TEST(ParallelLinks, DeletingAGroupOrALessonPrunesItsTwoMemberLink) {
  LinkSchool school;
  // Written as rows because set_parallel_link would refuse lessons 10 and 17: their hours agree,
  // but the blocks are [4] and [2,2]. Lesson 17 is in group C, so link 2 has no member in group B,
  // which is deleted first.
  school.sql(R"(
    INSERT INTO class_parallel_links (id, division_id) VALUES (1, 1), (2, 1);
    UPDATE class_subjects SET parallel_link_id = 1 WHERE id IN (11, 12);
    UPDATE class_subjects SET parallel_link_id = 2 WHERE id IN (10, 17);
  )");
  EXPECT_EQ(school.ok("delete_class_group", R"({"id":2})"), "null");  // group B with lessons 11 and 13
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_parallel_links WHERE id = 1"), 0);
  // Lesson 12 of group C was the partner of 11. It stays as a lesson without a link.
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects WHERE id = 12 AND parallel_link_id IS NULL"), 1);
  // Losing group B leaves link 2 with both its members, so this prune must pass it by.
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects WHERE parallel_link_id = 2"), 2);

  // Deleting a single lesson prunes as well: link 2 is left with lesson 10 alone, so the link goes
  // and lesson 10 is freed.
  EXPECT_EQ(school.ok("delete_class_subject", R"({"id":17})"), "null");
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_parallel_links"), 0);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects WHERE id = 10 AND parallel_link_id IS NULL"), 1);
  EXPECT_EQ(school.refused("delete_class_subject", R"({"id":17})"), error_json("NOT_FOUND"));
}

}  // namespace
}  // namespace orv::test
