#pragma once
// Whether a teacher's weekly hours can be spread over the school days under the teacher's
// day rules taken together, on the teacher day model:
//   - teacher_daily_min_pinned: a day with fixed hours that can never reach the daily
//     minimum (the first such day);
//   - teacher_day_load_infeasible: the week total cannot be reached, or only with more
//     free hours than allowed; the smallest set of rules that already fails names the
//     cause ("blocks", "work_days", "daily_min" or "weekly_free").
#include <cstdint>
#include <optional>
#include <vector>

#include "core/precheck/issues.h"
#include "core/precheck/teacher_day_model.h"

namespace orv::precheck {

inline constexpr std::int64_t kUnreachable = (std::int64_t{1} << 61) - 1;
inline constexpr std::int64_t kDayLoadSolutionLimit = 50'000;

std::optional<TeacherDailyMinPinned> check_daily_min_pinned(const TeacherDayProfile& profile,
                                                             const std::vector<std::int64_t>& days);

// Entry h: the fewest free hours with which exactly h hours fit the week under the rules,
// or kUnreachable; h runs over 0 .. max(required, 0).
std::vector<std::int64_t> day_load_table(const TeacherDayModel& model, const TeacherDayProfile& profile,
                                         const DayLoadRules& rules);

std::optional<TeacherDayLoadInfeasible> build_day_load_issue(const TeacherDayModel& model,
                                                             const TeacherDayProfile& profile);

}  // namespace orv::precheck
