#pragma once
// The audit of a placed timetable version: everything wrong or questionable in its grid as
// it stands, as one report. Pure: it reads only its arguments and cannot fail.
//
// Invariants of one run (audit_timetable):
// 1. The context and the input describe the same state of one version (the caller reads
//    both in one read transaction); the class subjects without a teacher are in the
//    context but not in the input.
// 2. Placed hours count only where they lie on the lesson's grid (a school hour and one
//    of its class's hours); the on-grid and off-grid hours of every lesson are computed
//    once, before any check, and every check reads them.
// 3. The checks run in one fixed order and only ever append: missing and surplus hours
//    with hours off the grid, locks off the grid, lessons without teacher, class double
//    bookings, parallel links apart, teacher and classroom double bookings, lesson groups
//    apart; then per lesson its blocked hours and its lesson rules; then the teacher rows
//    and rules; then the class checks. The finding list is never sorted afterwards.
// 4. The class rows and the summary come last; the summary is counted from the finished
//    list (soft_used counts hours, not findings).
#include <cstdint>
#include <vector>

#include "core/audit/report.h"
#include "core/grid/placement_context.h"
#include "core/solver/input.h"

namespace orv::audit {

AuditReport audit_timetable(const grid::PlacementContext& ctx, const solver::SolverInput& input,
                            const std::vector<std::int64_t>& teacherless_class_subject_ids);

}  // namespace orv::audit
