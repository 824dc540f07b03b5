// The class, teacher and classroom views through the real dispatcher on a real database.
#include <gtest/gtest.h>

#include "grid/fixture.h"

namespace orv::test {
namespace {

Json view(GridSchool& school, const std::string& kind, std::int64_t id, std::int64_t schedule = 1) {
  const std::string key = kind == "class" ? "classId" : kind == "teacher" ? "teacherId" : "classroomId";
  return school.ok_json("get_schedule_view_for_" + kind,
                        R"({"scheduleId":)" + std::to_string(schedule) + R"(,")" + key + R"(":)" + std::to_string(id) + "}");
}

Json cell(GridSchool& school, const std::string& kind, std::int64_t id, int hour) {
  return view(school, kind, id)["grid"]["cells"][std::to_string(hour)];
}

// The class subject ids of a cell: the cell's own, then "p" and "c" lists.
std::string ids(const Json& c) {
  if (c["kind"] != "assigned") return c["kind"];
  std::string s = std::to_string(c["class_subject_id"].get<std::int64_t>());
  for (const char* list : {"parallel", "conflicts"}) {
    s += list[0] == 'p' ? " p[" : " c[";
    for (const Json& r : c[list]) s += std::to_string(r["class_subject_id"].get<std::int64_t>()) + ",";
    s += "]";
  }
  return s;
}

std::vector<std::int64_t> subject_ids(const Json& v) {
  std::vector<std::int64_t> out;
  for (const Json& cs : v["class_subjects"]) out.push_back(cs["id"]);
  return out;
}

TEST(ScheduleViews, EveryViewHasSevenHundredCellsOffOutsideTheEntitysHours) {
  GridSchool school;
  school.sql(place(13, {0}) + place(10, {1}));
  for (auto [kind, id] : {std::pair{"class", 1}, {"teacher", 1}, {"classroom", 1}, {"class", 3}, {"teacher", 99}}) {
    SCOPED_TRACE(std::string(kind) + " " + std::to_string(id));
    Json cells = view(school, kind, id)["grid"]["cells"];
    ASSERT_EQ(cells.size(), 700u);
    EXPECT_TRUE(cells.contains("0") && cells.contains("699"));
    EXPECT_EQ(cells["99"]["kind"], "off");  // no school hour
    EXPECT_EQ(cells["108"]["kind"], "off");
  }
  // 9-C has no class hours: all "off", its lesson at hour 0 missing; the teacher sees it.
  Json c = view(school, "class", 3);
  for (auto& [hour, x] : c["grid"]["cells"].items()) ASSERT_EQ(x["kind"], "off") << hour;
  EXPECT_EQ(subject_ids(c), std::vector<std::int64_t>{13});
  EXPECT_EQ(ids(cell(school, "teacher", 3, 0)), "13 p[] c[]");
  // An unknown teacher: free school hours and no lessons.
  Json nobody = view(school, "teacher", 99);
  EXPECT_EQ(nobody["grid"]["cells"]["1"]["kind"], "free");
  EXPECT_TRUE(nobody["class_subjects"].empty());
  // An unknown version: nothing placed.
  EXPECT_EQ(view(school, "class", 1, 7)["grid"]["cells"]["1"]["kind"], "free");
  // No school hours at all: every cell "off", even where lessons are placed.
  school.sql("DELETE FROM school_hours;");
  const Json off_week = view(school, "teacher", 1);  // held: the loop walks into it
  for (auto& [hour, x] : off_week["grid"]["cells"].items()) ASSERT_EQ(x["kind"], "off") << hour;
}

TEST(ScheduleViews, ParallelGroupsAndConflictsInAClassCell) {
  GridSchool school;
  // 26: a second lesson of group A.
  school.sql("INSERT INTO class_subjects (id, class_id, subject_id, group_id) VALUES (26, 1, 6, 1);" +
             place(15, {102, 103, 104, 105}) + place(16, {102, 103}) + place(25, {102}) + place(10, {103}) +
             place(17, {104}) + place(26, {105}));
  Json cells = view(school, "class", 1)["grid"]["cells"];
  const std::string answer = school.ok("get_schedule_view_for_class", R"({"scheduleId":1,"classId":1})");
  const std::size_t at = answer.find(R"("102":)");
  ASSERT_NE(at, std::string::npos);
  // Two groups of the Dil division, then a whole-class lesson.
  EXPECT_EQ(ids(cells["102"]), "15 p[16,] c[25,]");
  // The whole-class lesson first: both groups collide with it.
  EXPECT_EQ(ids(cells["103"]), "10 p[] c[15,16,]");
  EXPECT_EQ(ids(cells["104"]), "15 p[] c[17,]");  // a group of another division
  EXPECT_EQ(ids(cells["105"]), "15 p[] c[26,]");  // the same group twice
  EXPECT_EQ(answer.substr(at + 6, answer.find(R"(,"103":)") - at - 6),
            R"({"kind":"assigned","class_subject_id":15,"class_id":1,"class_name":"9-A","subject_id":3,)"
            R"("subject_name":"Biyoloji","subject_code":"BİY","group_name":"A",)"
            R"("teachers":[{"id":3,"name":"Cem","code":"CE"}],"classrooms":[],"is_locked":false,)"
            R"("parallel":[{"class_subject_id":16,"class_id":1,"class_name":"9-A","subject_id":4,)"
            R"("subject_name":"Kimya","subject_code":"KİM","group_name":"B",)"
            R"("teachers":[{"id":4,"name":"Defne","code":"DE"}],"classrooms":[]}],)"
            R"("conflicts":[{"class_subject_id":25,"class_id":1,"class_name":"9-A","subject_id":3,)"
            R"("subject_name":"Biyoloji","subject_code":"BİY","group_name":null,)"
            R"("teachers":[{"id":3,"name":"Cem","code":"CE"}],"classrooms":[]}]})");
}

TEST(ScheduleViews, TeacherAndClassroomViewsHaveOnlyConflictsAndShowCoTaughtLessonsOnce) {
  GridSchool school;
  school.sql(lesson_group(1, {12, 10}) + place(10, {1, 2}) + place(12, {1}) + place(23, {2}) +
             "INSERT INTO teacher_class_subjects (class_subject_id, teacher_id) VALUES (15, 4);" + place(15, {3}) +
             place(16, {3}) + "INSERT INTO classroom_class_subjects (class_subject_id, classroom_id) VALUES (12, 1);");
  Json teacher = view(school, "teacher", 1)["grid"]["cells"];
  EXPECT_EQ(ids(teacher["1"]), "10 p[] c[]");    // one lesson group, one cell
  EXPECT_EQ(ids(teacher["2"]), "10 p[] c[23,]");  // two unrelated lessons
  EXPECT_EQ(ids(view(school, "classroom", 1)["grid"]["cells"]["1"]), "10 p[] c[]");
  EXPECT_EQ(ids(cell(school, "class", 1, 1)), "10 p[] c[]");
  EXPECT_EQ(ids(cell(school, "class", 2, 1)), "12 p[] c[]");
  // Two groups of one division: parallel in the class, a conflict for their teacher.
  EXPECT_EQ(ids(cell(school, "teacher", 4, 3)), "15 p[] c[16,]");
  EXPECT_EQ(ids(cell(school, "class", 1, 3)), "15 p[16,] c[]");
  // Every lesson the teacher is linked to, placed or not; every lesson of the class.
  EXPECT_EQ(subject_ids(view(school, "teacher", 1)), (std::vector<std::int64_t>{10, 12, 23}));
  EXPECT_EQ(subject_ids(view(school, "classroom", 1)), (std::vector<std::int64_t>{10, 12, 18}));
  EXPECT_EQ(subject_ids(view(school, "class", 2)), (std::vector<std::int64_t>{12, 18, 19, 20, 21, 22}));
  // Stored overrides as stored: lesson 20 has its own hours and pattern, 12 follows its subject.
  Json nine_b = view(school, "class", 2)["class_subjects"];
  EXPECT_EQ(nine_b[3]["weekly_hours"], 5);
  EXPECT_EQ(nine_b[3]["pattern"].dump(), "[2,2,1]");
  EXPECT_TRUE(nine_b[0]["weekly_hours"].is_null() && nine_b[0]["pattern"].is_null());
  // A lesson without teachers or classrooms.
  school.sql(place(14, {4}));
  Json music = cell(school, "class", 1, 4);
  EXPECT_TRUE(music["teachers"].empty() && music["classrooms"].empty());
}

TEST(ScheduleViews, LocksOfTheViewsOwnKind) {
  GridSchool school;
  school.sql("INSERT INTO schedules (id, name) VALUES (2, 'Bahar');" + place(10, {1}) + place(13, {2}) +
             "INSERT INTO schedule_class_locks (schedule_id, class_id, hour) VALUES (1, 1, 0), (1, 1, 1), (1, 1, 99),"
             " (1, 3, 2), (2, 1, 3);"
             "INSERT INTO schedule_teacher_locks (schedule_id, teacher_id, hour) VALUES (1, 1, 4), (1, 3, 2);");
  Json c = view(school, "class", 1)["grid"]["cells"];
  EXPECT_EQ(c["0"]["kind"], "locked_empty");
  EXPECT_EQ(c["1"]["kind"], "assigned");
  EXPECT_EQ(c["1"]["is_locked"], true);
  EXPECT_EQ(c["99"]["kind"], "off");
  EXPECT_EQ(c["3"]["kind"], "free");  // another version's lock
  EXPECT_EQ(c["4"]["kind"], "free");  // a teacher's lock
  EXPECT_EQ(cell(school, "class", 3, 2)["kind"], "off");
  Json t = view(school, "teacher", 1)["grid"]["cells"];
  EXPECT_EQ(t["4"]["kind"], "locked_empty");
  EXPECT_EQ(t["1"]["is_locked"], false);  // the class's lock
  EXPECT_EQ(cell(school, "teacher", 3, 2)["is_locked"], true);
}

TEST(ScheduleViews, MalformedArgumentsAreRejected) {
  GridSchool school;
  for (const char* bad : {R"({})", R"({"scheduleId":1})", R"({"scheduleId":"1","classId":1})"})
    EXPECT_EQ(school.call("get_schedule_view_for_class", bad).kind, Answer::Rejected) << bad;
  EXPECT_EQ(school.call("get_schedule_view_for_teacher", R"({"scheduleId":1,"classId":1})").kind, Answer::Rejected);
}

}  // namespace
}  // namespace orv::test
