// What the final schema accepts, refuses and deletes. Each case runs in a transaction on
// one migrated database with a few rows of master data, and is rolled back afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/migrations/db_fixture.h"

namespace orv::testing {
namespace {

// Master data every case can use.
const char* kSeed = R"sql(
  INSERT INTO classes (id, name) VALUES (1, '9-A'), (2, '9-B');
  INSERT INTO subjects (id, name, code, weekly_hours) VALUES (1, 'Matematik', 'MAT', 4), (2, 'Fizik', 'FIZ', 2),
                                                             (3, 'Resim', 'RSM', 1);
  INSERT INTO teachers (id, name, code) VALUES (1, 'Ayşe Kaya', 'AK'), (2, 'Mehmet Öz', 'MÖ');
  INSERT INTO classrooms (id, name, code) VALUES (1, 'Lab', 'LAB');
  INSERT INTO schedules (id, name) VALUES (1, 'Güz');
  INSERT INTO class_subjects (id, class_id, subject_id) VALUES (1, 1, 1);
  INSERT INTO duty_schedules (id, name) VALUES (1, 'Nöbet'), (2, 'Nöbet 2');
  INSERT INTO duty_locations (id, name, code) VALUES (1, 'Bahçe', 'BH');
  INSERT INTO duty_time_slots (id, duty_schedule_id, name) VALUES (1, 1, 'Sabah');
  INSERT INTO class_divisions (id, class_id, name) VALUES (1, 1, 'Dil');
  INSERT INTO class_groups (id, division_id, name) VALUES (1, 1, 'Almanca'), (2, 1, 'İngilizce');
  INSERT INTO teacher_absences (id, teacher_id, teacher_label, start_date, end_date, reason)
    VALUES (1, 1, 'Ayşe Kaya', '2026-03-02', '2026-03-04', 'R');
)sql";

// sql runs as a whole; when `error` is set, its last statement must fail with it.
// Otherwise `query` must then give `expected` (rows joined by ",").
struct Case {
  // Goes into the trace of every failed check, and is the only thing that tells the cases apart
  // there, since they all fail on the same few lines of the loop.
  const char* name;
  // One or more statements separated by semicolons, sent in one go. They may change seeded rows
  // freely, because the rollback brings those back, but must not begin or end a transaction
  // themselves.
  const char* sql;
  // Part of the expected message, or null when everything must succeed. The loop gets one text for
  // the whole batch and cannot tell which statement it came from, so the preparing statements of a
  // case should be ones that cannot fail in the same way.
  const char* error;
  // Left out by the refusals, which end after three values. In SQLite a NULL joined with || makes
  // the whole text NULL, so queries over columns that may be empty wrap them in ifnull(...,
  // 'NULL').
  const char* query = nullptr;
  // Must be set whenever query is, because it is compared with a std::string and a null pointer
  // cannot be. The text is the joined output as it stands: "1pending1" is hours 1, status pending,
  // three empty labels, and 1 for a time stamp that matches its pattern.
  const char* expected = nullptr;
};

// SQLite lets a CHECK pass when its condition is NULL. The absence with a first period but no last
// one guards this: from_period <= to_period alone would be NULL there and let the row in.
// Over-long texts come from zeroblob: hex(zeroblob(31)) is 62 zeros, and replacing each '00' with
// 'g' leaves 31 letters, one more than a group name may have.
const char* CHECK = "CHECK constraint failed";
// SQLite treats NULLs in a unique index as different from each other, so a plain index over class,
// teacher and hour would accept the same school-wide hour twice. That is why the cases try each
// scope by itself and also two scopes at one hour, which must not clash. The same effect is wanted
// for substitutions: once their lesson is deleted, two rows in one slot are allowed.
const char* UNIQUE = "UNIQUE constraint failed";
const char* FK = "FOREIGN KEY constraint failed";
// Null, so it reads as a word in the table and as false in the loop, which then expects no error
// and goes on to the query.
const char* OK = nullptr;

// Counts include what is there before the case. One lesson is seeded, so two more for the groups
// make 3. The seed has no calendar days, so the expected 42 means the migrations bring 41 and the
// case adds one; a changed built-in calendar changes this number. Limits are mostly tried one step
// outside: capacity 51, 61 free hours, week 4. Stamps are compared as text, where '2000-...' is
// below '2020' and a current date above it; a stamp without milliseconds has 19 characters, one
// with them 24.
const Case kCases[] = {
    // Blocked hours and no-split hours: one partial unique index per scope.
    {"blocked hour of a teacher and a class", "INSERT INTO schedule_blocked_hours (schedule_id, class_id, teacher_id, hour) VALUES (1, 1, 1, 3)", CHECK},
    {"two school-wide blocked hours at one hour",
     "INSERT INTO schedule_blocked_hours (schedule_id, hour) VALUES (1, 3); "
     "INSERT INTO schedule_blocked_hours (schedule_id, hour) VALUES (1, 3)", UNIQUE},
    {"school-wide and class blocked hour at one hour",
     "INSERT INTO schedule_blocked_hours (schedule_id, hour) VALUES (1, 3); "
     "INSERT INTO schedule_blocked_hours (schedule_id, class_id, hour) VALUES (1, 1, 3)", OK,
     "SELECT COUNT(*) FROM schedule_blocked_hours", "2"},
    {"soft kind other than 0 and 1", "INSERT INTO schedule_blocked_hours (schedule_id, hour, kind) VALUES (1, 3, 2)", CHECK},
    {"class-subject and group blocked hour at one hour",
     "INSERT INTO schedule_blocked_hours (schedule_id, class_id, subject_id, hour) VALUES (1, 1, 1, 3); "
     "INSERT INTO schedule_blocked_hours (schedule_id, class_id, subject_id, group_id, hour) VALUES (1, 1, 1, 1, 3)", OK,
     "SELECT COUNT(*) FROM schedule_blocked_hours", "2"},
    {"two group blocked hours of one group at one hour",
     "INSERT INTO schedule_blocked_hours (schedule_id, class_id, subject_id, group_id, hour) VALUES (1, 1, 1, 1, 3); "
     "INSERT INTO schedule_blocked_hours (schedule_id, class_id, subject_id, group_id, hour) VALUES (1, 1, 1, 1, 3)", UNIQUE},
    {"group blocked hour without a subject",
     "INSERT INTO schedule_blocked_hours (schedule_id, class_id, group_id, hour) VALUES (1, 1, 1, 3)", CHECK},
    {"two general no-split hours at one hour",
     "INSERT INTO schedule_subject_no_split_hours (schedule_id, hour) VALUES (1, 3); "
     "INSERT INTO schedule_subject_no_split_hours (schedule_id, hour) VALUES (1, 3)", UNIQUE},
    {"general and subject no-split hour at one hour",
     "INSERT INTO schedule_subject_no_split_hours (schedule_id, hour) VALUES (1, 3); "
     "INSERT INTO schedule_subject_no_split_hours (schedule_id, subject_id, hour) VALUES (1, 1, 3)", OK,
     "SELECT COUNT(*) FROM schedule_subject_no_split_hours", "2"},
    {"hour code 700", "INSERT INTO class_hours (class_id, hour) VALUES (1, 700)", CHECK},

    // Teachers, institution, duty master data.
    {"deleting a class clears its homeroom teacher",
     "UPDATE teachers SET homeroom_class_id = 2 WHERE id = 1; DELETE FROM classes WHERE id = 2", OK,
     "SELECT ifnull(homeroom_class_id, 'NULL') FROM teachers ORDER BY id", "NULL,NULL"},
    {"second homeroom teacher of a class",
     "UPDATE teachers SET homeroom_class_id = 1 WHERE id = 1; UPDATE teachers SET homeroom_class_id = 1 WHERE id = 2", UNIQUE},
    {"teacher branch of 51 characters", "UPDATE teachers SET branch = substr(replace(hex(zeroblob(51)), '00', 'b'), 1, 51)", CHECK},
    {"institution row 2", "INSERT INTO institution (id) VALUES (2)", CHECK},
    {"institution name of 101 characters",
     "INSERT INTO institution (id, name) VALUES (1, replace(hex(zeroblob(101)), '00', 'x'))", CHECK},
    {"institution row 1 with defaults", "INSERT INTO institution (id) VALUES (1)", OK,
     "SELECT name || '|' || signer_name || '|' || signer_title FROM institution", "||"},
    {"deleting a duty location takes its cells and capacities",
     "INSERT INTO duty_location_configs (duty_schedule_id, duty_location_id, required_count) VALUES (1, 1, 2); "
     "INSERT INTO duty_assignments (duty_schedule_id, teacher_id, day, duty_location_id, time_slot_id) VALUES (1, 1, 0, 1, 1); "
     "DELETE FROM duty_locations WHERE id = 1", OK,
     "SELECT (SELECT COUNT(*) FROM duty_assignments) + (SELECT COUNT(*) FROM duty_location_configs)", "0"},
    {"time slot name twice in one roster", "INSERT INTO duty_time_slots (duty_schedule_id, name) VALUES (1, 'Sabah')", UNIQUE},
    {"time slot name in two rosters", "INSERT INTO duty_time_slots (duty_schedule_id, name) VALUES (2, 'Sabah')", OK,
     "SELECT COUNT(*) FROM duty_time_slots", "2"},
    {"capacity of 51", "INSERT INTO duty_location_configs (duty_schedule_id, duty_location_id, required_count) VALUES (1, 1, 51)", CHECK},

    // Lessons, their links and groups.
    {"two teachers on one lesson",
     "INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1), (2, 1)", OK,
     "SELECT COUNT(*) FROM teacher_class_subjects", "2"},
    {"one teacher twice on one lesson",
     "INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1); "
     "INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1)", UNIQUE},
    {"second whole-class lesson of a subject", "INSERT INTO class_subjects (class_id, subject_id) VALUES (1, 1)", UNIQUE},
    {"one subject for two groups of a class",
     "INSERT INTO class_subjects (class_id, subject_id, group_id) VALUES (1, 2, 1), (1, 2, 2)", OK,
     "SELECT COUNT(*) FROM class_subjects", "3"},
    {"one subject twice for one group",
     "INSERT INTO class_subjects (class_id, subject_id, group_id) VALUES (1, 2, 1); "
     "INSERT INTO class_subjects (class_id, subject_id, group_id) VALUES (1, 2, 1)", UNIQUE},
    {"a lesson in two lesson groups",
     "INSERT INTO lesson_groups (id, subject_id) VALUES (1, 1), (2, 1); "
     "INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (1, 1); "
     "INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (2, 1)", UNIQUE},
    {"deleting a group takes its lessons with their links and placements",
     "INSERT INTO class_subjects (id, class_id, subject_id, group_id) VALUES (2, 1, 2, 1); "
     "INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 2); "
     "INSERT INTO classroom_class_subjects (classroom_id, class_subject_id) VALUES (1, 2); "
     "INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, 2, 0); "
     "INSERT INTO lesson_groups (id, subject_id) VALUES (1, 2); "
     "INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (1, 2); "
     "DELETE FROM class_groups WHERE id = 1", OK,
     "SELECT (SELECT COUNT(*) FROM class_subjects) || ' ' || (SELECT COUNT(*) FROM teacher_class_subjects) || ' ' || "
     "(SELECT COUNT(*) FROM classroom_class_subjects) || ' ' || (SELECT COUNT(*) FROM schedule_assignments) || ' ' || "
     "(SELECT COUNT(*) FROM lesson_group_members) || ' ' || (SELECT COUNT(*) FROM lesson_groups)", "1 0 0 0 0 1"},
    {"deleting a parallel link keeps its lessons",
     "INSERT INTO class_parallel_links (id, division_id) VALUES (1, 1); "
     "INSERT INTO class_subjects (class_id, subject_id, group_id, parallel_link_id) VALUES (1, 2, 1, 1), (1, 2, 2, 1); "
     "DELETE FROM class_parallel_links WHERE id = 1", OK,
     "SELECT COUNT(*) FROM class_subjects WHERE parallel_link_id IS NULL", "3"},
    {"deleting a division takes its groups and links",
     "INSERT INTO class_parallel_links (division_id) VALUES (1); DELETE FROM class_divisions WHERE id = 1", OK,
     "SELECT (SELECT COUNT(*) FROM class_groups) + (SELECT COUNT(*) FROM class_parallel_links)", "0"},
    {"division name of blanks", "INSERT INTO class_divisions (class_id, name) VALUES (2, '   ')", CHECK},
    {"group name of 31 characters",
     "INSERT INTO class_groups (division_id, name) VALUES (1, replace(hex(zeroblob(31)), '00', 'g'))", CHECK},
    {"lesson override of 0 weekly hours", "UPDATE class_subjects SET weekly_hours = 0", CHECK},
    {"lesson pattern without weekly hours", "UPDATE class_subjects SET pattern = '[2,2]'", OK,
     "SELECT pattern FROM class_subjects", "[2,2]"},
    {"subject pattern that is not JSON", "UPDATE subjects SET pattern = '[2,' WHERE id = 1", CHECK},

    // Deleting subjects.
    {"deleting a subject that a lesson uses", "DELETE FROM subjects WHERE id = 1", FK},
    {"deleting a subject that a lesson group uses",
     "INSERT INTO lesson_groups (subject_id) VALUES (3); DELETE FROM subjects WHERE id = 3", FK},
    {"deleting an unused subject takes its rules",
     "INSERT INTO schedule_subject_configs (schedule_id, subject_id) VALUES (1, 3); "
     "INSERT INTO schedule_subject_no_split_hours (schedule_id, subject_id, hour) VALUES (1, 3, 5); "
     "INSERT INTO schedule_blocked_hours (schedule_id, subject_id, hour) VALUES (1, 3, 5); "
     "INSERT INTO schedule_class_subject_configs (schedule_id, class_id, subject_id) VALUES (1, 1, 3); "
     "DELETE FROM subjects WHERE id = 3", OK,
     "SELECT (SELECT COUNT(*) FROM schedule_subject_configs) + (SELECT COUNT(*) FROM schedule_subject_no_split_hours) + "
     "(SELECT COUNT(*) FROM schedule_blocked_hours) + (SELECT COUNT(*) FROM schedule_class_subject_configs)", "0"},

    // Timetable versions and their settings.
    {"two versions starting on one day",
     "UPDATE schedules SET effective_from = '2026-09-01'; INSERT INTO schedules (name, effective_from) VALUES ('B', '2026-09-01')", UNIQUE},
    {"any number of draft versions", "INSERT INTO schedules (name) VALUES ('B'), ('C')", OK,
     "SELECT COUNT(*) FROM schedules WHERE effective_from IS NULL", "3"},
    {"start date of the wrong shape", "UPDATE schedules SET effective_from = '2026-9-1'", CHECK},
    {"status outside the list", "UPDATE schedules SET status = 'final'", CHECK},
    {"daily minimum of 0", "INSERT INTO schedule_global_configs (schedule_id, teacher_daily_min_lesson_hour) VALUES (1, 0)", CHECK},
    {"daily minimum of 13",
     "INSERT INTO schedule_teacher_configs (schedule_id, teacher_id, teacher_daily_min_lesson_hour) VALUES (1, 1, 13)", CHECK},
    {"daily minimum NULL", "INSERT INTO schedule_global_configs (schedule_id) VALUES (1)", OK,
     "SELECT ifnull(teacher_daily_min_lesson_hour, 'NULL') || ' ' || split_two_hour_blocks FROM schedule_global_configs", "NULL 0"},
    {"teacher weekly free hours of 61",
     "INSERT INTO schedule_teacher_configs (schedule_id, teacher_id, teacher_weekly_max_free) VALUES (1, 1, 61)", CHECK},

    // Absences and substitutions.
    {"period range on a three-day absence",
     "INSERT INTO teacher_absences (teacher_label, start_date, end_date, reason, from_period, to_period) "
     "VALUES ('A', '2026-03-02', '2026-03-04', 'R', 1, 2)", CHECK},
    {"one-day absence with only a first period",
     "INSERT INTO teacher_absences (teacher_label, start_date, end_date, reason, from_period) "
     "VALUES ('A', '2026-03-02', '2026-03-02', 'R', 5)", CHECK},
    {"one-day absence with periods 6 to 5",
     "INSERT INTO teacher_absences (teacher_label, start_date, end_date, reason, from_period, to_period) "
     "VALUES ('A', '2026-03-02', '2026-03-02', 'R', 6, 5)", CHECK},
    {"one-day absence with periods 5 to 8",
     "INSERT INTO teacher_absences (teacher_label, start_date, end_date, reason, from_period, to_period) "
     "VALUES ('A', '2026-03-02', '2026-03-02', 'R', 5, 8)", OK, "SELECT COUNT(*) FROM teacher_absences", "2"},
    {"absence ending before it starts",
     "INSERT INTO teacher_absences (teacher_label, start_date, end_date, reason) VALUES ('A', '2026-03-04', '2026-03-02', 'R')", CHECK},
    {"deleting a teacher keeps absences and substitutions",
     "INSERT INTO substitutions (absence_id, date, hour, substitute_teacher_id, substitute_label, status) "
     "VALUES (1, '2026-03-02', 100, 2, 'Mehmet Öz', 'assigned'); "
     "DELETE FROM teachers WHERE id IN (1, 2)", OK,
     "SELECT ifnull(a.teacher_id, 'NULL') || ' ' || a.teacher_label || ' ' || ifnull(s.substitute_teacher_id, 'NULL') "
     "|| ' ' || s.substitute_label FROM teacher_absences a JOIN substitutions s ON s.absence_id = a.id",
     "NULL Ayşe Kaya NULL Mehmet Öz"},
    {"deleting an absence takes its substitutions",
     "INSERT INTO substitutions (absence_id, date, hour) VALUES (1, '2026-03-02', 100); DELETE FROM teacher_absences", OK,
     "SELECT COUNT(*) FROM substitutions", "0"},
    {"deleting a lesson keeps its substitutions outside the slot index",
     "INSERT INTO substitutions (absence_id, date, hour, class_subject_id) VALUES (1, '2026-03-02', 100, 1); "
     "DELETE FROM class_subjects WHERE id = 1; "
     "INSERT INTO substitutions (absence_id, date, hour) VALUES (1, '2026-03-02', 100)", OK,
     "SELECT COUNT(*) FROM substitutions WHERE class_subject_id IS NULL", "2"},
    {"two substitutions of one lesson in one slot",
     "INSERT INTO substitutions (absence_id, date, hour, class_subject_id) VALUES (1, '2026-03-02', 100, 1); "
     "INSERT INTO substitutions (absence_id, date, hour, class_subject_id) VALUES (1, '2026-03-02', 100, 1)", UNIQUE},
    {"substitution status 'absent'",
     "INSERT INTO substitutions (absence_id, date, hour, status) VALUES (1, '2026-03-02', 100, 'absent')", CHECK},
    {"substitution block of 21 hours",
     "INSERT INTO substitutions (absence_id, date, hour, hours) VALUES (1, '2026-03-02', 100, 21)", CHECK},
    {"substitution defaults", "INSERT INTO substitutions (absence_id, date, hour) VALUES (1, '2026-03-02', 100)", OK,
     "SELECT hours || status || class_label || subject_label || absent_label || "
     "(updated_at GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]') FROM substitutions",
     "1pending1"},

    // Calendar and timesheet locks.
    {"calendar day of kind 'holiday'", "INSERT INTO calendar_days (date, name, kind) VALUES ('2026-09-14', 'X', 'holiday')", CHECK},
    {"calendar day kept by the school",
     "INSERT INTO calendar_days (date, name, kind) VALUES ('2026-09-14', 'Okul gezisi', 'school')", OK,
     "SELECT COUNT(*) FROM calendar_days", "42"},
    {"timesheet month 2026-3",
     "INSERT INTO puantaj_locks (month, locked_through, snapshot) VALUES ('2026-3', '2026-03-31', '{}')", CHECK},
    {"unlocking a month removes its links",
     "INSERT INTO puantaj_locks (month, locked_through, snapshot) VALUES ('2026-03', '2026-03-31', '{}'); "
     "INSERT INTO puantaj_lock_schedules (month, schedule_id) VALUES ('2026-03', 1); "
     "INSERT INTO puantaj_lock_duty_schedules (month, duty_schedule_id) VALUES ('2026-03', 1); "
     "DELETE FROM puantaj_locks", OK,
     "SELECT (SELECT COUNT(*) FROM puantaj_lock_schedules) + (SELECT COUNT(*) FROM puantaj_lock_duty_schedules)", "0"},
    {"one version twice in a locked month",
     "INSERT INTO puantaj_locks (month, locked_through, snapshot) VALUES ('2026-03', '2026-03-31', '{}'); "
     "INSERT INTO puantaj_lock_schedules (month, schedule_id) VALUES ('2026-03', 1), ('2026-03', 1)", UNIQUE},

    // Duty roster rules and cycles.
    {"duty rule defaults", "INSERT INTO duty_schedules (id, name) VALUES (9, 'Yeni')", OK,
     "SELECT no_lesson_days || ' ' || few_lesson_days || ' ' || few_lesson_threshold || ' ' || cycle_weeks || ' ' || "
     "rotation || ' ' || prefer_long_day || ' ' || vary_days FROM duty_schedules WHERE id = 9",
     "never last_resort 2 1 location 1 0"},
    {"few-lesson threshold of 1", "UPDATE duty_schedules SET few_lesson_threshold = 1", CHECK},
    {"few-lesson threshold of 9", "UPDATE duty_schedules SET few_lesson_threshold = 9", CHECK},
    {"day rule 'sometimes'", "UPDATE duty_schedules SET no_lesson_days = 'sometimes'", CHECK},
    {"cycle of 5 weeks", "UPDATE duty_schedules SET cycle_weeks = 5", CHECK},
    {"rotation outside the list", "UPDATE duty_schedules SET rotation = 'day'", CHECK},
    {"one duty cell in weeks 0 and 1",
     "INSERT INTO duty_assignments (duty_schedule_id, week, teacher_id, day, duty_location_id, time_slot_id) "
     "VALUES (1, 0, 1, 0, 1, 1), (1, 1, 1, 0, 1, 1)", OK, "SELECT COUNT(*) FROM duty_assignments", "2"},
    {"duty cell in week 4",
     "INSERT INTO duty_assignments (duty_schedule_id, week, teacher_id, day, duty_location_id, time_slot_id) "
     "VALUES (1, 4, 1, 0, 1, 1)", CHECK},
    {"week 2 in a two-week roster is left to the commands",
     "UPDATE duty_schedules SET cycle_weeks = 2 WHERE id = 1; "
     "INSERT INTO duty_locks (duty_schedule_id, week, teacher_id, day) VALUES (1, 2, 1, 0)", OK,
     "SELECT week FROM duty_locks", "2"},
    {"one duty lock twice in a week",
     "INSERT INTO duty_locks (duty_schedule_id, week, teacher_id, day) VALUES (1, 1, 1, 0), (1, 1, 1, 0)", UNIQUE},
    {"duty on day 7",
     "INSERT INTO duty_locks (duty_schedule_id, teacher_id, day) VALUES (1, 1, 7)", CHECK},

    // The update triggers keep updated_at current, whatever the statement set.
    {"updating a subject stamps it",
     "UPDATE subjects SET created_at = '2000-01-01T00:00:00.000Z', updated_at = '2000-01-01T00:00:00.000Z' WHERE id = 1; "
     "UPDATE subjects SET name = 'Matematik II', updated_at = '1999-01-01T00:00:00.000Z' WHERE id = 1", OK,
     "SELECT updated_at > '2020' FROM subjects WHERE id = 1", "1"},
    {"updating a global config stamps it by its schedule id",
     "INSERT INTO schedule_global_configs (schedule_id, updated_at) VALUES (1, '2000-01-01T00:00:00.000Z'); "
     "UPDATE schedule_global_configs SET teacher_max_gap = 2", OK,
     "SELECT updated_at > '2020' FROM schedule_global_configs", "1"},
    {"updating school hours leaves the stamp alone",
     "INSERT INTO school_hours (hour, updated_at) VALUES (0, '2000-01-01T00:00:00.000Z'); "
     "UPDATE school_hours SET hour = 1", OK, "SELECT updated_at FROM school_hours", "2000-01-01T00:00:00.000Z"},
    {"updating an absence stamps it without milliseconds",
     "UPDATE teacher_absences SET updated_at = '2000-01-01 00:00:00'; UPDATE teacher_absences SET note = 'rapor'", OK,
     "SELECT updated_at > '2020' AND length(updated_at) = 19 FROM teacher_absences", "1"},
};

// Runs the migrations once, adds the seed, and then takes the table case by case. It tests the
// schema alone, without the commands, so a rule that only the commands keep shows up here as an
// accepted row: week 2 in a two-week roster is stored, while week 4 is refused for any roster.
// When a migration changes a limit, a default or a delete rule, the matching row of the table has
// to change with it.
TEST(FinalSchemaRules, AcceptRefuseAndCascadeAsDesigned) {
  DbFile f;
  // Stops the test at once when a migration fails, as every case would otherwise report missing
  // tables instead of the real cause. An empty text means success.
  ASSERT_EQ(error_text(run_migrations(f.db())), "");
  // Runs after the migrations, which create its tables, and before the first BEGIN, so that no
  // rollback takes it away. Its inserts go from parents to children, classes before lessons and
  // divisions before groups, because each reference is checked as the row goes in. The ids are
  // written out since the cases refer to them by number. A new seed row can change the counts that
  // cases expect.
  f.exec(kSeed);

  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Everything the case does from here on is provisional. None of the cases commits, so a
    // foreign key check put off until COMMIT would not be seen: the two FK cases need the DELETE
    // itself to fail.
    f.exec("BEGIN");
    // Hands the error back as an optional text instead of ending the test, because for many cases
    // the error is the result wanted. No value means that all statements ran.
    const auto failure = f.try_exec(c.sql);
    if (c.error) {
      EXPECT_THAT(failure.value_or("(no error)"), ::testing::HasSubstr(c.error));
    } else {
      // Compared with nullopt rather than tested as a bool, so that an unexpected error is printed
      // with its text. The check does not stop the case: the query still runs, and a failed batch
      // may report a second mismatch.
      EXPECT_EQ(failure, std::nullopt);
      // Success alone would not show what a delete took along or what a default wrote, so the
      // query looks at the rows left inside the still open transaction.
      if (c.query) {
        std::string joined;
        // The comma goes in front of every row once there is some text, so two teachers without a
        // homeroom class give "NULL,NULL". A query without rows gives an empty string, the same as
        // one empty row; cases that expect nothing to be left therefore ask for COUNT(*) and
        // expect "0". With several rows the query needs an ORDER BY, or their order is not fixed.
        for (const auto& row : f.rows(c.query)) joined += (joined.empty() ? "" : ",") + row;
        // For the deleted group, "1 0 0 0 0 1" reads: the seeded lesson remains, the links to
        // teachers and classrooms, the placements and the memberships are gone, and the lesson
        // group itself stays although it is now empty.
        EXPECT_EQ(joined, c.expected);
      }
    }
    // Also needed after a refusal: a failed constraint normally undoes only its own statement in
    // SQLite and leaves the transaction open with the earlier ones in it, and the next BEGIN would
    // then fail. The checks above are EXPECT and not ASSERT so that this line is reached whatever
    // they find; an ASSERT would leave the test with the transaction open and skip the remaining
    // cases.
    f.exec("ROLLBACK");
  }
}

}  // namespace
}  // namespace orv::testing
