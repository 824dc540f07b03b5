// Single teacher and classroom links of a lesson, and the plain lesson rows.
#include <gtest/gtest.h>

#include "lessons/fixture.h"

namespace orv::test {
namespace {

// Sends JSON commands through the school fixture and compares the answers, mostly as exact text,
// to pin how a lesson's teacher and classroom links and the lesson rows themselves are added,
// replaced, listed and deleted. One test body serves both link kinds by building command names and
// keys from a small description. Expected ids count up from an empty table, so schools are built
// anew and the order of calls within a test matters. The two rows here are whole-class lessons of
// class 1, without links.
constexpr const char* kLessons = "INSERT INTO class_subjects (id, class_id, subject_id) VALUES (1, 1, 1), (2, 1, 2);";

class LinkSchool : public LessonSchool {
 public:
  LinkSchool() { sql(kLessons); }
};

// The teacher side and its classroom twin run the same cases with the names exchanged.
struct Side {
  std::string noun;  // "teacher" or "classroom"
  std::string key;   // "teacherId" or "classroomId"
  // Owner column as the answers spell it, such as teacher_id. Requests use the camel-case key
  // instead, so both spellings are needed.
  std::string column;
};

// For the teacher side, owner 2 and lesson 1 give {"teacherId":2,"classSubjectId":1}. The same
// text serves as input to add and set and as a double filter for list.
std::string args(const Side& s, int owner, int lesson) {
  return "{\"" + s.key + "\":" + std::to_string(owner) + ",\"classSubjectId\":" + std::to_string(lesson) + "}";
}

TEST(LessonLinks, AddSetDeleteAndListInLinkOrder) {
  for (const Side& s : {Side{"teacher", "teacherId", "teacher_id"}, Side{"classroom", "classroomId", "classroom_id"}}) {
    SCOPED_TRACE(s.noun);
    const std::string add = "add_" + s.noun + "_class_subject", set = "set_" + s.noun + "_class_subject";
    const std::string del = "delete_" + s.noun + "_class_subject", list = "list_" + s.noun + "_class_subjects";
    LinkSchool school;
    Json first = school.ok_json(add, args(s, 2, 1));
    // A marker that no real timestamp equals: if the second add rewrote the row, created_at would
    // differ from it.
    school.sql("UPDATE " + s.noun + "_class_subjects SET created_at = 'old'");
    Json again = school.ok_json(add, args(s, 2, 1));  // idempotent: the same link, unchanged
    EXPECT_EQ(again["id"], first["id"]);
    EXPECT_EQ(again["created_at"], "old");
    school.ok(add, args(s, 1, 1));
    school.ok(add, args(s, 1, 2));
    // Owner 2 comes before owner 1, so rows follow the link id and not the owner. Id 2 for the
    // second link also shows that the repeated add used up no id.
    EXPECT_EQ(school.ok(list, "{\"classSubjectId\":1}"),
              "[{\"id\":1,\"" + s.column + "\":2,\"class_subject_id\":1},{\"id\":2,\"" + s.column + "\":1,\"class_subject_id\":1}]");
    // A null filter counts as no filter, so this lists the links of owner 1 over both lessons.
    EXPECT_EQ(school.ok(list, "{\"" + s.key + "\":1,\"classSubjectId\":null}"),
              "[{\"id\":2,\"" + s.column + "\":1,\"class_subject_id\":1},{\"id\":3,\"" + s.column + "\":1,\"class_subject_id\":2}]");
    // Two filters must both match. Ids that name nothing give an empty list, not an error.
    EXPECT_EQ(school.ok(list, args(s, 1, 2)), "[{\"id\":3,\"" + s.column + "\":1,\"class_subject_id\":2}]");
    EXPECT_EQ(school.ok(list, args(s, 9, 9)), "[]");
    EXPECT_EQ(school.ok_json(list).size(), 3u);

    // A missing owner or lesson: FK_VIOLATION, and set keeps the links it had deleted.
    EXPECT_EQ(school.refused(add, args(s, 99, 1)), error_json("FK_VIOLATION"));
    EXPECT_EQ(school.refused(set, args(s, 99, 1)), error_json("FK_VIOLATION"));
    EXPECT_EQ(school.refused(set, args(s, 1, 99)), error_json("FK_VIOLATION"));
    // Links 1 and 2 of lesson 1 are both still there after the two refused sets.
    EXPECT_EQ(school.ok_json(list, "{\"classSubjectId\":1}").size(), 2u);

    // Set makes the one link a new one, even for the teacher already linked.
    EXPECT_EQ(school.ok(set, args(s, 1, 1)), "{\"id\":4,\"" + s.column + "\":1,\"class_subject_id\":1}");
    // Setting the same pair again still replaces the row. Link 4 is gone, yet its id is not given
    // out again.
    EXPECT_EQ(school.ok(set, args(s, 1, 1)), "{\"id\":5,\"" + s.column + "\":1,\"class_subject_id\":1}");
    EXPECT_EQ(school.ok_json(list, "{\"classSubjectId\":1}").size(), 1u);

    EXPECT_EQ(school.ok(del, "{\"id\":5}"), "null");
    // Delete takes the link's own id and, unlike add, is not idempotent: the second call is
    // refused.
    EXPECT_EQ(school.refused(del, "{\"id\":5}"), error_json("NOT_FOUND"));
    EXPECT_EQ(school.refused(del, "{\"id\":0}"), error_json("NOT_FOUND"));
  }
}

// Set removes the lesson's existing links before it answers with the new one. Run for classrooms,
// that removal must stay within the classroom table and keep the teacher link of the same lesson.
TEST(LessonLinks, ASideLeavesTheOtherAlone) {
  LinkSchool school;
  school.ok("add_teacher_class_subject", R"({"teacherId":1,"classSubjectId":1})");
  school.ok("set_classroom_class_subject", R"({"classroomId":2,"classSubjectId":1})");
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM teacher_class_subjects WHERE class_subject_id = 1"), 1);
}

TEST(ClassSubjects, ListCreateDelete) {
  // Steps of one case share a database, while several cases expect id 1 for their first lesson and
  // so need a fresh one. The array input is positional: class, subject, group, hours, pattern. A
  // plain row shows hours and pattern as stored, null where the subject's values apply. In the
  // duplicate case the whole-class lesson and the group lesson of one subject coexist; only the
  // repeated group is refused.
  const std::vector<Case> cases = {
      {"whole-class lesson, then an override",
       {ok("create_class_subject", R"({"input":{"class_id":1,"subject_id":1}})",
           R"({"id":1,"class_id":1,"subject_id":1,"group_id":null,"parallel_link_id":null,"weekly_hours":null,"pattern":null})"),
        ok("create_class_subject", R"({"input":[1,2,1,3,[2,1]]})",
           R"({"id":2,"class_id":1,"subject_id":2,"group_id":1,"parallel_link_id":null,"weekly_hours":3,"pattern":[2,1]})"),
        ok("list_class_subjects", R"({"classId":null})",
           R"([{"id":1,"class_id":1,"subject_id":1,"group_id":null,"parallel_link_id":null,"weekly_hours":null,"pattern":null},)"
           R"({"id":2,"class_id":1,"subject_id":2,"group_id":1,"parallel_link_id":null,"weekly_hours":3,"pattern":[2,1]}])"),
        ok("list_class_subjects", R"({"classId":2})", "[]")}},
      {"subject checked before group", {fails("create_class_subject", R"({"input":{"class_id":2,"subject_id":99,"group_id":1}})", "NOT_FOUND")}},
      {"group of another class", {fails("create_class_subject", R"({"input":{"class_id":2,"subject_id":1,"group_id":1}})", "VALIDATION_FAILED", "group_id")}},
      {"hours without pattern", {fails("create_class_subject", R"({"input":{"class_id":1,"subject_id":1,"weekly_hours":3}})", "VALIDATION_FAILED", "pattern")}},
      {"blocks not adding up", {fails("create_class_subject", R"({"input":{"class_id":1,"subject_id":1,"weekly_hours":3,"pattern":[2,2]}})", "PATTERN_SUM_MISMATCH", "pattern")}},
      {"no class", {fails("create_class_subject", R"({"input":{"class_id":99,"subject_id":1}})", "FK_VIOLATION")}},
      {"a second lesson of the subject in one group",
       {ok("create_class_subject", R"({"input":{"class_id":1,"subject_id":1,"group_id":1}})"),
        ok("create_class_subject", R"({"input":{"class_id":1,"subject_id":1}})"),
        fails("create_class_subject", R"({"input":{"class_id":1,"subject_id":1,"group_id":1}})", "DUPLICATE")}},
      {"no class hours", {{"create_class_subject", R"({"input":{"class_id":3,"subject_id":5}})", Answer::Rejected,
                           R"({"details":{"assigned":0,"capacity":0,"class_name":"9-C","load":2},"error_code":"CLASS_HOURS_EXCEEDED"})"},
                          ok("list_class_subjects", R"({"classId":3})", "[]")}},
      {"delete twice",
       {ok("create_class_subject", R"({"input":{"class_id":1,"subject_id":1}})"),
        ok("delete_class_subject", R"({"id":1})", "null"), fails("delete_class_subject", R"({"id":1})", "NOT_FOUND")}},
  };
  // LessonSchool rather than LinkSchool, whose two ready-made lessons would shift the expected ids
  // and fill the lists.
  run_cases<LessonSchool>(cases);
}

TEST(ClassSubjects, DeleteCascadesAsTheSchemaSays) {
  LessonSchool school;
  // Lessons 1 and 2 share lesson group 1, but only lesson 1 has a teacher and a classroom, so
  // deleting it must empty both link tables and leave the group with lesson 2.
  school.sql(R"(
    INSERT INTO class_subjects (id, class_id, subject_id) VALUES (1, 1, 5), (2, 2, 5);
    INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1);
    INSERT INTO classroom_class_subjects (classroom_id, class_subject_id) VALUES (1, 1);
    INSERT INTO lesson_groups (id, subject_id) VALUES (1, 5);
    INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (1, 1), (1, 2);
  )");
  school.ok("delete_class_subject", R"({"id":1})");
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM teacher_class_subjects"), 0);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM classroom_class_subjects"), 0);
  EXPECT_EQ(school.ok("get_lesson_group", R"({"id":1})"), R"({"id":1,"subject_id":5,"name":null,"class_subject_ids":[2]})");
  // A subject that lessons still use cannot go.
  EXPECT_EQ(school.refused("delete_subject", R"({"id":5})").find("\"error_code\""), 1u);
}

}  // namespace
}  // namespace orv::test
