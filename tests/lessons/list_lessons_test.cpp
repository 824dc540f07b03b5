// The lesson list: its order, its filters and how it shows effective values.
#include <gtest/gtest.h>

#include "lessons/fixture.h"

namespace orv::test {
namespace {

TEST(ListLessons, OrderFiltersAndEffectiveValues) {
  LessonSchool school;
  EXPECT_EQ(school.ok("list_lessons"), "[]");
  school.sql(R"(
    UPDATE classes SET sort_order = 1 WHERE id = 3;
    INSERT INTO class_hours (class_id, hour) VALUES (3, 0), (3, 1);
    INSERT INTO class_subjects (id, class_id, subject_id, group_id, weekly_hours, pattern) VALUES
      (5, 2, 1, NULL, 4, '[2,2]'), (3, 1, 1, NULL, NULL, NULL), (7, 1, 5, 1, 2, 'no list'), (4, 3, 5, NULL, NULL, NULL),
      (6, 2, 5, NULL, NULL, NULL);
    INSERT INTO teacher_class_subjects (id, teacher_id, class_subject_id) VALUES (8, 3, 3), (9, 1, 3), (10, 2, 6);
    INSERT INTO classroom_class_subjects (id, classroom_id, class_subject_id) VALUES (3, 2, 7), (4, 1, 7), (5, 1, 4);
    INSERT INTO lesson_groups (id, subject_id) VALUES (1, 5);
    INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (1, 6), (1, 4), (1, 7);
  )");
  Json all = school.ok_json("list_lessons", R"({"classId":null})");
  std::vector<std::int64_t> ids;
  for (const Json& l : all) ids.push_back(l["id"]);
  EXPECT_EQ(ids, (std::vector<std::int64_t>{3, 4, 5, 6, 7}));
  EXPECT_EQ(all, school.ok_json("list_lessons"));

  EXPECT_EQ(all[0]["teachers"], Json::parse(R"([{"id":3,"name":"Cem","code":"CE"},{"id":1,"name":"Ayşe","code":"AY"}])"));
  EXPECT_EQ(all[0]["classrooms"], Json::array());
  EXPECT_EQ(all[0]["co_class_names"], Json::array());
  EXPECT_EQ(all[2]["weekly_hours"], 4);
  EXPECT_EQ(all[2]["pattern"], Json::parse("[2,2]"));
  EXPECT_EQ(all[2]["overridden"], true);
  // A stored pattern that is no list: [] in the lesson, null in the plain row.
  EXPECT_EQ(all[4]["pattern"], Json::array());
  EXPECT_EQ(all[4]["weekly_hours"], 2);
  EXPECT_EQ(school.ok_json("list_class_subjects", R"({"classId":1})")[1]["pattern"], nullptr);
  // Co-taught classes in class order: 9-C has a saved position, so it comes first.
  EXPECT_EQ(all[4]["co_class_names"], Json::parse(R"(["9-C","9-B"])"));
  EXPECT_EQ(all[1]["co_class_names"], Json::parse(R"(["9-A","9-B"])"));

  EXPECT_EQ(all[4]["classrooms"], Json::parse(R"([{"id":2,"name":"Salon","code":"SAL"},{"id":1,"name":"Lab","code":"LAB"}])"));

  // One class's list is that class's part of the whole list: the links of its lessons,
  // and their co-taught classes (other classes among them), come whole.
  for (std::int64_t class_id : {1, 2, 3}) {
    Json part = Json::array();
    for (const Json& l : all)
      if (l["class_id"] == class_id) part.push_back(l);
    EXPECT_EQ(school.ok_json("list_lessons", R"({"classId":)" + std::to_string(class_id) + "}"), part) << class_id;
  }
  EXPECT_EQ(school.ok_json("list_lessons", R"({"classId":2})").size(), 2u);
  EXPECT_EQ(school.ok("list_lessons", R"({"classId":42})"), "[]");
}

}  // namespace
}  // namespace orv::test
