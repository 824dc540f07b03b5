// The sheet of every entity of a kind and the print data, through the real dispatcher on
// a real database.
#include <gtest/gtest.h>

#include "grid/fixture.h"

namespace orv::test {
namespace {

std::string args(std::int64_t schedule, const std::string& kind) {
  return R"({"scheduleId":)" + std::to_string(schedule) + R"(,"entityType":")" + kind + "\"}";
}

// A version with groups, a lesson group, two teachers on one lesson, locks and lessons
// outside class hours: every rule of the cells has something to do.
constexpr std::string_view kBusyWeek = R"(
  INSERT INTO lesson_groups (id, subject_id) VALUES (1, 1);
  INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (1, 10), (1, 12);
  INSERT INTO teacher_class_subjects (class_subject_id, teacher_id) VALUES (10, 2);
  DELETE FROM class_hours WHERE class_id = 2 AND hour % 100 >= 4;
  INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES
    (1, 10, 0), (1, 12, 0), (1, 11, 0), (1, 15, 1), (1, 16, 1), (1, 25, 1), (1, 12, 5), (1, 13, 2),
    (1, 14, 3), (1, 18, 104), (1, 23, 104), (1, 17, 200);
  INSERT INTO schedule_class_locks (schedule_id, class_id, hour) VALUES (1, 1, 6), (1, 1, 0), (1, 2, 7);
  INSERT INTO schedule_teacher_locks (schedule_id, teacher_id, hour) VALUES (1, 1, 0), (1, 4, 300);
  INSERT INTO schedule_classroom_locks (schedule_id, classroom_id, hour) VALUES (1, 2, 401);
)";

// Each entity type with the command of its own view and that command's id argument.
struct ViewKind {
  std::string type, command, key;
};
const ViewKind kViewKinds[] = {{"class", "get_schedule_view_for_class", "classId"},
                               {"teacher", "get_schedule_view_for_teacher", "teacherId"},
                               {"classroom", "get_schedule_view_for_classroom", "classroomId"}};

Json row_of(const Json& rows, std::int64_t id) {
  for (const Json& r : rows)
    if (r["id"] == id) return r;
  return nullptr;
}

std::string kinds(const Json& cells, std::initializer_list<int> hours) {
  std::string s;
  for (int h : hours) {
    const Json& c = cells[std::to_string(h)];
    s += c["kind"] == "assigned" ? std::to_string(c["class_subject_id"].get<std::int64_t>()) : c["kind"].get<std::string>();
    s += " ";
  }
  return s;
}

TEST(ScheduleSheet, RowsHoldTheSchoolHoursOfEveryEntityInListOrder) {
  GridSchool school;
  school.sql(kBusyWeek);
  Json sheet = school.ok_json("get_schedule_sheet", args(1, "class"));
  ASSERT_EQ(sheet["days"].size(), 5u);
  EXPECT_EQ(sheet["days"][1].dump(), R"({"day":1,"periods":[0,1,2,3,4,5,6,7]})");
  ASSERT_EQ(sheet["rows"].size(), 3u);
  Json a = sheet["rows"][0];
  EXPECT_EQ(a["name"], "9-A");
  EXPECT_EQ(a["code"], "9-A");  // classes have no code column
  EXPECT_EQ(a["cells"].size(), 40u);
  EXPECT_FALSE(a["cells"].contains("8"));
  EXPECT_EQ(kinds(a["cells"], {0, 1, 6, 7}), "10 15 locked_empty free ");
  EXPECT_EQ(a["cells"]["0"]["is_locked"], true);
  EXPECT_EQ(a["cells"]["0"]["conflicts"][0]["class_subject_id"], 11);
  EXPECT_EQ(a["cells"]["1"]["parallel"][0]["class_subject_id"], 16);
  EXPECT_EQ(a["cells"]["1"]["conflicts"][0]["class_subject_id"], 25);
  // 9-B has mornings only: its lesson at period 5 is not in its row; its lock at an
  // "off" hour leaves it "off".
  EXPECT_EQ(kinds(sheet["rows"][1]["cells"], {0, 5, 7}), "12 off off ");
  // 9-C has no class hours at all: in the sheet it is not restricted.
  EXPECT_EQ(kinds(sheet["rows"][2]["cells"], {2, 3}), "13 free ");

  Json teachers = school.ok_json("get_schedule_sheet", args(1, "teacher"))["rows"];
  ASSERT_EQ(teachers.size(), 4u);
  EXPECT_EQ(teachers[0]["code"], "AY");
  // Teacher 1: the lesson group 10+12 at hour 0 once, 12 at 9-B's afternoon hour shown.
  EXPECT_EQ(kinds(row_of(teachers, 1)["cells"], {0, 5, 104}), "10 12 23 ");
  EXPECT_TRUE(row_of(teachers, 1)["cells"]["0"]["conflicts"].empty());
  // Teacher 2 also teaches lesson 10: two lessons of theirs at hour 0.
  EXPECT_EQ(row_of(teachers, 2)["cells"]["0"]["conflicts"][0]["class_subject_id"], 11);
  EXPECT_EQ(kinds(row_of(teachers, 4)["cells"], {1, 300}), "16 locked_empty ");
  // Lesson 14 has no teacher: no teacher row shows hour 3 as taken.
  for (const Json& t : teachers) EXPECT_NE(t["cells"]["3"]["kind"], "assigned") << t["id"];

  Json rooms = school.ok_json("get_schedule_sheet", args(1, "classroom"))["rows"];
  EXPECT_EQ(kinds(row_of(rooms, 1)["cells"], {0, 104}), "10 18 ");
  EXPECT_EQ(kinds(row_of(rooms, 2)["cells"], {401}), "locked_empty ");
}

TEST(ScheduleSheet, EmptyWeeksAndEntities) {
  GridSchool school;
  Json t = school.ok_json("get_schedule_sheet", args(1, "teacher"));
  ASSERT_EQ(t["rows"].size(), 4u);
  for (auto& [hour, c] : t["rows"][3]["cells"].items()) EXPECT_EQ(c["kind"], "free") << hour;
  school.sql("DELETE FROM school_hours;" + place(10, {0}));
  Json none = school.ok_json("get_schedule_sheet", args(1, "class"));
  EXPECT_TRUE(none["days"].empty());
  ASSERT_EQ(none["rows"].size(), 3u);
  EXPECT_EQ(none["rows"][0]["cells"].dump(), "{}");
  Json print = school.ok_json("get_schedule_print_data", args(1, "class"));
  EXPECT_EQ(print["schedule_name"], "Güz");
  EXPECT_TRUE(print["days"].empty());
  for (auto& [hour, c] : print["entities"][0]["cells"].items()) ASSERT_EQ(c["kind"], "off") << hour;
  school.sql("DELETE FROM classroom_class_subjects; DELETE FROM classrooms;");
  EXPECT_EQ(school.ok("get_schedule_print_data", args(1, "classroom")), R"({"schedule_name":"Güz","days":[],"entities":[]})");
  EXPECT_EQ(school.ok("get_schedule_sheet", args(1, "classroom")), R"({"days":[],"rows":[]})");
}

TEST(ScheduleSheet, EachPrintPageEqualsTheViewOfItsEntityInSheetOrder) {
  GridSchool school;
  school.sql(kBusyWeek);
  for (const ViewKind& k : kViewKinds) {
    SCOPED_TRACE(k.type);
    Json print = school.ok_json("get_schedule_print_data", args(1, k.type));
    Json sheet = school.ok_json("get_schedule_sheet", args(1, k.type));
    EXPECT_EQ(print["days"], sheet["days"]);
    ASSERT_EQ(print["entities"].size(), sheet["rows"].size());
    for (std::size_t i = 0; i < sheet["rows"].size(); ++i) {
      const Json& page = print["entities"][i];
      EXPECT_EQ(page["id"], sheet["rows"][i]["id"]);
      EXPECT_EQ(page["code"], sheet["rows"][i]["code"]);
      Json v = school.ok_json(k.command, R"({"scheduleId":1,")" + k.key + R"(":)" + page["id"].dump() + "}");
      EXPECT_EQ(page["cells"], v["grid"]["cells"]) << page["id"];
    }
  }
  // 9-C without class hours: all "off" on its page, free in its sheet row.
  Json page = school.ok_json("get_schedule_print_data", args(1, "class"))["entities"][2];
  EXPECT_EQ(kinds(page["cells"], {2, 3}), "off off ");
}

// The print answer is written page by page: its whole text must be, byte for byte, the
// record of the name, the days and each entity's view in sheet order.
TEST(ScheduleSheet, ThePrintAnswerIsTheTextOfTheViewsOfEveryEntity) {
  GridSchool school;
  school.sql(kBusyWeek);
  school.sql("UPDATE schedules SET name = 'Güz \"A\"\\1' WHERE id = 1");
  for (const ViewKind& k : kViewKinds) {
    SCOPED_TRACE(k.type);
    const OJson sheet = OJson::parse(school.call("get_schedule_sheet", args(1, k.type)).json);
    OJson expected = OJson::object();
    expected["schedule_name"] = "Güz \"A\"\\1";
    expected["days"] = sheet["days"];
    expected["entities"] = OJson::array();
    for (const OJson& row : sheet["rows"]) {
      const OJson view = OJson::parse(
          school.call(k.command, R"({"scheduleId":1,")" + k.key + R"(":)" + row["id"].dump() + "}").json);
      OJson page = OJson::object();
      for (const char* field : {"id", "name", "code"}) page[field] = row[field];
      page["cells"] = view["grid"]["cells"];
      expected["entities"].push_back(page);
    }
    EXPECT_EQ(school.call("get_schedule_print_data", args(1, k.type)).json, codec::compact(expected));
  }
}

TEST(ScheduleSheet, ErrorsOfAnUnknownKindAndVersion) {
  run_cases<GridSchool>({
      {"the sheet checks the kind first, with its field",
       {fails("get_schedule_sheet", args(99, "Class"), "VALIDATION_FAILED", "entity_type"),
        fails("get_schedule_sheet", args(1, "classes"), "VALIDATION_FAILED", "entity_type"),
        fails("get_schedule_sheet", args(99, "class"), "NOT_FOUND")}},
      {"the print data checks the version first, the kind without a field",
       {fails("get_schedule_print_data", args(99, "teachers"), "NOT_FOUND"),
        fails("get_schedule_print_data", args(1, "teachers"), "VALIDATION_FAILED"),
        fails("get_schedule_print_data", args(1, ""), "VALIDATION_FAILED")}},
  });
}

}  // namespace
}  // namespace orv::test
