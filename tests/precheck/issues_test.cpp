// The JSON form of every issue kind: one row per kind, in declaration order, with the
// text the interface receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/precheck/issues.h"

namespace orv::precheck {
namespace {

// One row of the table: an issue and the exact text it must become. There is no separate label,
// because the JSON itself starts with the kind and is printed when the position check fails.
struct KindCase {
  // The variant over all the kinds. A row can start with a plain struct such as NoLessons{}
  // because the struct converts to the variant, and the position it takes there is what the test
  // below compares with the row number.
  PrecheckIssue issue;
  std::string json;
};

// Shared by the lesson_min_gap_no_fit row. The rule is written as a nested object with its four
// keys, and its unset last field must appear as "class_id":null rather than be left out. The mixed
// rule further down is written out in place to show the other three fields as null.
const MinGapRule kRule{MinGapSource::Subject, 2, 7, std::nullopt};

// The order of the rows matters: each must stand at its kind's position in the variant, so a new
// kind needs its row at the same place and not simply at the end. The structs are filled by
// position, so two swapped numbers would still compile; where the values in a row differ, the swap
// shows up in the text. The numbers are written by hand and no check computes them. In
// class_day_fill, for example, the slack of -2 is 30 - 32, but the row itself has to state it.
std::vector<KindCase> kind_cases() {
  return {
      {NoLessons{}, R"({"kind":"no_lessons"})"},
      {TeacherLessonsNoRoom{4, {{1, 2, 3}, {5, 6, 7}}, 9, 8},
       R"({"kind":"teacher_lessons_no_room","teacher_id":4,"lessons":[{"class_id":1,"subject_id":2,"class_lesson_id":3},{"class_id":5,"subject_id":6,"class_lesson_id":7}],"required":9,"available":8})"},
      {ClassDayFill{1, 30, 32, -2, {{0, 7, 5, {3, 4}}, {1, 6, 6, {}}}},
       R"({"kind":"class_day_fill","class_id":1,"capacity":30,"demand":32,"slack":-2,"days":[{"day":0,"hours":7,"fillable":5,"subject_ids":[3,4]},{"day":1,"hours":6,"fillable":6,"subject_ids":[]}]})"},
      {ClassLessonsNoRoom{2, {3, 5}, 6, 3},
       R"({"kind":"class_lessons_no_room","class_id":2,"subject_ids":[3,5],"required":6,"available":3})"},
      {ClassOddDayBlocks{1, 32, 30, 2, {0, 3}, {7, 5}, 1, {3}},
       R"({"kind":"class_odd_day_blocks","class_id":1,"capacity":32,"demand":30,"slack":2,"odd_days":[0,3],"odd_day_hours":[7,5],"coverable":1,"unreachable_days":[3]})"},
      {TeacherSupplyShortage{{0, 1}, false, {1, 2}, 12, 10},
       R"({"kind":"teacher_supply_shortage","days":[0,1],"whole_week":false,"class_ids":[1,2],"need":12,"avail":10})"},
      {TeacherDayLoadInfeasible{3, 20, DayLoadCause::DailyMin, std::nullopt, {{0, 6}, {1, 4}}, 6, std::nullopt, 4,
                                true, 3, std::nullopt, 2, {{2, 1}}},
       R"({"kind":"teacher_day_load_infeasible","teacher_id":3,"required":20,"cause":"daily_min","available":null,"days":[{"day":0,"max_load":6},{"day":1,"max_load":4}],"daily_max":6,"min_days":null,"max_days":4,"no_consecutive":true,"daily_min":3,"max_free":null,"forced_free":2,"free_days":[{"day":2,"free":1}]})"},
      {TeacherDayTotalsInfeasible{{1, 2}, 14, 3, std::nullopt, {5, 6}},
       R"({"kind":"teacher_day_totals_infeasible","days":[1,2],"need":14,"below":3,"above":null,"teacher_ids":[5,6]})"},
      {LockOffClassHours{{{1, 2, 3, {405, 406}, true}}},
       R"({"kind":"lock_off_class_hours","items":[{"class_id":1,"subject_id":2,"class_lesson_id":3,"hours":[405,406],"from_placement":true}]})"},
      {ParallelLinkInconsistent{1, 2, 3, ParallelLinkReason::PinnedApart},
       R"({"kind":"parallel_link_inconsistent","class_id":1,"subject_a":2,"subject_b":3,"reason":"pinned_apart"})"},
      {LessonGroupInconsistent{2, {1, 3}, 1, 3},
       R"({"kind":"lesson_group_inconsistent","subject_id":2,"class_ids":[1,3],"class_a":1,"class_b":3})"},
      {HourTeacherShortage{{{101, 4, 3}}, {{100, 2, 5}, {101, 4, 3}}},
       R"({"kind":"hour_teacher_shortage","hours":[{"hour":101,"need":4,"avail":3}],"table":[{"hour":100,"need":2,"avail":5},{"hour":101,"need":4,"avail":3}]})"},
      {ClassCapacity{1, 34, 30, ClassCapacityCulprit{7, std::nullopt, 10, {4, 5}}},
       R"({"kind":"class_capacity","class_id":1,"required":34,"available":30,"culprit":{"teacher_id":7,"hours":10,"class_lesson_ids":[4,5]}})"},
      {TeacherCapacity{5, 30, 28, 2},
       R"({"kind":"teacher_capacity","teacher_id":5,"required":30,"available":28,"pinned":2})"},
      {TeacherDailyMax{5, 4, 22, 20},
       R"({"kind":"teacher_daily_max","teacher_id":5,"daily_max":4,"required":22,"available":20})"},
      {ClassroomCapacity{2, 41, 40}, R"({"kind":"classroom_capacity","classroom_id":2,"required":41,"available":40})"},
      {BlockTooLong{1, 3, 3, 2}, R"({"kind":"block_too_long","class_id":1,"subject_id":3,"block":3,"max_run":2})"},
      {LessonNoRoom{12, 3, 6, 4}, R"({"kind":"lesson_no_room","class_id":12,"subject_id":3,"required":6,"available":4})"},
      {TeacherMaxDaysInfeasible{5, 2, 20, 16},
       R"({"kind":"teacher_max_days_infeasible","teacher_id":5,"max_days":2,"required":20,"available":16})"},
      {TeacherMinDaysInfeasible{5, 4, 3},
       R"({"kind":"teacher_min_days_infeasible","teacher_id":5,"min_days":4,"spreadable":3})"},
      {LessonDaysInfeasible{1, 2, 6, 5, 1},
       R"({"kind":"lesson_days_infeasible","class_id":1,"subject_id":2,"required":6,"available":5,"block":1})"},
      {SplitTeacherDaysInfeasible{1, 5, {2, 3}, 6, 5},
       R"({"kind":"split_teacher_days_infeasible","class_id":1,"teacher_id":5,"subject_ids":[2,3],"required":6,"available":5})"},
      {SplitGroupDaysInfeasible{1, {2, 3}, 6, 5},
       R"({"kind":"split_group_days_infeasible","class_id":1,"subject_ids":[2,3],"required":6,"available":5})"},
      {GroupNoCommonSlot{2, {1, 3}, 4, 3},
       R"({"kind":"group_no_common_slot","subject_id":2,"class_ids":[1,3],"required":4,"available":3})"},
      {GroupLockMismatch{2, {1, 3}, 1, {100}, 3, {101}, false},
       R"({"kind":"group_lock_mismatch","subject_id":2,"class_ids":[1,3],"class_a":1,"hours_a":[100],"class_b":3,"hours_b":[101],"from_placement":false})"},
      {GroupPinBlockedHour{2, {1, 3}, 3, 104, true},
       R"({"kind":"group_pin_blocked_hour","subject_id":2,"class_ids":[1,3],"class_id":3,"hour":104,"from_placement":true})"},
      {TeacherNoConsecutiveDaysInfeasible{5, 4, 3},
       R"({"kind":"teacher_no_consecutive_days_infeasible","teacher_id":5,"required":4,"available":3})"},
      {LessonSplitNoFit{1, 2, 3}, R"({"kind":"lesson_split_no_fit","class_id":1,"subject_id":2,"day":3})"},
      {SplitTeacherSameDayPinned{1, 5, 2, 3, 4, false},
       R"({"kind":"split_teacher_same_day_pinned","class_id":1,"teacher_id":5,"day":2,"subject_a":3,"subject_b":4,"from_placement":false})"},
      {SplitGroupSameDayPinned{1, 2, 3, 4, true},
       R"({"kind":"split_group_same_day_pinned","class_id":1,"day":2,"subject_a":3,"subject_b":4,"from_placement":true})"},
      {TeacherMinDaysPinned{5, 4, 1, 3, false},
       R"({"kind":"teacher_min_days_pinned","teacher_id":5,"min_days":4,"pinned_days":1,"reachable":3,"from_placement":false})"},
      {LessonBlockOverDailyMax{1, 2, 5, 3, 2},
       R"({"kind":"lesson_block_over_daily_max","class_id":1,"subject_id":2,"teacher_id":5,"block":3,"daily_max":2})"},
      {TeacherDailyMaxPinned{5, 1, 4, 5, true},
       R"({"kind":"teacher_daily_max_pinned","teacher_id":5,"day":1,"daily_max":4,"pinned":5,"from_placement":true})"},
      {TeacherDailyMinOverMax{5, 6, 4},
       R"({"kind":"teacher_daily_min_over_max","teacher_id":5,"daily_min":6,"daily_max":4})"},
      {TeacherDailyMinLoad{5, 3, 2}, R"({"kind":"teacher_daily_min_load","teacher_id":5,"daily_min":3,"required":2})"},
      {TeacherDailyMinPinned{5, 2, 3, 1, 2, false},
       R"({"kind":"teacher_daily_min_pinned","teacher_id":5,"day":2,"daily_min":3,"pinned":1,"available":2,"from_placement":false})"},
      {TeacherMaxDaysPinned{5, 2, 3, true},
       R"({"kind":"teacher_max_days_pinned","teacher_id":5,"max_days":2,"pinned_days":3,"from_placement":true})"},
      {TeacherNoConsecutivePinned{5, 1, 2, false},
       R"({"kind":"teacher_no_consecutive_pinned","teacher_id":5,"day_a":1,"day_b":2,"from_placement":false})"},
      {LessonMinGapPinned{1, 2, 2, 0, 1, true},
       R"({"kind":"lesson_min_gap_pinned","class_id":1,"subject_id":2,"min_gap":2,"day_a":0,"day_b":1,"from_placement":true})"},
      {LessonMinGapNoFit{7, {1, 2}, {10, 11}, {2, 2, 1}, kRule, MinGapCause::Days, 3, 5, {0, 2, 4}},
       R"({"kind":"lesson_min_gap_no_fit","subject_id":7,"class_ids":[1,2],"class_lesson_ids":[10,11],"pattern":[2,2,1],"rule":{"source":"subject","min_gap":2,"subject_id":7,"class_id":null},"cause":"days","need_days":3,"week_days":5,"days":[0,2,4]})"},
      {LessonMinGapDaysOverload{std::nullopt, 1, {0, 1}, 9, 8, std::nullopt, {10}, true,
                                MinGapRule{MinGapSource::Mixed, std::nullopt, std::nullopt, std::nullopt}, std::nullopt,
                                {0}, 5},
       R"({"kind":"lesson_min_gap_days_overload","teacher_id":null,"class_id":1,"days":[0,1],"required":9,"available":8,"daily_max":null,"class_lesson_ids":[10],"whole":true,"rule":{"source":"mixed","min_gap":null,"subject_id":null,"class_id":null},"pattern_blocks":null,"pattern_days":[0],"week_days":5})"},
      {TeacherMaxGapPinned{5, 1, 1, 2, false},
       R"({"kind":"teacher_max_gap_pinned","teacher_id":5,"day":1,"max_gap":1,"gap":2,"from_placement":false})"},
      {TeacherWeeklyFreePinned{5, 3, 4, true},
       R"({"kind":"teacher_weekly_free_pinned","teacher_id":5,"max_free":3,"forced":4,"from_placement":true})"},
      {LessonLockBlockNoFit{1, 2, 103, 1, 2, 104, true},
       R"({"kind":"lesson_lock_block_no_fit","class_id":1,"subject_id":2,"hour":103,"span":1,"block":2,"blocked_hour":104,"nosplit":true})"},
      {PinnedConflict{PinnedResource::Classroom, 2, 101, {3, 4}, false},
       R"({"kind":"pinned_conflict","resource":"classroom","entity_id":2,"hour":101,"class_lesson_ids":[3,4],"from_placement":false})"},
      {LessonLockPatternMismatch{1, 2, 3, 3, 1, 2, {2, 2}, true},
       R"({"kind":"lesson_lock_pattern_mismatch","class_id":1,"subject_id":2,"day":3,"span":3,"days_pinned":1,"blocks":2,"pattern":[2,2],"from_placement":true})"},
      {ClassDayParity{1, 32, 32, 2, {7, 7}, 0, 0},
       R"({"kind":"class_day_parity","class_id":1,"capacity":32,"demand":32,"odd_days":2,"odd_day_hours":[7,7],"odd_blocks":0,"slack":0})"},
  };
}

// Three conditions work together here: as many rows as variant alternatives, a fixed total, and
// each row at its own index. The text comparison is byte for byte, so key order, the absence of
// spaces and the spelling of every key are part of what is tested.
TEST(PrecheckIssueJson, EveryKindIsWrittenWithItsFieldsInOrder) {
  const std::vector<KindCase> cases = kind_cases();
  // Stops the test when a kind has been added to the variant without a row, or the reverse. Going
  // on would compare shifted rows and bury the cause under many failures.
  ASSERT_EQ(cases.size(), std::variant_size_v<PrecheckIssue>);
  // The count above follows the variant, so dropping a kind together with its row would still pass
  // it. The literal number makes such a change visible and has to be updated by hand whenever the
  // set of kinds changes.
  ASSERT_EQ(cases.size(), 47u);
  // The checks inside the loop are EXPECT and not ASSERT, so one wrong row does not hide the
  // result of the rows after it.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Row i is the kind at position i, so the table covers every kind exactly once.
    EXPECT_EQ(cases[i].issue.index(), i) << cases[i].json;
    // A new string for each row keeps the texts of two issues apart, whether the writer appends to
    // its argument or replaces it.
    std::string out;
    // This writes a single issue as a bare object. The brackets and commas of a list come from
    // precheck_issues_to_json, which the next test covers.
    write_precheck_issue_json(cases[i].issue, out);
    EXPECT_EQ(out, cases[i].json) << "kind #" << i << " " << kind_of(cases[i].issue);
  }
}

// Absent values take two forms, and a reader of the JSON depends on the difference. A missing
// culprit, or the unused id inside a culprit, leaves its key out entirely, while the limits of the
// day-load issue keep their keys and are written as null. An available value of 0 is present and
// must stay 0, not turn into null.
TEST(PrecheckIssueJson, OptionalPartsAndListForm) {
  // Each case holds a whole list, because the list function is what is under test, including the
  // empty list that must give "[]". In the last case the slack is not capacity minus demand: 0 -
  // INT64_MAX would be one more than INT64_MIN. The expected text therefore shows that fields are
  // written as given and not worked out again. INT64_MIN also has no positive counterpart in 64
  // bits, so its digits cannot be reached by negating the signed value.
  struct Case {
    PrecheckIssues list;
    std::string json;
  } cases[] = {
      {{}, "[]"},
      // Without a culprit class_capacity has exactly its four keys.
      {{ClassCapacity{1, 9, 8, std::nullopt}}, R"([{"kind":"class_capacity","class_id":1,"required":9,"available":8}])"},
      // A classroom culprit leaves teacher_id out.
      {{ClassCapacity{1, 9, 8, ClassCapacityCulprit{std::nullopt, 4, 6, {2}}}},
       R"([{"kind":"class_capacity","class_id":1,"required":9,"available":8,"culprit":{"classroom_id":4,"hours":6,"class_lesson_ids":[2]}}])"},
      // Every limit of the day-load issue is written, as null when absent, lists even when empty.
      {{TeacherDayLoadInfeasible{3, 2, DayLoadCause::WorkDays, 0, {}, std::nullopt, std::nullopt, std::nullopt, false,
                                 std::nullopt, std::nullopt, std::nullopt, {}}},
       R"([{"kind":"teacher_day_load_infeasible","teacher_id":3,"required":2,"cause":"work_days","available":0,"days":[],"daily_max":null,"min_days":null,"max_days":null,"no_consecutive":false,"daily_min":null,"max_free":null,"forced_free":null,"free_days":[]}])"},
      // Negative and extreme integers keep their sign and digits; issues are separated by commas.
      {{NoLessons{}, ClassDayFill{1, 0, INT64_MAX, INT64_MIN, {}}},
       R"([{"kind":"no_lessons"},{"kind":"class_day_fill","class_id":1,"capacity":0,"demand":9223372036854775807,"slack":-9223372036854775808,"days":[]}])"},
  };
  // The cases carry no label, so a failure is recognised by the two strings it prints.
  for (const auto& c : cases) EXPECT_EQ(precheck_issues_to_json(c.list), c.json);
}

// The table of kinds uses only some values of each enum, such as DailyMin, WorkDays, PinnedApart,
// Classroom and Mixed. The values checked here do not occur in it, so a changed spelling of one of
// them would otherwise go unnoticed.
TEST(PrecheckIssueJson, EveryFixedWord) {
  // word is called with several enum types, and the type of the argument selects the set of words.
  EXPECT_EQ(word(DayLoadCause::Blocks), "blocks");
  EXPECT_EQ(word(DayLoadCause::WeeklyFree), "weekly_free");
  EXPECT_EQ(word(MinGapCause::Week), "week");
  EXPECT_EQ(word(ParallelLinkReason::Resource), "resource");
  EXPECT_EQ(word(ParallelLinkReason::Split), "split");
  EXPECT_EQ(word(ParallelLinkReason::Pattern), "pattern");
  EXPECT_EQ(word(ParallelLinkReason::Incompatible), "incompatible");
  // PinnedResource and MinGapSource both have a Class value with the same text. They end up under
  // different keys, "resource" and "source", so each is checked separately.
  EXPECT_EQ(word(PinnedResource::Class), "class");
  EXPECT_EQ(word(PinnedResource::Teacher), "teacher");
  EXPECT_EQ(word(MinGapSource::Class), "class");
  EXPECT_EQ(word(MinGapSource::Global), "global");
}

}  // namespace
}  // namespace orv::precheck
