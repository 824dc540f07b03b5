/*
 * Tries to spread a teacher's required hours over the days of the teacher day model and, when that
 * fails, works out which rules are to blame. day_load_table is the engine: it goes through the
 * days in order and keeps the fewest free hours for each hour total it can reach.
 * build_day_load_issue first runs it with every rule on, then reruns it on growing rule subsets
 * and fills the issue from the first subset that fails. check_daily_min_pinned is a separate test
 * of single days that needs no table.
 */
#include "core/precheck/day_load_check.h"

#include <algorithm>
#include <bit>

#include "core/precheck/list_passes.h"

namespace orv::precheck {

namespace {

// Rule indices 0 to 4 mean the same rule in rule_active and set_rule, whose default branches take
// index 4, so a new rule needs a case in both. The index order also settles ties between failing
// subsets of equal size.
constexpr int kRuleCount = 5;

bool rule_active(const TeacherDayProfile& p, int rule) {
  switch (rule) {
    case 0: return p.min_days.has_value();
    case 1: return p.max_days.has_value();
    case 2: return p.no_consecutive_days;
    case 3: return p.weekly_max_free.has_value();
    default: return p.daily_min.has_value();
  }
}

void set_rule(DayLoadRules& r, int rule, bool on) {
  switch (rule) {
    case 0: r.min_days = on; break;
    case 1: r.max_days = on; break;
    case 2: r.no_consecutive = on; break;
    case 3: r.weekly_free = on; break;
    default: r.floors = on; break;
  }
}

// The last entry belongs to the full required total. With weekly_max_free at 2 and a last entry of
// 4, the table fails when weekly_free is on and passes when it is off.
bool fails(const std::vector<std::int64_t>& table, const TeacherDayProfile& p, bool weekly_free) {
  const std::int64_t full = table.back();
  return full >= kUnreachable || (weekly_free && p.weekly_max_free && full > *p.weekly_max_free);
}

}  // namespace

std::optional<TeacherDailyMinPinned> check_daily_min_pinned(const TeacherDayProfile& p,
                                                             const std::vector<std::int64_t>& days) {
  if (!p.daily_min || days.empty()) return std::nullopt;
  for (std::size_t i = 0; i < days.size(); ++i) {
    const std::int64_t available = largest_load(p.day_loads[i]);
    // A day with pinned hours cannot be left empty, so its largest load has to reach the minimum:
    // 1 pinned hour, a largest load of 2 and a daily_min of 3 give an issue.
    if (p.day_pinned[i] > 0 && available < *p.daily_min)
      return TeacherDailyMinPinned{p.teacher_id, days[i], *p.daily_min, p.day_pinned[i], available,
                                   p.day_from_placement[i]};
  }
  return std::nullopt;
}

std::vector<std::int64_t> day_load_table(const TeacherDayModel& model, const TeacherDayProfile& p,
                                         const DayLoadRules& rules) {
  const std::size_t r = static_cast<std::size_t>(std::max<std::int64_t>(p.required, 0));
  const std::size_t n = model.days.size();
  // cost[(h * (n + 1) + u) * 2 + s]
  auto at = [n](std::size_t h, std::size_t u, std::size_t s) { return (h * (n + 1) + u) * 2 + s; };
  // The state is h hours placed, u days worked, and s = 1 when the day just handled was worked.
  // The second array keeps one day's load from being added twice.
  std::vector<std::int64_t> cost((r + 1) * (n + 1) * 2, kUnreachable), next;
  cost[at(0, 0, 0)] = 0;
  const bool max_days = rules.max_days && p.max_days, apart = rules.no_consecutive && p.no_consecutive_days;
  for (std::size_t d = 0; d < n; ++d) {
    next.assign(cost.size(), kUnreachable);
    const LoadMask loads = effective_day_loads(p, d, rules.floors && p.daily_min.has_value());
    for (std::size_t h = 0; h <= r; ++h)
      for (std::size_t u = 0; u <= n; ++u)
        for (std::size_t s = 0; s < 2; ++s) {
          const std::int64_t c = cost[at(h, u, s)];
          if (c >= kUnreachable) continue;
          for (std::size_t l = 0; l < 128; ++l) {
            if (!((loads >> l) & 1)) continue;
            if (h + l > r) break;
            const std::size_t works = l > 0 ? 1 : 0;
            if (max_days && static_cast<std::int64_t>(u + works) > *p.max_days) continue;
            // s == 1 forbids work only where day d follows the one before it in the list; across a
            // gap both may be worked.
            if (apart && s == 1 && works && model.follows_previous_day[d]) continue;
            const auto& costs = p.day_free_costs[d];
            const std::int64_t add = l < costs.size() ? costs[l] : 0;
            std::int64_t& slot = next[at(h + l, u + works, works)];
            slot = std::min(slot, c + add);
          }
        }
    cost.swap(next);
  }
  // A min_days above n is cut to n + 1, one past the largest worked-day count, so no count
  // qualifies: with 5 days and min_days 7 the range runs from 6 to 5. The weekly_free rule plays
  // no part in the table; fails applies it afterwards.
  const std::size_t u_min =
      rules.min_days && p.min_days ? static_cast<std::size_t>(std::min<std::int64_t>(*p.min_days, static_cast<std::int64_t>(n) + 1)) : 0;
  const auto days = static_cast<std::int64_t>(n);
  return row_minima(cost, days + 1, 0, static_cast<std::int64_t>(r), static_cast<std::int64_t>(u_min), days, kUnreachable);
}

std::optional<TeacherDayLoadInfeasible> build_day_load_issue(const TeacherDayModel& model,
                                                             const TeacherDayProfile& p) {
  const DayLoadRules every{true, true, true, true, true};
  if (!fails(day_load_table(model, p, every), p, p.weekly_max_free.has_value())) return std::nullopt;

  std::vector<int> active;
  for (int rule = 0; rule < kRuleCount; ++rule)
    if (rule_active(p, rule)) active.push_back(rule);
  const unsigned k = static_cast<unsigned>(active.size());
  DayLoadRules culprit;  // every active rule, should no smaller set fail
  for (int rule : active) set_rule(culprit, rule, true);
  bool found = false;
  // Subsets are tried by size, then by mask, so the first failure is a smallest one. Size 0
  // failing means the day loads alone cannot reach the total, which becomes cause Blocks.
  for (unsigned size = 0; size <= k && !found; ++size)
    for (unsigned f = 0; f < (1u << k) && !found; ++f) {
      if (static_cast<unsigned>(std::popcount(f)) != size) continue;
      DayLoadRules set;
      for (unsigned i = 0; i < k; ++i) set_rule(set, active[i], (f >> i) & 1u);
      if (fails(day_load_table(model, p, set), p, set.weekly_free)) culprit = set, found = true;
    }
  DayLoadRules without_free = culprit;
  without_free.weekly_free = false;
  const std::vector<std::int64_t> t2 = day_load_table(model, p, without_free);

  TeacherDayLoadInfeasible issue;
  issue.teacher_id = p.teacher_id;
  issue.required = p.required;
  // A failing set can hold several rules, so the order of these tests decides: weekly_free with
  // floors is reported as WeeklyFree, floors with max_days as DailyMin.
  if (culprit.weekly_free) issue.cause = DayLoadCause::WeeklyFree;
  else if (culprit.floors) issue.cause = DayLoadCause::DailyMin;
  else if (culprit.min_days || culprit.max_days || culprit.no_consecutive) issue.cause = DayLoadCause::WorkDays;
  else issue.cause = DayLoadCause::Blocks;
  if (issue.cause == DayLoadCause::WorkDays || issue.cause == DayLoadCause::Blocks) {
    // The scan stops at 1 because h is unsigned, and entry 0 is read separately. If 20 hours are
    // required and entries 20 and 19 are unreachable but 18 is not, available is 18.
    for (std::size_t h = t2.size() - 1; h >= 1 && !issue.available; --h)
      if (t2[h] < kUnreachable) issue.available = static_cast<std::int64_t>(h);
    if (!issue.available && t2[0] < kUnreachable) issue.available = 0;
  }
  if (issue.cause == DayLoadCause::WeeklyFree) {
    // The culprit is a smallest failing set, so the same rules without weekly_free do reach the
    // full total, and the last entry is a real count of free hours.
    issue.forced_free = t2.back();
    const DayLoadSearch search = search_day_loads(model, p, without_free, kDayLoadSolutionLimit);
    const std::size_t n = model.days.size();
    if (search.solutions && !search.solutions->empty()) {
      std::vector<std::optional<std::int64_t>> least(n);
      for (std::size_t at = 0; at + n <= search.solutions->size(); at += n)
        for (std::size_t d = 0; d < n; ++d) {
          const auto l = static_cast<std::size_t>((*search.solutions)[at + d]);
          const auto& costs = p.day_free_costs[d];
          const std::int64_t c = l < costs.size() ? costs[l] : 0;
          least[d] = least[d] ? std::min(*least[d], c) : c;
        }
      // A day is listed if even its cheapest load over the found weeks leaves free hours: costs 2,
      // 1 and 3 give 1, while 2, 0 and 3 leave the day out. Without a solution list, free_days
      // stays empty and forced_free still stands.
      for (std::size_t d = 0; d < n; ++d)
        if (least[d] && *least[d] > 0) issue.free_days.push_back({model.days[d], *least[d]});
    }
  }
  for (std::size_t d = 0; d < model.days.size(); ++d) {
    const LoadMask loads = effective_day_loads(p, d, culprit.floors);
    // The shift drops the bit for load 0, so days that can only stay empty are left out.
    if (loads >> 1) issue.days.push_back({model.days[d], largest_load(loads)});
  }
  issue.daily_max = p.daily_max;
  if (culprit.min_days) issue.min_days = p.min_days;
  if (culprit.max_days) issue.max_days = p.max_days;
  if (culprit.floors) issue.daily_min = p.daily_min;
  if (culprit.weekly_free) issue.max_free = p.weekly_max_free;
  issue.no_consecutive = culprit.no_consecutive;
  return issue;
}

}  // namespace orv::precheck
