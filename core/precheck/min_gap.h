#pragma once
// The minimum-gap checks: a lesson's blocks must lie on days more than its gap apart.
//   - lesson_min_gap_no_fit: the blocks, spaced by the gap, do not fit into the week (a
//     fixed lesson by count alone), or not into the days open to the lesson although they
//     fit there without the gap; one issue per subject, pattern, rule, cause and days,
//     naming every class and lesson that shares them, in key order.
//   - lesson_min_gap_days_overload: the gaps push a teacher's (then a class's) lessons
//     onto a set of days that cannot hold them, while without the gaps they would fit.
// Malformed inputs and weeks of more than 7 school days give empty results.
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <utility>

#include "core/precheck/issues.h"
#include "core/solver/input.h"

namespace orv::precheck {

// The lesson's own gap, else its subject's first settings entry's, else the global one.
std::optional<std::pair<std::int64_t, MinGapRule>> min_gap_rule_for(const solver::SolverInput& input,
                                                                   std::int64_t class_id,
                                                                   const solver::SolverLesson& lesson);

struct MinGapFitResult {
  std::vector<LessonMinGapNoFit> no_fit;
  std::unordered_set<std::int64_t> no_fit_lessons;  // class lesson ids named by no_fit
  std::vector<LessonMinGapDaysOverload> overload;  // teachers first, then classes
  std::int64_t cache_hits = 0;
};

MinGapFitResult check_min_gap_fit(const solver::SolverInput& input);

}  // namespace orv::precheck
