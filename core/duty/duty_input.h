#pragma once
// The duty engine's input document for one roster, in memory and in its written form.
//
// Written form (`duty_input_to_json`): compact UTF-8 JSON, keys in the order of the
// members below, no blanks and no trailing newline. `time_limit_seconds` is written as
// null when unset; `weeks`, `fixed_days` and `vary_days` are left out when unset;
// a candidate day's `last_resort` is left out when 0.
//
// Engine days: without `weeks` a day is the weekday (0 = Monday); with `weeks` = n the
// cycle's weeks lie end to end and weekday d of week w is w * 7 + d, in the answer too.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/models/duty_roster.h"

namespace orv::duty {

struct DutyLocationDemand {
  std::int64_t location_id = 0;
  std::int64_t count = 0;  // never 0: a location of capacity 0 is not sent
  bool operator==(const DutyLocationDemand&) const = default;
};

// last_resort: 0 an ordinary day, 1 a day of few lessons, 2 a day without lessons.
struct DutyTeacherDay {
  std::int64_t day = 0;
  std::int64_t spread = 0;
  std::int64_t last_resort = 0;
  bool operator==(const DutyTeacherDay&) const = default;
};

struct DutyTeacher {
  std::int64_t teacher_id = 0;
  std::vector<DutyTeacherDay> days;
  bool operator==(const DutyTeacher&) const = default;
};

struct DutyAssignedCell {
  std::int64_t teacher_id = 0;
  std::int64_t day = 0;
  std::int64_t location_id = 0;
  bool operator==(const DutyAssignedCell&) const = default;
};

struct DutyInput {
  std::vector<std::int64_t> days;
  std::vector<DutyLocationDemand> locations;
  std::vector<DutyTeacher> teachers;
  std::vector<DutyAssignedCell> assigned;
  std::optional<std::int64_t> time_limit_seconds;
  bool day_rules = true;
  std::optional<std::int64_t> weeks;
  std::optional<bool> fixed_days;
  std::optional<bool> vary_days;
  // Not written: the engine version gate reads them.
  DutyRules rules{};
};

// The budget every duty solve gives the engine.
inline constexpr std::int64_t kDutyTimeLimitSeconds = 10;

// What the document is made of besides the roster: the school's HourCodes, every teacher
// id, and per teacher the HourCodes of its lessons in the lesson timetable version chosen
// for the solve (any order, repeats allowed). `spread_seed` differs from solve to solve so
// that, without `prefer_long_day`, no day is favoured systematically.
struct DutyInputSources {
  std::vector<std::int64_t> school_hours;
  std::vector<std::int64_t> teacher_ids;
  std::map<std::int64_t, std::vector<std::int64_t>> lesson_hours;
  std::uint64_t spread_seed = 0;
};

DutyInput build_duty_input(const DutyRoster& roster, const DutyInputSources& sources);

std::string duty_input_to_json(const DutyInput& input);

// The part of a sent document that the solve reads back to map and check the answer.
struct DutyInputCycleView {
  std::optional<std::int64_t> weeks;
  std::optional<bool> fixed_days;
  bool operator==(const DutyInputCycleView&) const = default;
};

// One JSON object (or an array of the two values in order); other keys are skipped, a
// missing key or null leaves the field unset; a repeated key, a wrong type or text after
// the value fails with JSON_ERROR.
Result<DutyInputCycleView> read_duty_cycle_view(std::string_view text);

// The (week, weekday) of an engine day under the document's cycle.
struct CycleDay {
  std::int64_t week = 0;
  std::int64_t weekday = 0;
};
CycleDay cycle_day(const DutyInputCycleView& view, std::int64_t engine_day);

}  // namespace orv::duty
