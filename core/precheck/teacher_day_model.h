#pragma once
// The teacher day model: for every teacher and school day, which day loads (hours on that
// day) the teacher's lessons can give at all, what free hours a load forces that day, and
// the teacher's day rules; and the search over whole weeks of day loads that the day-load
// checks run on it.
//
// The search counts only accepted weeks against its limit, so odd data could make it walk
// a huge tree of rejected branches. It also stops after a budget of visited nodes; a
// search that reaches the budget ends as one that passes its limit does (no result), and
// the checks that asked stay silent.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/solver/input.h"

namespace orv::precheck {

using LoadMask = unsigned __int128;  // bit L: a load of L hours, L in 0..127

struct TeacherDayProfile {
  std::int64_t teacher_id = 0;
  std::int64_t required = 0;
  std::vector<std::int64_t> class_lesson_ids;
  std::optional<std::int64_t> min_days, max_days, weekly_max_free, daily_max, daily_min;
  bool no_consecutive_days = false;
  // Per day of the model, in its order.
  std::vector<LoadMask> day_loads;  // every load holds a block of each unit that can stand on that day alone
  std::vector<std::vector<std::int64_t>> day_free_costs;  // by load: the fewest free periods inside it
  std::vector<std::int64_t> day_pinned;
  std::vector<bool> day_from_placement;
};

struct TeacherDayModel {
  std::vector<std::int64_t> days;
  std::vector<bool> follows_previous_day;
  std::vector<TeacherDayProfile> teachers;  // ascending teacher id
  bool unit_teacher_repeat = false;
};

// Nothing for a malformed input, a week without school days, or a day cap above 126.
std::optional<TeacherDayModel> build_teacher_day_model(const solver::SolverInput& input);

// The rules the search keeps, in this order.
struct DayLoadRules {
  bool min_days = false, max_days = false, no_consecutive = false, weekly_free = false, floors = false;
};

// A day's loads under the daily-minimum rule (`floors`): loads 1 .. daily minimum - 1 go,
// and on a day with fixed hours every load below their count, 0 included.
LoadMask effective_day_loads(const TeacherDayProfile& profile, std::size_t day, bool floors);

// The largest load of the set; 0 for an empty one.
std::int64_t largest_load(LoadMask loads);

// Nodes a search may visit before it gives up as if it had passed its limit.
inline constexpr std::int64_t kDayLoadSearchBudget = 2'000'000;

struct DayLoadSearch {
  // One byte per school day per accepted week, in the order found; absent when more than
  // the limit exist or the budget ran out.
  std::optional<std::vector<std::uint8_t>> solutions;
  std::int64_t visited = 0;
  bool budget_exhausted = false;
};

DayLoadSearch search_day_loads(const TeacherDayModel& model, const TeacherDayProfile& profile,
                               const DayLoadRules& rules, std::int64_t limit,
                               std::int64_t budget = kDayLoadSearchBudget);

}  // namespace orv::precheck
