/*
 * Reports lessons that cannot keep their minimum day gap, and teachers or classes whose days
 * overflow because of it. The entry point resolves one rule per lesson, fits the lessons to the
 * days and stores all of it in a Week, from which three checks read while they append to a shared
 * result. Demand and capacity are tables over subsets of the school days: when the hours that must
 * fall on some days exceed what those days hold, no timetable can work. An overload counts only
 * where the demand without the gap would still fit, so the gap is what causes it.
 */
#include "core/precheck/min_gap.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <tuple>

#include "core/precheck/index.h"
#include "core/precheck/input_helpers.h"
#include "core/precheck/lesson_day_fit.h"
#include "core/precheck/list_passes.h"
#include "core/precheck/shared_ops.h"

namespace orv::precheck {

using solver::SolverClass;
using solver::SolverInput;
using solver::SolverLesson;

namespace {

// Each further day doubles every table, and seven days already mean 128 entries. With more days
// the whole check is skipped.
constexpr std::size_t kMaxSchoolDays = 7;

// The shortest stretch of days that holds the blocks: 3 blocks with gap 1 need 2 * 2 + 1 = 5 days.
// No blocks give a value of 0 or less for a gap of 0 or more, which fits any week.
std::int64_t need_days(std::size_t blocks, std::int64_t gap) {
  return (static_cast<std::int64_t>(blocks) - 1) * (gap + 1) + 1;
}

// Such a lesson can run as one block or as two single hours, so its pattern alone does not tell
// how many days it takes.
bool single_split_block(const SolverInput& input, const SolverLesson& l) {
  return l.pattern == Ids{2} && effective_split_two_hour_blocks(input, l);
}

// The order in which merged no-fit issues are emitted.
auto no_fit_key(const LessonMinGapNoFit& i) {
  // Class and lesson ids of the issue are left out on purpose: lessons that differ only there are
  // merged into one issue.
  return std::tuple{i.subject_id, i.pattern, word(i.rule.source), i.rule.min_gap, i.rule.subject_id, i.rule.class_id,
                    word(i.cause), i.need_days, i.days};
}

struct Demand {
  DaySubsetTable with_gap, plain;
};

// Gives every lesson full-size tables, so they can be summed without further checks. A missing
// table counts as zero, and a lesson that cannot keep its gap falls back to its plain demand;
// check_no_fit reports it instead.
Demand lesson_demand(const LessonDayFit& fit, std::size_t masks) {
  Demand d{DaySubsetTable(masks, 0), DaySubsetTable(masks, 0)};
  if (fit.min_day_hours) d.plain = *fit.min_day_hours;
  if (fit.min_day_hours_with_gap) d.with_gap = *fit.min_day_hours_with_gap;
  else if (fit.min_day_hours) d.with_gap = *fit.min_day_hours;
  return d;
}

void add_into(DaySubsetTable& into, const DaySubsetTable& v) {
  // Both tables must cover the same number of days; v is read without a size check.
  for (std::size_t m = 0; m < into.size(); ++m) into[m] += v[m];
}

void max_into(DaySubsetTable& into, const DaySubsetTable& v) {
  for (std::size_t m = 0; m < into.size(); ++m) into[m] = std::max(into[m], v[m]);
}

// Shared input of the three checks. The vectors rules, fits and demands follow the positions of
// index.lessons, and the index points into input.
struct Week {
  const SolverInput& input;
  SchoolDays days;
  std::int64_t span = 0;  // last school day - first + 1
  std::size_t masks = 0;
  LessonTeacherIndex index;
  std::vector<std::optional<std::pair<std::int64_t, MinGapRule>>> rules;
  std::vector<LessonDayFit> fits;
  std::vector<Demand> demands;
};

// The set of days with the largest excess of the gap demand over the capacity, where the
// plain demand fits; fewer days, then the lower mask, on ties.
std::optional<std::size_t> worst_mask(const DaySubsetTable& w, const DaySubsetTable& y, const DaySubsetTable& a) {
  std::optional<std::size_t> best;
  for (std::size_t m = 1; m < w.size(); ++m) {
    // Passes over days that hold the gap demand, and over days that overflow even without the gap.
    if (w[m] <= a[m] || y[m] > a[m]) continue;
    if (!best) {
      best = m;
      continue;
    }
    const std::int64_t e = w[m] - a[m], be = w[*best] - a[*best];
    // Masks are visited in ascending order, so a full tie keeps the lower one. With excess 1 on
    // both mask 3 and mask 4, mask 4 wins because it is a single day.
    if (e > be || (e == be && std::popcount(m) < std::popcount(*best))) best = m;
  }
  return best;
}

// Needs one entry per school day, so that its size equals week.masks and its bits mean the same
// days as in the demand tables.
DaySubsetTable capacity_table(const std::vector<std::int64_t>& per_day) {
  DaySubsetTable a(std::size_t{1} << per_day.size(), 0);
  for (std::size_t m = 1; m < a.size(); ++m) a[m] = a[m & (m - 1)] + per_day[std::countr_zero(m)];
  return a;
}

// Describes which lessons and which rule push the demand up on the given days. The caller adds the
// teacher or class and the hour figures.
std::optional<LessonMinGapDaysOverload> build_min_gap_overload(const Week& week, std::size_t mask,
                                                               const std::vector<std::size_t>& lessons,
                                                               bool for_teacher) {
  const std::vector<std::size_t> contributing = gap_raised_lessons(lessons, week.fits, mask);
  if (contributing.empty()) return std::nullopt;
  LessonMinGapDaysOverload out;
  // True when each contributing lesson needs its full duration within these days, so none of its
  // hours can go elsewhere.
  out.whole = std::all_of(contributing.begin(), contributing.end(), [&](std::size_t i) {
    return week.demands[i].with_gap[mask] == week.index.lessons[i].lesson->duration;
  });
  auto rule_of = [&](std::size_t i) { return week.rules[i] ? std::optional{week.rules[i]->second} : std::nullopt; };
  const auto first_rule = rule_of(contributing[0]);
  const bool same_rule = std::all_of(contributing.begin(), contributing.end(), [&](std::size_t i) { return rule_of(i) == first_rule; });
  if (same_rule && first_rule) {
    out.rule = *first_rule;
  } else {
    // Lessons under different rules get a mixed rule, which names a gap only if all of them have
    // the same one.
    out.rule = MinGapRule{MinGapSource::Mixed, {}, {}, {}};
    const auto gap0 = first_rule ? first_rule->min_gap : std::nullopt;
    if (std::all_of(contributing.begin(), contributing.end(),
                    [&](std::size_t i) { return rule_of(i) && rule_of(i)->min_gap == gap0; }))
      out.rule.min_gap = gap0;
  }
  const Ids mask_days = day_numbers_of_mask(mask, 0, week.days.days.size(), week.days.days);

  // The forced days of a pattern that needs the whole week, when every lesson shares it.
  const auto& l0 = *week.index.lessons[contributing[0]].lesson;
  const std::size_t b = l0.pattern.size();
  const std::int64_t g = week.rules[contributing[0]] ? week.rules[contributing[0]]->first : -1;
  // Blocks that need exactly the whole span have one set of days left: 3 blocks with gap 1 in a
  // week from day 1 to day 5 can only take 1, 3 and 5.
  bool forced = b >= 2 && g >= 0 && need_days(b, g) == week.span;
  for (std::size_t i : contributing) {
    const auto& l = *week.index.lessons[i].lesson;
    // Fixed hours, a block that may split, another block count or another gap would break the
    // claim that all these lessons share the same days.
    forced = forced && week.rules[i] && l.assigned_lesson_hours.empty() && !single_split_block(week.input, l) &&
             l.pattern.size() == b && week.rules[i]->first == g;
  }
  if (forced) {
    const Ids forced_days = spaced_days(week.days.days.front(), 0, static_cast<std::int64_t>(b), g);
    // The computed days follow from the span alone, so each must also be a school day.
    forced = std::all_of(forced_days.begin(), forced_days.end(), [&](std::int64_t d) { return week.days.index_of.contains(d); });
    // If the lessons lie wholly on the reported days, those must be exactly the forced days;
    // otherwise it is enough that the reported days are among them.
    if (forced && out.whole) forced = forced_days == mask_days;
    else if (forced)
      forced = std::all_of(mask_days.begin(), mask_days.end(), [&](std::int64_t d) {
        return std::find(forced_days.begin(), forced_days.end(), d) != forced_days.end();
      });
    if (forced) {
      out.pattern_blocks = static_cast<std::int64_t>(b);
      out.pattern_days = forced_days;
    }
  }
  std::unordered_set<std::int64_t> seen;
  auto add_id = [&](std::int64_t id) {
    if (seen.insert(id).second) out.class_lesson_ids.push_back(id);
  };
  for (std::size_t i : contributing) {
    if (!for_teacher) {
      add_id(week.index.lessons[i].lesson->class_lesson_id);
      continue;
    }
    // A teacher's list holds only one lesson of a component, so the others are added here. Ids
    // that were already added are skipped.
    for (std::int64_t id : group_component_lessons(week.index, 0, week.index.lessons.size(), i)) add_id(id);
  }
  out.days = mask_days;
  out.week_days = week.span;
  return out;
}

void check_teacher_overloads(const Week& week, MinGapFitResult& result) {
  const HourSet school(week.input.school_hours.begin(), week.input.school_hours.end());
  for (const auto& [teacher, lessons] : week.index.lessons_by_teacher) {
    DaySubsetTable w(week.masks, 0), y(week.masks, 0);
    // Sets keep an hour that several lessons can use from counting twice in the teacher's
    // capacity.
    std::vector<std::set<std::int64_t>> usable(week.days.days.size());
    for (std::size_t i : lessons) {
      add_into(w, week.demands[i].with_gap);
      add_into(y, week.demands[i].plain);
      const auto& [c, l] = week.index.lessons[i];
      const HourSet blocked(l->blocked_lesson_hours.begin(), l->blocked_lesson_hours.end());
      auto add = [&](std::int64_t h) {
        if (auto d = week.days.index_of.find(h / 100); d != week.days.index_of.end()) usable[d->second].insert(h);
      };
      for (std::int64_t h : filter_hours_by_two_sets(c->lesson_hours, blocked, school)) add(h);
      // Fixed hours count as usable even when they are blocked or not school hours, because the
      // demand includes them as well.
      for (std::int64_t h : l->assigned_lesson_hours) add(h);
    }
    const std::optional<std::int64_t> daily_max = teacher_daily_max_lesson_hour(week.input, teacher);
    std::vector<std::int64_t> per_day;
    for (const auto& hours : usable) {
      const auto n = static_cast<std::int64_t>(hours.size());
      // The daily maximum limits each day by itself: 8 usable hours with a maximum of 6 count as
      // 6.
      per_day.push_back(daily_max ? std::min(n, *daily_max) : n);
    }
    const DaySubsetTable a = capacity_table(per_day);
    const std::optional<std::size_t> mask = worst_mask(w, y, a);
    if (!mask) continue;
    auto issue = build_min_gap_overload(week, *mask, lessons, true);
    if (!issue) continue;
    issue->teacher_id = teacher;
    issue->required = w[*mask];
    issue->available = a[*mask];
    bool cut = false;
    // The daily maximum is reported only if it really lowers the capacity on one of the days
    // concerned.
    for (std::size_t d = 0; d < usable.size(); ++d)
      cut = cut || (((*mask >> d) & 1u) && daily_max && static_cast<std::int64_t>(usable[d].size()) > *daily_max);
    if (cut) issue->daily_max = daily_max;
    result.overload.push_back(std::move(*issue));
  }
}

void check_class_overloads(const Week& week, MinGapFitResult& result) {
  // Running offset into index.lessons. It works because the index lists the lessons class by class
  // in input order.
  std::size_t first = 0;
  const HourSet school(week.input.school_hours.begin(), week.input.school_hours.end());
  for (const auto& c : week.input.classes) {
    std::vector<std::size_t> lessons(c.lessons.size());
    for (std::size_t k = 0; k < lessons.size(); ++k) lessons[k] = first + k;
    first += c.lessons.size();
    DaySubsetTable w(week.masks, 0), y(week.masks, 0);
    std::map<std::int64_t, std::map<std::int64_t, Demand>> groups;  // division -> group -> sums
    std::vector<std::set<std::int64_t>> usable(week.days.days.size());
    auto add = [&](std::int64_t h) {
      if (auto d = week.days.index_of.find(h / 100); d != week.days.index_of.end()) usable[d->second].insert(h);
    };
    for (std::int64_t h : c.lesson_hours)
      if (school.contains(h)) add(h);
    for (std::size_t i : lessons) {
      const auto& l = *week.index.lessons[i].lesson;
      for (std::int64_t h : l.assigned_lesson_hours) add(h);
      // Lessons of one student group add up among themselves; a lesson without both ids counts for
      // the whole class.
      if (l.division_id && l.student_group_id) {
        auto [it, fresh] = groups[*l.division_id].try_emplace(*l.student_group_id,
                                                              Demand{DaySubsetTable(week.masks, 0), DaySubsetTable(week.masks, 0)});
        add_into(it->second.with_gap, week.demands[i].with_gap);
        add_into(it->second.plain, week.demands[i].plain);
      } else {
        add_into(w, week.demands[i].with_gap);
        add_into(y, week.demands[i].plain);
      }
    }
    for (const auto& [division, by_group] : groups) {
      DaySubsetTable gw(week.masks, 0), gy(week.masks, 0);
      // Groups of a division can run side by side, so the division costs as much as its largest
      // group. If two groups need 3 and 2 hours on some days, it adds 3. The maximum is taken per
      // set of days, so different groups may decide different entries.
      for (const auto& [group, d] : by_group) max_into(gw, d.with_gap), max_into(gy, d.plain);
      add_into(w, gw);
      add_into(y, gy);
    }
    std::vector<std::int64_t> per_day;
    for (const auto& hours : usable) per_day.push_back(static_cast<std::int64_t>(hours.size()));
    const DaySubsetTable a = capacity_table(per_day);
    const std::optional<std::size_t> mask = worst_mask(w, y, a);
    if (!mask) continue;
    auto issue = build_min_gap_overload(week, *mask, lessons, false);
    if (!issue) continue;
    issue->class_id = c.class_id;
    issue->required = w[*mask];
    issue->available = a[*mask];
    result.overload.push_back(std::move(*issue));
  }
}

void check_no_fit(const Week& week, MinGapFitResult& result) {
  std::map<decltype(no_fit_key(LessonMinGapNoFit{})), LessonMinGapNoFit> merged;
  for (std::size_t i = 0; i < week.index.lessons.size(); ++i) {
    // A gap below 1 asks for nothing beyond distinct days and cannot cause this issue.
    if (!week.rules[i] || week.rules[i]->first < 1) continue;
    const auto& [c, l] = week.index.lessons[i];
    const auto& [gap, rule] = *week.rules[i];
    LessonMinGapNoFit issue;
    issue.subject_id = l->lesson_id;
    issue.rule = rule;
    issue.week_days = week.span;
    // For fixed hours only the length of the week is tested against the pattern; where the hours
    // actually lie is not looked at.
    if (!l->assigned_lesson_hours.empty()) {
      if (single_split_block(week.input, *l)) continue;
      issue.pattern = l->pattern;
      std::sort(issue.pattern.begin(), issue.pattern.end(), std::greater<>());
      issue.need_days = need_days(issue.pattern.size(), gap);
      if (issue.need_days <= week.span) continue;
      issue.cause = MinGapCause::Week;
    } else {
      const LessonDayFit& fit = week.fits[i];
      // Goes on only if the lesson can be placed without the gap but not with it. A lesson that
      // cannot be placed at all is not the gap's doing.
      if (!fit.min_day_hours || fit.min_day_hours_with_gap) continue;
      issue.pattern = fit.blocks;
      issue.need_days = need_days(fit.blocks.size(), gap);
      // Separates a week that is too short from unsuitable start days: 3 blocks with gap 2 need 7
      // days, so a span of 5 gives Week, while a span of 7 gives Days.
      issue.cause = issue.need_days > week.span ? MinGapCause::Week : MinGapCause::Days;
      issue.days = day_numbers_of_mask(fit.block_days, 0, week.days.days.size(), week.days.days);
    }
    // The first lesson with a key creates the issue, and later ones only add their ids. A class is
    // listed once even if several of its lessons are affected.
    auto [it, fresh] = merged.try_emplace(no_fit_key(issue), issue);
    if (std::find(it->second.class_ids.begin(), it->second.class_ids.end(), c->class_id) == it->second.class_ids.end())
      it->second.class_ids.push_back(c->class_id);
    it->second.class_lesson_ids.push_back(l->class_lesson_id);
    result.no_fit_lessons.insert(l->class_lesson_id);
  }
  for (auto& [key, issue] : merged) result.no_fit.push_back(std::move(issue));
}

}  // namespace

std::optional<std::pair<std::int64_t, MinGapRule>> min_gap_rule_for(const SolverInput& input, std::int64_t class_id,
                                                                   const SolverLesson& lesson) {
  // The nearest level that sets a gap wins, even with 0: a lesson with gap 0 ignores a global gap
  // of 2.
  if (lesson.pattern_min_gap)
    return std::pair{*lesson.pattern_min_gap, MinGapRule{MinGapSource::Class, lesson.pattern_min_gap, lesson.lesson_id, class_id}};
  for (const auto& c : input.lesson_config) {
    if (c.lesson_id != lesson.lesson_id) continue;
    if (c.pattern_min_gap)
      return std::pair{*c.pattern_min_gap, MinGapRule{MinGapSource::Subject, c.pattern_min_gap, lesson.lesson_id, {}}};
    // Only the first entry for the subject is read; if it sets no gap, the global value applies.
    break;
  }
  if (input.global_config && input.global_config->pattern_min_gap) {
    const auto gap = input.global_config->pattern_min_gap;
    return std::pair{*gap, MinGapRule{MinGapSource::Global, gap, {}, {}}};
  }
  return std::nullopt;
}

MinGapFitResult check_min_gap_fit(const SolverInput& input) {
  MinGapFitResult result;
  Week week{input, school_days_of(input.school_hours), 0, 0, {}, {}, {}, {}};
  const std::size_t n = week.days.days.size();
  // Leaving here also protects the calls to front and back below, which need at least one day.
  if (n < 1 || n > kMaxSchoolDays || !input_is_well_formed(input)) return result;
  week.index = build_lesson_teacher_index(input);
  bool any_gap = false;
  for (const auto& [c, l] : week.index.lessons) {
    week.rules.push_back(min_gap_rule_for(input, c->class_id, *l));
    any_gap = any_gap || (week.rules.back() && week.rules.back()->first >= 1);
  }
  // Without a gap of 1 or more no demand can rise, so the costly search over layouts is skipped.
  if (!any_gap) return result;
  // Counts day numbers, not school days: days 1, 2 and 5 give a span of 5.
  week.span = week.days.days.back() - week.days.days.front() + 1;
  week.masks = std::size_t{1} << n;

  const HourContext context = build_hour_context(input);
  std::vector<std::optional<MinGapRule>> rules;
  // Drops the resolved gap from each pair but keeps the positions, which fit_all_lesson_days
  // matches with the lessons.
  for (const auto& r : week.rules) rules.push_back(r ? std::optional{r->second} : std::nullopt);
  LessonFitCache cache;
  week.fits = fit_all_lesson_days(week.index.lessons, rules, context, week.days, cache);
  result.cache_hits = cache.hits;
  // Needs the fits and the mask count from above, and must run before the overload checks, which
  // read the demands by lesson position.
  for (const LessonDayFit& fit : week.fits) week.demands.push_back(lesson_demand(fit, week.masks));

  check_no_fit(week, result);
  check_teacher_overloads(week, result);
  check_class_overloads(week, result);
  return result;
}

}  // namespace orv::precheck
