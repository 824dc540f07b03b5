// The records of timetable versions and their rules: inputs with their presence rules
// and array forms, and the exact JSON of the answers.
#include <gtest/gtest.h>

#include "core/models/schedules.h"
#include "support/record_cases.h"

namespace orv {
namespace {

using test::expect_reads;
using test::expect_round_trip;
using test::expect_text_reads;

// Of the three keys, `name` must be present and must be a string, while both dates may be left
// out. The dates are plain text at this level: "dün" and "x" are read without complaint, so a
// caller that needs real dates has to check them itself.
TEST(ScheduleRecords, ScheduleInputAndCopy) {
  // One expected record for an absent key, a key set to null and an array that stops early. The
  // reader keeps no trace of which form came in, and the answer writes both dates as null rather
  // than dropping them.
  constexpr const char* kDraft = R"(ok {"name":"Güz","effective_from":null,"effective_to":null})";
  // Length errors come in two wordings. An array that lacks a required element names the struct
  // and its full size, so `[]` gives length 0 against 3. One with too many elements is refused
  // even if the extra one is null, as the four-element case shows.
  expect_reads<ScheduleInput>({
      {R"({"name":"Güz"})", kDraft},
      {R"({"name":"Güz","effective_from":null})", kDraft},
      {R"(["Güz"])", kDraft},
      {R"(["Güz","2024-09-09"])", R"(ok {"name":"Güz","effective_from":"2024-09-09","effective_to":null})"},
      {R"({"name":"Güz","effective_from":"dün","effective_to":"x"})",
       R"(ok {"name":"Güz","effective_from":"dün","effective_to":"x"})"},
      {R"({"name":null})", "invalid type: null, expected a string"},
      {R"({"name":"Güz","effective_to":5})", "invalid type: integer `5`, expected a string"},
      {R"({})", "missing field `name`"},
      {R"([])", "invalid length 0, expected struct ScheduleInput with 3 elements"},
      {R"(["Güz",null,null,null])", "invalid length 4, expected fewer elements in array"},
  });
  // The copy flags have no default, so a client must send all three. When several keys are absent,
  // the first in the record's own order is reported: `{"copy_configs":true}` complains about
  // `name`, not `copy_assignments`. The number 0 is not taken as false, and an array needs all
  // four elements.
  expect_reads<CopyScheduleInput>({
      {R"({"name":"Kopya","copy_assignments":true,"copy_locks":false,"copy_configs":true})",
       R"(ok {"name":"Kopya","copy_assignments":true,"copy_locks":false,"copy_configs":true})"},
      {R"(["Kopya",false,false,false])",
       R"(ok {"name":"Kopya","copy_assignments":false,"copy_locks":false,"copy_configs":false})"},
      {R"({"name":"Kopya","copy_assignments":true,"copy_locks":true})", "missing field `copy_configs`"},
      {R"({"name":"Kopya"})", "missing field `copy_assignments`"},
      {R"({"copy_configs":true})", "missing field `name`"},
      {R"({"name":"K","copy_assignments":true,"copy_locks":0,"copy_configs":true})",
       "invalid type: integer `0`, expected a boolean"},
      {R"(["Kopya",true,true])", "invalid length 3, expected struct CopyScheduleInput with 4 elements"},
  });
}

// An absent or null `validity` reads as no validity, but once an object is given it must hold
// `today`, so `{}` fails where null passes. The status is not checked against a set of known words
// here: "bitti" is read as it stands.
TEST(ScheduleRecords, UpdateWithNestedValidity) {
  constexpr const char* kNothing = R"(ok {"name":null,"status":null,"validity":null})";
  // Keys that may be absent from an object are not all optional in the array form. `[null,null]`
  // passes because the third element, `validity`, has a default, whereas `[null]` fails with
  // length 1 because `status` has none by position. Inside the nested array, `[null,null]` fails
  // at length 2, where `today` belongs.
  expect_reads<ScheduleUpdateInput>({
      {R"({})", kNothing},
      {R"({"validity":null})", kNothing},
      {R"([null,null])", kNothing},
      {R"({"status":"bitti"})", R"(ok {"name":null,"status":"bitti","validity":null})"},
      {R"({"validity":{"today":"2024-09-01"}})",
       R"(ok {"name":null,"status":null,"validity":{"effective_from":null,"effective_to":null,"today":"2024-09-01"}})"},
      {R"({"validity":["2024-09-09",null,"2024-09-01"]})",
       R"(ok {"name":null,"status":null,"validity":{"effective_from":"2024-09-09","effective_to":null,"today":"2024-09-01"}})"},
      {R"(["Yeni","solved",[null,"2025-06-20","2024-09-01"]])",
       R"(ok {"name":"Yeni","status":"solved","validity":{"effective_from":null,"effective_to":"2025-06-20","today":"2024-09-01"}})"},
      {R"({"validity":{}})", "missing field `today`"},
      {R"({"validity":{"effective_from":"2024-09-09"}})", "missing field `today`"},
      {R"({"validity":"x"})", R"(invalid type: string "x", expected struct ValidityInput)"},
      {R"({"validity":5})", "invalid type: integer `5`, expected struct ValidityInput"},
      {R"({"validity":[null,null]})", "invalid length 2, expected struct ValidityInput with 3 elements"},
      {R"({"validity":{"today":null}})", "invalid type: null, expected a string"},
      {R"([null])", "invalid length 1, expected struct ScheduleUpdateInput with 3 elements"},
      {R"([])", "invalid length 0, expected struct ScheduleUpdateInput with 3 elements"},
  });
  // Repeated keys are tested on text, where both occurrences can still be seen. The column is that
  // of the closing quote of the second key: in the first case the second `"today"` fills columns
  // 26 to 32. The repeat is refused on the key alone, before its value matters, at the nested and
  // at the outer level.
  expect_text_reads<ScheduleUpdateInput>({
      {R"({"validity":{"today":"a","today":"b"}})", "duplicate field `today` at line 1 column 32"},
      {R"({"validity":{"today":"a"},"validity":null})", "duplicate field `validity` at line 1 column 36"},
  });
}

// Four keys are required here: the three split flags and `no_split_lesson_hours`. The number
// settings fall back to null, and `teacher_no_consecutive_days` falls back to false when absent
// but refuses an explicit null.
TEST(ScheduleRecords, GlobalConfigInput) {
  // The three required flags as a bare fragment, with neither braces nor a trailing comma, so that
  // it can be placed inside any object built below.
  constexpr const char* kBooleans =
      R"("split_class_same_teacher_lessons":true,"split_class_lesson_groups":false,"split_two_hour_blocks":true)";
  // `rest` must be empty or begin with a comma, otherwise the text is not valid JSON. `obj("")`
  // gives an object with just the three flags, which is how the missing hours are provoked.
  auto obj = [&](std::string_view rest) {
    std::string text = "{";
    text.append(kBooleans).append(rest).append("}");
    return text;
  };
  // The answer for an input with nothing but the required keys. Its key order is also the order of
  // the array form, so moving a member of the record changes both the written text and the meaning
  // of each position.
  const std::string plain =
      R"(ok {"teacher_max_gap":null,"teacher_daily_max_lesson_hour":null,"pattern_min_gap":null,)"
      R"("split_class_same_teacher_lessons":true,"split_class_lesson_groups":false,"split_two_hour_blocks":true,)"
      R"("teacher_min_days":null,"teacher_max_days":null,"teacher_weekly_max_free":null,)"
      R"("teacher_no_consecutive_days":false,"teacher_daily_min_lesson_hour":null,"no_split_lesson_hours":[]})";
  // An unknown key such as `teacherMaxGap` is skipped, leaving `teacher_max_gap` null, and -1 or
  // 99 pass because no range is checked on reading. A wrong value is reported before absent keys:
  // the object with one null flag fails on its type although other required keys are missing too.
  // The number in a length error is the first position that cannot be filled, so five elements
  // fail at 5, the place of `split_two_hour_blocks`.
  expect_reads<ScheduleGlobalConfigInput>({
      {obj(R"(,"no_split_lesson_hours":[])"), plain},
      {obj(R"(,"no_split_lesson_hours":[],"teacher_max_gap":null)"), plain},
      {obj(R"(,"no_split_lesson_hours":[],"teacherMaxGap":3)"), plain},
      {obj(R"(,"no_split_lesson_hours":[],"teacher_max_gap":-1,"teacher_daily_max_lesson_hour":99)"),
       R"(ok {"teacher_max_gap":-1,"teacher_daily_max_lesson_hour":99,"pattern_min_gap":null,)"
       R"("split_class_same_teacher_lessons":true,"split_class_lesson_groups":false,"split_two_hour_blocks":true,)"
       R"("teacher_min_days":null,"teacher_max_days":null,"teacher_weekly_max_free":null,)"
       R"("teacher_no_consecutive_days":false,"teacher_daily_min_lesson_hour":null,"no_split_lesson_hours":[]})"},
      {R"([2,6,1,false,true,false,3,5,10,true,2,[101,305]])",
       R"(ok {"teacher_max_gap":2,"teacher_daily_max_lesson_hour":6,"pattern_min_gap":1,)"
       R"("split_class_same_teacher_lessons":false,"split_class_lesson_groups":true,"split_two_hour_blocks":false,)"
       R"("teacher_min_days":3,"teacher_max_days":5,"teacher_weekly_max_free":10,)"
       R"("teacher_no_consecutive_days":true,"teacher_daily_min_lesson_hour":2,"no_split_lesson_hours":[101,305]})"},
      {R"({"teacher_max_gap":1,"teacher_daily_max_lesson_hour":2,"pattern_min_gap":3})",
       "missing field `split_class_same_teacher_lessons`"},
      {obj(""), "missing field `no_split_lesson_hours`"},
      {obj(R"(,"no_split_lesson_hours":[],"teacher_no_consecutive_days":null)"),
       "invalid type: null, expected a boolean"},
      {obj(R"(,"no_split_lesson_hours":[],"teacher_max_gap":2.5)"), "invalid type: floating point `2.5`, expected i64"},
      {R"({"split_class_same_teacher_lessons":null})", "invalid type: null, expected a boolean"},
      // The five settings after the split flags are defaulted, the hours are not: every
      // array of six to eleven elements misses position 11.
      {R"([null,null,null,true,true,true])", "invalid length 11, expected struct ScheduleGlobalConfigInput with 12 elements"},
      {R"([null,null,null,true,true,true,null,null,null,false,null])",
       "invalid length 11, expected struct ScheduleGlobalConfigInput with 12 elements"},
      {R"([null,null,null,true,true])", "invalid length 5, expected struct ScheduleGlobalConfigInput with 12 elements"},
      {R"([null,null])", "invalid length 2, expected struct ScheduleGlobalConfigInput with 12 elements"},
  });
}

// Unlike in the global settings, the flags in these three inputs may be null, which the record
// keeps distinct from false. Code that uses them must handle three states.
TEST(ScheduleRecords, SubjectClassSubjectAndTeacherConfigInputs) {
  // The hours list is the one required part, in both forms: an object without it is a missing
  // field, and `[null,null]` stops at length 2, its position.
  expect_reads<ScheduleSubjectConfigInput>({
      {R"({"no_split_lesson_hours":[]})",
       R"(ok {"pattern_min_gap":null,"split_two_hour_blocks":null,"no_split_lesson_hours":[]})"},
      {R"([2,false,[3]])", R"(ok {"pattern_min_gap":2,"split_two_hour_blocks":false,"no_split_lesson_hours":[3]})"},
      {R"({"pattern_min_gap":2})", "missing field `no_split_lesson_hours`"},
      {R"({"split_two_hour_blocks":1,"no_split_lesson_hours":[]})", "invalid type: integer `1`, expected a boolean"},
      {R"([null,null])", "invalid length 2, expected struct ScheduleSubjectConfigInput with 3 elements"},
  });
  // An empty object is valid but an empty array is not. Neither member has a default by position,
  // so the array form needs both elements, with null for a value that is not set.
  expect_reads<ScheduleClassSubjectConfigInput>({
      {R"({})", R"(ok {"pattern_min_gap":null,"split_two_hour_blocks":null})"},
      {R"({"pattern_min_gap":2})", R"(ok {"pattern_min_gap":2,"split_two_hour_blocks":null})"},
      {R"([null,true])", R"(ok {"pattern_min_gap":null,"split_two_hour_blocks":true})"},
      {R"([])", "invalid length 0, expected struct ScheduleClassSubjectConfigInput with 2 elements"},
      {R"([2])", "invalid length 1, expected struct ScheduleClassSubjectConfigInput with 2 elements"},
  });
  // `teacher_no_consecutive_days` is null here when absent, where the global input gives false.
  constexpr const char* kNone =
      R"(ok {"teacher_max_gap":null,"teacher_daily_max_lesson_hour":null,"split_class_same_teacher_lessons":null,)"
      R"("teacher_min_days":null,"teacher_max_days":null,"teacher_weekly_max_free":null,)"
      R"("teacher_no_consecutive_days":null,"teacher_daily_min_lesson_hour":null})";
  // The first three elements must be there and the remaining five may be cut off the end, so
  // `[null,null,null]` passes and `[null,null]` does not. A ninth element is refused even when
  // null.
  expect_reads<ScheduleTeacherConfigInput>({
      {R"({})", kNone},
      {R"({"split_class_same_teacher_lessons":null,"teacher_no_consecutive_days":null})", kNone},
      {R"([null,null,null])", kNone},
      {R"([1,6,true,2,4,8,false,1])",
       R"(ok {"teacher_max_gap":1,"teacher_daily_max_lesson_hour":6,"split_class_same_teacher_lessons":true,)"
       R"("teacher_min_days":2,"teacher_max_days":4,"teacher_weekly_max_free":8,)"
       R"("teacher_no_consecutive_days":false,"teacher_daily_min_lesson_hour":1})"},
      {R"([null,null])", "invalid length 2, expected struct ScheduleTeacherConfigInput with 8 elements"},
      {R"([null,null,null,null,null,null,null,null,null])", "invalid length 9, expected fewer elements in array"},
      {R"({"teacher_no_consecutive_days":"evet"})", R"(invalid type: string "evet", expected a boolean)"},
  });
}

// The records are built by position, so a new or moved member shifts the values after it and must
// be followed through each initializer. The timestamps are carried as text without being parsed,
// which is why "c" and "u" survive the trip.
TEST(ScheduleRecords, VersionAnswers) {
  expect_round_trip(Schedule{1, "Güz", "draft", std::nullopt, std::nullopt, false, "c", "u"},
                    R"({"id":1,"name":"Güz","status":"draft","effective_from":null,"effective_to":null,)"
                    R"("has_history":false,"created_at":"c","updated_at":"u"})");
  // A state in which nothing is in force yet but both kinds of version are coming up. The two
  // members left unset must still appear as null keys.
  InForce before;
  before.next_schedule = ValidityRef{1, "Güz", "2024-09-09", std::nullopt};
  // A closed range, set against the open-ended one above, so that `effective_to` is covered with
  // and without a value.
  before.next_duty_schedule = ValidityRef{3, "Nöbet", "2024-09-16", "2025-01-17"};
  expect_round_trip(before,
                    R"({"schedule":null,"duty_schedule":null,)"
                    R"("next_schedule":{"id":1,"name":"Güz","effective_from":"2024-09-09","effective_to":null},)"
                    R"("next_duty_schedule":{"id":3,"name":"Nöbet","effective_from":"2024-09-16",)"
                    R"("effective_to":"2025-01-17"}})");
  // The two lists are independent: 2024-11 has a count without being locked. Both are written in
  // the order given.
  expect_round_trip(ScheduleLocksInfo{{{"2024-10", 3}, {"2024-11", 1}}, {"2024-10"}},
                    R"({"substitutions_by_month":[{"month":"2024-10","count":3},{"month":"2024-11","count":1}],)"
                    R"("locked_puantaj_months":["2024-10"]})");
  // Empty lists are written as `[]`, not as null and not left out.
  expect_round_trip(ScheduleLocksInfo{}, R"({"substitutions_by_month":[],"locked_puantaj_months":[]})");
}

// Stored rows hold flags as integers, and the conversion functions turn them into JSON booleans.
// Whether a null flag becomes false or stays null depends on the record, so the cases cover both.
TEST(ScheduleRecords, SettingAnswersFromStoredRows) {
  // The five empty values after the three zeros include the column for
  // `teacher_no_consecutive_days`. That one comes out as false, while the four number settings
  // around it stay null.
  ScheduleGlobalConfigRow global{4, std::nullopt, std::nullopt, std::nullopt, 0, 0, 0, std::nullopt,
                                 std::nullopt, std::nullopt, std::nullopt, std::nullopt, "c", "u"};
  // The hours are not part of the row. They are passed as a separate argument, and an empty list
  // gives `[]`.
  expect_round_trip(schedule_global_config_from_row(global, {}),
                    R"({"schedule_id":4,"teacher_max_gap":null,"teacher_daily_max_lesson_hour":null,)"
                    R"("pattern_min_gap":null,"split_class_same_teacher_lessons":false,"split_class_lesson_groups":false,)"
                    R"("split_two_hour_blocks":false,"teacher_min_days":null,"teacher_max_days":null,)"
                    R"("teacher_weekly_max_free":null,"teacher_no_consecutive_days":false,)"
                    R"("teacher_daily_min_lesson_hour":null,"no_split_lesson_hours":[],"created_at":"c","updated_at":"u"})");
  // The split flags 1, 0 and 2 must come out as true, false and true: a value other than 0 counts
  // as set, not just 1.
  global = {4, 2, 6, 1, 1, 0, 2, 3, 5, 10, 1, 2, "c", "u"};
  expect_round_trip(schedule_global_config_from_row(global, {101, 305}),
                    R"({"schedule_id":4,"teacher_max_gap":2,"teacher_daily_max_lesson_hour":6,)"
                    R"("pattern_min_gap":1,"split_class_same_teacher_lessons":true,"split_class_lesson_groups":false,)"
                    R"("split_two_hour_blocks":true,"teacher_min_days":3,"teacher_max_days":5,)"
                    R"("teacher_weekly_max_free":10,"teacher_no_consecutive_days":true,)"
                    R"("teacher_daily_min_lesson_hour":2,"no_split_lesson_hours":[101,305],"created_at":"c","updated_at":"u"})");

  // The stored 0 becomes false and not null, so an explicit "off" stays apart from a setting that
  // was not made.
  expect_round_trip(schedule_subject_config_from_row({1, 4, 3, std::nullopt, 0, "c", "u"}, {205}),
                    R"({"id":1,"schedule_id":4,"subject_id":3,"pattern_min_gap":null,"split_two_hour_blocks":false,)"
                    R"("no_split_lesson_hours":[205],"created_at":"c","updated_at":"u"})");
  // Here an empty flag stays null, unlike `teacher_no_consecutive_days` in the global row. This
  // record has no hours list, so the row is the sole argument.
  expect_round_trip(schedule_class_subject_config_from_row({1, 4, 7, 3, std::nullopt, 2, std::nullopt, "c", "u"}),
                    R"({"id":1,"schedule_id":4,"class_id":7,"subject_id":3,"group_id":null,"pattern_min_gap":2,)"
                    R"("split_two_hour_blocks":null,"created_at":"c","updated_at":"u"})");
  // The value 1 appears twice with different results: as a flag it is written as true, as
  // `teacher_daily_min_lesson_hour` it remains the number 1.
  expect_round_trip(schedule_teacher_config_from_row({1, 4, 5, std::nullopt, 6, 1, std::nullopt, std::nullopt,
                                                      std::nullopt, 0, 1, "c", "u"}),
                    R"({"id":1,"schedule_id":4,"teacher_id":5,"teacher_max_gap":null,)"
                    R"("teacher_daily_max_lesson_hour":6,"split_class_same_teacher_lessons":true,"teacher_min_days":null,)"
                    R"("teacher_max_days":null,"teacher_weekly_max_free":null,"teacher_no_consecutive_days":false,)"
                    R"("teacher_daily_min_lesson_hour":1,"created_at":"c","updated_at":"u"})");
}

// A blocked hour has four nullable targets, of which this one fills only the subject; the other
// three must still be written as null. `kind` travels as a plain integer.
TEST(ScheduleRecords, BlockedAndLockedHours) {
  expect_round_trip(ScheduleBlockedHour{1, 4, std::nullopt, 3, std::nullopt, std::nullopt, 102, 1, "c", "u"},
                    R"({"id":1,"schedule_id":4,"class_id":null,"subject_id":3,"teacher_id":null,"group_id":null,)"
                    R"("hour":102,"kind":1,"created_at":"c","updated_at":"u"})");
  // Hour 0 is a real value and must be written as 0, not treated as unset.
  expect_round_trip(ScheduleClassLock{1, 4, 7, 0, "c", "u"},
                    R"({"id":1,"schedule_id":4,"class_id":7,"hour":0,"created_at":"c","updated_at":"u"})");
  expect_round_trip(ScheduleTeacherLock{1, 4, 5, 401, "c", "u"},
                    R"({"id":1,"schedule_id":4,"teacher_id":5,"hour":401,"created_at":"c","updated_at":"u"})");
  // The three lock records share one layout and differ in the key of the third member. The id 8
  // and the hour 7 are different numbers, so swapping the two would show in the text.
  expect_round_trip(ScheduleClassroomLock{1, 4, 8, 7, "c", "u"},
                    R"({"id":1,"schedule_id":4,"classroom_id":8,"hour":7,"created_at":"c","updated_at":"u"})");
}

}  // namespace
}  // namespace orv
