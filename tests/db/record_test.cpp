// Reading rows into records by column name, tuples by position, and the pattern
// conversions, on a fully migrated database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include <sstream>

#include "core/models/day_rows.h"
#include "core/models/duty_rows.h"
#include "core/models/lesson_rows.h"
#include "core/models/master_rows.h"
#include "core/models/row_tuples.h"
#include "core/models/schedule_rows.h"
#include "support.h"

namespace orv {
namespace {

using ::testing::HasSubstr;
using test::TempDir;

// One row in every table a record is read from.
constexpr const char* kOneOfEach = R"sql(
  INSERT INTO classes (name) VALUES ('9-A');
  INSERT INTO subjects (name, code, weekly_hours, pattern, group_name) VALUES ('Matematik', 'MAT', 6, '[2, 2, 2]', 'Sayısal');
  INSERT INTO teachers (name, code, homeroom_class_id, branch) VALUES ('Ayşe', 'AY', 1, 'Matematik');
  INSERT INTO classrooms (name, code) VALUES ('Lab', 'L1');
  INSERT INTO duty_locations (name, code) VALUES ('Bahçe', 'B');
  INSERT INTO institution (id, name, signer_name, signer_title) VALUES (1, 'Okul', 'Ali', 'Müdür');
  INSERT INTO school_period_times (period, start_time) VALUES (0, '08:00');
  INSERT INTO class_divisions (class_id, name) VALUES (1, 'Dil');
  INSERT INTO class_groups (division_id, name) VALUES (1, 'Almanca');
  INSERT INTO class_subjects (class_id, subject_id, group_id, weekly_hours, pattern) VALUES (1, 1, 1, 6, '[3,3]');
  INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1);
  INSERT INTO classroom_class_subjects (classroom_id, class_subject_id) VALUES (1, 1);
  INSERT INTO lesson_groups (subject_id, name) VALUES (1, NULL);
  INSERT INTO schedules (name, effective_from) VALUES ('Güz', '2026-09-01');
  INSERT INTO schedule_global_configs (schedule_id, split_two_hour_blocks) VALUES (1, 1);
  INSERT INTO schedule_teacher_configs (schedule_id, teacher_id, teacher_max_gap) VALUES (1, 1, 2);
  INSERT INTO schedule_subject_configs (schedule_id, subject_id) VALUES (1, 1);
  INSERT INTO schedule_class_subject_configs (schedule_id, class_id, subject_id, group_id, split_two_hour_blocks) VALUES (1, 1, 1, 1, 1);
  INSERT INTO schedule_blocked_hours (schedule_id, teacher_id, hour, kind) VALUES (1, 1, 102, 1);
  INSERT INTO schedule_class_locks (schedule_id, class_id, hour) VALUES (1, 1, 3);
  INSERT INTO schedule_teacher_locks (schedule_id, teacher_id, hour) VALUES (1, 1, 3);
  INSERT INTO schedule_classroom_locks (schedule_id, classroom_id, hour) VALUES (1, 1, 3);
  INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, 1, 3);
  INSERT INTO duty_schedules (name, rotation, cycle_weeks) VALUES ('Nöbet', 'location', 2);
  INSERT INTO duty_time_slots (duty_schedule_id, name) VALUES (1, 'Sabah');
  INSERT INTO duty_assignments (duty_schedule_id, week, teacher_id, day, duty_location_id, time_slot_id) VALUES (1, 1, 1, 2, 1, 1);
  INSERT INTO duty_locks (duty_schedule_id, week, teacher_id, day) VALUES (1, 1, 1, 2);
  INSERT INTO duty_location_configs (duty_schedule_id, duty_location_id, required_count) VALUES (1, 1, 2);
  INSERT INTO teacher_absences (teacher_id, teacher_label, start_date, end_date, reason) VALUES (1, 'Ayşe', '2026-10-01', '2026-10-02', 'rapor');
  INSERT INTO substitutions (absence_id, date, hour, class_subject_id, schedule_id, status, class_label, note) VALUES (1, '2026-10-01', 3, 1, 1, 'pending', '9-A', 'not');
  INSERT INTO puantaj_locks (month, locked_through, snapshot) VALUES ('2026-10', '2026-10-31', '{}');
  INSERT INTO puantaj_lock_duty_schedules (month, duty_schedule_id) VALUES ('2026-10', 1);
)sql";

// Gives each test a migrated database filled with the rows of kOneOfEach. Tests may change those
// rows freely, since the next one starts from a new database.
class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pool_ = test::migrated_pool(dir_.path());
    ASSERT_TRUE(pool_);
    auto conn = pool_->acquire();
    ASSERT_TRUE(conn.ok());
    // The script holds many statements, so it goes through exec_batch; exec on the pool accepts
    // one statement per call. Later inserts refer to earlier rows by the literal id 1, so their
    // order in the script matters.
    Status st = conn->connection().exec_batch(kOneOfEach);
    ASSERT_TRUE(st.ok()) << to_diagnostic(st.error());
  }

  // A failed query is recorded with its SQL but does not stop the test, and the caller gets an
  // empty list. Tests that index the result therefore assert its size first.
  template <class T>
  std::vector<T> all(const std::string& sql) {
    auto rows = pool_->query_all<T>(sql);
    EXPECT_TRUE(rows.ok()) << sql << ": " << (rows.ok() ? "" : to_diagnostic(rows.error()));
    return rows.ok() ? *rows : std::vector<T>{};
  }

  // Returns the message of a read that is expected to fail. An unexpected success becomes a text
  // of its own, so the caller's substring match fails and shows what happened.
  template <class T>
  std::string read_error(const std::string& sql) {
    auto row = pool_->query_one<T>(sql);
    if (row.ok()) return "read succeeded";
    const DbError* e = row.error().db();
    // An error that did not come from the database has no DbError, so its general diagnostic
    // stands in.
    return e ? e->message : to_diagnostic(row.error());
  }

  TempDir dir_;
  // Destroyed before dir_, because members go in reverse order of declaration; the pool is let go
  // while the folder object still exists.
  std::shared_ptr<db::DbPool> pool_;
};

// "column=value;" for each field in declaration order, through the field visitor.
template <class T>
std::string describe(const T& record) {
  std::ostringstream out;
  auto put = [&](const auto& v) {
    using V = std::decay_t<decltype(v)>;
    // Enumerations print as the word stored in the database, such as last_resort for
    // DutyDayRule::LastResort, so the text can be compared with what the SQL inserted.
    if constexpr (std::is_enum_v<V>)
      out << db::TextEnum<V>::word(v);
    else
      out << v;
  };
  visit_row_fields(record, [&](std::string_view column, const auto& field) {
    out << column << '=';
    using F = std::decay_t<decltype(field)>;
    // The branch must be chosen at compile time, since a plain field cannot be dereferenced and
    // would not compile in the other one.
    if constexpr (db::is_optional<F>::value) {
      // An absent value prints as NULL and an empty text prints as nothing, so the two stay
      // distinct in the result.
      if (field) put(*field);
      else out << "NULL";
    } else {
      put(field);
    }
    out << ';';
  });
  return out.str();
}

TEST_F(RecordTest, EveryRecordReadsFromItsTableInTheFinalSchema) {
  // Each record's column names must exist in the real tables: SELECT * reads them.
  EXPECT_EQ(all<Teacher>("SELECT * FROM teachers").size(), 1u);
  // The counts are 1 because the script inserts one row per table. A column that a record needs
  // and the table lacks fails inside all, which then returns no rows.
  EXPECT_EQ(all<SchoolClassRow>("SELECT * FROM classes").size(), 1u);
  EXPECT_EQ(all<SubjectRow>("SELECT * FROM subjects").size(), 1u);
  EXPECT_EQ(all<Classroom>("SELECT * FROM classrooms").size(), 1u);
  EXPECT_EQ(all<DutyLocation>("SELECT * FROM duty_locations").size(), 1u);
  EXPECT_EQ(all<Institution>("SELECT name, signer_name, signer_title FROM institution WHERE id = 1").size(), 1u);
  EXPECT_EQ(all<SchoolPeriodTime>("SELECT period, start_time, end_time FROM school_period_times").size(), 1u);
  // EntityRef needs just id, name and code, so the classrooms table serves as one source for it.
  EXPECT_EQ(all<EntityRef>("SELECT id, name, code FROM classrooms").size(), 1u);
  EXPECT_EQ(all<ClassSubjectRow>("SELECT * FROM class_subjects ORDER BY id").size(), 1u);
  EXPECT_EQ(all<TeacherClassSubject>("SELECT * FROM teacher_class_subjects").size(), 1u);
  EXPECT_EQ(all<ClassroomClassSubject>("SELECT * FROM classroom_class_subjects").size(), 1u);
  EXPECT_EQ(all<LessonGroupRow>("SELECT * FROM lesson_groups").size(), 1u);
  EXPECT_EQ(all<ClassGroup>("SELECT * FROM class_groups").size(), 1u);
  // Computed columns need an alias because fields are matched by column name. A class subject's
  // own hours and pattern win over those of the subject, so this row yields [3,3] and not [2, 2,
  // 2]. The LEFT JOIN keeps class subjects that have no group.
  EXPECT_EQ(all<ParallelLinkMemberRow>(
                "SELECT cs.id, cs.group_id, g.division_id, COALESCE(cs.weekly_hours, s.weekly_hours) AS weekly_hours, "
                "COALESCE(cs.pattern, s.pattern) AS pattern FROM class_subjects cs "
                "LEFT JOIN class_groups g ON g.id = cs.group_id JOIN subjects s ON s.id = cs.subject_id")
                .size(),
            1u);
  // has_history is computed here and added to s.*; EXISTS gives 0 or 1, which the record reads as
  // a boolean.
  EXPECT_EQ(all<Schedule>("SELECT s.*, (EXISTS (SELECT 1 FROM substitutions WHERE schedule_id = s.id) OR EXISTS "
                          "(SELECT 1 FROM puantaj_lock_schedules WHERE schedule_id = s.id)) AS has_history "
                          "FROM schedules s")
                .size(),
            1u);
  EXPECT_EQ(all<ValidityRef>("SELECT id, name, effective_from, effective_to FROM duty_schedules").size(), 1u);
  EXPECT_EQ(all<ScheduleGlobalConfigRow>("SELECT * FROM schedule_global_configs").size(), 1u);
  EXPECT_EQ(all<ScheduleTeacherConfigRow>("SELECT * FROM schedule_teacher_configs").size(), 1u);
  EXPECT_EQ(all<ScheduleSubjectConfigRow>("SELECT * FROM schedule_subject_configs").size(), 1u);
  EXPECT_EQ(all<ScheduleClassSubjectConfigRow>("SELECT * FROM schedule_class_subject_configs").size(), 1u);
  EXPECT_EQ(all<ScheduleBlockedHour>("SELECT * FROM schedule_blocked_hours").size(), 1u);
  EXPECT_EQ(all<ScheduleClassLock>("SELECT * FROM schedule_class_locks").size(), 1u);
  EXPECT_EQ(all<ScheduleTeacherLock>("SELECT * FROM schedule_teacher_locks").size(), 1u);
  EXPECT_EQ(all<ScheduleClassroomLock>("SELECT * FROM schedule_classroom_locks").size(), 1u);
  EXPECT_EQ(all<ScheduleAssignment>("SELECT * FROM schedule_assignments").size(), 1u);
  // Classes, subjects and groups each have a name column, so the aliases decide which value
  // reaches which field.
  auto placed = all<PlacedLessonRow>(
      "SELECT sa.hour, cs.id AS class_subject_id, cs.class_id, c.name AS class_name, cs.subject_id, "
      "s.name AS subject_name, s.code AS subject_code, g.name AS group_name, cs.group_id, g.division_id "
      "FROM schedule_assignments sa JOIN class_subjects cs ON cs.id = sa.class_subject_id "
      "JOIN classes c ON c.id = cs.class_id JOIN subjects s ON s.id = cs.subject_id "
      "LEFT JOIN class_groups g ON g.id = cs.group_id WHERE sa.schedule_id = 1");
  // A fatal check, because the next lines index the first row.
  ASSERT_EQ(placed.size(), 1u);
  // The group comes through two optional joins of ids: class subject 1 points to group 1, Almanca,
  // which belongs to division 1.
  EXPECT_EQ(placed[0].group_name, "Almanca");
  EXPECT_EQ(placed[0].division_id, 1);
  EXPECT_EQ(all<DutySchedule>("SELECT d.*, EXISTS (SELECT 1 FROM puantaj_lock_duty_schedules WHERE duty_schedule_id "
                              "= d.id) AS has_history FROM duty_schedules d")
                .size(),
            1u);
  EXPECT_EQ(all<DutyCycle>("SELECT cycle_weeks, rotation FROM duty_schedules WHERE id = 1").size(), 1u);
  // The same table feeds DutySchedule, DutyCycle and DutyRules; each takes the columns it names
  // and ignores the rest.
  EXPECT_EQ(all<DutyRules>("SELECT * FROM duty_schedules").size(), 1u);
  EXPECT_EQ(all<DutyTimeSlot>("SELECT * FROM duty_time_slots").size(), 1u);
  EXPECT_EQ(all<DutyAssignment>("SELECT * FROM duty_assignments").size(), 1u);
  EXPECT_EQ(all<DutyLock>("SELECT week, teacher_id, day FROM duty_locks").size(), 1u);
  EXPECT_EQ(all<DutyLocationConfig>("SELECT * FROM duty_location_configs").size(), 1u);
  EXPECT_EQ(all<TeacherAbsence>("SELECT * FROM teacher_absences").size(), 1u);
  EXPECT_EQ(all<Substitution>("SELECT * FROM substitutions").size(), 1u);
  // The script inserts no calendar days, so these 41 rows come with the migrated database. The
  // number has to follow a change in what is seeded there.
  EXPECT_EQ(all<CalendarDay>("SELECT date, name, kind FROM calendar_days ORDER BY date").size(), 41u);
  EXPECT_EQ(all<PuantajLockInfo>("SELECT month, locked_through, created_at FROM puantaj_locks").size(), 1u);
}

TEST_F(RecordTest, MissingColumnFailsEvenForAnOptionalFieldExtraColumnsDoNot) {
  // The list leaves out branch alone. Reading a missing column as NULL would hide a mistyped
  // SELECT behind an optional field that merely looks empty.
  std::string err = read_error<Teacher>(
      "SELECT id, name, code, homeroom_class_id, social_club, sort_order, created_at, updated_at FROM teachers");
  EXPECT_THAT(err, HasSubstr("branch"));
  auto failed = pool_->query_one<Teacher>("SELECT id FROM teachers");
  ASSERT_FALSE(failed.ok());
  // A record that does not fit its query is a mistake in the program, not in the user's input, and
  // is reported under the internal code.
  EXPECT_EQ(test::coded(failed), "INTERNAL_ERROR");

  // One extra column stands before the real ones and one after, so reading by position would put
  // 42 into id.
  auto t = all<Teacher>("SELECT 42 AS extra, *, 'more' AS another FROM teachers");
  ASSERT_EQ(t.size(), 1u);
  // Only the start is compared, and created_at only by its first two digits, because the rest of
  // the time stamp changes from run to run.
  EXPECT_THAT(describe(t[0]), ::testing::StartsWith("id=1;name=Ayşe;code=AY;homeroom_class_id=1;social_club=NULL;"
                                                    "branch=Matematik;sort_order=NULL;created_at=20"));
}

TEST_F(RecordTest, ColumnsMayComeInAnyOrder) {
  // A copy of substitutions with its columns in reverse order.
  auto cols = all<std::tuple<std::int64_t, std::string>>("SELECT cid, name FROM pragma_table_info('substitutions')");
  ASSERT_FALSE(cols.empty());
  std::string reversed;
  // The separator is added only once something precedes it, so columns a and b become "b, a" with
  // no stray comma.
  for (auto it = cols.rbegin(); it != cols.rend(); ++it) reversed += (reversed.empty() ? "" : ", ") + std::get<1>(*it);
  ASSERT_TRUE(pool_->exec("CREATE TABLE shuffled AS SELECT " + reversed + " FROM substitutions").ok());

  auto straight = all<Substitution>("SELECT * FROM substitutions");
  auto shuffled = all<Substitution>("SELECT * FROM shuffled");
  ASSERT_EQ(straight.size(), 1u);
  ASSERT_EQ(shuffled.size(), 1u);
  // describe follows the order of the fields, not of the columns. Equal texts therefore mean that
  // each value reached the same field from both tables.
  EXPECT_EQ(describe(shuffled[0]), describe(straight[0]));
  // The script sets neither hours nor the subject and absent labels, so hours=1 and the empty
  // texts are the table's defaults, while substitute_label has none and stays NULL.
  EXPECT_THAT(describe(straight[0]), HasSubstr("absence_id=1;date=2026-10-01;hour=3;hours=1;class_subject_id=1;"
                                               "schedule_id=1;substitute_teacher_id=NULL;status=pending;"
                                               "class_label=9-A;subject_label=;absent_label=;"
                                               "substitute_label=NULL;note=not;"));
}

// SQLite itself would convert on request and turn 'x' into 0. The reader compares the stored type
// with the field's and refuses a mismatch.
TEST_F(RecordTest, ValuesAreCheckedAgainstTheFieldType) {
  struct Case {
    const char* sql;
    const char* message_part;
  };
  // Each case spoils one column and keeps the other two valid, so the message has to name that
  // very column. NULL in a field that is not optional is reported as a mismatch as well.
  const Case cases[] = {
      {"SELECT 'x' AS id, 'a' AS name, 'b' AS code", "column \"id\": mismatched types: expected INTEGER, found TEXT"},
      {"SELECT NULL AS id, 'a' AS name, 'b' AS code", "column \"id\": mismatched types: expected INTEGER, found NULL"},
      {"SELECT 1 AS id, 7 AS name, 'b' AS code", "column \"name\": mismatched types: expected TEXT, found INTEGER"},
      {"SELECT 1 AS id, 'a' AS name, 1.5 AS code", "column \"code\": mismatched types: expected TEXT, found REAL"},
  };
  for (const Case& c : cases) EXPECT_THAT(read_error<EntityRef>(c.sql), HasSubstr(c.message_part)) << c.sql;
  // The declared type is named when the column comes from a table.
  EXPECT_THAT(read_error<EntityRef>("SELECT name AS id, name, code FROM classrooms"),
              HasSubstr("(declared type \"TEXT\")"));
}

TEST_F(RecordTest, BooleansAreAnyNonZeroInteger) {
  // Builds the row from literals, so the flag can take values that EXISTS would never produce.
  auto schedule = [&](int flag) {
    return pool_->query_one<Schedule>(fmt::format(
        "SELECT 1 AS id, 'n' AS name, 'draft' AS status, NULL AS effective_from, NULL AS effective_to, "
        "{} AS has_history, '' AS created_at, '' AS updated_at",
        flag));
  };
  EXPECT_TRUE(schedule(1)->has_history);
  EXPECT_FALSE(schedule(0)->has_history);
  // 2 tells a test for non-zero apart from a comparison with 1, which would give false.
  EXPECT_TRUE(schedule(2)->has_history);
  auto rules = pool_->query_one<DutyRules>(
      "SELECT 'any' AS no_lesson_days, 'last_resort' AS few_lesson_days, 3 AS few_lesson_threshold, "
      "2 AS prefer_long_day, 0 AS vary_days");
  ASSERT_TRUE(rules.ok());
  // The stored value is 2, so the same rule holds for DutyRules.
  EXPECT_TRUE(rules->prefer_long_day);
  EXPECT_FALSE(rules->vary_days);
  EXPECT_EQ(rules->no_lesson_days, DutyDayRule::Any);
  EXPECT_EQ(rules->few_lesson_days, DutyDayRule::LastResort);
}

// Words must match exactly, letter case included: location is read, Location is refused with the
// enumeration's name in the message.
TEST_F(RecordTest, DutyEnumerationsReadTheirWordsOnly) {
  auto cycle = pool_->query_one<DutyCycle>("SELECT cycle_weeks, rotation FROM duty_schedules WHERE id = 1");
  ASSERT_TRUE(cycle.ok());
  EXPECT_EQ(cycle->rotation, DutyRotation::Location);
  EXPECT_EQ(cycle->cycle_weeks, 2);
  EXPECT_EQ(pool_->query_one<DutyCycle>("SELECT 1 AS cycle_weeks, 'day_and_location' AS rotation")->rotation,
            DutyRotation::DayAndLocation);
  EXPECT_THAT(read_error<DutyCycle>("SELECT 1 AS cycle_weeks, 'Location' AS rotation"),
              HasSubstr("column \"rotation\": invalid value \"Location\" for enum DutyRotation"));
  // A number is refused as a wrong type, with a different message from the one for an unknown
  // word.
  EXPECT_THAT(read_error<DutyCycle>("SELECT 1 AS cycle_weeks, 5 AS rotation"),
              HasSubstr("column \"rotation\": mismatched types"));
  // Written as their words, too.
  EXPECT_EQ(*pool_->query_scalar<std::string>("SELECT ?", DutyDayRule::LastResort), "last_resort");
}

TEST_F(RecordTest, SplitFlagsOfTheGlobalConfigStayIntegers) {
  auto config = pool_->query_one<ScheduleGlobalConfigRow>("SELECT * FROM schedule_global_configs");
  ASSERT_TRUE(config.ok());
  // Compared as numbers: 1 was set by the script, and 0 is the default of a column it left out.
  // ClassSubjectOverrideTuple reads its column of the same name as a boolean instead.
  EXPECT_EQ(config->split_two_hour_blocks, 1);
  EXPECT_EQ(config->split_class_lesson_groups, 0);
  // No value was inserted, and the absent limit stays absent instead of turning into 0.
  EXPECT_EQ(config->teacher_max_gap, std::nullopt);
}

// A pattern that cannot be read is not an error and gives an empty list, so after conversion it
// looks the same as a stored [].
TEST_F(RecordTest, SubjectPatternBecomesAListOrEmpty) {
  struct Case {
    const char* stored;
    std::vector<std::int64_t> pattern;
  };
  // Blanks around the array are accepted. An object, a fraction and a number in quotes are not,
  // and nothing is rounded or converted to save them.
  const Case cases[] = {
      {"[2, 2, 2]", {2, 2, 2}}, {" [1,5] ", {1, 5}}, {"{\"a\": 1}", {}}, {"[1.5]", {}}, {"[\"2\"]", {}}, {"[]", {}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(pool_->exec("UPDATE subjects SET pattern = ? WHERE id = 1", c.stored).ok()) << c.stored;
    auto row = pool_->query_one<SubjectRow>("SELECT * FROM subjects WHERE id = 1");
    ASSERT_TRUE(row.ok());
    Subject s = subject_from_row(*row);
    EXPECT_EQ(s.pattern, c.pattern) << c.stored;
    // Only the pattern column was changed, so hours and group must come through even when the
    // pattern is unreadable.
    EXPECT_EQ(s.weekly_hours, 6);
    EXPECT_EQ(s.group_name, "Sayısal");
  }
}

// Here an unreadable pattern gives no value at all, unlike Subject, where it gives an empty list.
// Absent means that the class does not override the subject, so bad text acts exactly like NULL.
TEST_F(RecordTest, ClassSubjectPatternIsAnOverrideOnlyWhenItParses) {
  struct Case {
    const char* stored;  // nullptr: NULL
    std::optional<std::vector<std::int64_t>> pattern;
  };
  const Case cases[] = {{"[3,3]", std::vector<std::int64_t>{3, 3}}, {"x", std::nullopt}, {nullptr, std::nullopt}};
  for (const Case& c : cases) {
    // The null pointer is turned into an empty optional, which binds NULL; making a std::string
    // from a null pointer is undefined behaviour.
    std::optional<std::string> stored = c.stored ? std::optional<std::string>(c.stored) : std::nullopt;
    ASSERT_TRUE(pool_->exec("UPDATE class_subjects SET pattern = ? WHERE id = 1", stored).ok());
    auto row = pool_->query_one<ClassSubjectRow>("SELECT * FROM class_subjects WHERE id = 1");
    ASSERT_TRUE(row.ok());
    ClassSubject cs = class_subject_from_row(*row);
    // The stored text is printed through a check because streaming a null const char* is not
    // allowed.
    EXPECT_EQ(cs.pattern, c.pattern) << (c.stored ? c.stored : "NULL");
    EXPECT_EQ(cs.weekly_hours, 6);
    EXPECT_EQ(cs.group_id, 1);
  }
}

// parse_pattern is strict: it returns the numbers if the whole text is one JSON array of 64-bit
// integers, and otherwise no value. An empty array is a valid result and differs from a refusal.
TEST(PatternText, OnlyAnArrayOf64BitIntegers) {
  using P = std::optional<std::vector<std::int64_t>>;
  EXPECT_EQ(parse_pattern("[-1, 0]"), P(std::vector<std::int64_t>{-1, 0}));
  // The largest 64-bit value is accepted and the next one up is refused, so a number that is too
  // big does not wrap around to a negative one.
  EXPECT_EQ(parse_pattern("[9223372036854775807]"), P(std::vector<std::int64_t>{9223372036854775807}));
  EXPECT_EQ(parse_pattern("[9223372036854775808]"), std::nullopt);
  EXPECT_EQ(parse_pattern("[1] x"), std::nullopt);
  EXPECT_EQ(parse_pattern(""), std::nullopt);
  // Brackets inside the array are refused even though the inner part would be valid alone.
  EXPECT_EQ(parse_pattern("[[1]]"), std::nullopt);
  // The stored compact form and its near misses, read as the JSON reader would.
  const std::pair<std::string_view, P> compact_cases[] = {
      {"[2,2,1]", std::vector<std::int64_t>{2, 2, 1}},
      {"[]", std::vector<std::int64_t>{}},
      {"[0]", std::vector<std::int64_t>{0}},
      {"[-0]", std::vector<std::int64_t>{0}},
      {"[-12,3]", std::vector<std::int64_t>{-12, 3}},
      {"[123456789012345678]", std::vector<std::int64_t>{123456789012345678}},
      {"[1234567890123456789]", std::vector<std::int64_t>{1234567890123456789}},
      {"[-9223372036854775808]", std::vector<std::int64_t>{std::numeric_limits<std::int64_t>::min()}},
      {"[ 2 ]", std::vector<std::int64_t>{2}},
      {"[01]", std::nullopt},
      {"[1,]", std::nullopt},
      {"[,1]", std::nullopt},
      {"[1,,2]", std::nullopt},
      {"[1.5]", std::nullopt},
      {"[1e2]", std::nullopt},
      {"[-]", std::nullopt},
      {"[1]]", std::nullopt},
      {"[", std::nullopt},
      {"]", std::nullopt},
  };
  // The table checks both sides of each limit. -0 reads as 0, but 01 is refused because JSON
  // allows no leading zero, and 1e2 is refused although its value is the whole number 100. The
  // smallest value comes from numeric_limits, since its digits without the minus sign do not fit
  // the type.
  for (const auto& [text, expected] : compact_cases) EXPECT_EQ(parse_pattern(text), expected) << text;
}

TEST_F(RecordTest, TuplesReadByPositionWhateverTheNames) {
  // The aliases match no field name, so only the order of the columns counts. Name and code are
  // both text, and swapping them in the SELECT would raise no error.
  auto teachers = all<IdNameCode>("SELECT id AS a, name AS b, code AS c FROM teachers");
  ASSERT_EQ(teachers.size(), 1u);
  EXPECT_EQ(teachers[0], IdNameCode(1, "Ayşe", "AY"));
  auto overrides = all<ClassSubjectOverrideTuple>(
      "SELECT class_id, subject_id, group_id, pattern_min_gap, split_two_hour_blocks FROM "
      "schedule_class_subject_configs");
  ASSERT_EQ(overrides.size(), 1u);
  // pattern_min_gap was never inserted and arrives as an absent value, while the stored 1 in the
  // last column becomes true.
  EXPECT_EQ(overrides[0], ClassSubjectOverrideTuple(1, 1, 1, std::nullopt, true));
  // Columns are counted from 0: the query returns columns 0 and 1, and the third element asks for
  // 2.
  EXPECT_THAT(read_error<IntTriple>("SELECT 1, 2"), HasSubstr("column index out of range: 2"));
}

// query_one and query_scalar treat a missing row as an error, while query_optional succeeds with
// an empty value. The choice between them decides whether a caller reports NOT_FOUND.
TEST_F(RecordTest, SingleRowQueriesWithoutARow) {
  auto one = pool_->query_one<Teacher>("SELECT * FROM teachers WHERE id = ?", 99);
  ASSERT_FALSE(one.ok());
  EXPECT_EQ(one.error().db()->kind, DbError::Kind::RowNotFound);
  EXPECT_EQ(test::coded(one), "NOT_FOUND");
  auto maybe = pool_->query_optional<Teacher>("SELECT * FROM teachers WHERE id = ?", 99);
  ASSERT_TRUE(maybe.ok());
  // The outer result says that the query ran; the inner optional says whether there was a row.
  EXPECT_FALSE(maybe->has_value());
  EXPECT_EQ(test::coded(pool_->query_scalar<std::int64_t>("SELECT id FROM teachers WHERE id = 99")), "NOT_FOUND");
}

TEST_F(RecordTest, ParametersBindInOrderIncludingLists) {
  std::vector<std::int64_t> ids = {1, 99};
  // The list takes one placeholder per element, so three values are bound from left to right: AY
  // to code, then 1 and 99 to the IN list. Only teacher 1 matches, giving a count of 1.
  EXPECT_EQ(*pool_->query_scalar<std::int64_t>(
                "SELECT COUNT(*) FROM teachers WHERE code = ? AND id IN (" + db::placeholders(ids.size()) + ")", "AY",
                ids),
            1);
  // A wrong parameter count is refused instead of binding NULL silently.
  EXPECT_THAT(read_error<std::int64_t>("SELECT ? + ?"), HasSubstr("2 parameters, 0 were bound"));
  // Only one statement per call: a second one is never skipped silently.
  auto two = pool_->exec("DELETE FROM duty_locks; DELETE FROM teachers");
  ASSERT_FALSE(two.ok());
  // The first statement must not have run either, so the text is refused before anything is
  // executed and the single lock row is still there.
  EXPECT_EQ(*pool_->query_scalar<std::int64_t>("SELECT COUNT(*) FROM duty_locks"), 1);
  std::string empty;
  EXPECT_EQ(*pool_->query_scalar<std::string>("SELECT ?", empty), "");  // empty text is not NULL
}

}  // namespace
}  // namespace orv
