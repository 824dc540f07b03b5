#pragma once
// Which hours of a day an absence takes away from its teacher. A period is the part of an
// hour code below 100; an absence of a single day may cover a range of periods, any other
// absence covers its days whole.
//
// The same rule decides whether a decision still covers its lesson: a substitute who is
// away at an hour of the block covers none of it, however the slot reads in the table,
// unless the block was over when the absence was recorded (he gave that lesson). The
// day, its counts, the filling of a day and the timesheet all ask `substitute_away`,
// so that a substitute who reports absent after being chosen is taken off everywhere at
// once, while the stored choice stays as it was (it stands again if the absence goes).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/substitutions.h"

namespace orv::substitution {

// True when either bound is missing (the whole day), else from <= period <= to.
bool period_in_absence_range(std::int64_t period, std::optional<std::int64_t> from_period,
                             std::optional<std::int64_t> to_period);

// The hour codes of a block of `hours` hours from `hour`, at least one.
std::vector<std::int64_t> block_hours(std::int64_t hour, std::int64_t hours);

// True when one of the day's absences of `teacher_id` covers one of the hours; false for
// no hours.
bool absent_during_hours(std::span<const SubstitutionDayAbsence> absences, std::int64_t teacher_id,
                         std::span<const std::int64_t> hours);

// True when the block of `hours` hours from `hour` on `date` was over when an absence
// recorded on `recorded_on`, before its period `recorded_period`, was recorded: a date
// before that day, or that day's periods before it. Recorded without a date: never.
bool block_over_when_recorded(const std::optional<std::string>& recorded_on, std::int64_t recorded_period,
                              std::string_view date, std::int64_t hour, std::int64_t hours);

// An absence with its days, for the callers that look over more than one date.
struct DatedAbsence {
  std::int64_t teacher_id = 0;
  std::string_view start_date;
  std::string_view end_date;
  std::optional<std::int64_t> from_period;
  std::optional<std::int64_t> to_period;
  std::optional<std::string> recorded_on;
  std::int64_t recorded_period = 0;
};

// True when `substitute` is away at an hour of the block of `hours` hours from `hour` on
// `date`, and the block was not over when that absence was recorded: by one of the
// date's absences, or by one of the dated absences whose days hold the date.
bool substitute_away(std::span<const SubstitutionDayAbsence> absences_of_date, std::string_view date,
                     std::int64_t substitute, std::int64_t hour, std::int64_t hours);
bool substitute_away(std::span<const DatedAbsence> absences, std::int64_t substitute, std::string_view date,
                     std::int64_t hour, std::int64_t hours);

// The rows whose decision no longer covers the block read as waiting for a substitute:
// "assigned" to a teacher who is away at one of its hours becomes "pending" without a
// substitute. Only the day shown changes; the stored slot keeps its choice.
void release_absent_substitutes(std::vector<SubstitutionDayRow>& rows, std::string_view date,
                                std::span<const SubstitutionDayAbsence> absences_of_date);

}  // namespace orv::substitution
