/*
 * Builds one summary row per teacher from the hours placed in the week and appends a finding to
 * the run for teacher rules that week breaks. check_teachers gathers the busy hours, splits them
 * into days, counts the free hours and passes them to check_rules, which first resolves the
 * teacher's limits and then tests them in turn. Gaps are measured over the hours the teacher's
 * lessons could use, not over all school hours, so a row's free hours and a reported gap can
 * differ for the same day.
 */
#include "core/audit/teacher_checks.h"

#include <algorithm>
#include <unordered_set>

#include "core/audit/passes.h"
#include "core/precheck/input_helpers.h"
#include "core/solver/input_helpers.h"

namespace orv::audit {

namespace {

using HourSet = std::set<std::int64_t>;
using Days = std::map<std::int64_t, HourSet>;  // day -> busy hours

// The teacher's value of one setting: the override's when it sets it, else the global
// one; none without either.
template <class T>
std::optional<T> teacher_setting(const solver::SolverInput& input, std::int64_t teacher_id,
                                 std::optional<T> solver::SolverTeacherConfig::*own,
                                 std::optional<T> solver::SolverGlobalConfig::*global) {
  // Only a teacher's first row counts: if it leaves the setting empty the search stops and the
  // global value applies, even when a later row for the same teacher sets it.
  for (const solver::SolverTeacherConfig& c : input.teacher_config)
    if (c.teacher_id == teacher_id) {
      if (c.*own) return c.*own;
      break;
    }
  if (input.global_config) return (*input.global_config).*global;
  return std::nullopt;
}

// An empty limit means that its rule is not tested.
struct TeacherRules {
  std::optional<std::int64_t> daily_max, max_gap, max_free, min_days, daily_min, max_days;
  bool no_consecutive_days = false;
};

TeacherRules rules_of(const solver::SolverInput& input, std::int64_t t, std::size_t school_hour_count) {
  using TC = solver::SolverTeacherConfig;
  using GC = solver::SolverGlobalConfig;
  auto value = [&](auto own, auto global) { return teacher_setting(input, t, own, global); };
  // The range test runs after the override has won over the global value, so an override out of
  // range switches the rule off instead of falling back: with an own max_gap of 5 and a global one
  // of 2, gaps are not tested at all.
  auto kept = [](std::optional<std::int64_t> v, auto applies) { return v && applies(*v) ? v : std::nullopt; };
  TeacherRules r;
  // Zero is a real limit here: every day with a busy hour then exceeds it.
  r.daily_max = kept(value(&TC::teacher_daily_max_lesson_hour, &GC::teacher_daily_max_lesson_hour),
                     [](std::int64_t v) { return v >= 0; });
  r.max_gap = kept(value(&TC::teacher_max_gap, &GC::teacher_max_gap), [](std::int64_t v) { return v >= 0 && v <= 3; });
  // A limit equal to the number of school hours or above could not be exceeded, so it counts as no
  // rule.
  r.max_free = kept(value(&TC::teacher_weekly_max_free, &GC::teacher_weekly_max_free),
                    [&](std::int64_t v) { return v >= 0 && v < static_cast<std::int64_t>(school_hour_count); });
  // Rules are tested only for a teacher with a busy hour, so one day, and one hour on each listed
  // day, is already certain; minimums below 2 would never fail.
  r.min_days = kept(value(&TC::teacher_min_days, &GC::teacher_min_days), [](std::int64_t v) { return v >= 2; });
  r.daily_min = kept(value(&TC::teacher_daily_min_lesson_hour, &GC::teacher_daily_min_lesson_hour),
                     [](std::int64_t v) { return v >= 2; });
  r.max_days = kept(value(&TC::teacher_max_days, &GC::teacher_max_days), [](std::int64_t v) { return v >= 1; });
  r.no_consecutive_days = value(&TC::teacher_no_consecutive_days, &GC::teacher_no_consecutive_days).value_or(false);
  return r;
}

Ids hours_of(const HourSet& hours) { return Ids(hours.begin(), hours.end()); }

// Per day with at least three school hours: the school hours between the day's first and
// last busy hour that are not busy.
std::int64_t free_hours(const std::map<std::int64_t, Ids>& school_days, const Days& days) {
  std::int64_t free = 0;
  for (const auto& [day, busy] : days) {
    auto it = school_days.find(day);
    if (it == school_days.end() || it->second.size() < 3) continue;
    const Ids& u = it->second;
    // Positions of the first and last busy school hour in the day's ascending list; busy hours
    // that are not school hours are passed over.
    std::optional<std::size_t> a, b;
    for (std::size_t i = 0; i < u.size(); ++i)
      if (busy.contains(u[i])) {
        if (!a) a = i;
        b = i;
      }
    if (!a || *a >= *b) continue;
    // With five school hours and busy ones at positions 0 and 3, positions 1 and 2 are counted,
    // giving 2.
    for (std::size_t i = *a; i <= *b; ++i) free += busy.contains(u[i]) ? 0 : 1;
  }
  return free;
}

// Expects a non-empty `busy`, with `days` holding the same hours split by day.
void check_rules(AuditData& run, std::int64_t t, const HourSet& busy, const Days& days, std::int64_t free,
                 bool complete) {
  const TeacherRules r = rules_of(run.input, t, run.ctx.school_hours.size());
  auto focus = [&](Ids hours) { return focus_on(FocusView::Teacher, t, std::move(hours)); };
  const auto day_count = static_cast<std::int64_t>(days.size());
  if (r.daily_max)
    for (const auto& [day, hours] : days)
      if (static_cast<std::int64_t>(hours.size()) > *r.daily_max)
        run.findings.push_back(finding::TeacherDailyMax{t, day, static_cast<std::int64_t>(hours.size()), *r.daily_max,
                                                        focus(hours_of(hours))});
  if (r.max_gap) {
    // Reported only when too long even with the soft-blocked hours counted as unusable.
    const TaughtLessons taught = lessons_taught_by(run.input, t);
    auto hard = find_teacher_gaps(run.input, taught, run.ctx.school_hours, busy, *r.max_gap, false);
    auto soft = find_teacher_gaps(run.input, taught, run.ctx.school_hours, busy, *r.max_gap, true);
    // With a limit of 1, busy first and fourth hours and two teachable hours between them, the
    // hard gap is 2. If one of those two is soft-blocked, the soft gap is 1 and nothing is
    // reported. The length reported is the hard one.
    if (hard && soft) {
      std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> gaps;
      for (const auto& [span, gap] : *hard)
        if (soft->contains(span)) gaps.emplace_back(span.first, span.second, gap);
      std::sort(gaps.begin(), gaps.end());
      for (const auto& [from, to, gap] : gaps)
        run.findings.push_back(
            finding::TeacherMaxGap{t, grid::day_of(from), gap, *r.max_gap, from, to, focus({from, to})});
    }
  }
  if (r.max_free && free > *r.max_free)
    run.findings.push_back(finding::TeacherWeeklyFree{t, free, *r.max_free, focus(hours_of(busy))});
  // A week that still lacks lessons is not judged on its fewest days and hours.
  if (complete) {
    if (r.min_days && day_count < *r.min_days)
      run.findings.push_back(finding::TeacherMinDays{t, day_count, *r.min_days, focus(hours_of(busy))});
    if (r.daily_min)
      for (const auto& [day, hours] : days)
        if (static_cast<std::int64_t>(hours.size()) < *r.daily_min)
          run.findings.push_back(finding::TeacherDailyMin{t, day, static_cast<std::int64_t>(hours.size()), *r.daily_min,
                                                          focus(hours_of(hours))});
  }
  // Tested on unfinished weeks too, since placing more lessons cannot lower the number of days.
  if (r.max_days && day_count > *r.max_days)
    run.findings.push_back(finding::TeacherMaxDays{t, day_count, *r.max_days, focus(hours_of(busy))});
  // Only the first adjacent pair is reported: days 1, 3, 4, 5 give one finding, for 3 and 4.
  if (r.no_consecutive_days)
    for (auto it = days.begin(); it != days.end() && std::next(it) != days.end(); ++it)
      if (std::next(it)->first == it->first + 1) {
        const std::int64_t a = it->first, b = a + 1;
        run.findings.push_back(finding::TeacherConsecutiveDays{t, a, b, focus(collect_ids_b(busy, a, b))});
        break;
      }
}

}  // namespace

// The pairs point into `input`, which must outlive them and keep its classes and lessons in place.
TaughtLessons lessons_taught_by(const solver::SolverInput& input, std::int64_t teacher_id) {
  TaughtLessons taught;
  for (const solver::SolverClass& c : input.classes)
    for (const solver::SolverLesson& s : c.lessons)
      if (solver::lesson_has_teacher(s, teacher_id)) taught.emplace_back(&c, &s);
  return taught;
}

std::optional<std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t>> find_teacher_gaps(
    const solver::SolverInput& input, std::int64_t teacher_id, const HourSet& school_hours, const HourSet& busy,
    std::int64_t max_gap, bool with_soft) {
  return find_teacher_gaps(input, lessons_taught_by(input, teacher_id), school_hours, busy, max_gap, with_soft);
}

std::optional<std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t>> find_teacher_gaps(
    const solver::SolverInput& input, const TaughtLessons& taught, const HourSet& school_hours, const HourSet& busy,
    std::int64_t max_gap, bool with_soft) {
  // Complementing makes group indexes negative (0 becomes -1), which keeps them apart from
  // non-negative lesson ids in the same set.
  std::unordered_set<std::int64_t> units;  // a lesson group (complemented index) or a lesson
  std::int64_t load = 0;
  HourSet available;
  for (const auto& [c, s] : taught) {
    std::int64_t unit = s->class_lesson_id;
    for (std::size_t g = 0; g < input.lesson_groups.size(); ++g)
      if (precheck::list_contains_entry(input.lesson_groups[g], c->class_id, s->class_lesson_id, s->lesson_id)) {
        unit = ~static_cast<std::int64_t>(g);
        break;
      }
    // The duration counts once per unit, from the first lesson met: two grouped lessons of 2 hours
    // add 2 to the load, not 4.
    if (units.insert(unit).second) load += s->duration;
    auto blocked = [&](std::int64_t h) {
      auto in = [h](const Ids& hours) { return std::find(hours.begin(), hours.end(), h) != hours.end(); };
      return in(s->blocked_lesson_hours) || (with_soft && in(s->soft_blocked_lesson_hours));
    };
    // One lesson able to use an hour is enough, so an hour blocked for one lesson stays available
    // if another may take it.
    for (std::int64_t h : c->lesson_hours)
      if (school_hours.contains(h) && !available.contains(h) && !blocked(h)) available.insert(h);
  }
  // The empty test must precede the division. A load of 19 over 20 hours is still measured, 20
  // over 21 is not.
  if (units.size() < 2 || available.empty() || static_cast<double>(load) / static_cast<double>(available.size()) > 0.95)
    return std::nullopt;
  // Busy hours join only after the load test, so they do not widen its base. They are needed
  // because a lesson may sit on a blocked hour, and without a position there it could not end one
  // gap and start the next.
  available.insert(busy.begin(), busy.end());
  std::map<std::int64_t, Ids> days;
  for (std::int64_t h : available) days[grid::day_of(h)].push_back(h);
  std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> gaps;
  for (const auto& [day, u] : days) {
    std::optional<std::size_t> previous;
    for (std::size_t j = 0; j < u.size(); ++j) {
      if (!busy.contains(u[j])) continue;
      if (previous) {
        // Neighbouring positions give 0; busy hours at positions 1 and 4 give 2, kept for a limit
        // of 1 but not for 2.
        const auto gap = static_cast<std::int64_t>(j - *previous) - 1;
        if (gap > max_gap) gaps[{u[*previous], u[j]}] = gap;
      }
      previous = j;
    }
  }
  // An empty map means the week was measured and has no long gap, unlike the empty optional above.
  return gaps;
}

std::vector<AuditTeacherRow> check_teachers(AuditData& run) {
  std::set<std::int64_t> teachers;
  for (std::int64_t id : run.lesson_order)
    for (std::int64_t t : run.lesson(id)->teachers) teachers.insert(t);
  std::map<std::int64_t, HourSet> busy_of;
  // An hour is busy once at least one of its lessons is on the lesson grid there; several lessons
  // in the same hour still count as one.
  run.ctx.teacher_occupancy.for_each([&](const grid::IdHour& key, std::span<const std::int64_t> lessons) {
    if (std::any_of(lessons.begin(), lessons.end(), [&](std::int64_t l) { return run.on_lesson_grid(l, key.second); }))
      busy_of[key.first].insert(key.second);
  });
  std::map<std::int64_t, Ids> school_days;
  for (std::int64_t h : run.ctx.school_hours) school_days[grid::day_of(h)].push_back(h);
  std::map<std::int64_t, bool> complete;
  for (std::int64_t id : run.lesson_order) {
    const grid::PlacementLesson& l = *run.lesson(id);
    const bool whole = static_cast<std::int64_t>(run.on_grid(id).size()) >= l.weekly_hours;
    // Starts as true and is only ever and-ed, so a single lesson short of its weekly hours marks
    // the week incomplete for each of its teachers.
    for (std::int64_t t : l.teachers) complete.try_emplace(t, true).first->second &= whole;
  }

  std::vector<AuditTeacherRow> rows;
  for (std::int64_t t : teachers) {
    // Creates an empty set for a teacher with nothing placed, who still gets a row, all zeros, but
    // no rule tests.
    const HourSet& busy = busy_of[t];
    Days days;
    for (std::int64_t h : busy) days[grid::day_of(h)].insert(h);
    // `longest` is the largest number of busy hours in a day, not the span from first to last.
    std::int64_t single = 0, longest = 0;
    for (const auto& [day, hours] : days) {
      single += hours.size() == 1 ? 1 : 0;
      longest = std::max(longest, static_cast<std::int64_t>(hours.size()));
    }
    const std::int64_t free = free_hours(school_days, days);
    rows.push_back(
        {t, static_cast<std::int64_t>(busy.size()), static_cast<std::int64_t>(days.size()), free, single, longest});
    if (!busy.empty()) check_rules(run, t, busy, days, free, complete[t]);
  }
  return rows;
}

}  // namespace orv::audit
