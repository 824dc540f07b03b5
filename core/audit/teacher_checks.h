#pragma once
// Step 10 of an audit run: one row per teacher with the week's placed hours, days, free
// hours and longest day, and the version's teacher rules tested against that week.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/audit/audit_data.h"

namespace orv::audit {

std::vector<AuditTeacherRow> check_teachers(AuditData& run);

// The teacher's gaps longer than `max_gap`, keyed by (from_hour, to_hour), counted in
// hours at which one of its lessons could have been taught (soft-blocked hours removed
// too `with_soft`). None when the teacher has fewer than two teaching units, no such hour
// at all, or a load above 95 % of those hours: such a week cannot avoid gaps.
std::optional<std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t>> find_teacher_gaps(
    const solver::SolverInput& input, std::int64_t teacher_id, const std::set<std::int64_t>& school_hours,
    const std::set<std::int64_t>& busy, std::int64_t max_gap, bool with_soft);

// A teacher's lessons in input order, each with its class.
using TaughtLessons = std::vector<std::pair<const solver::SolverClass*, const solver::SolverLesson*>>;
TaughtLessons lessons_taught_by(const solver::SolverInput& input, std::int64_t teacher_id);
// The same over the teacher's lessons found beforehand.
std::optional<std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t>> find_teacher_gaps(
    const solver::SolverInput& input, const TaughtLessons& taught, const std::set<std::int64_t>& school_hours,
    const std::set<std::int64_t>& busy, std::int64_t max_gap, bool with_soft);

}  // namespace orv::audit
