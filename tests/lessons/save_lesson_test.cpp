// Saving a lesson through the dispatcher: what is stored and answered, and every refusal
// with its code, field and details, leaving nothing behind.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/db/connection.h"
#include "lessons/fixture.h"

namespace orv::test {
namespace {

struct SaveCase {
  std::string name;
  std::string extra_sql;  // run after the school fixture
  std::string input;
  std::string error;      // the whole error answer; empty: the save succeeds
  std::string expect;     // members the answered lesson must have
};

// Lessons of other classes that the cases name as partners: 50 and 51 teach Müzik in 9-B
// and 9-C, 52 teaches Fizik in 9-B with the subject's 4 hours in blocks 2+2.
constexpr const char* kPartners =
    "INSERT INTO class_subjects (id, class_id, subject_id) VALUES (50, 2, 5), (51, 3, 5), (52, 2, 2);";

TEST(SaveLesson, CasesThroughTheDispatcher) {
  const std::vector<SaveCase> cases = {
      {"whole class, teachers in the order given without repeats", "",
       R"({"class_id":1,"subject_id":1,"teacher_ids":[2,1,2],"classroom_ids":[1]})", "",
       R"({"class_id":1,"class_name":"9-A","subject_name":"Matematik","subject_code":"MAT","group_id":null,
           "group_name":null,"division_id":null,"division_name":null,"weekly_hours":6,"pattern":[2,2,2],
           "overridden":false,"teachers":[{"id":2,"name":"Bora","code":"BO"},{"id":1,"name":"Ayşe","code":"AY"}],
           "classrooms":[{"id":1,"name":"Lab","code":"LAB"}],"lesson_group_id":null,"co_class_names":[],
           "parallel_link_id":null})"},
      {"group lesson", "", R"({"class_id":1,"subject_id":3,"group_id":2})", "",
       R"({"group_id":2,"group_name":"B","division_id":1,"division_name":"Dil","weekly_hours":4,"pattern":[4]})"},
      {"override of hours and pattern", "", R"({"class_id":1,"subject_id":1,"weekly_hours":4,"pattern":[2,2]})", "",
       R"({"weekly_hours":4,"pattern":[2,2],"overridden":true})"},
      {"array form with trailing defaults", "", R"([null,1,5])", "", R"({"subject_id":5,"pattern":[]})"},
      {"co-taught partners form a new lesson group", kPartners,
       R"({"class_id":1,"subject_id":5,"co_class_subject_ids":[51,50]})", "",
       R"({"lesson_group_id":1,"co_class_names":["9-B","9-C"]})"},
      {"hours out of range", "", R"({"class_id":1,"subject_id":1,"weekly_hours":701,"pattern":[701]})",
       error_json("FIELD_OUT_OF_RANGE", "weekly_hours"), ""},
      {"hours without pattern", "", R"({"class_id":1,"subject_id":1,"weekly_hours":4})",
       error_json("VALIDATION_FAILED", "pattern"), ""},
      {"pattern without hours", "", R"({"class_id":1,"subject_id":1,"pattern":[2]})",
       error_json("VALIDATION_FAILED", "pattern"), ""},
      {"empty pattern", "", R"({"class_id":1,"subject_id":1,"weekly_hours":2,"pattern":[]})",
       error_json("PATTERN_INVALID", "pattern"), ""},
      {"eight blocks", "", R"({"class_id":1,"subject_id":1,"weekly_hours":8,"pattern":[1,1,1,1,1,1,1,1]})",
       error_json("PATTERN_INVALID", "pattern"), ""},
      {"block of zero", "", R"({"class_id":1,"subject_id":1,"weekly_hours":2,"pattern":[2,0]})",
       error_json("PATTERN_INVALID", "pattern"), ""},
      {"blocks not adding up", "", R"({"class_id":1,"subject_id":1,"weekly_hours":4,"pattern":[2,1]})",
       error_json("PATTERN_SUM_MISMATCH", "pattern"), ""},
      {"no such subject", "", R"({"class_id":1,"subject_id":99,"group_id":1})", error_json("NOT_FOUND"), ""},
      {"group of another class", "", R"({"class_id":2,"subject_id":1,"group_id":1})",
       error_json("VALIDATION_FAILED", "group_id"), ""},
      {"no such lesson", "", R"({"id":999,"class_id":1,"subject_id":1})", error_json("CLASS_SUBJECT_NOT_FOUND"), ""},
      {"missing teacher before missing classroom", "",
       R"({"class_id":1,"subject_id":1,"teacher_ids":[1,99],"classroom_ids":[99]})",
       error_json("FK_VIOLATION", "teacher_ids"), ""},
      {"missing classroom", "", R"({"class_id":1,"subject_id":1,"classroom_ids":[2,99]})",
       error_json("FK_VIOLATION", "classroom_ids"), ""},
      {"own partner", "INSERT INTO class_subjects (id, class_id, subject_id) VALUES (60, 1, 5);",
       R"({"id":60,"class_id":1,"subject_id":5,"co_class_subject_ids":[60]})",
       error_json("VALIDATION_FAILED", "co_class_subject_ids"), ""},
      {"partner of another subject", kPartners, R"({"class_id":1,"subject_id":1,"co_class_subject_ids":[50]})",
       error_json("CLASS_SUBJECT_NOT_FOUND"), ""},
      {"partner that names no lesson", kPartners, R"({"class_id":1,"subject_id":5,"co_class_subject_ids":[50,77]})",
       error_json("CLASS_SUBJECT_NOT_FOUND"), ""},
      {"partner disagreeing on the pattern", kPartners,
       R"({"class_id":1,"subject_id":2,"weekly_hours":4,"pattern":[4],"co_class_subject_ids":[52]})",
       error_json("LESSON_GROUP_HOURS_MISMATCH"), ""},
      {"second whole-class lesson of a subject", "INSERT INTO class_subjects (class_id, subject_id) VALUES (1, 1);",
       R"({"class_id":1,"subject_id":1})", error_json("DUPLICATE"), ""},
      {"no such class", "", R"({"class_id":99,"subject_id":1})", error_json("FK_VIOLATION"), ""},
      {"class without class hours", "", R"({"class_id":3,"subject_id":5})",
       R"({"details":{"assigned":0,"capacity":0,"class_name":"9-C","load":2},"error_code":"CLASS_HOURS_EXCEEDED"})",
       ""},
      {"class full", "INSERT INTO class_subjects (class_id, subject_id, weekly_hours, pattern) VALUES (1, 1, 28, '[28]');",
       R"({"class_id":1,"subject_id":3})",
       R"({"details":{"assigned":28,"capacity":30,"class_name":"9-A","load":32},"error_code":"CLASS_HOURS_EXCEEDED"})",
       ""},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    LessonSchool school;
    if (!c.extra_sql.empty()) school.sql(c.extra_sql);
    const std::int64_t lessons_before = school.count("SELECT COUNT(*) FROM class_subjects");
    const std::int64_t groups_before = school.count("SELECT COUNT(*) FROM lesson_groups");
    Answer a = school.call("save_lesson", R"({"input":)" + c.input + "}");
    if (!c.error.empty()) {
      EXPECT_EQ(a.kind, Answer::Rejected);
      EXPECT_EQ(a.json, c.error);
      EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects"), lessons_before);
      EXPECT_EQ(school.count("SELECT COUNT(*) FROM lesson_groups"), groups_before);
      EXPECT_EQ(school.count("SELECT COUNT(*) FROM teacher_class_subjects"), 0);
      continue;
    }
    ASSERT_EQ(a.kind, Answer::Resolved) << a.json;
    Json got = Json::parse(a.json);
    const Json expected = Json::parse(c.expect);
    for (auto& [key, value] : expected.items()) EXPECT_EQ(got[key], value) << key;
    // The answer is what the list shows.
    Json listed = school.ok_json("list_lessons", R"({"classId":1})");
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.back(), got);
  }
}

// Hundreds of thousands of teachers that do not exist are refused as one is, and the save
// holds SQLite's write lock only for its queries: a writer of another process, which waits
// at that lock for the busy timeout and then gives up, gets its turn beside it.
TEST(SaveLesson, AHugeListOfUnknownTeachersLetsAnotherProcessWrite) {
  LessonSchool school;
  const std::int64_t lessons = school.count("SELECT COUNT(*) FROM class_subjects");
  auto file = school.pool().query_scalar<std::string>("SELECT file FROM pragma_database_list WHERE name = 'main'");
  ASSERT_TRUE(file.ok());
  auto other = db::Connection::open(*file);
  ASSERT_TRUE(other.ok());
  std::string ids = "[1";
  for (int i = 0; i < 400'000; ++i) ids += "," + std::to_string(1000 + i);
  auto save = school.start("save_lesson", R"({"input":{"class_id":1,"subject_id":1,"teacher_ids":)" + ids + "]}}");

  int writes = 0;
  while (writes < 5 || save.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    ++writes;
    Status st = other->exec_batch("BEGIN IMMEDIATE; UPDATE teachers SET name = name WHERE id = 1; COMMIT;");
    ASSERT_TRUE(st.ok()) << "write " << writes << " beside the save: " << to_diagnostic(st.error());
    // SQLite's lock is not handed over in turn: a writer that took it again at once could
    // keep the save, which polls for it, from ever getting it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Answer saved = save.get();
  EXPECT_EQ(saved.kind, Answer::Rejected);
  EXPECT_EQ(saved.json, error_json("FK_VIOLATION", "teacher_ids"));
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects"), lessons);
}

TEST(SaveLesson, LoadEqualToTheClassHoursPasses) {
  LessonSchool school;
  school.sql("INSERT INTO class_subjects (class_id, subject_id, weekly_hours, pattern) VALUES (1, 1, 26, '[26]');");
  EXPECT_GT(school.save(R"({"class_id":1,"subject_id":3})"), 0);  // 26 + 4 = 30 of 30
}

TEST(SaveLesson, RewriteClearsTheOverrideAndReplacesLinks) {
  LessonSchool school;
  std::int64_t id = school.save(R"({"class_id":1,"subject_id":1,"weekly_hours":4,"pattern":[2,2],"teacher_ids":[1,2]})");
  Json again = school.ok_json("save_lesson", R"({"input":{"id":)" + std::to_string(id) +
                                                 R"(,"class_id":1,"subject_id":1,"teacher_ids":[3],"extra":true}})");
  EXPECT_EQ(again["id"], id);
  EXPECT_EQ(again["weekly_hours"], 6);
  EXPECT_EQ(again["overridden"], false);
  EXPECT_EQ(again["teachers"], Json::parse(R"([{"id":3,"name":"Cem","code":"CE"}])"));
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects WHERE weekly_hours IS NULL AND pattern IS NULL"), 1);
}

TEST(SaveLesson, MissingClassIdIsAnArgumentError) {
  LessonSchool school;
  Answer a = school.call("save_lesson", R"({"input":{"subject_id":1}})");
  EXPECT_EQ(a.kind, Answer::Rejected);
  EXPECT_NE(a.json.find("missing field `class_id`"), std::string::npos) << a.json;
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects"), 0);
}

// Two parallel links of the Dil division of 9-A, whose third group C is added here: link 7
// of lessons 10 (A) and 11 (B), link 8 of lessons 12 (C), 13 (A) and 14 (B).
constexpr const char* kLinked = R"(
  INSERT INTO class_groups (id, division_id, name) VALUES (5, 1, 'C');
  INSERT INTO class_parallel_links (id, division_id) VALUES (7, 1), (8, 1);
  INSERT INTO class_subjects (id, class_id, subject_id, group_id, parallel_link_id) VALUES
    (10, 1, 3, 1, 7), (11, 1, 4, 2, 7), (12, 1, 3, 5, 8), (13, 1, 4, 1, 8), (14, 1, 1, 2, 8);
)";

TEST(SaveLesson, MovingALessonGivesUpItsParallelLink) {
  LessonSchool school;
  school.sql(kLinked);
  // Subject changes, class and group stay: the link stays.
  EXPECT_EQ(school.ok_json("save_lesson", R"({"input":{"id":10,"class_id":1,"subject_id":2,"group_id":1}})")
                ["parallel_link_id"], 7);
  // To the whole class: lesson 10 leaves link 7, which is left with lesson 11 alone and goes.
  EXPECT_EQ(school.ok_json("save_lesson", R"({"input":{"id":10,"class_id":1,"subject_id":2}})")["parallel_link_id"],
            nullptr);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_parallel_links WHERE id = 7"), 0);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects WHERE id = 11 AND parallel_link_id IS NULL"), 1);
  // To another group: link 8 keeps its two other members.
  school.ok("save_lesson", R"({"input":{"id":12,"class_id":1,"subject_id":3,"group_id":3}})");
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects WHERE parallel_link_id = 8"), 2);
}

TEST(SaveLesson, PartnersMoveBetweenLessonGroups) {
  LessonSchool school;
  school.sql(R"(
    INSERT INTO class_hours (class_id, hour) VALUES (3, 0), (3, 1);
    INSERT INTO class_subjects (id, class_id, subject_id) VALUES (20, 1, 5), (21, 2, 5), (22, 3, 5), (23, 1, 2);
    INSERT INTO class_subjects (id, class_id, subject_id, group_id) VALUES (24, 1, 5, 1);
    INSERT INTO lesson_groups (id, subject_id, name) VALUES (30, 5, 'Koro'), (31, 5, NULL), (32, 5, NULL);
    INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (30, 20), (30, 24), (31, 21), (32, 22);
  )");
  // Lesson 20 keeps group 30; partner 21 leaves group 31, which is emptied and deleted;
  // lesson 24 is no longer listed and leaves group 30; the group's name stays.
  Json saved = school.ok_json("save_lesson", R"({"input":{"id":20,"class_id":1,"subject_id":5,"co_class_subject_ids":[21,21]}})");
  EXPECT_EQ(saved["lesson_group_id"], 30);
  EXPECT_EQ(saved["co_class_names"], Json::parse(R"(["9-B"])"));
  EXPECT_EQ(school.ok("get_lesson_group", R"({"id":30})"), R"({"id":30,"subject_id":5,"name":"Koro","class_subject_ids":[20,21]})");
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM lesson_groups WHERE id = 31"), 0);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects WHERE id = 24"), 1);

  // Lesson 22 is the only member of group 32: saved without partners, the group goes.
  school.ok("save_lesson", R"({"input":{"id":22,"class_id":3,"subject_id":5}})");
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM lesson_groups WHERE id = 32"), 0);
  // Lesson 21 leaves a two-member group, which stays with one member.
  school.ok("save_lesson", R"({"input":{"id":21,"class_id":2,"subject_id":5}})");
  EXPECT_EQ(school.ok("get_lesson_group", R"({"id":30})"), R"({"id":30,"subject_id":5,"name":"Koro","class_subject_ids":[20]})");
  Json alone = school.ok_json("list_lessons", R"({"classId":1})")[0];
  EXPECT_EQ(alone["lesson_group_id"], 30);
  EXPECT_EQ(alone["co_class_names"], Json::array());
}

}  // namespace
}  // namespace orv::test
