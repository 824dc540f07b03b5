// The records of grid editing, placement, views and the audit words: the two inputs,
// and the exact JSON of blockers, warnings, cells and sheets.
#include <gtest/gtest.h>

#include "core/models/audit.h"
#include "core/models/grid.h"
#include "core/models/placement.h"
#include "support/record_cases.h"

namespace orv {
namespace {

using test::expect_reads;
using test::expect_round_trip;
using test::expect_text_reads;

// Pins the JSON form of the grid records, both what is accepted as input and what is written as an
// answer. Inputs go through expect_reads, which pairs a JSON text with either "ok" and the record
// written back or the exact error message. Answers are built in C++, mostly by position, and their
// compact JSON is compared as a string, so a renamed, reordered or dropped key fails the test. The
// tests share no state and can run in any order.
TEST(GridRecords, ScheduleAssignmentInput) {
  // A record may come as an object or as an array in field order, and unknown keys such as
  // scheduleId are dropped. The hour is not range-checked while reading: -5 comes through
  // unchanged. When both values are bad, class_subject_id is reported although hour stands first
  // in the text.
  expect_reads<ScheduleAssignmentInput>({
      {R"({"class_subject_id":4,"hour":102})", R"(ok {"class_subject_id":4,"hour":102})"},
      {R"([4,102])", R"(ok {"class_subject_id":4,"hour":102})"},
      {R"({"class_subject_id":4,"hour":-5,"scheduleId":1})", R"(ok {"class_subject_id":4,"hour":-5})"},
      {R"({"hour":999})", "missing field `class_subject_id`"},
      {R"({"class_subject_id":4})", "missing field `hour`"},
      {R"({"hour":"a","class_subject_id":"b"})", R"(invalid type: string "b", expected i64)"},
      {R"([4])", "invalid length 1, expected struct ScheduleAssignmentInput with 2 elements"},
      {R"([4,102,0])", "invalid length 3, expected fewer elements in array"},
      {R"(102)", "invalid type: integer `102`, expected struct ScheduleAssignmentInput"},
  });
  // The lists of `items` are read element by element; the first bad one fails them all.
  expect_reads<std::vector<ScheduleAssignmentInput>>({
      {R"([])", "ok []"},
      {R"([[4,102],{"class_subject_id":5,"hour":0}])",
       R"(ok [{"class_subject_id":4,"hour":102},{"class_subject_id":5,"hour":0}])"},
      {R"([[4,102],7])", "invalid type: integer `7`, expected struct ScheduleAssignmentInput"},
      {R"({"class_subject_id":4,"hour":102})", "invalid type: map, expected a sequence"},
  });
}

TEST(GridRecords, GridSnapshot) {
  // The lists are taken as they come: [4,102,4] keeps its odd length and its repeated 4. None of
  // the five fields has a default, so an array of 4 is too short and one of 6 too long, even if
  // the sixth value is null. With several fields missing, the first in field order is named, as
  // assignments is when only status is given.
  expect_reads<GridSnapshot>({
      {R"({"assignments":[4,102,4],"class_locks":[7],"teacher_locks":[],"classroom_locks":[],"status":"solved",)"
       R"("extra":{"x":1}})",
       R"(ok {"assignments":[4,102,4],"class_locks":[7],"teacher_locks":[],"classroom_locks":[],"status":"solved"})"},
      {R"([[],[],[],[],"draft"])",
       R"(ok {"assignments":[],"class_locks":[],"teacher_locks":[],"classroom_locks":[],"status":"draft"})"},
      {R"({"assignments":[],"class_locks":[],"teacher_locks":[],"classroom_locks":[]})", "missing field `status`"},
      {R"({"status":"draft"})", "missing field `assignments`"},
      {R"({"assignments":[],"class_locks":[],"teacher_locks":[],"classroom_locks":[],"status":1})",
       "invalid type: integer `1`, expected a string"},
      {R"([[],[],[],[]])", "invalid length 4, expected struct GridSnapshot with 5 elements"},
      {R"([[],[],[],[],"draft",null])", "invalid length 6, expected fewer elements in array"},
  });
  // A repeated key is an error instead of the last value winning. Column 26 is the closing quote
  // of the second "status", so the reading stops before its value.
  expect_text_reads<GridSnapshot>({
      {R"({"status":"draft","status":"solved"})", "duplicate field `status` at line 1 column 26"},
  });
  // Empty lists are written as [] and not left out, which matters because the reader requires all
  // five keys.
  expect_round_trip(GridSnapshot{{}, {}, {}, {}, "draft"},
                    R"({"assignments":[],"class_locks":[],"teacher_locks":[],"classroom_locks":[],"status":"draft"})");
  // The four lists hold different numbers, so two swapped fields would show. Their order is kept
  // and not sorted: 7 stays before 0.
  expect_round_trip(GridSnapshot{{4, 5, 9, 102}, {7, 0}, {5, 1}, {8, 2}, "solved"},
                    R"({"assignments":[4,5,9,102],"class_locks":[7,0],"teacher_locks":[5,1],"classroom_locks":[8,2],)"
                    R"("status":"solved"})");
}

// A blocker is written as a flat object whose "kind" comes first, followed by the fields of that
// kind. Only group_member_blocked holds another blocker, under "inner", and that one is written by
// the same rule to any depth; the last case goes two levels down.
TEST(GridRecords, BlockersAreTaggedAndNestWholly) {
  struct Written {
    Blocker blocker;
    const char* json;
  };
  // The fields are filled by position and are mostly plain ids, so swapping two of them would
  // still compile. The differing numbers catch that: in TeacherBusy{5, 4, 7, 3} the 7 must come
  // out as class_id, while in ClassBusy{7, 4, 3} class_id comes first.
  const Written cases[] = {
      {blocker::HourNotInSchoolHours{}, R"({"kind":"hour_not_in_school_hours"})"},
      {blocker::HourNotInClassHours{7}, R"({"kind":"hour_not_in_class_hours","class_id":7})"},
      {blocker::TeacherNotAssigned{}, R"({"kind":"teacher_not_assigned"})"},
      {blocker::ClassBusy{7, 4, 3}, R"({"kind":"class_busy","class_id":7,"class_subject_id":4,"subject_id":3})"},
      {blocker::TeacherBusy{5, 4, 7, 3},
       R"({"kind":"teacher_busy","teacher_id":5,"class_subject_id":4,"class_id":7,"subject_id":3})"},
      {blocker::ClassroomBusy{8, 4, 7, 3},
       R"({"kind":"classroom_busy","classroom_id":8,"class_subject_id":4,"class_id":7,"subject_id":3})"},
      {blocker::LockedEmpty{LockScope::Classroom, 8}, R"({"kind":"locked_empty","scope":"classroom","entity_id":8})"},
      {blocker::GroupMemberBlocked{9, 11, blocker::LockedEmpty{LockScope::Teacher, 5}},
       R"({"kind":"group_member_blocked","class_id":9,"class_subject_id":11,)"
       R"("inner":{"kind":"locked_empty","scope":"teacher","entity_id":5}})"},
      {blocker::GroupMemberBlocked{9, 11, blocker::GroupMemberBlocked{10, 12, blocker::HourNotInClassHours{10}}},
       R"({"kind":"group_member_blocked","class_id":9,"class_subject_id":11,)"
       R"("inner":{"kind":"group_member_blocked","class_id":10,"class_subject_id":12,)"
       R"("inner":{"kind":"hour_not_in_class_hours","class_id":10}}})"},
  };
  for (const Written& c : cases) EXPECT_EQ(codec::to_compact(c.blocker), c.json);

  // A copy owns its own inner blocker and compares by content.
  Blocker original = blocker::GroupMemberBlocked{9, 11, blocker::ClassBusy{9, 2, 3}};
  Blocker copy = original;
  // The two inner blockers are separate objects, so this holds only if the comparison looks at
  // what they contain and not at where they are.
  EXPECT_EQ(copy, original);
  // Writes through the copy's inner blocker, from subject 3 to 4. If the copy shared it with the
  // original, both would change and still compare equal. std::get throws if the blocker is of
  // another kind.
  std::get<blocker::ClassBusy>(*std::get<blocker::GroupMemberBlocked>(copy).inner).subject_id = 4;
  EXPECT_NE(copy, original);
  // The original must still show subject 3 after the change to the copy.
  EXPECT_EQ(codec::to_compact(original),
            R"({"kind":"group_member_blocked","class_id":9,"class_subject_id":11,)"
            R"("inner":{"kind":"class_busy","class_id":9,"class_subject_id":2,"subject_id":3}})");
}

TEST(GridRecords, WarningsAndPlacementAnswers) {
  struct Written {
    PlacementWarning warning;
    const char* json;
  };
  // An absent teacher is written as null and its key stays. Lists inside a warning keep their
  // order, so pattern [2,2] and spans [1,3] can be compared by the reader of the JSON; both add up
  // to 4 hours, and only the blocks differ.
  const Written cases[] = {
      {warning::BlockedHour{ConstraintScope::ClassSubject, 7, 3, std::nullopt, true},
       R"({"kind":"blocked_hour","scope":"class_subject","class_id":7,"subject_id":3,"teacher_id":null,"soft":true})"},
      {warning::PatternDayOverflow{3, 2}, R"({"kind":"pattern_day_overflow","day_hours":3,"max_block":2})"},
      {warning::PatternDaysExceeded{4, 3}, R"({"kind":"pattern_days_exceeded","days":4,"max_days":3})"},
      {warning::PatternBlockMismatch{{2, 2}, {1, 3}},
       R"({"kind":"pattern_block_mismatch","pattern":[2,2],"spans":[1,3]})"},
      {warning::NoSplitBoundary{103}, R"({"kind":"no_split_boundary","hour":103})"},
      {warning::TeacherDailyMax{5, 6, 7}, R"({"kind":"teacher_daily_max","teacher_id":5,"daily_max":6,"day_hours":7})"},
      {warning::SplitSameTeacher{7, 5, 2},
       R"({"kind":"split_same_teacher","class_id":7,"teacher_id":5,"other_subject_id":2})"},
      {warning::SplitGroupName{7, 2}, R"({"kind":"split_group_name","class_id":7,"other_subject_id":2})"},
  };
  for (const Written& c : cases) EXPECT_EQ(codec::to_compact(c.warning), c.json);

  // Without a group the key is written as null, and with no hours the map is an empty object, not
  // an empty array.
  LessonPlacements anywhere{4, std::nullopt, {}};
  EXPECT_EQ(codec::to_compact(anywhere), R"({"class_subject_id":4,"group":null,"hours":{}})");

  LessonPlacements grouped{4, LessonGroupRef{6, {4, 11}, {7, 9}}, {}};
  // An entry holds the blockers first and the warnings second. The three hours are added out of
  // order on purpose, and between them they cover blockers alone, warnings alone and both.
  grouped.hours[100] = {{blocker::HourNotInSchoolHours{}}, {}};
  grouped.hours[12] = {{}, {warning::NoSplitBoundary{12}}};
  grouped.hours[5] = {{blocker::TeacherNotAssigned{}}, {warning::SplitGroupName{7, 2}}};
  // JSON keys are strings, but the hours are ordered as numbers: 5, 12, 100. Sorted as text, "100"
  // would come first. An empty side is still written as [].
  EXPECT_EQ(codec::to_compact(grouped),
            R"({"class_subject_id":4,"group":{"lesson_group_id":6,"member_class_subject_ids":[4,11],"class_ids":[7,9]},)"
            R"("hours":{"5":{"blockers":[{"kind":"teacher_not_assigned"}],)"
            R"("warnings":[{"kind":"split_group_name","class_id":7,"other_subject_id":2}]},)"
            R"("12":{"blockers":[],"warnings":[{"kind":"no_split_boundary","hour":12}]},)"
            R"("100":{"blockers":[{"kind":"hour_not_in_school_hours"}],"warnings":[]}}})");

  // The created assignments carry their stored form with id and timestamps, and a placement can
  // succeed and still bring warnings.
  PlacementResult placed{{{1, 4, 4, 102, "c", "u"}}, {warning::PatternDaysExceeded{4, 3}}};
  EXPECT_EQ(codec::to_compact(placed),
            R"({"created":[{"id":1,"schedule_id":4,"class_subject_id":4,"hour":102,"created_at":"c","updated_at":"u"}],)"
            R"("warnings":[{"kind":"pattern_days_exceeded","days":4,"max_days":3}]})");
  // A negative count passes through unchanged, so these counts are signed.
  expect_round_trip(ClearPinsResult{-1, 2}, R"({"assignments":-1,"locks":2})");
  // This is 2^64 - 1, the largest unsigned 64-bit value. Passing through a signed integer or a
  // double on the way would change it.
  expect_round_trip(RestoreCounts{18446744073709551615u, 0}, R"({"assignments":18446744073709551615,"locks":0})");
}

TEST(GridRecords, CellsViewsSheetsAndPrintData) {
  // A plain assigned cell: no group, no classroom, locked, and both trailing lists empty. These
  // must still appear in the JSON as null and [].
  cell::Assigned math{4, 7, "9-A", 3, "Matematik", "MAT", std::nullopt, {{5, "Ayşe", "AY"}}, {}, true, {}, {}};
  cell::Assigned english{11, 7, "9-A", 2, "İngilizce", "İNG", "A", {}, {{8, "Lab", "L1"}}, false, {}, {}};
  // A parallel or conflicting lesson is a shorter record than the cell itself: it has no is_locked
  // and no lists of its own, so cells do not nest further. Both entries must be added before the
  // view is filled, because the map takes a copy of the cell.
  english.parallel.push_back({12, 7, "9-A", 6, "Almanca", "ALM", "B", {}, {}});
  english.conflicts.push_back({13, 9, "9-C", 3, "Matematik", "MAT", std::nullopt, {{5, "Ayşe", "AY"}}, {}});

  ScheduleView view;
  // The hours are given out of order and must come out as 0, 1, 5, 12, 100. Off, free and
  // locked-empty cells carry nothing but their kind.
  view.grid.cells = {{100, math}, {5, cell::Free{}}, {12, english}, {0, cell::Off{}}, {1, cell::LockedEmpty{}}};
  view.class_subjects.push_back({4, 7, 3, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "c", "u"});
  EXPECT_EQ(codec::to_compact(view),
            R"({"grid":{"cells":{"0":{"kind":"off"},"1":{"kind":"locked_empty"},"5":{"kind":"free"},)"
            R"("12":{"kind":"assigned","class_subject_id":11,"class_id":7,"class_name":"9-A","subject_id":2,)"
            R"("subject_name":"İngilizce","subject_code":"İNG","group_name":"A","teachers":[],)"
            R"("classrooms":[{"id":8,"name":"Lab","code":"L1"}],"is_locked":false,)"
            R"("parallel":[{"class_subject_id":12,"class_id":7,"class_name":"9-A","subject_id":6,)"
            R"("subject_name":"Almanca","subject_code":"ALM","group_name":"B","teachers":[],"classrooms":[]}],)"
            R"("conflicts":[{"class_subject_id":13,"class_id":9,"class_name":"9-C","subject_id":3,)"
            R"("subject_name":"Matematik","subject_code":"MAT","group_name":null,)"
            R"("teachers":[{"id":5,"name":"Ayşe","code":"AY"}],"classrooms":[]}]},)"
            R"("100":{"kind":"assigned","class_subject_id":4,"class_id":7,"class_name":"9-A","subject_id":3,)"
            R"("subject_name":"Matematik","subject_code":"MAT","group_name":null,)"
            R"("teachers":[{"id":5,"name":"Ayşe","code":"AY"}],"classrooms":[],"is_locked":true,)"
            R"("parallel":[],"conflicts":[]}}},)"
            R"("class_subjects":[{"id":4,"class_id":7,"subject_id":3,"group_id":null,"parallel_link_id":null,)"
            R"("weekly_hours":null,"pattern":null,"created_at":"c","updated_at":"u"}]})");

  // The day number is stored and not taken from the position: the second header is day 4. Each
  // header has its own list of periods, so days may differ in length.
  std::vector<DayHeader> days{{0, {0, 1}}, {4, {0}}};
  // Cells are not matched against the headers. Hour 401 is day 4, period 1, which the header above
  // does not list, and it is written all the same.
  GridRow row{5, "Ayşe", "AY", {{401, cell::Free{}}, {1, cell::Off{}}}};
  EXPECT_EQ(codec::to_compact(ScheduleSheet{days, {row}}),
            R"({"days":[{"day":0,"periods":[0,1]},{"day":4,"periods":[0]}],)"
            R"("rows":[{"id":5,"name":"Ayşe","code":"AY","cells":{"1":{"kind":"off"},"401":{"kind":"free"}}}]})");
  EXPECT_EQ(codec::to_compact(PrintData{"Güz", days, {}}),
            R"({"schedule_name":"Güz","days":[{"day":0,"periods":[0,1]},{"day":4,"periods":[0]}],"entities":[]})");
  // A sheet without content still has both keys, so a client can loop over them without asking
  // whether they exist.
  EXPECT_EQ(codec::to_compact(ScheduleSheet{}), R"({"days":[],"rows":[]})");
}

// These enums travel as lower-case words with underscores, never as numbers. The words are part of
// the JSON contract: renaming an enumerator in C++ must not change them. Writing them as a list
// checks a whole enum in one comparison.
TEST(GridRecords, AuditWords) {
  EXPECT_EQ(codec::to_compact(std::vector<ConstraintScope>{ConstraintScope::Global, ConstraintScope::Class,
                                                           ConstraintScope::Subject, ConstraintScope::ClassSubject,
                                                           ConstraintScope::Teacher}),
            R"(["global","class","subject","class_subject","teacher"])");
  EXPECT_EQ(codec::to_compact(std::vector<FocusView>{FocusView::Teacher, FocusView::Class, FocusView::Classroom}),
            R"(["teacher","class","classroom"])");
  EXPECT_EQ(codec::to_compact(std::vector<PatternBrokenReason>{PatternBrokenReason::DayOverflow,
                                                               PatternBrokenReason::DaysExceeded,
                                                               PatternBrokenReason::BlockMismatch}),
            R"(["day_overflow","days_exceeded","block_mismatch"])");
  EXPECT_EQ(codec::to_compact(std::vector<LockScope>{LockScope::Class, LockScope::Teacher, LockScope::Classroom}),
            R"(["class","teacher","classroom"])");
}

}  // namespace
}  // namespace orv
