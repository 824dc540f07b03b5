// The blocked-hour index, the duty engine gate, the readings of a lesson's teachers and
// classrooms, and the shared query helpers.
#include <gtest/gtest.h>

#include "core/solver/input_helpers.h"
#include "core/solver/query_helpers.h"
#include "solver_input/fixture.h"

namespace orv::solver {
namespace {

using H = std::vector<std::int64_t>;
using N = std::optional<std::int64_t>;

// Joins the runs in the order given and keeps duplicates, so the tests below see both exactly as
// the index returns them.
H flatten(const std::vector<std::span<const std::int64_t>>& runs) {
  H out;
  for (auto r : runs) out.insert(out.end(), r.begin(), r.end());
  return out;
}

// The ids are passed as class, subject, teacher and group, followed by the hour. Which of them are
// set decides the list an hour is filed under.
TEST(BlockedHourIndex, FilesEachScopeAndIgnoresTheRest) {
  SolverInputIndex index;
  add_blocked_hour(index, N(), N(), N(), N(), 100);
  add_blocked_hour(index, 3, N(), N(), N(), 101);
  add_blocked_hour(index, N(), 8, N(), N(), 102);
  add_blocked_hour(index, 3, 8, N(), N(), 103);
  add_blocked_hour(index, 3, 8, N(), 2, 104);
  add_blocked_hour(index, N(), N(), 5, N(), 105);
  add_blocked_hour(index, N(), N(), 6, N(), 106);
  add_blocked_hour(index, N(), N(), 6, N(), 100);  // the same hour in a second scope
  // No scope: ignored.
  add_blocked_hour(index, 3, N(), 5, N(), 900);
  add_blocked_hour(index, N(), 8, 5, N(), 901);
  add_blocked_hour(index, N(), N(), N(), 2, 902);
  add_blocked_hour(index, N(), 8, N(), 2, 903);
  add_blocked_hour(index, N(), N(), 5, 2, 904);

  EXPECT_EQ(index.school, (H{100}));
  EXPECT_EQ(index.by_class.at(3), (H{101}));
  EXPECT_EQ(index.by_subject.at(8), (H{102}));
  EXPECT_EQ(index.by_class_subject.at({3, 8}), (H{103}));
  EXPECT_EQ(index.by_group.at({3, 8, 2}), (H{104}));
  EXPECT_EQ(index.by_teacher.at(5), (H{105}));
  // Hours stay in the order they were added; they are not sorted.
  EXPECT_EQ(index.by_teacher.at(6), (H{106, 100}));
  // One key in each of the four maps, so the ignored calls left no entry behind in them.
  EXPECT_EQ(index.by_class.size() + index.by_subject.size() + index.by_class_subject.size() + index.by_group.size(), 4u);

  const H teachers{5, 6};
  // The runs go from school over class, subject, class with subject and group to the teachers in
  // the order passed. Hour 100 appears twice, from the school and from teacher 6, so a caller that
  // needs distinct hours must remove duplicates itself.
  EXPECT_EQ(flatten(lesson_blocked_hours(index, 3, 8, 2, teachers)), (H{100, 101, 102, 103, 104, 105, 106, 100}));
  EXPECT_EQ(flatten(lesson_blocked_hours(index, 3, 8, N(), teachers)), (H{100, 101, 102, 103, 105, 106, 100}));
  // Ids without any rule add nothing, which leaves the school's hours.
  EXPECT_EQ(flatten(lesson_blocked_hours(index, 4, 9, 7, H{})), (H{100}));
  // This reading leaves out the class's own 101 and the teachers' hours.
  EXPECT_EQ(flatten(lesson_subject_blocked_hours(index, 3, 8, 2)), (H{100, 102, 103, 104}));
  EXPECT_EQ(flatten(lesson_subject_blocked_hours(index, 3, 8, N())), (H{100, 102, 103}));
}

// Default needs pass on 1.0.14. Switching off prefer_long_day is refused there and accepted from
// 1.0.15, while a roster of two weeks needs 1.0.16. A version that is not given at all passes.
TEST(DutyEngineGate, VersionsByWhatTheRosterNeeds) {
  DutyEngineNeeds defaults;
  DutyEngineNeeds short_day = defaults;
  short_day.prefer_long_day = false;
  DutyEngineNeeds threshold = defaults;
  threshold.few_lesson_threshold = 3;
  DutyEngineNeeds any_day = defaults;
  any_day.no_lesson_days = DutyDayRule::Any;
  DutyEngineNeeds two_weeks = defaults;
  two_weeks.weeks = 2;
  struct Case {
    std::optional<std::string> version;
    const DutyEngineNeeds* needs;
    bool passes;
  } cases[] = {
      {"1.0.14", &defaults, true},   {"1.0.14", &short_day, false}, {"1.0.14", &threshold, false},
      {"1.0.14", &any_day, false},   {"1.0.14", &two_weeks, false}, {"1.0.15", &two_weeks, false},
      {"1.0.15", &short_day, true},  {"1.0.16", &two_weeks, true},  {"1.0.16", &short_day, true},
      {std::nullopt, &two_weeks, true}, {std::nullopt, &short_day, true}, {"", &short_day, false},
      {"", &defaults, true},
  };
  for (const auto& c : cases) {
    Status st = check_duty_engine_version(c.version, *c.needs);
    EXPECT_EQ(test::coded(st), c.passes ? "ok" : "ENGINE_TOO_OLD") << c.version.value_or("(none)");
  }
  // The bound is 1.7 billion seconds in nanoseconds. A clock read in seconds, milliseconds or
  // microseconds would fall far below it.
  EXPECT_GT(unix_time_nanos(), 1'700'000'000LL * 1'000'000'000LL);
}

// A filled teacher_ids replaces teacher_id completely, so teacher 4 is not found although
// teacher_id names it. The single id counts only once the list is empty, and classrooms follow the
// same rule.
TEST(LessonReadings, TeachersAndClassrooms) {
  SolverLesson l;
  l.teacher_id = 4;
  l.teacher_ids = {5, 6};
  EXPECT_FALSE(lesson_has_teacher(l, 4));
  EXPECT_TRUE(lesson_has_teacher(l, 6));
  EXPECT_EQ(lesson_teacher_ids(l), (H{5, 6}));
  l.teacher_ids.clear();
  EXPECT_TRUE(lesson_has_teacher(l, 4));
  EXPECT_EQ(lesson_teacher_ids(l), (H{4}));

  // With neither a classroom nor a list set, the result is empty.
  EXPECT_EQ(lesson_classroom_ids(l), H{});
  l.classroom_id = 9;
  EXPECT_EQ(lesson_classroom_ids(l), (H{9}));
  l.classroom_ids = {12, 8};
  EXPECT_EQ(lesson_classroom_ids(l), (H{12, 8}));
}

TEST(QueryHelpers, TeachingUnitKeysAndCounts) {
  EXPECT_EQ(resolve_mapped_id({}, 12), 12);
  // A mapped id comes back negative, 7 as -8, so it cannot be mistaken for an unmapped id such as
  // 7. An id without an entry is returned unchanged.
  EXPECT_EQ(resolve_mapped_id({{12, 7}}, 12), -8);
  EXPECT_EQ(resolve_mapped_id({{12, 7}}, 13), 13);

  // The result is the largest count in any one entry, 5 at key 4; counts are not added up across
  // the maps.
  EXPECT_EQ(max_count_of_three_maps({{{1, 3}}, {}, {{4, 5}, {6, 2}}}), 5);
  EXPECT_EQ(max_count_of_three_maps({}), 0);
}

// The result pairs the teacher with the limit. Teacher 3 has no record of its own and takes the
// global 6, so beside it teacher 5 wins with 4.
TEST(QueryHelpers, LowestTeacherDailyMax) {
  using Pair = std::optional<std::pair<std::int64_t, std::int64_t>>;
  SolverInput in;
  SolverTeacherConfig five;
  five.teacher_id = 5;
  five.teacher_daily_max_lesson_hour = 4;
  SolverTeacherConfig unset;
  unset.teacher_id = 7;
  SolverTeacherConfig zero;
  zero.teacher_id = 8;
  zero.teacher_daily_max_lesson_hour = 0;
  SolverTeacherConfig negative;
  negative.teacher_id = 9;
  negative.teacher_daily_max_lesson_hour = -1;
  // Without teacher records or a global value there is no limit to report.
  EXPECT_EQ(lowest_teacher_daily_max({3, 5}, in), Pair());
  in.teacher_config = {five, unset, zero, negative};
  in.global_config = SolverGlobalConfig{};
  in.global_config->teacher_daily_max_lesson_hour = 6;
  EXPECT_EQ(lowest_teacher_daily_max({3, 5}, in), Pair({5, 4}));
  EXPECT_EQ(lowest_teacher_daily_max({3, 7}, in), Pair({3, 6}));  // 7 falls back to the global value
  // Zero is a real limit and beats 6; it does not mean unset.
  EXPECT_EQ(lowest_teacher_daily_max({3, 8}, in), Pair({8, 0}));
  EXPECT_EQ(lowest_teacher_daily_max({9}, in), Pair());  // its own -1 is passed over, no fallback
  in.teacher_config.clear();
  // Both teachers now share the global 6, and the first in the list is reported.
  EXPECT_EQ(lowest_teacher_daily_max({3, 5}, in), Pair({3, 6}));
}

TEST(QueryHelpers, SettingsRowToJson) {
  test::TempDir dir;
  auto pool = db::DbPool::open(dir.path() / "x.db");
  ASSERT_TRUE(pool.ok());
  Json row;
  auto st = (*pool)->with_connection([&](db::Connection& c) -> Status {
    ORV_TRY(db::Statement s, db::Statement::prepare(
                                 c.handle(), "SELECT 9 AS id, 2 AS schedule_id, NULL AS teacher_max_gap, 1 AS split_two_hour_blocks,\n"
                                             "'x' AS created_at, 'y' AS updated_at, 1.5 AS ratio, 'abc' AS note, x'00' AS raw,\n"
                                             "9e999 AS huge, 1 AS dup, 2 AS dup"));
    ORV_TRY(bool has_row, s.step());
    EXPECT_TRUE(has_row);
    // The row is read inside the callback, while the statement and its connection are still in
    // use; the Json outside keeps the values.
    row = settings_row_to_json(s);
    return {};
  });
  ASSERT_TRUE(st.ok());
  // The two id columns and the two timestamps are dropped. The blob becomes null, and so does
  // 9e999, which overflows to infinity and has no JSON form. Of the two columns named dup the
  // later one wins, and the flag stays the number 1 instead of becoming true.
  EXPECT_EQ(row.dump(), R"({"dup":2,"huge":null,"note":"abc","ratio":1.5,"raw":null,"split_two_hour_blocks":1,"teacher_max_gap":null})");
}

}  // namespace
}  // namespace orv::solver
