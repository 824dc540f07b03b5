// The substitution day through the command table: the rows of co-taught and group
// lessons, blocks cut by a shorter stored slot, slots left stale by a moved lesson, the
// duties of absent teachers, the stored-only days, the month counts, and the candidates
// with their badges and order.
#include <string>

#include "fixture.h"

namespace orv {
namespace {

using test::candidate_ids;
using test::kDay;

// (hour, hours, status, stale) of every row, for compact comparisons.
std::string shape(const OJson& day) {
  std::string out;
  for (const OJson& r : day["rows"]) {
    if (!out.empty()) out += " ";
    out += std::to_string(r["hour"].get<int>()) + "/" + std::to_string(r["hours"].get<int>()) + ":" +
           r["status"].get<std::string>() + (r["stale"].get<bool>() ? "!" : "");
  }
  return out;
}

TEST(SubstitutionDay, ACoTaughtLessonIsOneRowOfItsTeachersClasses) {
  test::SubstitutionSchool school;
  school.sql("INSERT INTO lesson_groups (id, subject_id) VALUES (1, 1);\n"
             "INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (1, 1), (1, 2);\n"
             "UPDATE classes SET sort_order = 2 WHERE id = 1; UPDATE classes SET sort_order = 1 WHERE id = 2;");
  school.place(1, {101, 102});
  school.place(2, {101, 102});
  school.absent(1, kDay, kDay);
  OJson day = school.day();
  ASSERT_EQ(day["rows"].size(), 1u) << day.dump();
  const OJson& row = day["rows"][0];
  EXPECT_EQ(row["hour"], 101);
  EXPECT_EQ(row["hours"], 2);
  EXPECT_EQ(row["class_subject_id"], 1);
  EXPECT_EQ(row["class_subject_ids"].dump(), "[1,2]");
  EXPECT_EQ(row["class_label"], "9-B · 9-A");  // class list order, not name order
  EXPECT_EQ(row["subject_label"], "Matematik");
  EXPECT_EQ(row["other_teacher_ids"].dump(), "[]");
  EXPECT_EQ(row["absent_teacher_id"], 1);
  EXPECT_EQ(row["id"], nullptr);

  // Taught by Ayşe in 9-A only, the group's row names that class alone; Cem, who teaches
  // 9-B at the same hours, is busy.
  school.sql("UPDATE teacher_class_subjects SET teacher_id = 3 WHERE class_subject_id = 2;");
  day = school.day();
  ASSERT_EQ(day["rows"].size(), 1u);
  EXPECT_EQ(day["rows"][0]["class_subject_ids"].dump(), "[1]");
  EXPECT_EQ(day["rows"][0]["class_label"], "9-A");
  EXPECT_EQ(candidate_ids(day["rows"][0]), (std::vector<std::int64_t>{2, 4, 5}));
}

TEST(SubstitutionDay, RowsOfGroupLessonsRunsAndPartialAbsences) {
  struct Case {
    const char* name;
    std::string setup;
    std::string periods;
    std::string rows;
    std::string subject_label;
  };
  const Case cases[] = {
      {"two lessons back to back are two rows; a gap cuts one lesson in two",
       "INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES\n"
       "  (1, 1, 101), (1, 1, 102), (1, 1, 104), (1, 2, 103), (1, 1, 201);",
       "", "101/2:pending 103/1:pending 104/1:pending", "Matematik"},
      {"periods 2..3 of a lesson of periods 1..4",
       "INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES\n"
       "  (1, 1, 101), (1, 1, 102), (1, 1, 103), (1, 1, 104);",
       ",\"from_period\":2,\"to_period\":3", "102/2:pending", "Matematik"},
      {"a lesson given to one group of the class",
       "INSERT INTO class_divisions (id, class_id, name) VALUES (1, 1, 'Dil');\n"
       "INSERT INTO class_groups (id, division_id, name) VALUES (1, 1, 'Almanca');\n"
       "INSERT INTO class_subjects (id, class_id, subject_id, group_id) VALUES (5, 1, 3, 1);\n"
       "INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 5);\n"
       "INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, 5, 103);",
       "", "103/1:pending", "Tarih (Almanca)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SubstitutionSchool school;
    school.sql(c.setup);
    school.absent(1, kDay, kDay, c.periods);
    const OJson day = school.day();
    EXPECT_EQ(shape(day), c.rows);
    EXPECT_EQ(day["rows"][0]["subject_label"], c.subject_label);
  }
}

TEST(SubstitutionDay, StoredSlotsCutBlocksAndGoStaleWhenTheLessonMoves) {
  test::SubstitutionSchool school;
  school.place(1, {101, 102, 103});
  const auto absence = school.absent(1, kDay, kDay);
  school.sql("INSERT INTO substitutions (absence_id, date, hour, hours, class_subject_id, status, class_label)\n"
             "VALUES (" + std::to_string(absence) + ", '2026-09-15', 101, 1, 1, 'no_sub', '9-A');");
  OJson day = school.day();
  EXPECT_EQ(shape(day), "101/1:no_sub 102/2:pending");
  EXPECT_EQ(day["rows"][0]["id"], 1);
  EXPECT_EQ(day["rows"][1]["id"], nullptr);

  school.sql("DELETE FROM schedule_assignments; INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour)"
             " VALUES (1, 1, 105), (1, 1, 106), (1, 1, 107);");
  day = school.day();
  EXPECT_EQ(shape(day), "101/1:no_sub! 105/3:pending");
  EXPECT_EQ(day["rows"][0]["candidates"].dump(), "[]");
  EXPECT_EQ(day["rows"][0]["absent_teacher_id"], nullptr);
  EXPECT_EQ(day["rows"][0]["class_subject_ids"].dump(), "[1]");
  EXPECT_FALSE(day["rows"][1]["candidates"].empty());

  // Once the teacher is deleted, the absence stays and its slots read stale.
  school.sql("DELETE FROM teachers WHERE id = 1;");
  day = school.day();
  EXPECT_EQ(day["absences"][0]["teacher_id"], nullptr);
  EXPECT_EQ(shape(day), "101/1:no_sub!");
}

TEST(SubstitutionDay, DutiesOfAbsentTeachersAndDaysOfStoredSlotsOnly) {
  test::SubstitutionSchool school;
  school.roster();
  school.duty(1, 1, 2, 1);  // Ayşe, Tuesday, Kantin, Sabah
  school.duty(1, 1, 1, 2);  // Ayşe, Tuesday, Bahçe, Öğlen
  school.duty(2, 1, 1, 1);  // Bora is not absent
  school.duty(1, 2, 1, 1);  // another weekday
  school.place(1, {101, 102});
  EXPECT_EQ(school.day()["duties"].dump(), "[]");  // nobody absent

  school.absent(1, kDay, kDay, ",\"from_period\":2,\"to_period\":3");
  OJson day = school.day();
  EXPECT_EQ(day["duties"].dump(),
            R"([{"teacher_id":1,"teacher_label":"Ayşe","location":"Bahçe","time_slot":"Öğlen"},)"
            R"({"teacher_id":1,"teacher_label":"Ayşe","location":"Kantin","time_slot":"Sabah"}])");
  EXPECT_EQ(shape(day), "102/1:pending");

  // A day before today: frozen, no rows without stored slots, absences and duties kept.
  day = school.day(kDay, "2026-09-16");
  EXPECT_TRUE(day["frozen"].get<bool>());
  EXPECT_EQ(day["rows"].dump(), "[]");
  EXPECT_EQ(day["absences"].size(), 1u);
  EXPECT_EQ(day["duties"].size(), 2u);

  // A holiday shows its stored slots as they are, in hour and id order.
  school.sql("INSERT INTO calendar_days (date, name, kind) VALUES ('2026-09-15', 'Kar tatili', 'school');\n"
             "INSERT INTO substitutions (absence_id, date, hour, hours, class_subject_id, status, class_label)\n"
             "VALUES (1, '2026-09-15', 103, 1, 1, 'pending', '9-A'), (1, '2026-09-15', 102, 1, 1, 'no_sub', '9-A');");
  day = school.day();
  EXPECT_EQ(day["holiday"], "Kar tatili");
  EXPECT_EQ(day["schedule_id"], 1);
  EXPECT_EQ(shape(day), "102/1:no_sub 103/1:pending");
  EXPECT_EQ(day["rows"][0]["absent_teacher_id"], nullptr);
  EXPECT_EQ(day["duties"].size(), 2u);

  // A day without a version in force reads the same way.
  day = school.day("2026-08-25", "2026-08-01");
  EXPECT_EQ(day["schedule_id"], nullptr);
  EXPECT_EQ(day["rows"].dump(), "[]");
}

// Deniz is given Ayşe's 9-A block at 105-106 and then reports absent. Where his absence
// takes an hour of the block, the row waits for a new substitute on the open day and on
// the frozen one, and the month counts him nothing; the stored choice stays, and stands
// again once his absence is deleted.
TEST(SubstitutionDay, ASubstituteAwayAtTheBlockLeavesItWaiting) {
  struct Case {
    const char* name;
    std::string periods;
    bool away;
  };
  const std::vector<Case> cases = {
      {"the whole day", "", true},
      {"both periods", ",\"from_period\":5,\"to_period\":6", true},
      {"the second period only", ",\"from_period\":6,\"to_period\":8", true},
      {"the periods before", ",\"from_period\":1,\"to_period\":4", false},
      {"the periods after", ",\"from_period\":7,\"to_period\":8", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SubstitutionSchool school;
    school.place(1, {105, 106});
    const std::int64_t ayse = school.absent(1, kDay, kDay);
    ASSERT_EQ(school.set(ayse, 105, "1", "assigned", ",\"substitute_teacher_id\":4").kind, test::Answer::Resolved);
    const std::int64_t deniz = school.absent(4, kDay, kDay, c.periods);

    for (const char* today : {test::kToday, "2026-09-16"}) {
      SCOPED_TRACE(today);
      const OJson day = school.day(kDay, today);
      ASSERT_EQ(day["rows"].size(), 1u) << day.dump();
      const OJson& row = day["rows"][0];
      EXPECT_EQ(row["status"], c.away ? "pending" : "assigned");
      EXPECT_EQ(row["substitute_teacher_id"].dump(), c.away ? "null" : "4");
      EXPECT_EQ(row["substitute_label"].dump(), c.away ? "null" : "\"Deniz\"");
      EXPECT_EQ(day["month_counts"].dump(), c.away ? "[]" : R"([{"teacher_id":4,"count":1}])");
    }
    if (c.away) {
      EXPECT_EQ(candidate_ids(school.day()["rows"][0]), (std::vector<std::int64_t>{2, 3, 5}));
      EXPECT_EQ(school.count("SELECT COUNT(*) FROM substitutions WHERE status = 'assigned' AND substitute_teacher_id = 4"),
                1);
      school.ok("delete_teacher_absence", "{\"id\":" + std::to_string(deniz) + "}");
      EXPECT_EQ(school.day()["rows"][0]["substitute_label"], "Deniz");
    }
  }
}

TEST(SubstitutionDay, CandidatesCarryBadgesAndComeInRankOrder) {
  test::SubstitutionSchool school;
  school.roster();
  school.duty(4, 1, 1, 1);     // Deniz is at school for a duty only
  school.place(1, {102});      // Ayşe's lesson in 9-A
  school.place(3, {101});      // Bora teaches 9-A that day
  school.place(4, {104});      // Cem teaches physics, in the same subject group
  school.sql("INSERT INTO schedule_blocked_hours (schedule_id, teacher_id, hour, kind) VALUES (1, 5, 102, 1);");
  const auto absence = school.absent(1, kDay, kDay);
  // Two of Ece's substitutions this month, one of Bora's, stored in the opposite order.
  school.sql("INSERT INTO substitutions (absence_id, date, hour, hours, substitute_teacher_id, status) VALUES\n"
             "  (" + std::to_string(absence) + ", '2026-09-16', 201, 3, 5, 'assigned'),\n"
             "  (" + std::to_string(absence) + ", '2026-09-16', 202, 1, 5, 'assigned'),\n"
             "  (" + std::to_string(absence) + ", '2026-09-16', 203, 1, 2, 'assigned'),\n"
             "  (" + std::to_string(absence) + ", '2026-08-31', 101, 1, 2, 'assigned');");
  const OJson day = school.day();
  EXPECT_EQ(day["month_counts"].dump(), R"([{"teacher_id":2,"count":1},{"teacher_id":5,"count":2}])");
  const OJson* lesson = nullptr;
  for (const OJson& r : day["rows"])
    if (!r["stale"].get<bool>()) lesson = &r;
  ASSERT_NE(lesson, nullptr) << day.dump();
  EXPECT_EQ((*lesson)["candidates"].dump(),
            R"([{"teacher_id":4,"label":"Deniz","code":"DE","badges":["duty"],"day_lessons":0,"month_subs":0},)"
            R"({"teacher_id":2,"label":"Bora","code":"BO","badges":["same_class"],"day_lessons":1,"month_subs":1},)"
            R"({"teacher_id":3,"label":"Cem","code":"CE","badges":["same_group"],"day_lessons":1,"month_subs":0},)"
            R"({"teacher_id":5,"label":"Ece","code":"EC","badges":["free_day","soft_blocked"],"day_lessons":0,)"
            R"("month_subs":2}])");

  // A lesson at the hour, a hard block or an absence take a teacher out of the list.
  school.place(4, {102});
  school.sql("UPDATE schedule_blocked_hours SET kind = 0;");
  school.absent(4, kDay, kDay, ",\"from_period\":2,\"to_period\":2");
  const OJson later = school.day();
  for (const OJson& r : later["rows"]) {
    if (!r["stale"].get<bool>()) {
      EXPECT_EQ(candidate_ids(r), (std::vector<std::int64_t>{2}));
    }
  }
}

TEST(SubstitutionDay, TheAnswerIsTheSameBytesEveryTime) {
  auto answer = [] {
    test::SubstitutionSchool school;
    school.roster();
    school.duty(1, 1, 1, 1);
    school.duty(1, 1, 2, 2);
    school.place(1, {101, 102, 105});
    school.place(2, {103});
    school.place(3, {104});
    school.absent(1, kDay, kDay);
    school.absent(2, kDay, kDay, ",\"from_period\":4,\"to_period\":4");
    school.call("fill_substitution_day", R"({"date":"2026-09-15","today":"2026-09-01"})");
    std::string first = school.call("get_substitution_day", R"({"date":"2026-09-15","today":"2026-09-01"})").json;
    std::string second = school.call("get_substitution_day", R"({"date":"2026-09-15","today":"2026-09-01"})").json;
    EXPECT_EQ(first, second);
    return test::without_time_stamps(first);
  };
  EXPECT_EQ(answer(), answer());
}

}  // namespace
}  // namespace orv
