#pragma once
// Which hours of a day an absence takes away from its teacher. A period is the part of an
// hour code below 100; an absence of a single day may cover a range of periods, any other
// absence covers its days whole.
#include <cstdint>
#include <optional>
#include <span>

#include "core/models/substitutions.h"

namespace orv::substitution {

// True when either bound is missing (the whole day), else from <= period <= to.
bool period_in_absence_range(std::int64_t period, std::optional<std::int64_t> from_period,
                             std::optional<std::int64_t> to_period);

// True when one of the day's absences of `teacher_id` covers one of the hours; false for
// no hours.
bool absent_during_hours(std::span<const SubstitutionDayAbsence> absences, std::int64_t teacher_id,
                         std::span<const std::int64_t> hours);

}  // namespace orv::substitution
