#pragma once
// The first closing check, teacher_lessons_no_room, and the lessons earlier issues
// already name, about which it stays silent. The closing phase runs, in order: this
// check, the day-load checks (day_load_phase.h), the class closing checks
// (class_closing.h), then, on a still empty list, the teacher supply shortage
// (teacher_supply.h) and the day totals check.
#include <cstdint>
#include <unordered_set>
#include <utility>

#include "core/precheck/run_state.h"
#include "core/solver/input_helpers.h"

namespace orv::precheck {

// (class id, subject id) pairs.
using ReportedLessons = std::unordered_set<std::pair<std::int64_t, std::int64_t>, solver::IdPairHash>;

ReportedLessons reported_lessons(const PrecheckIssues& issues);

// Per teacher in ascending id order, at most one teacher_lessons_no_room: the units
// (a lesson, or the lessons of one group the teacher teaches) whose hours together
// cannot hold what they need.
// Teachers an earlier teacher issue names get none.
void check_teacher_rooms(PrecheckRun& run);

// A non-empty pattern whose blocks add up to the lesson's duration (at least 1): only
// such lessons take part in the closing checks.
bool pattern_fills_duration(const solver::SolverLesson& lesson);

}  // namespace orv::precheck
