// "get_lesson_placements" through the real dispatcher on a real database file.
#include <gtest/gtest.h>

#include "grid/fixture.h"
#include "solve/resident_memory.h"

namespace orv::test {
namespace {

std::string args(std::int64_t schedule, const std::string& ids) {
  return R"({"scheduleId":)" + std::to_string(schedule) + R"(,"classSubjectIds":)" + ids + "}";
}

TEST(LessonPlacements, OneElementPerKnownLessonInRequestOrder) {
  GridSchool school;
  school.sql(lesson_group(1, {12, 10}) + place(11, {0}));
  EXPECT_EQ(school.ok("get_lesson_placements", args(1, "[]")), "[]");
  // 999 is no lesson; 10 asked twice stands once, at its first place.
  Json list = school.ok_json("get_lesson_placements", args(1, "[999,12,10,25,10]"));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]["class_subject_id"], 12);
  EXPECT_EQ(list[1]["class_subject_id"], 10);
  EXPECT_EQ(list[2]["class_subject_id"], 25);
  EXPECT_EQ(list[1]["group"].dump(), R"({"class_ids":[1,2],"lesson_group_id":1,"member_class_subject_ids":[10,12]})");
  EXPECT_TRUE(list[2]["group"].is_null());
  // 9-A has lesson 11 at hour 0: 10 and 25 are blocked there and nowhere else.
  EXPECT_EQ(list[1]["hours"].dump(),
            R"({"0":{"blockers":[{"class_id":1,"class_subject_id":11,"kind":"class_busy","subject_id":2}],"warnings":[]}})");
  EXPECT_EQ(list[2]["hours"].size(), 1u);
  // 9-B is free: 12 moves its member 10 to hour 0, which is blocked.
  EXPECT_EQ(list[0]["hours"]["0"]["blockers"][0]["kind"], "group_member_blocked");
}

TEST(LessonPlacements, AnswerWritesKeysInRecordOrderAndHoursNumerically) {
  GridSchool school;
  school.sql("INSERT INTO school_hours (hour) VALUES (99); INSERT INTO class_hours (class_id, hour) VALUES (1, 99);");
  // Lesson 14 has no teacher: every school hour is reported.
  const std::string answer = school.ok("get_lesson_placements", args(1, "[14]"));
  const std::string head =
      R"([{"class_subject_id":14,"group":null,"hours":{"0":{"blockers":[{"kind":"teacher_not_assigned"}],"warnings":[]},)";
  EXPECT_EQ(answer.substr(0, head.size()), head);
  const auto at_99 = answer.find(R"("99":)"), at_100 = answer.find(R"("100":)");
  ASSERT_NE(at_99, std::string::npos);
  ASSERT_NE(at_100, std::string::npos);
  EXPECT_LT(at_99, at_100);
  EXPECT_EQ(school.ok_json("get_lesson_placements", args(1, "[14]"))[0]["hours"].size(), 41u);
}

TEST(LessonPlacements, EmptyResultsAndVersionsWithoutRows) {
  GridSchool school;
  school.sql("INSERT INTO schedule_blocked_hours (schedule_id, hour) VALUES (1, 0);");
  // Free at every hour of version 2, which does not exist: no rule of version 1 applies.
  EXPECT_EQ(school.ok("get_lesson_placements", args(2, "[10]")), R"([{"class_subject_id":10,"group":null,"hours":{}}])");
  EXPECT_EQ(school.ok_json("get_lesson_placements", args(1, "[10]"))[0]["hours"].size(), 1u);
  school.sql("DELETE FROM school_hours;");
  EXPECT_EQ(school.ok("get_lesson_placements", args(1, "[14,10]")),
            R"([{"class_subject_id":14,"group":null,"hours":{}},{"class_subject_id":10,"group":null,"hours":{}}])");
}

// A request naming one lesson half a million times, and as many ids of no lesson, answers as
// the request naming it once, and takes room only for what it answers: the address space
// the process ever held (VmPeak, which counts room reserved and never touched) grows by
// far less than a million copies of the lesson's answer would take (3 GB).
TEST(LessonPlacements, RepeatedAndUnknownIdsTakeNoRoomInTheAnswer) {
  GridSchool school;
  const std::string once = school.ok("get_lesson_placements", args(1, "[14]"));
  ASSERT_GT(once.size(), 2000u) << "lesson 14 is blocked at every hour";
  std::string ids = "[14";
  for (int i = 0; i < 500'000; ++i) ids += ",14," + std::to_string(1'000'000 + i);
  ids += "]";
  const std::int64_t peak_before = status_mib("VmPeak");
  ASSERT_GT(peak_before, 0);
  EXPECT_EQ(school.ok("get_lesson_placements", args(1, ids)), once);
  EXPECT_LT(status_mib("VmPeak") - peak_before, 512) << "MiB of address space taken beyond the start";
}

TEST(LessonPlacements, MalformedArgumentsAreRejectedBeforeAnythingRuns) {
  GridSchool school;
  for (const char* bad : {R"({"classSubjectIds":[1]})", R"({"scheduleId":1})", R"({"scheduleId":1,"classSubjectIds":"1"})"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(school.call("get_lesson_placements", bad).kind, Answer::Rejected);
  }
}

}  // namespace
}  // namespace orv::test
