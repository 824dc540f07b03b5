// Records of duty rosters: their inputs as the interface sends them, and the rows the
// duty commands answer with.
#include <gtest/gtest.h>

#include "core/models/duty.h"
#include "core/models/duty_rows.h"
#include "core/models/master_data.h"
#include "support/record_cases.h"

namespace orv {
namespace {

using test::expect_reads;
using test::expect_text_reads;

constexpr const char* kDayRules = "one of `never`, `last_resort`, `any`";

TEST(DutyRecords, RulesDecoding) {
  const std::string rules_defaults =
      R"(ok {"no_lesson_days":"never","few_lesson_days":"any","few_lesson_threshold":3,"prefer_long_day":true,"vary_days":false})";
  expect_reads<DutyRules>({
      {R"({"no_lesson_days":"any","few_lesson_days":"never","few_lesson_threshold":4,"prefer_long_day":false,"vary_days":true})",
       R"(ok {"no_lesson_days":"any","few_lesson_days":"never","few_lesson_threshold":4,"prefer_long_day":false,"vary_days":true})"},
      // Left-out flags: the long day is preferred, days are not varied.
      {R"({"no_lesson_days":"never","few_lesson_days":"any","few_lesson_threshold":3})", rules_defaults},
      {R"(["never","any",3])", rules_defaults},
      {R"(["never","any",3,false])",
       R"(ok {"no_lesson_days":"never","few_lesson_days":"any","few_lesson_threshold":3,"prefer_long_day":false,"vary_days":false})"},
      {R"({"no_lesson_days":"never","few_lesson_days":"any","few_lesson_threshold":3,"note":[1,{"a":2}]})", rules_defaults},
      {R"({"no_lesson_days":{"never":null},"few_lesson_days":"any","few_lesson_threshold":3})", rules_defaults},
      // The range of the threshold is the command's check.
      {R"({"no_lesson_days":"any","few_lesson_days":"any","few_lesson_threshold":1})",
       R"(ok {"no_lesson_days":"any","few_lesson_days":"any","few_lesson_threshold":1,"prefer_long_day":true,"vary_days":false})"},
      {R"({"no_lesson_days":"any","few_lesson_days":"any","few_lesson_threshold":20})",
       R"(ok {"no_lesson_days":"any","few_lesson_days":"any","few_lesson_threshold":20,"prefer_long_day":true,"vary_days":false})"},
      {R"({"no_lesson_days":"never","few_lesson_days":"any","few_lesson_threshold":3,"prefer_long_day":null})",
       "invalid type: null, expected a boolean"},
      {R"({"no_lesson_days":"Never","few_lesson_days":"any","few_lesson_threshold":3})",
       std::string("unknown variant `Never`, expected ") + kDayRules},
      {R"({"no_lesson_days":"","few_lesson_days":"any","few_lesson_threshold":3})",
       std::string("unknown variant ``, expected ") + kDayRules},
      {R"({"no_lesson_days":{"any":1},"few_lesson_days":"any","few_lesson_threshold":3})",
       "invalid type: integer `1`, expected unit"},
      {R"({"no_lesson_days":{"Any":null},"few_lesson_days":"any","few_lesson_threshold":3})",
       std::string("unknown variant `Any`, expected ") + kDayRules},
      {R"({"no_lesson_days":{},"few_lesson_days":"any","few_lesson_threshold":3})",
       "invalid value: map, expected map with a single key"},
      {R"({"no_lesson_days":{"any":null,"never":null},"few_lesson_days":"any","few_lesson_threshold":3})",
       "invalid value: map, expected map with a single key"},
      {R"({"no_lesson_days":2,"few_lesson_days":"any","few_lesson_threshold":3})",
       "invalid type: integer `2`, expected string or map"},
      {R"({"no_lesson_days":null,"few_lesson_days":"any","few_lesson_threshold":3})",
       "invalid type: null, expected string or map"},
      // Of two wrong words the one under the smaller key is reported.
      {R"({"no_lesson_days":"x","few_lesson_days":"y","few_lesson_threshold":3})",
       std::string("unknown variant `y`, expected ") + kDayRules},
      {R"({})", "missing field `no_lesson_days`"},
      {R"({"no_lesson_days":"never","few_lesson_days":"any"})", "missing field `few_lesson_threshold`"},
      {R"({"no_lesson_days":"never","few_lesson_days":"any","few_lesson_threshold":3.0})",
       "invalid type: floating point `3.0`, expected i64"},
      {R"(["never","any"])", "invalid length 2, expected struct DutyRules with 5 elements"},
      {R"(["never","any",3,true,false,1])", "invalid length 6, expected fewer elements in array"},
      {R"(null)", "invalid type: null, expected struct DutyRules"},
  });
}

TEST(DutyRecords, CycleDecoding) {
  const std::string two_weeks = R"(ok {"cycle_weeks":2,"rotation":"day_and_location"})";
  expect_reads<DutyCycle>({
      {R"({"cycle_weeks":2,"rotation":"day_and_location"})", two_weeks},
      {R"([2,"day_and_location"])", two_weeks},
      {R"({"cycle_weeks":2,"rotation":{"day_and_location":null}})", two_weeks},
      // The range 1..4 is the command's check.
      {R"({"cycle_weeks":9,"rotation":"location"})", R"(ok {"cycle_weeks":9,"rotation":"location"})"},
      {R"({"cycle_weeks":2,"rotation":"Location"})",
       "unknown variant `Location`, expected `location` or `day_and_location`"},
      {R"({"cycle_weeks":2})", "missing field `rotation`"},
      {R"({"cycle_weeks":2.0,"rotation":"location"})", "invalid type: floating point `2.0`, expected i64"},
      {R"([2])", "invalid length 1, expected struct DutyCycle with 2 elements"},
      {R"("weekly")", R"(invalid type: string "weekly", expected struct DutyCycle)"},
  });
}

TEST(DutyRecords, AssignmentAndScheduleInputs) {
  expect_reads<DutyAssignmentInput>({
      {R"({"teacher_id":5,"day":2,"duty_location_id":3,"time_slot_id":4})",
       R"(ok {"week":0,"teacher_id":5,"day":2,"duty_location_id":3,"time_slot_id":4})"},
      {R"([1,5,2,3,4])", R"(ok {"week":1,"teacher_id":5,"day":2,"duty_location_id":3,"time_slot_id":4})"},
      // Ranges are not the decoder's: a weekday 8 and a negative id decode.
      {R"({"week":3,"teacher_id":-5,"day":8,"duty_location_id":3,"time_slot_id":4})",
       R"(ok {"week":3,"teacher_id":-5,"day":8,"duty_location_id":3,"time_slot_id":4})"},
      {R"({"week":null,"teacher_id":5,"day":2,"duty_location_id":3,"time_slot_id":4})",
       "invalid type: null, expected i64"},
      {R"({"week":0,"day":2,"duty_location_id":3,"time_slot_id":4})", "missing field `teacher_id`"},
      {R"([])", "invalid length 1, expected struct DutyAssignmentInput with 5 elements"},
      {R"([5,2,3,4])", "invalid length 4, expected struct DutyAssignmentInput with 5 elements"},
      {R"([1,5,2,3,4,6])", "invalid length 6, expected fewer elements in array"},
  });
  expect_reads<DutyScheduleInput>({
      {R"({"name":"Güz nöbeti","effective_from":"2025-09-08","effective_to":"2026-01-16"})",
       R"(ok {"name":"Güz nöbeti","effective_from":"2025-09-08","effective_to":"2026-01-16"})"},
      {R"({"name":"Taslak","effective_from":null})", R"(ok {"name":"Taslak","effective_from":null,"effective_to":null})"},
      {R"(["Taslak"])", R"(ok {"name":"Taslak","effective_from":null,"effective_to":null})"},
      {R"(["Taslak",null,"2026-06-19"])", R"(ok {"name":"Taslak","effective_from":null,"effective_to":"2026-06-19"})"},
      {R"({"effective_from":"2025-09-08"})", "missing field `name`"},
      {R"([])", "invalid length 0, expected struct DutyScheduleInput with 3 elements"},
      {R"({"name":"A","effective_to":20260619})", "invalid type: integer `20260619`, expected a string"},
  });
}

TEST(DutyRecords, ScheduleUpdateDecoding) {
  const std::string nothing = R"(ok {"name":null,"validity":null})";
  expect_reads<DutyScheduleUpdateInput>({
      {R"({})", nothing},
      {R"({"name":null})", nothing},
      {R"({"name":null,"validity":null})", nothing},
      {R"([null])", nothing},
      {R"(["Bahar"])", R"(ok {"name":"Bahar","validity":null})"},
      {R"({"validity":{"effective_from":"2025-09-08","today":"2025-09-01"}})",
       R"(ok {"name":null,"validity":{"effective_from":"2025-09-08","effective_to":null,"today":"2025-09-01"}})"},
      {R"(["Bahar",["2025-09-08",null,"2025-09-01"]])",
       R"(ok {"name":"Bahar","validity":{"effective_from":"2025-09-08","effective_to":null,"today":"2025-09-01"}})"},
      {R"([])", "invalid length 0, expected struct DutyScheduleUpdateInput with 2 elements"},
      {R"(["Bahar",null,1])", "invalid length 3, expected fewer elements in array"},
      {R"({"validity":"2025-09-08"})", R"(invalid type: string "2025-09-08", expected struct ValidityInput)"},
      {R"({"validity":5})", "invalid type: integer `5`, expected struct ValidityInput"},
      // A failure inside the nested record ends the outer one.
      {R"({"validity":{}})", "missing field `today`"},
      {R"({"validity":["2025-09-08"]})", "invalid length 1, expected struct ValidityInput with 3 elements"},
      {R"({"name":5})", "invalid type: integer `5`, expected a string"},
  });
}

TEST(DutyRecords, LocationList) {
  expect_reads<std::vector<DutyLocationInput>>({
      {R"([])", "ok []"},
      {R"([{"name":"Bahçe","code":"BH"},["Kantin","KN"]])",
       R"(ok [{"name":"Bahçe","code":"BH"},{"name":"Kantin","code":"KN"}])"},
      {R"([{"name":"Bahçe","code":"BH"},{"name":"Kantin"}])", "missing field `code`"},
      {R"([{"name":"Bahçe","code":"BH"},5])", "invalid type: integer `5`, expected struct DutyLocationInput"},
      {R"([["Bahçe"]])", "invalid length 1, expected struct DutyLocationInput with 2 elements"},
      {R"({"name":"Bahçe","code":"BH"})", "invalid type: map, expected a sequence"},
  });
}

TEST(DutyRecords, RepeatedKeysInTextAreRefused) {
  expect_text_reads<DutyRules>({
      {R"({"no_lesson_days":"any","few_lesson_days":"any","few_lesson_threshold":2,"vary_days":true,"vary_days":false})",
       "duplicate field `vary_days` at line 1 column 101"},
      {R"({"no_lesson_days":"any","few_lesson_days":"any","few_lesson_threshold":2})",
       R"(ok {"no_lesson_days":"any","few_lesson_days":"any","few_lesson_threshold":2,"prefer_long_day":true,"vary_days":false})"},
  });
  expect_text_reads<DutyAssignmentInput>({
      {R"({"week":1,"teacher_id":5,"day":2,"week":0,"duty_location_id":3,"time_slot_id":4})",
       "duplicate field `week` at line 1 column 39"},
  });
}

TEST(DutyRecords, ResultsAreWrittenWithEveryKey) {
  const DutySchedule draft{7, "Bahar", std::nullopt, std::nullopt, false, 2, DutyRotation::DayAndLocation,
                           "2025-01-01T08:00:00.000Z", "2025-01-02T08:00:00.000Z"};
  const DutySchedule dated{8, "Güz", "2025-09-08", "2026-01-16", true, 1, DutyRotation::Location, "c", "u"};
  const DutyRules rules{DutyDayRule::Never, DutyDayRule::LastResort, 2, true, false};
  struct Written {
    std::string json;
    const char* expected;
  };
  const Written cases[] = {
      {codec::to_compact(draft),
       R"({"id":7,"name":"Bahar","effective_from":null,"effective_to":null,"has_history":false,"cycle_weeks":2,"rotation":"day_and_location","created_at":"2025-01-01T08:00:00.000Z","updated_at":"2025-01-02T08:00:00.000Z"})"},
      {codec::to_compact(dated),
       R"({"id":8,"name":"Güz","effective_from":"2025-09-08","effective_to":"2026-01-16","has_history":true,"cycle_weeks":1,"rotation":"location","created_at":"c","updated_at":"u"})"},
      {codec::to_compact(rules),
       R"({"no_lesson_days":"never","few_lesson_days":"last_resort","few_lesson_threshold":2,"prefer_long_day":true,"vary_days":false})"},
      {codec::to_compact(DutyCycle{1, DutyRotation::Location}), R"({"cycle_weeks":1,"rotation":"location"})"},
      {codec::to_compact(DutyTimeSlot{3, 7, "Öğlen", "c", "u"}),
       R"({"id":3,"duty_schedule_id":7,"name":"Öğlen","created_at":"c","updated_at":"u"})"},
      {codec::to_compact(DutyAssignment{11, 7, 1, 5, 4, 2, 3, "c", "u"}),
       R"({"id":11,"duty_schedule_id":7,"week":1,"teacher_id":5,"day":4,"duty_location_id":2,"time_slot_id":3,"created_at":"c","updated_at":"u"})"},
      {codec::to_compact(std::vector<DutyLock>{{0, 5, 1}, {1, 5, 3}}),
       R"([{"week":0,"teacher_id":5,"day":1},{"week":1,"teacher_id":5,"day":3}])"},
      {codec::to_compact(DutyLocationConfig{2, 0}), R"({"duty_location_id":2,"required_count":0})"},
      {codec::to_compact(DutyLocation{2, "Bahçe", "BH", std::nullopt, "c", "u"}),
       R"({"id":2,"name":"Bahçe","code":"BH","sort_order":null,"created_at":"c","updated_at":"u"})"},
      {codec::to_compact(std::vector<DutyLocation>{}), "[]"},
  };
  for (const Written& w : cases) EXPECT_EQ(w.json, w.expected);

  // The cycle and rules that a command answers read back as what was set.
  test::expect_round_trip(DutyCycle{2, DutyRotation::DayAndLocation});
  test::expect_round_trip(DutyRules{DutyDayRule::Any, DutyDayRule::Never, 8, false, true});
  test::expect_round_trip(draft);
}

}  // namespace
}  // namespace orv
