#include "core/substitution/absence_hours.h"

namespace orv::substitution {

bool period_in_absence_range(std::int64_t period, std::optional<std::int64_t> from_period,
                             std::optional<std::int64_t> to_period) {
  if (!from_period || !to_period) return true;
  return *from_period <= period && period <= *to_period;
}

bool absent_during_hours(std::span<const SubstitutionDayAbsence> absences, std::int64_t teacher_id,
                         std::span<const std::int64_t> hours) {
  for (const SubstitutionDayAbsence& a : absences) {
    if (a.teacher_id != teacher_id) continue;
    for (std::int64_t h : hours)
      if (period_in_absence_range(h % 100, a.from_period, a.to_period)) return true;
  }
  return false;
}

}  // namespace orv::substitution
