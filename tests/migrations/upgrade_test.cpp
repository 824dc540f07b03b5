// Old schemas with data in them, brought forward: what the rebuilding and data-moving
// migrations carry over, and what they drop on purpose.
#include <gtest/gtest.h>

#include "tests/migrations/db_fixture.h"

namespace orv::testing {
namespace {

using Rows = std::vector<std::string>;

void migrate_to(DbFile& f, std::int64_t version) { ASSERT_EQ(error_text(run_migrations_up_to(f.db(), version)), ""); }
void migrate_all(DbFile& f) {
  ASSERT_EQ(error_text(run_migrations(f.db())), "");
  EXPECT_EQ(f.rows("PRAGMA foreign_key_check"), Rows{});
  EXPECT_EQ(f.value("PRAGMA integrity_check"), "ok");
}

TEST(Upgrade, ClassGroupsRebuildCarriesLessonsLinksAndPlacementsOver) {
  DbFile f;
  migrate_to(f, 13);
  f.exec(R"sql(
    INSERT INTO classes (id, name) VALUES (1, '9-A'), (2, '9-B'), (3, '10-A');
    INSERT INTO subjects (id, name, code, weekly_hours) VALUES (1, 'Matematik', 'MAT', 4), (2, 'Fizik', 'FIZ', 2),
                                                               (3, 'Almanca', 'ALM', 2);
    INSERT INTO teachers (id, name, code) VALUES (1, 'Ayşe Kaya', 'AK'), (2, 'Mehmet Öz', 'MÖ');
    INSERT INTO classrooms (id, name, code) VALUES (1, 'Fizik Lab', 'LAB');
    INSERT INTO class_subjects (id, class_id, subject_id, created_at, updated_at) VALUES
      (5, 1, 1, '2024-01-01T08:00:00.000Z', '2024-02-01T08:00:00.000Z'),
      (6, 1, 2, '2024-01-01T08:00:01.000Z', '2024-01-01T08:00:01.000Z'),
      (7, 2, 1, '2024-01-01T08:00:02.000Z', '2024-01-01T08:00:02.000Z'),
      (8, 3, 3, '2024-01-01T08:00:03.000Z', '2024-01-01T08:00:03.000Z'),
      (9, 3, 1, '2024-01-01T08:00:04.000Z', '2024-01-01T08:00:04.000Z');
    DELETE FROM class_subjects WHERE id = 9;
    INSERT INTO teacher_class_subjects (id, teacher_id, class_subject_id, created_at, updated_at) VALUES
      (1, 1, 5, '2024-03-01T00:00:00.000Z', '2024-03-02T00:00:00.000Z'),
      (2, 2, 5, '2024-03-01T00:00:01.000Z', '2024-03-01T00:00:01.000Z'),
      (3, 1, 7, '2024-03-01T00:00:02.000Z', '2024-03-01T00:00:02.000Z');
    INSERT INTO classroom_class_subjects (id, classroom_id, class_subject_id, created_at, updated_at) VALUES
      (4, 1, 6, '2024-03-01T00:00:03.000Z', '2024-03-01T00:00:03.000Z');
    INSERT INTO schedules (id, name) VALUES (1, 'Güz Dönemi');
    INSERT INTO schedule_assignments (id, schedule_id, class_subject_id, hour, created_at, updated_at) VALUES
      (10, 1, 5, 0, '2024-04-01T00:00:00.000Z', '2024-04-01T00:00:00.000Z'),
      (11, 1, 5, 1, '2024-04-01T00:00:01.000Z', '2024-04-01T00:00:01.000Z'),
      (12, 1, 7, 100, '2024-04-01T00:00:02.000Z', '2024-04-01T00:00:02.000Z');
    -- Lesson group 1 (Matematik): 10-A has no Matematik lesson any more, a stale member.
    -- Lesson group 2 (Almanca): its only member class has no Almanca lesson.
    INSERT INTO lesson_groups (id, subject_id, created_at, updated_at) VALUES
      (1, 1, '2024-05-01T00:00:00.000Z', '2024-05-01T00:00:00.000Z'),
      (2, 3, '2024-05-01T00:00:01.000Z', '2024-05-01T00:00:01.000Z');
    INSERT INTO lesson_group_classes (lesson_group_id, class_id) VALUES (1, 1), (1, 2), (1, 3), (2, 1);
  )sql");
  const char* kLessons = "SELECT id, class_id, subject_id, created_at, updated_at FROM class_subjects ORDER BY id";
  const char* kTeacherLinks = "SELECT * FROM teacher_class_subjects ORDER BY id";
  const char* kRoomLinks = "SELECT * FROM classroom_class_subjects ORDER BY id";
  const char* kPlacements = "SELECT * FROM schedule_assignments ORDER BY id";
  const Rows lessons = f.rows(kLessons), teacher_links = f.rows(kTeacherLinks), room_links = f.rows(kRoomLinks),
             placements = f.rows(kPlacements);
  ASSERT_EQ(teacher_links.size(), 3u);
  ASSERT_EQ(placements.size(), 3u);

  migrate_all(f);

  EXPECT_EQ(f.rows(kLessons), lessons);
  EXPECT_EQ(f.rows("SELECT COUNT(*) FROM class_subjects WHERE group_id IS NULL AND parallel_link_id IS NULL "
                   "AND weekly_hours IS NULL AND pattern IS NULL"),
            Rows{"4"});
  EXPECT_EQ(f.rows(kTeacherLinks), teacher_links);
  EXPECT_EQ(f.rows(kRoomLinks), room_links);
  EXPECT_EQ(f.rows(kPlacements), placements);
  EXPECT_EQ(f.rows("SELECT lesson_group_id, class_subject_id FROM lesson_group_members ORDER BY id"),
            (Rows{"1|5", "1|7"}));
  EXPECT_EQ(f.rows("SELECT id, subject_id, ifnull(name, 'NULL'), created_at FROM lesson_groups ORDER BY id"),
            (Rows{"1|1|NULL|2024-05-01T00:00:00.000Z", "2|3|NULL|2024-05-01T00:00:01.000Z"}));

  // The lesson counter carried over: the deleted lesson's id 9 is not given out again.
  f.exec("INSERT INTO class_subjects (class_id, subject_id) VALUES (3, 1)");
  EXPECT_EQ(f.value("SELECT MAX(id) FROM class_subjects"), "10");
  // The children refer to the rebuilt table: deleting a lesson still cascades.
  f.exec("DELETE FROM class_subjects WHERE id = 5");
  EXPECT_EQ(f.rows("SELECT id FROM teacher_class_subjects ORDER BY id"), (Rows{"3"}));
  EXPECT_EQ(f.rows("SELECT id FROM schedule_assignments ORDER BY id"), (Rows{"12"}));
  EXPECT_EQ(f.rows("SELECT class_subject_id FROM lesson_group_members"), (Rows{"7"}));
}

TEST(Upgrade, MultiTeacherRebuildKeepsIdsAndIdCounters) {
  DbFile f;
  migrate_to(f, 12);
  f.exec(R"sql(
    INSERT INTO classes (id, name) VALUES (1, '9-A');
    INSERT INTO subjects (id, name, code, weekly_hours) VALUES (1, 'Matematik', 'MAT', 4);
    INSERT INTO teachers (id, name, code) VALUES (1, 'Ayşe Kaya', 'AK'), (2, 'Mehmet Öz', 'MÖ');
    INSERT INTO classrooms (id, name, code) VALUES (1, 'A1', 'A1'), (2, 'A2', 'A2');
    INSERT INTO class_subjects (id, class_id, subject_id) VALUES (1, 1, 1);
    INSERT INTO teacher_class_subjects (id, teacher_id, class_subject_id, created_at, updated_at)
      VALUES (12, 1, 1, '2024-01-01T00:00:00.000Z', '2024-01-02T00:00:00.000Z');
    UPDATE sqlite_sequence SET seq = 40 WHERE name = 'teacher_class_subjects';
    -- Every classroom link deleted: the table is empty but its counter stands at 5.
    INSERT INTO classroom_class_subjects (id, classroom_id, class_subject_id) VALUES (5, 1, 1);
    DELETE FROM classroom_class_subjects;
  )sql");

  migrate_to(f, 13);

  EXPECT_EQ(f.rows("SELECT * FROM teacher_class_subjects"),
            (Rows{"12|1|1|2024-01-01T00:00:00.000Z|2024-01-02T00:00:00.000Z"}));
  f.exec("INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (2, 1)");
  EXPECT_EQ(f.value("SELECT MAX(id) FROM teacher_class_subjects"), "41");
  f.exec("INSERT INTO classroom_class_subjects (classroom_id, class_subject_id) VALUES (1, 1), (2, 1)");
  EXPECT_EQ(f.rows("SELECT id FROM classroom_class_subjects ORDER BY id"), (Rows{"6", "7"}));
  EXPECT_NE(f.try_exec("INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1)"), std::nullopt)
      << "one teacher only once per lesson";
  EXPECT_EQ(f.value("SELECT COUNT(*) FROM sqlite_sequence WHERE name LIKE '%\\_new' ESCAPE '\\'"), "0");
}

TEST(Upgrade, TheActiveVersionStartsOnItsCreationDayAndTheOthersBecomeDrafts) {
  DbFile f;
  migrate_to(f, 5);
  f.exec(R"sql(
    INSERT INTO schedules (id, name, created_at) VALUES (1, 'Eski', '2024-02-01T10:00:00.000Z'),
      (2, 'Bahar', '2024-03-01T10:00:00.000Z'), (3, 'Güz', '2024-09-01T23:30:00.000Z');
    INSERT INTO duty_schedules (id, name, created_at) VALUES (1, 'Nöbet 1', '2024-02-01T10:00:00.000Z'),
      (2, 'Nöbet 2', '2024-09-02T07:00:00.000Z');
  )sql");

  migrate_to(f, 6);
  EXPECT_EQ(f.rows("SELECT id FROM schedules WHERE is_active = 1"), (Rows{"3"}));
  EXPECT_EQ(f.rows("SELECT id FROM duty_schedules WHERE is_active = 1"), (Rows{"2"}));

  migrate_all(f);
  EXPECT_EQ(f.rows("SELECT id, ifnull(effective_from, 'NULL'), ifnull(effective_to, 'NULL') FROM schedules ORDER BY id"),
            (Rows{"1|NULL|NULL", "2|NULL|NULL", "3|2024-09-01|NULL"}));
  EXPECT_EQ(f.rows("SELECT id, ifnull(effective_from, 'NULL') FROM duty_schedules ORDER BY id"),
            (Rows{"1|NULL", "2|2024-09-02"}));
  EXPECT_NE(f.try_exec("INSERT INTO schedules (name, effective_from) VALUES ('Yeni', '2024-09-01')"), std::nullopt);
  EXPECT_NE(f.try_exec("INSERT INTO duty_schedules (name, effective_from) VALUES ('Yeni', '2024-09-02')"),
            std::nullopt);
}

TEST(Upgrade, ActivatingOnEmptyTablesChangesNothing) {
  DbFile f;
  migrate_to(f, 6);
  EXPECT_EQ(f.count("schedules"), 0);
  EXPECT_EQ(f.count("duty_schedules"), 0);
}

TEST(Upgrade, RebuiltRuleTablesKeepTheirRows) {
  DbFile f;
  migrate_to(f, 7);
  f.exec(R"sql(
    INSERT INTO classes (id, name) VALUES (1, '9-A');
    INSERT INTO subjects (id, name, code, weekly_hours) VALUES (1, 'Matematik', 'MAT', 4);
    INSERT INTO schedules (id, name) VALUES (1, 'Güz');
    INSERT INTO schedule_subject_no_split_hours (id, schedule_id, subject_id, hour, created_at, updated_at)
      VALUES (3, 1, 1, 104, '2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z'),
             (4, 1, 1, 204, '2024-01-01T00:00:01.000Z', '2024-01-01T00:00:01.000Z');
  )sql");
  const Rows no_split = f.rows("SELECT * FROM schedule_subject_no_split_hours ORDER BY id");

  migrate_to(f, 16);
  EXPECT_EQ(f.rows("SELECT * FROM schedule_subject_no_split_hours ORDER BY id"), no_split);
  f.exec(R"sql(
    INSERT INTO schedule_class_subject_configs (id, schedule_id, class_id, subject_id, pattern_min_gap,
                                                split_two_hour_blocks, created_at, updated_at)
      VALUES (7, 1, 1, 1, 2, 1, '2024-06-01T00:00:00.000Z', '2024-06-02T00:00:00.000Z');
  )sql");

  migrate_all(f);
  EXPECT_EQ(f.rows("SELECT id, schedule_id, class_id, subject_id, ifnull(group_id, 'NULL'), pattern_min_gap, "
                   "split_two_hour_blocks, created_at, updated_at FROM schedule_class_subject_configs"),
            (Rows{"7|1|1|1|NULL|2|1|2024-06-01T00:00:00.000Z|2024-06-02T00:00:00.000Z"}));
  f.exec("INSERT INTO schedule_subject_no_split_hours (schedule_id, subject_id, hour) VALUES (1, NULL, 300)");
  EXPECT_EQ(f.value("SELECT MAX(id) FROM schedule_subject_no_split_hours"), "5");
}

TEST(Upgrade, DutyCycleRebuildPutsCellsInWeekZeroAndDropsOrphans) {
  DbFile f;
  migrate_to(f, 23);
  f.exec(R"sql(
    INSERT INTO teachers (id, name, code) VALUES (1, 'Ayşe Kaya', 'AK');
    INSERT INTO duty_schedules (id, name) VALUES (1, 'Nöbet');
    INSERT INTO duty_locations (id, name, code) VALUES (1, 'Bahçe', 'BH');
    INSERT INTO duty_time_slots (id, duty_schedule_id, name) VALUES (1, 1, 'Sabah'), (2, 1, 'Öğlen');
    INSERT INTO duty_assignments (id, duty_schedule_id, teacher_id, day, duty_location_id, time_slot_id,
                                  created_at, updated_at)
      VALUES (3, 1, 1, 0, 1, 1, '2024-01-01T00:00:00.000Z', '2024-01-02T00:00:00.000Z'),
             (4, 1, 1, 2, 1, 2, '2024-01-01T00:00:01.000Z', '2024-01-01T00:00:01.000Z');
    INSERT INTO duty_locks (id, duty_schedule_id, teacher_id, day, created_at, updated_at)
      VALUES (2, 1, 1, 0, '2024-01-03T00:00:00.000Z', '2024-01-03T00:00:00.000Z');
    PRAGMA foreign_keys = OFF;
    INSERT INTO duty_assignments (id, duty_schedule_id, teacher_id, day, duty_location_id, time_slot_id)
      VALUES (5, 1, 1, 3, 1, 99);
    INSERT INTO duty_locks (id, duty_schedule_id, teacher_id, day) VALUES (6, 1, 99, 1);
    PRAGMA foreign_keys = ON;
  )sql");

  migrate_all(f);
  EXPECT_EQ(f.rows("SELECT id, duty_schedule_id, week, teacher_id, day, duty_location_id, time_slot_id, created_at, "
                   "updated_at FROM duty_assignments ORDER BY id"),
            (Rows{"3|1|0|1|0|1|1|2024-01-01T00:00:00.000Z|2024-01-02T00:00:00.000Z",
                  "4|1|0|1|2|1|2|2024-01-01T00:00:01.000Z|2024-01-01T00:00:01.000Z"}));
  EXPECT_EQ(f.rows("SELECT * FROM duty_locks ORDER BY id"),
            (Rows{"2|1|0|1|0|2024-01-03T00:00:00.000Z|2024-01-03T00:00:00.000Z"}));
  EXPECT_EQ(f.rows("SELECT cycle_weeks, rotation, prefer_long_day, vary_days, no_lesson_days, few_lesson_days, "
                   "few_lesson_threshold FROM duty_schedules"),
            (Rows{"1|location|1|0|never|last_resort|2"}));
  f.exec("INSERT INTO duty_assignments (duty_schedule_id, week, teacher_id, day, duty_location_id, time_slot_id) "
         "VALUES (1, 1, 1, 0, 1, 1)");
  EXPECT_EQ(f.value("SELECT MAX(id) FROM duty_assignments"), "5") << "the counter continues from the largest copy";
}

TEST(Upgrade, FreshDatabaseHoldsTheOfficialHolidaysOf2026To2028) {
  DbFile f;
  migrate_all(f);
  EXPECT_EQ(f.rows("SELECT COUNT(*), MIN(date), MAX(date), COUNT(DISTINCT kind), MIN(kind) FROM calendar_days"),
            (Rows{"41|2026-01-01|2028-10-29|1|official"}));
  EXPECT_EQ(f.rows("SELECT name, COUNT(*) FROM calendar_days GROUP BY name ORDER BY name"),
            (Rows{"Atatürk'ü Anma, Gençlik ve Spor Bayramı|3", "Cumhuriyet Bayramı|3", "Demokrasi ve Millî Birlik Günü|3",
                  "Emek ve Dayanışma Günü|3", "Kurban Bayramı|11", "Ramazan Bayramı|9",
                  "Ulusal Egemenlik ve Çocuk Bayramı|3", "Yılbaşı|3", "Zafer Bayramı|3"}));
  EXPECT_EQ(f.rows("SELECT date FROM calendar_days WHERE name = 'Kurban Bayramı' AND date LIKE '2028-%' ORDER BY date"),
            (Rows{"2028-05-05", "2028-05-06", "2028-05-07", "2028-05-08"}));
  EXPECT_EQ(f.rows("SELECT date FROM calendar_days WHERE name = 'Ramazan Bayramı' AND date LIKE '2027-%' ORDER BY date"),
            (Rows{"2027-03-09", "2027-03-10", "2027-03-11"}));
  EXPECT_EQ(f.rows("SELECT date FROM calendar_days WHERE date LIKE '2026-05-%' ORDER BY date"),
            (Rows{"2026-05-01", "2026-05-19", "2026-05-27", "2026-05-28", "2026-05-29", "2026-05-30"}));
}

// A database made while migration 019 seeded the 19th of May under a wrong name shows
// the official one after the next start: in the calendar and in a timesheet locked since,
// with the schema version and the bookkeeping rows as they were. A school's own day of
// that name is its own business.
TEST(Upgrade, TheNineteenthOfMaySeededUnderAWrongNameGetsItsOfficialName) {
  const std::string wrong = "Dorvük''ü Anma, Gençlik ve Spor Bayramı";
  const std::string official = "Atatürk'ü Anma, Gençlik ve Spor Bayramı";
  const std::string snapshot = R"({"days":[{"date":"2026-05-19","weekday":2,"kind":"holiday","holiday_name":")";
  DbFile f;
  migrate_to(f, 19);
  f.exec("UPDATE calendar_days SET name = '" + wrong + "' WHERE date LIKE '____-05-19'");
  f.exec("INSERT INTO calendar_days (date, name, kind) VALUES ('2029-05-19', '" + wrong + "', 'school')");
  f.exec("INSERT INTO puantaj_locks (month, locked_through, snapshot) VALUES ('2026-05', '2026-05-31', '" + snapshot +
         wrong + R"x(","schedule_id":null}]}'))x");
  const Rows bookkeeping = f.rows("SELECT version, checksum FROM schema_migrations ORDER BY version");

  f.reopen();
  migrate_all(f);
  EXPECT_EQ(f.rows("SELECT date, name, kind FROM calendar_days WHERE date LIKE '____-05-19' ORDER BY date"),
            (Rows{"2026-05-19|" + official + "|official", "2027-05-19|" + official + "|official",
                  "2028-05-19|" + official + "|official",
                  "2029-05-19|Dorvük'ü Anma, Gençlik ve Spor Bayramı|school"}));
  EXPECT_EQ(f.rows("SELECT snapshot FROM puantaj_locks"),
            (Rows{snapshot + official + R"(","schedule_id":null}]})"}));
  EXPECT_EQ(f.rows("SELECT MAX(version), COUNT(*) FROM schema_migrations"), (Rows{"30|30"}));
  EXPECT_EQ(f.rows("SELECT version, checksum FROM schema_migrations WHERE version <= 19 ORDER BY version"), bookkeeping);

  // Every later start finds nothing left to mend.
  f.reopen();
  const int before = sqlite3_total_changes(f.db());
  ASSERT_TRUE(run_migrations(f.db()).ok());
  EXPECT_EQ(sqlite3_total_changes(f.db()), before);
}

// Only the official 19th of May of a locked month takes the official name: a day the
// school added under the old text, on another date or as its own 19th of May, stays as
// the locked month showed it, beside the calendar row that keeps its text.
TEST(Upgrade, TheNineteenthOfMayMendLeavesTheSchoolsOwnDaysInLockedMonths) {
  const std::string wrong = "Dorvük'ü Anma, Gençlik ve Spor Bayramı";
  const std::string official = "Atatürk'ü Anma, Gençlik ve Spor Bayramı";
  auto day = [](const std::string& date, int weekday, const std::string& name) {
    return R"({"date":")" + date + R"(","weekday":)" + std::to_string(weekday) +
           R"(,"kind":"holiday","holiday_name":")" + name + R"(","schedule_id":null,"duty_schedule_id":null})";
  };
  auto snapshot = [](const std::string& days) { return R"({"days":[)" + days + R"(],"teachers":[]})"; };
  struct Case {
    std::string month, before, after;
  } cases[] = {
      {"2026-05", snapshot(day("2026-05-19", 1, wrong) + "," + day("2026-05-20", 2, wrong)),
       snapshot(day("2026-05-19", 1, official) + "," + day("2026-05-20", 2, wrong))},
      {"2026-06", snapshot(day("2026-06-15", 0, wrong)), snapshot(day("2026-06-15", 0, wrong))},
      {"2029-05", snapshot(day("2029-05-19", 5, wrong)), snapshot(day("2029-05-19", 5, wrong))},
  };
  auto quoted = [](std::string text) {
    for (std::size_t at = 0; (at = text.find('\'', at)) != std::string::npos; at += 2) text.insert(at, 1, '\'');
    return "'" + text + "'";
  };
  DbFile f;
  migrate_to(f, 19);
  f.exec("UPDATE calendar_days SET name = " + quoted(wrong) + " WHERE date LIKE '____-05-19'");
  for (const char* date : {"2026-05-20", "2026-06-15", "2029-05-19"})
    f.exec("INSERT INTO calendar_days (date, name, kind) VALUES ('" + std::string(date) + "', " + quoted(wrong) +
           ", 'school')");
  for (const Case& c : cases)
    f.exec("INSERT INTO puantaj_locks (month, locked_through, snapshot) VALUES ('" + c.month + "', '" + c.month +
           "-28', " + quoted(c.before) + ")");

  f.reopen();
  migrate_all(f);
  for (const Case& c : cases)
    EXPECT_EQ(f.rows("SELECT snapshot FROM puantaj_locks WHERE month = '" + c.month + "'"), Rows{c.after}) << c.month;
  EXPECT_EQ(f.rows("SELECT date, name FROM calendar_days WHERE kind = 'school' ORDER BY date"),
            (Rows{"2026-05-20|" + wrong, "2026-06-15|" + wrong, "2029-05-19|" + wrong}));
}

// The lessons that an absence recorded during the day left its teacher as substitute, those
// over by the recorded period, now say so on their slots; a lesson of a day before the
// recording, which nobody confirmed, does not.
TEST(Upgrade, LessonsOverWhenTheSubstituteWasRecordedAbsentSayHeGaveThem) {
  DbFile f;
  migrate_to(f, 26);
  f.exec(R"sql(
    INSERT INTO teachers (id, name, code) VALUES (1, 'Ayşe Kaya', 'AK'), (2, 'Deniz Ak', 'DA');
    INSERT INTO teacher_absences (id, teacher_id, teacher_label, start_date, end_date, reason, recorded_on,
                                  recorded_period)
      VALUES (1, 1, 'Ayşe Kaya', '2026-09-14', '2026-09-15', 'R', NULL, NULL),
             (2, 2, 'Deniz Ak', '2026-09-14', '2026-09-14', 'R', '2026-09-15', 0),
             (3, 2, 'Deniz Ak', '2026-09-15', '2026-09-15', 'R', '2026-09-15', 4);
    INSERT INTO substitutions (id, absence_id, date, hour, hours, substitute_teacher_id, status)
      VALUES (1, 1, '2026-09-14', 1, 2, 2, 'assigned'),
             (2, 1, '2026-09-15', 101, 2, 2, 'assigned'),
             (3, 1, '2026-09-15', 103, 2, 2, 'assigned'),
             (4, 1, '2026-09-15', 106, 1, 2, 'no_sub'),
             (5, 1, '2026-09-15', 100, 1, NULL, 'pending');
  )sql");
  migrate_to(f, 28);
  EXPECT_EQ(f.rows("SELECT id, substitute_gave FROM substitutions ORDER BY id"),
            (Rows{"1|0", "2|1", "3|0", "4|0", "5|0"}));
}

}  // namespace
}  // namespace orv::testing
