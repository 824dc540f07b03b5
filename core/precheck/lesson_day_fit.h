#pragma once
// How a lesson's weekly blocks can lie on distinct school days, and which lessons count
// for each teacher.
//
// For a lesson without fixed hours every layout of its blocks on distinct days (a block
// on a day where it can start) is enumerated, once freely and once keeping the lesson's
// minimum day gap; from the layouts come, for every set of days, the fewest hours that
// any layout puts on those days. A lesson with fixed hours simply has its fixed hours
// there. Lessons with equal block options and gap share one computation through the
// cache, which lives for one run of the minimum-gap checks.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/precheck/issues.h"
#include "core/precheck/shared_ops.h"
#include "core/solver/input.h"

namespace orv::precheck {

using DaySubsetTable = std::vector<std::int64_t>;  // 2^n entries, entry m for the day indexes set in m

struct ClassLesson {
  const solver::SolverClass* cls = nullptr;
  const solver::SolverLesson* lesson = nullptr;
};

struct LessonTeacherIndex {
  std::vector<ClassLesson> lessons;             // classes and their lessons in input order
  std::vector<std::size_t> group_roots;         // per lesson, the smallest index of its lesson-group component
  std::map<std::int64_t, std::vector<std::size_t>> lessons_by_teacher;  // a component counts once per teacher
  bool group_shares_teacher = false;            // one teacher teaches two lessons of one component
};

LessonTeacherIndex build_lesson_teacher_index(const solver::SolverInput& input);

struct BlockOption {
  std::int64_t length = 0;
  std::vector<std::int64_t> days;  // ascending day indexes where a block of that length can start
  auto operator<=>(const BlockOption&) const = default;
};

struct LessonDayFit {
  std::vector<std::int64_t> blocks;  // the chosen pattern, descending; empty when fixed or unplaceable
  std::optional<DaySubsetTable> min_day_hours;
  std::optional<DaySubsetTable> min_day_hours_with_gap;
  std::uint32_t block_days = 0;  // day indexes where some block of the chosen pattern can start
  bool operator==(const LessonDayFit&) const = default;
};

struct LessonFitCache {
  std::map<std::pair<std::vector<std::vector<BlockOption>>, std::optional<std::int64_t>>, LessonDayFit> fits;
  std::int64_t hits = 0;
};

// The school days as the day fitting reads them: ascending day numbers and their indexes.
struct SchoolDays {
  std::vector<std::int64_t> days;
  std::unordered_map<std::int64_t, std::int64_t> index_of;
};
SchoolDays school_days_of(const std::vector<std::int64_t>& school_hours);

// The gap is the rule's min_gap; it is active when a rule is present and it is 1 or more.
LessonDayFit fit_lesson_days(const HourContext& context, const solver::SolverClass& cls,
                             const solver::SolverLesson& lesson, const SchoolDays& days, bool has_rule,
                             std::optional<std::int64_t> min_gap, LessonFitCache& cache);

// One fit per lesson of the index, with the rule of the same position.
std::vector<LessonDayFit> fit_all_lesson_days(const std::vector<ClassLesson>& lessons,
                                              const std::vector<std::optional<MinGapRule>>& rules,
                                              const HourContext& context, const SchoolDays& days,
                                              LessonFitCache& cache);

// t[0] = 0, t[m] = t[m without its lowest bit] + values[that bit].
DaySubsetTable day_subset_sums(const std::vector<std::int64_t>& values);

// The elementwise minimum of the subset sums of every vector; absent for none.
std::optional<DaySubsetTable> min_subset_hours(const std::set<std::vector<std::int64_t>>& loads);

// Adds to `out` the per-day hour vector of every layout of the blocks on distinct days
// (in gap mode, days more than `gap` day numbers apart).
void enumerate_day_loads(const std::vector<BlockOption>& blocks, const SchoolDays& days, bool gap_mode,
                         std::int64_t gap, std::set<std::vector<std::int64_t>>& out);

}  // namespace orv::precheck
