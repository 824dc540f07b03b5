#pragma once
// The day totals check: when every lesson has one teacher and every class's lessons fill
// its hours, the teachers together must give, on any set of days, exactly the classes'
// hours on those days. Each teacher's allowed weeks (from the day-load search) are
// narrowed day set by day set until some set cannot be matched (one
// teacher_day_totals_infeasible) or nothing changes. Every limit it meets (200,000 weeks
// of one teacher, 1,000,000 in all, 40,000,000 steps of work, 100 passes) ends it silently.
#include <optional>

#include "core/precheck/issues.h"
#include "core/precheck/teacher_day_model.h"
#include "core/solver/input.h"

namespace orv::precheck {

std::optional<TeacherDayTotalsInfeasible> check_teacher_day_totals(const solver::SolverInput& input,
                                                                   const TeacherDayModel& model);

}  // namespace orv::precheck
