/*
 * Works out which day loads each teacher's lessons can add up to on each school day, and then
 * enumerates whole weeks of such loads. build_teacher_day_model finds the block lengths a lesson
 * can place per day, then combines them into a bit mask of reachable totals, along with the free
 * periods each total costs. search_day_loads takes one teacher's profile, narrows its masks by the
 * daily floors when asked and walks the days depth first. The per-day vectors are indexed by
 * position in the model's day list, not by day number, so a profile has to be used with the model
 * that produced it.
 */
#include "core/precheck/teacher_day_model.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

#include "core/precheck/index.h"
#include "core/precheck/input_helpers.h"
#include "core/precheck/lesson_day_fit.h"
#include "core/precheck/shared_ops.h"

namespace orv::precheck {

using solver::SolverGlobalConfig;
using solver::SolverInput;
using solver::SolverLesson;
using solver::SolverTeacherConfig;

namespace {

constexpr std::int64_t kMaxDayCap = 126;
constexpr std::int64_t kMaxLoad = 127;

// The shift is defined only for l in 0..127, which callers have to ensure.
LoadMask bit(std::int64_t l) { return LoadMask{1} << l; }

// Loads 0 to cap: a cap of 3 gives binary 1111. The full mask is a case of its own because
// shifting a 128-bit value by 128 is undefined.
LoadMask loads_up_to(std::int64_t cap) { return cap >= kMaxLoad ? ~LoadMask{0} : bit(cap + 1) - 1; }

// Sorts its own copy, so the caller's order does not matter. Hours 104, 101, 102 give (101, 102)
// and (104, 104); a repeated hour opens a new run, since it is not one past the last.
std::vector<std::pair<std::int64_t, std::int64_t>> consecutive_runs(HourList hours) {
  std::sort(hours.begin(), hours.end());
  std::vector<std::pair<std::int64_t, std::int64_t>> runs;  // (first, last)
  for (std::int64_t h : hours) {
    if (!runs.empty() && h == runs.back().second + 1) runs.back().second = h;
    else runs.emplace_back(h, h);
  }
  return runs;
}

// Per day index, the block lengths the lesson can place that day.
std::vector<LoadMask> unit_day_options(const HourContext& context, const ClassLesson& unit,
                                       const std::unordered_map<std::int64_t, std::int64_t>& day_index,
                                       std::size_t days) {
  const SolverLesson& l = *unit.lesson;
  std::vector<HourList> alternatives;
  // A lone two-hour block that may be split is tried both as two single hours and as a whole, and
  // the days of both readings are merged in the result.
  if (l.pattern == HourList{2} && effective_split_two_hour_blocks(context.input, l)) {
    alternatives = {{1, 1}, {2}};
  } else {
    HourList sorted = l.pattern;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    alternatives = {sorted};
  }
  const HourList& fixed = l.assigned_lesson_hours;
  const auto runs = consecutive_runs(fixed);
  std::vector<LoadMask> out(days, 0);
  for (const HourList& alt : alternatives) {
    // The fixed runs as blocks of the alternative, when each run matches one.
    std::vector<std::pair<std::int64_t, std::int64_t>> fixed_blocks;  // (length, first hour)
    if (!fixed.empty() && !alt.empty()) {
      std::vector<bool> used(alt.size(), false);
      bool all = true;
      // Each run pairs with one unused block of exactly its length. A single run without a partner
      // voids the whole match, which sends the lesson to the looser branch below.
      for (const auto& [first, last] : runs) {
        const std::int64_t length = last - first + 1;
        std::size_t k = 0;
        while (k < alt.size() && (used[k] || alt[k] != length)) ++k;
        if (k == alt.size()) {
          all = false;
          break;
        }
        used[k] = true;
        fixed_blocks.emplace_back(length, first);
      }
      if (!all) fixed_blocks.clear();
    }
    std::vector<std::pair<std::int64_t, HourList>> starts;  // (block, start hours)
    bool adds = true;
    // Taken when nothing is fixed or when everything is fixed and matches. With pattern 2, 1 and
    // duration 3, fixed hours 101, 102 and 301 pin the 2 to day 1 and the 1 to day 3, so each of
    // these days gets just that length.
    if (fixed.empty() || (!fixed_blocks.empty() && static_cast<std::int64_t>(fixed.size()) == l.duration)) {
      std::vector<bool> taken(fixed_blocks.size(), false);
      std::set<std::int64_t> taken_days;
      for (std::int64_t u : alt) {
        HourList s;
        std::size_t k = 0;
        while (k < fixed_blocks.size() && (taken[k] || fixed_blocks[k].first != u)) ++k;
        if (k < fixed_blocks.size()) {
          taken[k] = true;
          s = {fixed_blocks[k].second};
          // Two fixed blocks on the same day rule the alternative out.
          if (!taken_days.insert(fixed_blocks[k].second / 100).second) adds = false;
        } else {
          s = lesson_block_start_hours(context, *unit.cls, l, u, false);
        }
        if (s.empty()) adds = false;
        starts.emplace_back(u, std::move(s));
      }
    } else {
      for (std::int64_t u : alt) {
        HourList s = lesson_block_start_hours(context, *unit.cls, l, u, true);
        if (s.empty()) adds = false;
        starts.emplace_back(u, std::move(s));
      }
      // For a partly fixed lesson, or runs that match no block, each run must lie whole inside one
      // possible block: a two-hour block starting at 101 covers the run 101 to 102 but not 102 to
      // 103.
      for (const auto& [first, last] : runs) {
        const bool covered = std::any_of(starts.begin(), starts.end(), [&](const auto& e) {
          return std::any_of(e.second.begin(), e.second.end(),
                             [&](std::int64_t s) { return s <= first && last <= s + e.first - 1; });
        });
        adds = adds && covered;
      }
    }
    // An alternative counts whole or not at all: if one block has no start, the days of its other
    // blocks are not recorded either.
    if (!adds) continue;
    for (const auto& [u, hours] : starts) {
      if (u < 1 || u > kMaxLoad) continue;
      for (std::int64_t s : hours)
        if (auto d = day_index.find(s / 100); d != day_index.end()) out[static_cast<std::size_t>(d->second)] |= bit(u);
    }
  }
  return out;
}

// Depth-first walk that picks one load per day. current holds the week being built and found the
// accepted weeks back to back, one byte a day. Once over is set, each open level of the recursion
// stops trying loads.
struct Search {
  const TeacherDayModel& model;
  const TeacherDayProfile& p;
  const DayLoadRules& rules;
  std::int64_t limit, budget;
  std::vector<LoadMask> loads;
  std::vector<std::int64_t> suffix;
  std::vector<std::uint8_t> current, found;
  std::int64_t count = 0, visited = 0;
  bool over = false, exhausted = false;

  // On entry, days before d are decided: t is their hours, w their working days, f their free
  // periods, and prev_working tells whether day d - 1 has a load.
  void visit(std::size_t d, std::int64_t t, std::int64_t w, bool prev_working, std::int64_t f) {
    if (over) return;
    if (++visited > budget) {
      over = exhausted = true;
      return;
    }
    if (d == loads.size()) {
      // The minimum number of days can be judged only on a complete week; the other rules already
      // cut branches on the way down.
      if (t != p.required || (rules.min_days && w < p.min_days.value_or(0))) return;
      // Exactly limit weeks still succeed; one more makes the search give up.
      if (++count > limit) {
        over = true;
        return;
      }
      found.insert(found.end(), current.begin(), current.end());
      return;
    }
    for (std::int64_t l = 0; l <= kMaxLoad && !over; ++l) {
      if (!((loads[d] >> l) & 1)) continue;
      // Loads rise, so the later ones would overshoot too. A load that is too small is merely
      // skipped, because a larger one may still let the remaining days reach the required hours.
      if (t + l > p.required) break;
      if (t + l + suffix[d + 1] < p.required) continue;
      // Neighbours in the list clash only when their day numbers adjoin: with days 1, 2 and 4,
      // working on 2 and 4 is allowed.
      if (l > 0 && rules.no_consecutive && p.no_consecutive_days && prev_working && model.follows_previous_day[d]) continue;
      if (l > 0 && rules.max_days && p.max_days && w + 1 > *p.max_days) continue;
      std::int64_t nf = f;
      if (rules.weekly_free) {
        const auto& costs = p.day_free_costs[d];
        nf += static_cast<std::size_t>(l) < costs.size() ? costs[static_cast<std::size_t>(l)] : 0;
        if (p.weekly_max_free && nf > *p.weekly_max_free) continue;
      }
      current[d] = static_cast<std::uint8_t>(l);
      visit(d + 1, t + l, w + (l > 0), l > 0, nf);
    }
  }
};

}  // namespace

std::int64_t largest_load(LoadMask m) {
  for (std::int64_t l = kMaxLoad; l >= 0; --l)
    if ((m >> l) & 1) return l;
  return 0;
}

LoadMask effective_day_loads(const TeacherDayProfile& profile, std::size_t day, bool floors) {
  LoadMask loads = profile.day_loads[day];
  if (!floors) return loads;
  if (profile.daily_min) {
    // Clamped to keep the mask arithmetic in range. A daily minimum of 3 clears bits 1 and 2 but
    // leaves bit 0, since a day off does not break the minimum.
    const std::int64_t m = std::min<std::int64_t>(std::max<std::int64_t>(*profile.daily_min, 1), kMaxLoad);
    loads &= ~(loads_up_to(m - 1) & ~LoadMask{1});
  }
  if (profile.day_pinned[day] > 0) loads &= ~loads_up_to(std::min<std::int64_t>(profile.day_pinned[day], kMaxLoad) - 1);
  return loads;
}

std::optional<TeacherDayModel> build_teacher_day_model(const SolverInput& input) {
  if (!input_is_well_formed(input)) return std::nullopt;
  std::vector<std::int64_t> hours = input.school_hours;
  std::sort(hours.begin(), hours.end());
  hours.erase(std::unique(hours.begin(), hours.end()), hours.end());
  TeacherDayModel model;
  for (std::int64_t d : collect_sorted_ids(hours)) model.days.push_back(d);
  if (model.days.empty()) return std::nullopt;
  const std::size_t n = model.days.size();
  std::unordered_map<std::int64_t, std::int64_t> day_index;
  for (std::size_t i = 0; i < n; ++i) {
    day_index[model.days[i]] = static_cast<std::int64_t>(i);
    model.follows_previous_day.push_back(i > 0 && model.days[i] == model.days[i - 1] + 1);
  }
  std::vector<std::int64_t> day_hours(n, 0);
  std::unordered_map<std::int64_t, std::int64_t> ordinal;
  // Ranks each hour among its day's school hours, so that gaps are later counted in periods: 101,
  // 102 and 105 become 0, 1 and 2, with no gap between the last two.
  for (std::int64_t h : hours) ordinal[h] = day_hours[static_cast<std::size_t>(day_index[h / 100])]++;

  const HourContext context = build_hour_context(input);
  const LessonTeacherIndex units = build_lesson_teacher_index(input);
  model.unit_teacher_repeat = units.group_shares_teacher;
  // Keyed by unit, so a lesson shared by several teachers is worked out once.
  std::unordered_map<std::size_t, std::vector<LoadMask>> options_of_unit;
  // Per day, each unit's block lengths there and whether that day is the unit's only one.
  struct DayOption {
    LoadMask lengths;
    bool only_day;
  };
  using T = SolverTeacherConfig;
  using G = SolverGlobalConfig;
  for (const auto& [t, unit_list] : units.lessons_by_teacher) {
    TeacherDayProfile p;
    p.teacher_id = t;
    std::vector<std::set<std::int64_t>> available(n), fixed(n);
    p.day_from_placement.assign(n, false);
    std::vector<std::vector<DayOption>> day_options(n);
    for (std::size_t u : unit_list) {
      const auto& [cls, l] = units.lessons[u];
      p.required += l->duration;
      p.class_lesson_ids.push_back(l->class_lesson_id);
      // Fixed hours count as available even where the class hours or the lesson's blocked hours
      // would leave them out.
      for (std::int64_t h : l->assigned_lesson_hours) {
        const auto d = static_cast<std::size_t>(day_index.at(h / 100));
        fixed[d].insert(h);
        available[d].insert(h);
        p.day_from_placement[d] = p.day_from_placement[d] || l->assigned_from_placement;
      }
      const HourSet blocked(l->blocked_lesson_hours.begin(), l->blocked_lesson_hours.end());
      for (std::int64_t h : cls->lesson_hours)
        if (context.school_hour_set.contains(h) && !blocked.contains(h))
          available[static_cast<std::size_t>(day_index.at(h / 100))].insert(h);
      auto [it, fresh] = options_of_unit.try_emplace(u);
      if (fresh) it->second = unit_day_options(context, units.lessons[u], day_index, n);
      const auto days_open = std::count_if(it->second.begin(), it->second.end(), [](LoadMask m) { return m != 0; });
      for (std::size_t d = 0; d < n; ++d) day_options[d].push_back({it->second[d], days_open == 1 && it->second[d] != 0});
    }
    const std::optional<std::int64_t> daily_max = teacher_daily_max_lesson_hour(input, t);
    // A minimum below 2, a day limit below 1 and a weekly free limit as large as the school week
    // stay unset, so the search applies no rule for them.
    if (auto v = teacher_setting(input, t, &T::teacher_min_days, &G::teacher_min_days); v && *v >= 2) p.min_days = v;
    if (auto v = teacher_setting(input, t, &T::teacher_max_days, &G::teacher_max_days); v && *v >= 1) p.max_days = v;
    if (auto v = teacher_setting(input, t, &T::teacher_weekly_max_free, &G::teacher_weekly_max_free);
        v && *v >= 0 && *v < static_cast<std::int64_t>(input.school_hours.size()))
      p.weekly_max_free = v;
    if (auto v = teacher_setting(input, t, &T::teacher_daily_min_lesson_hour, &G::teacher_daily_min_lesson_hour); v && *v >= 2)
      p.daily_min = v;
    p.no_consecutive_days = teacher_no_consecutive_days(input, t);
    for (std::size_t d = 0; d < n; ++d) {
      const auto a = static_cast<std::int64_t>(available[d].size());
      // Recorded only when some day offers more hours than the maximum, that is, when the maximum
      // cuts something.
      if (daily_max && a > *daily_max) p.daily_max = daily_max;
      const std::int64_t cap = daily_max ? std::min(a, *daily_max) : a;
      // One day past the cap drops the whole model, not just this teacher.
      if (cap > kMaxDayCap) return std::nullopt;
      // Starts from load 0 alone and adds units one at a time, each giving the day at most one
      // block. With cap 3, lengths 2 and then 1 grow the set from 0 to 0, 2 and then to 0, 1, 2,
      // 3. If the first unit has no other day, the sets are 2 and then 2, 3.
      LoadMask set = 1, limit = loads_up_to(cap);
      for (const DayOption& option : day_options[d]) {
        // A unit that can stand on no other day gives this one a block in every week, so
        // the loads without it never occur: left in, they let a week leave the day empty
        // and hide what the unit forces here (free hours, working days).
        LoadMask with_unit = 0;
        for (std::int64_t len = 1; len <= cap; ++len)
          if ((option.lengths >> len) & 1) with_unit |= (set << len) & limit;
        // When its block no longer fits beside those already counted, no week holds them
        // all: the day keeps the loads it had, so that the finding still says how much of
        // the week can be given, and where.
        set = option.only_day && with_unit != 0 ? with_unit : set | with_unit;
      }
      p.day_loads.push_back(set);
      std::vector<std::int64_t> ords;
      for (std::int64_t h : available[d]) ords.push_back(ordinal.count(h) ? ordinal[h] : 0);
      std::sort(ords.begin(), ords.end());
      // Loads 0 and 1 cost nothing, and so does a day with fewer than three school hours, where no
      // period can lie between two others.
      std::vector<std::int64_t> costs(static_cast<std::size_t>(a) + 1, 0);
      if (day_hours[d] >= 3)
        for (std::int64_t load = 2; load <= a; ++load) {
          std::int64_t best = -1;
          // The tightest choice of hours is a stretch of neighbours in sorted order, so a sliding
          // window finds it. Ranks 0, 1 and 4 cost 0 for a load of 2, and 4 - 0 + 1 - 3 = 2 for a
          // load of 3.
          for (std::int64_t i = 0; i + load - 1 < a; ++i) {
            const std::int64_t gaps = ords[static_cast<std::size_t>(i + load - 1)] - ords[static_cast<std::size_t>(i)] + 1 - load;
            best = best < 0 ? gaps : std::min(best, gaps);
          }
          costs[static_cast<std::size_t>(load)] = std::max<std::int64_t>(best, 0);
        }
      p.day_free_costs.push_back(std::move(costs));
      p.day_pinned.push_back(static_cast<std::int64_t>(fixed[d].size()));
    }
    model.teachers.push_back(std::move(p));
  }
  return model;
}

DayLoadSearch search_day_loads(const TeacherDayModel& model, const TeacherDayProfile& profile,
                               const DayLoadRules& rules, std::int64_t limit, std::int64_t budget) {
  Search s{model, profile, rules, limit, budget, profile.day_loads, {}, {}, {}};
  const std::size_t n = s.loads.size();
  for (std::size_t d = 0; d < n; ++d) s.loads[d] = effective_day_loads(profile, d, rules.floors);
  s.suffix.assign(n + 1, 0);
  // suffix[d] is the most that days d onward can still add. Largest loads of 3, 0 and 2 give 5, 2,
  // 2, 0; the extra entry at the end lets visit read suffix[d + 1] on the last day.
  for (std::size_t d = n; d-- > 0;) s.suffix[d] = s.suffix[d + 1] + (s.loads[d] ? largest_load(s.loads[d]) : 0);
  s.current.assign(n, 0);
  s.visit(0, 0, 0, false, 0);
  DayLoadSearch out;
  out.visited = s.visited;
  out.budget_exhausted = s.exhausted;
  // A present but empty list means that no week fits, which callers must tell apart from an absent
  // one.
  if (!s.over) out.solutions = std::move(s.found);
  return out;
}

}  // namespace orv::precheck
