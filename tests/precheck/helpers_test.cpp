// The shared operations and input helpers of the pre-check, case by case.
#include <gtest/gtest.h>

#include <set>

#include "core/precheck/input_helpers.h"
#include "core/precheck/shared_ops.h"
#include "precheck/input.h"

namespace orv::precheck {
namespace {

using test::Hours;
using test::make_class;
using test::make_input;
using test::make_lesson;
using Pairs = std::vector<std::pair<std::int64_t, std::int64_t>>;

// Checks the small building blocks of the pre-check directly, without running the checks
// themselves. The shared operations work on plain lists of hours and ids; the input helpers read a
// solver input, and some need the HourContext that build_hour_context makes from that same input.
// Many expectations fix the edges: empty lists, duplicates, day changes and arguments that must be
// refused. Hours are day times 100 plus period, so neighbouring numbers such as 199 and 200 can
// belong to different days.
TEST(PrecheckSharedOps, HourRunsAndDays) {
  EXPECT_EQ(longest_hour_run(Hours{101, 102, 103, 201, 202}), 3);
  EXPECT_EQ(longest_hour_run(Hours{199, 200}), 1);  // different days
  // A repeated hour neither lengthens nor breaks a run.
  EXPECT_EQ(longest_hour_run(Hours{101, 101, 102}), 2);
  EXPECT_EQ(longest_hour_run(Hours{}), 0);
  // The ids are the days of the hours, each listed once.
  EXPECT_EQ(collect_sorted_ids(Hours{305, 101, 102}), (std::set<std::int64_t>{1, 3}));
  EXPECT_TRUE(collect_sorted_ids(Hours{}).empty());
  // The result is pairs of adjacent hours, not the ends of whole runs: once sorted and without the
  // duplicate, 100 to 102 gives two pairs.
  EXPECT_EQ(hour_runs({102, 100, 101, 101}), (Pairs{{100, 101}, {101, 102}}));
  EXPECT_TRUE(hour_runs({}).empty());  // a caller's empty list is answered, not read past
  // Each pair is a span and its day. The span runs from the first to the last hour of the day,
  // gaps included: 101 and 104 give 4 on day 1.
  EXPECT_EQ(collect_pairs_sorted({101, 104, 203, 305}), (Pairs{{4, 1}, {1, 2}, {1, 3}}));
}

// A pinned conflict counts only when its resource is a teacher, so ids 6 and 7 stay out although
// the kind is the same as for 5.
TEST(PrecheckSharedOps, ReportedTeachers) {
  const PrecheckIssues issues = {
      TeacherCapacity{1, 0, 0, 0},
      TeacherDailyMax{2, 0, 0, 0},
      TeacherMaxDaysInfeasible{3, 0, 0, 0},
      TeacherNoConsecutiveDaysInfeasible{4, 0, 0},
      PinnedConflict{PinnedResource::Teacher, 5, 100, {}, false},
      PinnedConflict{PinnedResource::Class, 6, 100, {}, false},
      PinnedConflict{PinnedResource::Classroom, 7, 100, {}, false},
      TeacherDailyMinLoad{8, 0, 0},  // not one of the kinds that count
  };
  EXPECT_EQ(reported_teacher_ids(issues), (std::unordered_set<std::int64_t>{1, 2, 3, 4, 5}));
}

TEST(PrecheckSharedOps, ChunkSums) {
  // Three bytes make a row, and the last row is cut short after one.
  const std::vector<std::uint8_t> rows = {1, 2, 3, 0, 2, 1, 1};  // rows [1,2,3] [0,2,1] [1]
  // Columns 0 and 2 give 1 + 3 = 4 and 0 + 1 = 1, returned in ascending order. Only the two full
  // rows are passed, because the short one has no column 2.
  EXPECT_EQ(list_chunk_sums(std::span(rows).first(6), 3, Hours{0, 2}, 10), (std::vector<std::int64_t>{1, 4}));
  // With no columns each of the three rows sums to 0, and equal sums are returned once. With no
  // rows, as in the next line, there is no sum at all.
  EXPECT_EQ(list_chunk_sums(rows, 3, Hours{}, 10), (std::vector<std::int64_t>{0}));
  EXPECT_EQ(list_chunk_sums({}, 3, Hours{}, 10), (std::vector<std::int64_t>{}));
  // Broken preconditions are refused rather than read out of bounds.
  EXPECT_EQ(list_chunk_sums(rows, 0, Hours{0}, 10), std::nullopt);
  EXPECT_EQ(list_chunk_sums(rows, 3, Hours{1}, 10), std::nullopt);  // the last row holds one byte
  EXPECT_EQ(list_chunk_sums(rows, 3, Hours{-1}, 10), std::nullopt);
  EXPECT_EQ(list_chunk_sums(rows, 3, Hours{0, 1, 2}, 5), std::nullopt);  // 6 is above the bound
}

TEST(PrecheckSharedOps, BlockStartsPartitionsAndPositions) {
  std::vector<std::int64_t> starts = {100, 101, 102};
  // A start stays when every hour of its block is in the set: 102 goes because 103 is missing.
  filter_block_starts(starts, 2, {100, 101, 102});
  EXPECT_EQ(starts, (Hours{100, 101}));
  starts = {100, 101};
  // A block of length 0 needs no hours, so even an empty set removes nothing. From length 1 the
  // start itself must be in the set.
  filter_block_starts(starts, 0, {});
  EXPECT_EQ(starts, (Hours{100, 101}));
  filter_block_starts(starts, 1, {});
  EXPECT_TRUE(starts.empty());

  // An id goes into the first list only if it is in the given ids and also in the entry for key 7:
  // 4 fails the one, 1 the other. Both results keep the input order.
  const auto [in, out] = partition_ids({4, 1, 3, 2}, {1, 2, 3}, {{7, {2, 3, 4}}}, 7);
  EXPECT_EQ(in, (Hours{3, 2}));
  EXPECT_EQ(out, (Hours{4, 1}));
  // A key without an entry puts all ids in the second list.
  EXPECT_EQ(partition_ids({1, 2}, {1, 2}, {}, 7).second, (Hours{1, 2}));

  // Positions follow the order of the list, not the size of the ids, and start from the given
  // base.
  const auto positions = position_map(Hours{5, 3, 9}, 1);
  EXPECT_EQ(positions.at(5), 1);
  EXPECT_EQ(positions.at(9), 3);
}

TEST(PrecheckSharedOps, PinnedLessonsByTeacher) {
  auto pinned = make_lesson(1, 1, 2, {2}, 5);
  // Teacher 7 is listed twice and the main teacher 5 is in the list too; each of them must still
  // get the lesson once.
  pinned.teacher_ids = {7, 5, 7};
  pinned.assigned_lesson_hours = {100};
  solver::SolverInput in = make_input({make_class(1, {100, 101}, {pinned, make_lesson(2, 2, 1, {1}, 5)})}, {100, 101});
  const HourContext context = build_hour_context(in);
  ASSERT_EQ(context.teacher_lessons.size(), 2u);
  EXPECT_EQ(context.teacher_lessons.at(5).size(), 1u);  // once, and without the unpinned lesson
  EXPECT_EQ(context.teacher_lessons.at(7).size(), 1u);
  EXPECT_TRUE(context.school_hour_set.contains(101));
}

TEST(PrecheckInputHelpers, WellFormed) {
  // Well-formed does not mean solvable: two blocks of two cannot lie on separate days here, since
  // the class is open on one day only.
  const auto good = [] {
    auto l = make_lesson(1, 1, 4, {2, 2});
    l.assigned_lesson_hours = {100};
    return make_input({make_class(1, {100, 101}, {l})}, {100, 101});
  };
  EXPECT_TRUE(input_is_well_formed(good()));
  // Each entry spoils one thing in a fresh copy of the good input. The pattern {4, 0} still sums
  // to the duration of 4, so only its zero block is at fault, while {2, 1} has valid blocks but
  // sums to 3.
  struct Case {
    const char* what;
    void (*spoil)(solver::SolverInput&);
  } cases[] = {
      {"period 99", [](solver::SolverInput& in) { in.school_hours.push_back(199); }},
      {"hour above 699", [](solver::SolverInput& in) { in.school_hours.push_back(700); }},
      {"hour below 0", [](solver::SolverInput& in) { in.school_hours.push_back(-1); }},
      {"class twice", [](solver::SolverInput& in) { in.classes.push_back(make_class(1, {}, {})); }},
      {"class lesson twice",
       [](solver::SolverInput& in) { in.classes.push_back(make_class(2, {}, {make_lesson(1, 2, 1, {1})})); }},
      {"pattern off its duration", [](solver::SolverInput& in) { in.classes[0].lessons[0].pattern = {2, 1}; }},
      {"empty pattern", [](solver::SolverInput& in) { in.classes[0].lessons[0].pattern = {}; }},
      {"block of 0", [](solver::SolverInput& in) { in.classes[0].lessons[0].pattern = {4, 0}; }},
      {"no duration", [](solver::SolverInput& in) {
         in.classes[0].lessons[0].duration = 0;
         // The pattern follows the duration down to 0, so a difference between the two is not what
         // gets the input refused.
         in.classes[0].lessons[0].pattern = {0};
       }},
      {"fixed outside the school", [](solver::SolverInput& in) { in.classes[0].lessons[0].assigned_lesson_hours = {102}; }},
      {"fixed outside the class", [](solver::SolverInput& in) { in.classes[0].lesson_hours = {101}; }},
  };
  for (const auto& c : cases) {
    solver::SolverInput in = good();
    c.spoil(in);
    EXPECT_FALSE(input_is_well_formed(in)) << c.what;
  }
}

TEST(PrecheckInputHelpers, PatternOptionsAndGapRule) {
  solver::SolverInput in = make_input({}, {});
  // Two entries for subject 3 that disagree show that the first one is used.
  in.lesson_config = {{3, std::nullopt, true}, {3, 1, false}};
  auto l = make_lesson(1, 3, 2, {2});
  // The lesson leaves the split unset, so the subject's entry allows it.
  EXPECT_EQ(build_day_lists(in, l), (std::vector<Hours>{{2}, {1, 1}}));
  // The lesson's own value wins over the subject's, even when it is false.
  l.split_two_hour_blocks = false;
  EXPECT_EQ(build_day_lists(in, l), (std::vector<Hours>{{2}}));
  l.split_two_hour_blocks = true;
  // Only a pattern that is a single block of two gets the [1,1] alternative; [2,2] stays as it is
  // although splitting is on.
  l.pattern = {2, 2};
  EXPECT_EQ(build_day_lists(in, l), (std::vector<Hours>{{2, 2}}));

  // The first entry of the subject leaves the gap unset: the global value, not the second entry.
  EXPECT_EQ(resolve_pattern_min_gap(in, l), std::nullopt);
  // From here each step sets a value that ranks higher: global 2, then 3 from the subject's first
  // entry, then 4 from the lesson itself.
  in.global_config = solver::SolverGlobalConfig{};
  in.global_config->pattern_min_gap = 2;
  EXPECT_EQ(resolve_pattern_min_gap(in, l), 2);
  in.lesson_config[0].pattern_min_gap = 3;
  EXPECT_EQ(resolve_pattern_min_gap(in, l), 3);
  l.pattern_min_gap = 4;
  EXPECT_EQ(resolve_pattern_min_gap(in, l), 4);
}

TEST(PrecheckInputHelpers, TeachersGroupsAndCombinations) {
  auto l = make_lesson(1, 1, 1, {1}, 5);
  // The main teacher 5 comes first although the list starts with 7, and the repeated 7 is dropped.
  l.teacher_ids = {7, 5, 7};
  EXPECT_EQ(lesson_teachers_main_first(l), (Hours{5, 7}));

  // Without lesson ids a group matches by class and subject together. With them, only the lesson
  // id counts: lesson 10 matches in class 9 with subject 9, while lesson 11 fails in a class and
  // subject that would fit.
  const solver::SolverLessonGroup by_subject{4, {1, 2}, {}}, by_lesson{4, {1, 2}, {10}};
  EXPECT_TRUE(list_contains_entry(by_subject, 2, 99, 4));
  EXPECT_FALSE(list_contains_entry(by_subject, 3, 99, 4));
  EXPECT_FALSE(list_contains_entry(by_subject, 2, 99, 5));
  EXPECT_TRUE(list_contains_entry(by_lesson, 9, 10, 9));  // the listed ids decide alone
  EXPECT_FALSE(list_contains_entry(by_lesson, 1, 11, 4));

  EXPECT_EQ(index_combinations(4, 2), (std::vector<Hours>{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}));
  // Choosing none of three is one combination, the empty one; choosing more than there are, or a
  // negative number, gives no combination.
  EXPECT_EQ(index_combinations(3, 0), (std::vector<Hours>{{}}));
  EXPECT_TRUE(index_combinations(2, 3).empty());
  EXPECT_TRUE(index_combinations(2, -1).empty());
  EXPECT_EQ(index_combinations(3, 3), (std::vector<Hours>{{0, 1, 2}}));
}

TEST(PrecheckInputHelpers, ThresholdEntry) {
  // Pairs of span and day, as collect_pairs_sorted returns them: a span of 4 on day 1 and of 1 on
  // day 2.
  const Pairs pairs = {{4, 1}, {1, 2}};
  // The span of 4 is longer than either block, so day 1 is picked. Against {4} it fits the only
  // block, and day 2 is the one left over. Against {4, 2} both spans fit and the first pair comes
  // back.
  EXPECT_EQ(pick_threshold_entry(pairs, {2, 2}), std::make_pair(std::int64_t{4}, std::int64_t{1}));
  EXPECT_EQ(pick_threshold_entry(pairs, {4}), std::make_pair(std::int64_t{1}, std::int64_t{2}));
  EXPECT_EQ(pick_threshold_entry(pairs, {4, 2}), std::make_pair(std::int64_t{4}, std::int64_t{1}));
  EXPECT_EQ(pick_threshold_entry({}, {2}), std::nullopt);  // a caller's empty list: no pair
}

TEST(PrecheckInputHelpers, BlockStartHours) {
  using test::Hours;
  auto lesson = make_lesson(1, 1, 2, {2}, 5);
  // A block starting at 100 ends at the boundary and is allowed; one starting at 102 would need
  // 103, which the class does not have.
  lesson.nosplit_lesson_hours = {101};
  solver::SolverInput in = make_input({make_class(1, {100, 101, 102}, {lesson})}, {100, 101, 102});
  const HourContext plain = build_hour_context(in);
  // 101 would run across the boundary after 101.
  EXPECT_EQ(lesson_block_start_hours(plain, in.classes[0], in.classes[0].lessons[0], 2, false), (Hours{100}));

  struct Case {
    const char* what;
    void (*change)(solver::SolverInput&);
    bool include_pinned;
    Hours starts;
  } cases[] = {
      {"its own fixed hour is no start", [](solver::SolverInput& in) { in.classes[0].lessons[0].assigned_lesson_hours = {100}; },
       false, {101}},
      {"its own fixed hour counts as usable",
       [](solver::SolverInput& in) {
         // 102 is no class hour here, but as the lesson's own fixed hour it counts when pinned
         // hours are included, so 101-102 is a block.
         in.classes[0].lesson_hours = {100, 101};
         in.classes[0].lessons[0].assigned_lesson_hours = {102};
       },
       true, {100, 101}},
      {"another subject of the class is fixed there",
       [](solver::SolverInput& in) {
         // A different teacher and subject, so the class itself is what is busy at 100.
         auto other = make_lesson(2, 2, 1, {1}, 6);
         other.assigned_lesson_hours = {100};
         in.classes[0].lessons.push_back(other);
       },
       false, {101}},
      {"a parallel group of the division is fixed there",
       [](solver::SolverInput& in) {
         // Groups 1 and 2 of one division can have lessons at the same time, so the fixed hour
         // takes nothing away.
         in.classes[0].lessons[0] = test::grouped(in.classes[0].lessons[0], 1, 1);
         auto other = test::grouped(make_lesson(2, 2, 1, {1}, 6), 1, 2);
         other.assigned_lesson_hours = {100};
         in.classes[0].lessons.push_back(other);
       },
       false, {100, 101}},
      {"a lesson of the division without a group is fixed there",
       [](solver::SolverInput& in) {
         in.classes[0].lessons[0] = test::grouped(in.classes[0].lessons[0], 1, 1);
         auto other = make_lesson(2, 2, 1, {1}, 6);
         // In the same division but without a group, the lesson is not parallel to group 1 and
         // still occupies the hour.
         other.division_id = 1;
         other.assigned_lesson_hours = {100};
         in.classes[0].lessons.push_back(other);
       },
       false, {101}},
      {"the teacher is fixed in another class",
       [](solver::SolverInput& in) {
         // Teacher 5 is busy at 101, which removes 101 as a start. 100 stays in the list although
         // its block runs on into 101: a fixed hour is tested against the start only, while a
         // blocked hour, as in the last case, rules out each block that contains it.
         auto other = make_lesson(2, 1, 1, {1}, 5);
         other.assigned_lesson_hours = {101};
         in.classes.push_back(make_class(2, {100, 101}, {other}));
       },
       false, {100}},
      {"the teacher's lesson elsewhere shares a lesson group",
       [](solver::SolverInput& in) {
         auto other = make_lesson(2, 1, 1, {1}, 5);
         other.assigned_lesson_hours = {101};
         in.classes.push_back(make_class(2, {100, 101}, {other}));
         // The group makes both lessons one joint lesson, so the teacher's fixed hour in class 2
         // is no obstacle for class 1.
         in.lesson_groups.push_back({1, {1, 2}, {}});
       },
       false, {100, 101}},
      {"a blocked hour ends the block", [](solver::SolverInput& in) { in.classes[0].lessons[0].blocked_lesson_hours = {101}; },
       false, {}},
  };
  for (const auto& c : cases) {
    // Unchanged, this input has the starts 100 and 101 for a block of two, and each case shows
    // what its change takes away. It has no boundary after 101, unlike the input above.
    solver::SolverInput changed = make_input({make_class(1, {100, 101, 102}, {make_lesson(1, 1, 2, {2}, 5)})}, {100, 101, 102});
    c.change(changed);
    // The context is built after the change, since it is derived from the fixed hours that most
    // cases add.
    const HourContext context = build_hour_context(changed);
    EXPECT_EQ(lesson_block_start_hours(context, changed.classes[0], changed.classes[0].lessons[0], 2, c.include_pinned),
              c.starts)
        << c.what;
  }
}

}  // namespace
}  // namespace orv::precheck
