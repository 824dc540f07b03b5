/*
 * Sums each teacher's hours and blocks over the lessons, then compares simple upper bounds on what
 * the week can hold with what the teacher must give. build_resource_loads makes one pass over
 * classes and lessons and fills the totals for teachers and classrooms together.
 * check_teacher_loads hands the classroom totals to the run and takes the teachers one by one: a
 * failed minimum or capacity check skips the rest for that teacher, while the day rules after it
 * can each add an issue. The last two checks need the run's teacher_pinned_days, which must be
 * filled beforehand.
 */
#include "core/precheck/teacher_loads.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "core/precheck/hour_accounting.h"
#include "core/precheck/input_helpers.h"
#include "core/solver/input_helpers.h"

namespace orv::precheck {

using solver::SolverGlobalConfig;
using solver::SolverInput;
using solver::SolverTeacherConfig;

namespace {

// The most blocks the lesson can fall into: a lone two-hour block that may be split counts as two,
// since it can then reach two days.
std::int64_t lesson_blocks(const SolverInput& input, const solver::SolverLesson& l) {
  if (l.pattern == Ids{2} && effective_split_two_hour_blocks(input, l)) return 2;
  return static_cast<std::int64_t>(l.pattern.size());
}

// The longest block over the lesson's possible day lists, 0 when there are none.
std::int64_t longest_block(const SolverInput& input, const solver::SolverLesson& l) {
  std::int64_t longest = 0;
  for (const HourList& v : build_day_lists(input, l))
    for (std::int64_t b : v) longest = std::max(longest, b);
  return longest;
}

// An absent value means that the rule does not apply. Limits are kept as configured, so each check
// filters out the values it cannot use.
struct TeacherRules {
  std::optional<std::int64_t> daily_max, daily_min, max_days, min_days, max_gap, max_free;
  bool no_consecutive = false;
};

// The values are matched to the fields by position, and most share one type, so reordering either
// side would swap rules without a compile error.
TeacherRules rules_of(const SolverInput& in, std::int64_t t) {
  using T = SolverTeacherConfig;
  using G = SolverGlobalConfig;
  return {teacher_daily_max_lesson_hour(in, t),
          teacher_setting(in, t, &T::teacher_daily_min_lesson_hour, &G::teacher_daily_min_lesson_hour),
          teacher_setting(in, t, &T::teacher_max_days, &G::teacher_max_days),
          teacher_setting(in, t, &T::teacher_min_days, &G::teacher_min_days),
          teacher_setting(in, t, &T::teacher_max_gap, &G::teacher_max_gap),
          teacher_setting(in, t, &T::teacher_weekly_max_free, &G::teacher_weekly_max_free),
          teacher_no_consecutive_days(in, t)};
}

bool any_from_placement(const std::map<std::int64_t, PinnedDay>& days) {
  return std::any_of(days.begin(), days.end(), [](const auto& d) { return d.second.from_placement; });
}

// The checks that end a teacher's checks when they report.
bool check_minimum_and_capacity(PrecheckRun& run, std::int64_t t, const TeacherRules& r, const ResourceLoad& load) {
  // A minimum below 2 asks nothing of a working day, and a teacher without hours has no day to
  // fill.
  if (r.daily_min && *r.daily_min >= 2 && load.required >= 1) {
    if (r.daily_max && *r.daily_max < *r.daily_min) {
      run.issues.emplace_back(TeacherDailyMinOverMax{t, *r.daily_min, *r.daily_max});
      return true;
    }
    // Even with all the hours on one day the minimum would not be met.
    if (load.required < *r.daily_min) {
      run.issues.emplace_back(TeacherDailyMinLoad{t, *r.daily_min, load.required});
      return true;
    }
  }
  const auto available = static_cast<std::int64_t>(load.available_hours.size());
  if (load.required > available) {
    run.issues.emplace_back(TeacherCapacity{t, load.required, available, 0});
    return true;
  }
  // Second capacity test, for the part not yet fixed. With 10 hours required, 6 of them fixed and
  // 3 open hours left, the week may look large enough, yet 4 hours have to go into 3. The issue
  // then carries the 6, where the test above passes 0.
  const std::int64_t pinned = load.required - load.unpinned;
  const auto open = static_cast<std::int64_t>(load.open_hours.size());
  if (pinned > 0 && load.unpinned > open) {
    run.issues.emplace_back(TeacherCapacity{t, load.unpinned, open, pinned});
    return true;
  }
  return false;
}

// The rules are tested independently, so one teacher can collect several issues here. day_counts
// has an entry only for days with at least one available hour.
void check_day_rules(PrecheckRun& run, std::int64_t t, const TeacherRules& r, const ResourceLoad& load,
                     const std::map<std::int64_t, std::int64_t>& day_counts,
                     const std::map<std::int64_t, PinnedDay>* pinned_days) {
  if (r.daily_max) {
    std::int64_t available = 0;
    // Each day gives at most the daily maximum: days with 6 and 2 available hours under a maximum
    // of 4 give 4 + 2 = 6.
    for (const auto& [day, n] : day_counts) available += std::min(n, *r.daily_max);
    if (load.required > available) run.issues.emplace_back(TeacherDailyMax{t, *r.daily_max, load.required, available});
  }
  if (r.max_days && *r.max_days >= 1) {
    std::vector<std::int64_t> counts;
    for (const auto& [day, n] : day_counts) counts.push_back(n);
    // Takes the fullest days the limit allows: counts 6, 5 and 2 with at most two days give 11.
    // The daily maximum is not applied here, so the bound stays generous.
    std::sort(counts.begin(), counts.end(), std::greater<>());
    const auto take = std::min<std::size_t>(counts.size(), static_cast<std::size_t>(*r.max_days));
    std::int64_t available = 0;
    for (std::size_t i = 0; i < take; ++i) available += counts[i];
    if (load.required > available)
      run.issues.emplace_back(TeacherMaxDaysInfeasible{t, *r.max_days, load.required, available});
  }
  if (r.min_days && *r.min_days >= 2) {
    // A block occupies a single day, so the teacher can work on no more days than there are
    // blocks, nor more than there are days with available hours.
    const std::int64_t spreadable = std::min(load.blocks, static_cast<std::int64_t>(day_counts.size()));
    if (spreadable < *r.min_days) {
      run.issues.emplace_back(TeacherMinDaysInfeasible{t, *r.min_days, spreadable});
    } else if (pinned_days) {
      std::set<std::int64_t> usable;
      for (const auto& [day, n] : day_counts) usable.insert(day);
      for (const auto& [day, p] : *pinned_days) usable.insert(day);
      const auto pinned_count = static_cast<std::int64_t>(pinned_days->size());
      // Fixed hours already settle some days; beyond those, each block of a lesson that is still
      // open can add at most one. Two fixed days and one open block reach three days at best,
      // however many are usable.
      const std::int64_t reachable = std::min(load.open_blocks + pinned_count, static_cast<std::int64_t>(usable.size()));
      if (reachable < *r.min_days)
        run.issues.emplace_back(
            TeacherMinDaysPinned{t, *r.min_days, pinned_count, reachable, any_from_placement(*pinned_days)});
    }
  }
  if (r.no_consecutive) {
    // Best total over days of which no two adjoin: each day is either skipped or added to the best
    // up to two days before. Counts 4, 5 and 4 on days 0 to 2 give 4, then 5, then max(5, 4 + 4) =
    // 8. A day without hours counts 0 but still separates its neighbours.
    std::int64_t before = 0, best = 0;  // best(d - 2), best(d - 1)
    for (std::int64_t d = 0; d < 7; ++d) {
      auto it = day_counts.find(d);
      std::int64_t c = it == day_counts.end() ? 0 : it->second;
      if (r.daily_max) c = std::min(c, *r.daily_max);
      const std::int64_t next = d == 0 ? std::max<std::int64_t>(c, 0) : std::max(best, before + c);
      before = best;
      best = next;
    }
    if (best < load.required) run.issues.emplace_back(TeacherNoConsecutiveDaysInfeasible{t, load.required, best});
  }
}

void check_fixed_gaps(PrecheckRun& run, std::int64_t t, const TeacherRules& r, const ResourceLoad& load,
                      const std::map<std::int64_t, PinnedDay>& pinned_days) {
  const auto available = static_cast<double>(load.available_hours.size());
  // A teacher needing more than 95 percent of the available hours is left out, for example 20 of
  // 21.
  const bool nearly_full = available >= 1 && static_cast<double>(load.required) / available > 0.95;
  if (!r.max_gap || *r.max_gap < 0 || *r.max_gap > 3 || load.lessons < 2 || nearly_full) return;
  for (const auto& [day, pinned] : pinned_days) {
    std::vector<std::int64_t> p;
    for (std::int64_t h : pinned.hours)
      if (load.available_hours.contains(h)) p.push_back(h);
    for (std::size_t i = 1; i < p.size(); ++i) {
      std::int64_t inside = 0;
      for (std::int64_t h = p[i - 1] + 1; h < p[i]; ++h) inside += load.available_hours.contains(h);
      // Free hours between two fixed ones that stay empty even if each open lesson puts its
      // longest block there.
      const std::int64_t x = inside - load.open_longest;
      if (x < 1) continue;
      // Open lessons cut the stretch into at most open_lessons + 1 gaps, so the largest is at
      // least the quotient rounded up. Five hours inside and one open single-hour lesson leave x =
      // 4 and a gap of (4 + 1) / 2 = 2.
      const std::int64_t gap = (x + load.open_lessons) / (load.open_lessons + 1);
      if (gap > *r.max_gap) {
        run.issues.emplace_back(TeacherMaxGapPinned{t, day, *r.max_gap, gap, pinned.from_placement});
        // One such issue per teacher is enough; later gaps and days are not examined.
        return;
      }
    }
  }
}

void check_weekly_free(PrecheckRun& run, std::int64_t t, const TeacherRules& r, const ResourceLoad& load,
                       const std::map<std::int64_t, PinnedDay>& pinned_days,
                       const std::map<std::int64_t, std::vector<std::int64_t>>& school_by_day) {
  if (!r.max_free || *r.max_free < 0 || *r.max_free >= static_cast<std::int64_t>(run.input.school_hours.size())) return;
  std::int64_t total = 0, forced = 0;
  bool flag = false;
  for (const auto& [day, pinned] : pinned_days) {
    auto it = school_by_day.find(day);
    // A hole needs two fixed hours with a period between them. The size test also guarantees that
    // the iterator pair below starts on two real elements.
    if (it == school_by_day.end() || it->second.size() < 3 || pinned.hours.size() < 2) continue;
    std::int64_t holes = 0;
    for (auto a = pinned.hours.begin(), b = std::next(a); b != pinned.hours.end(); ++a, ++b)
      holes += std::count_if(it->second.begin(), it->second.end(), [&](std::int64_t s) { return *a < s && s < *b; });
    if (holes < 1) continue;
    total += holes;
    forced += std::max<std::int64_t>(holes - load.open_longest, 0);
    flag = flag || pinned.from_placement;
  }
  // Two lower bounds, of which the larger counts: holes left per day after each open lesson's
  // longest block, and holes left in the week after all open hours. Holes of 3 and 2 with
  // open_longest 2 and unpinned 2 give 1 + 0 = 1 and 5 - 2 = 3, so 3.
  const std::int64_t forced_free = std::max(forced, total - load.unpinned);
  if (forced_free > *r.max_free) run.issues.emplace_back(TeacherWeeklyFreePinned{t, *r.max_free, forced_free, flag});
}

}  // namespace

ResourceLoads build_resource_loads(const PrecheckRun& run) {
  ResourceLoads out;
  const JointRepeats repeats = build_input_lookup_maps(run.input);
  for (const auto& c : run.input.classes)
    for (const auto& l : c.lessons) {
      const HourSet free = lesson_free_hours(run.index, c, l);
      // Negative when more hours are fixed than the lesson lasts; the sum below then adds 0.
      const std::int64_t unpinned = l.duration - static_cast<std::int64_t>(l.assigned_lesson_hours.size());
      const std::int64_t blocks = lesson_blocks(run.input, l);
      const HourSet own_fixed(l.assigned_lesson_hours.begin(), l.assigned_lesson_hours.end());
      for (std::int64_t t : solver::lesson_teacher_ids(l)) {
        ResourceLoad& r = out.teachers[t];
        // What build_resource_hours gives, summed in this same pass so that the free hours
        // are computed once per lesson.
        r.available_hours.insert(free.begin(), free.end());
        if (unpinned > 0)
          for (std::int64_t h : free)
            if (!own_fixed.contains(h)) r.open_hours.insert(h);
        // A repeated pair of lesson and teacher still widens the hours above, but its load must
        // not be counted again.
        if (repeats.teachers.contains({l.class_lesson_id, t})) continue;
        r.required += l.duration;
        r.unpinned += std::max<std::int64_t>(unpinned, 0);
        r.blocks += blocks;
        r.lessons += 1;
        if (unpinned > 0) {
          r.open_blocks += blocks;
          r.open_lessons += 1;
          r.open_longest += longest_block(run.input, l);
        }
      }
      for (std::int64_t room : solver::lesson_classroom_ids(l)) {
        ResourceLoad& r = out.classrooms[room];
        if (!repeats.classrooms.contains({l.class_lesson_id, room})) r.required += l.duration;
        r.available_hours.insert(free.begin(), free.end());
      }
    }
  return out;
}

void check_teacher_loads(PrecheckRun& run) {
  ResourceLoads loads = build_resource_loads(run);
  // Moves the hour sets out, so loads.classrooms must not be read after this loop.
  for (auto& [room, load] : loads.classrooms) run.classroom_loads[room] = {std::move(load.available_hours), load.required};
  std::map<std::int64_t, std::vector<std::int64_t>> school_by_day;
  for (std::int64_t h : run.input.school_hours) school_by_day[h / 100].push_back(h);
  for (const auto& [t, load] : loads.teachers) {
    const TeacherRules r = rules_of(run.input, t);
    if (check_minimum_and_capacity(run, t, r, load)) continue;
    std::map<std::int64_t, std::int64_t> day_counts;
    for (std::int64_t h : load.available_hours) ++day_counts[h / 100];
    auto pinned = run.teacher_pinned_days.find(t);
    const auto* pinned_days = pinned == run.teacher_pinned_days.end() ? nullptr : &pinned->second;
    check_day_rules(run, t, r, load, day_counts, pinned_days);
    // Without fixed hours there are no gaps or holes to measure.
    if (!pinned_days) continue;
    check_fixed_gaps(run, t, r, load, *pinned_days);
    check_weekly_free(run, t, r, load, *pinned_days, school_by_day);
  }
}

}  // namespace orv::precheck
