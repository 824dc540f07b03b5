/*
 * Compares what the teachers can give on a set of days with what the classes need there.
 * check_teacher_day_totals first turns away inputs where the two need not be equal, then counts
 * the need per day and lists the allowed weeks of each teacher. It goes through the day sets
 * repeatedly and drops weeks that fit no combination with the other teachers; a drop on one set
 * can expose a failure on another. reachable does the sums for both the test and the narrowing,
 * and totals_issue describes a set that cannot be matched.
 */
#include "core/precheck/day_totals_check.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "core/precheck/input_helpers.h"
#include "core/precheck/shared_ops.h"

namespace orv::precheck {

namespace {

constexpr std::int64_t kTeacherSolutionLimit = 200'000;
constexpr std::int64_t kAllSolutionLimit = 1'000'000;
constexpr std::int64_t kWorkLimit = 40'000'000;
constexpr int kPassLimit = 100;

// profile points into the model's teacher list, so the model has to outlive these records. pruned
// stays set once a week has been dropped and later helps choose the teachers named in the issue.
struct TeacherWeeks {
  const TeacherDayProfile* profile = nullptr;
  std::vector<std::uint8_t> weeks;  // n bytes per week
  bool pruned = false;
};

std::int64_t total_on(const std::uint8_t* week, const HourList& positions) {
  std::int64_t t = 0;
  for (std::int64_t p : positions) t += week[p];
  return t;
}

// Sums of one value from each list, up to `cap`, as a bit list.
std::vector<bool> reachable(const std::vector<HourList>& totals, std::size_t from, std::size_t to, std::int64_t cap) {
  std::vector<bool> r(static_cast<std::size_t>(cap) + 1, false);
  r[0] = true;
  // Each round has to take one value from list k, so an empty list leaves no sum reachable, not
  // even 0. With cap 6, lists {2, 3} and {4} reach 6, and 7 is dropped.
  for (std::size_t k = from; k < to; ++k) {
    std::vector<bool> next(r.size(), false);
    for (std::size_t a = 0; a < r.size(); ++a)
      if (r[a])
        for (std::int64_t x : totals[k])
          if (a + static_cast<std::size_t>(x) < r.size()) next[a + static_cast<std::size_t>(x)] = true;
    r.swap(next);
  }
  return r;
}

TeacherDayTotalsInfeasible totals_issue(const TeacherDayModel& model, const HourList& positions, std::int64_t need,
                                        const std::vector<TeacherWeeks>& teachers, const std::vector<HourList>& totals) {
  TeacherDayTotalsInfeasible issue;
  for (std::int64_t p : positions) issue.days.push_back(model.days[static_cast<std::size_t>(p)]);
  issue.need = need;
  std::int64_t s = 0;
  // The last value is taken as the largest, and further down the first as the smallest, so the
  // lists have to be ascending.
  for (const HourList& t : totals) s += t.empty() ? 0 : t.back();
  const std::vector<bool> all = reachable(totals, 0, totals.size(), s);
  // below and above become the reachable totals nearest to need: if 7, 8 and 13 are reachable and
  // need is 10, they are 8 and 13.
  for (std::int64_t v = std::min(s, need - 1); v >= 0 && !issue.below; --v)
    if (all[static_cast<std::size_t>(v)]) issue.below = v;
  for (std::int64_t v = need + 1; v <= s && !issue.above; ++v)
    if (all[static_cast<std::size_t>(v)]) issue.above = v;
  Ids giving;
  for (std::size_t k = 0; k < teachers.size(); ++k) {
    const HourList& t = totals[k];
    if (t.empty() || t.back() <= 0) continue;
    giving.push_back(teachers[k].profile->teacher_id);
    // A gapped list skips a value between its ends: {2, 4} spans 3 values but holds 2. Teachers
    // who are pruned, fixed to one total or gapped are named; if there are none, those who can
    // give hours on these days are.
    const bool single = t.size() == 1, gapped = t.back() - t.front() + 1 != static_cast<std::int64_t>(t.size());
    if (teachers[k].pruned || single || gapped) issue.teacher_ids.push_back(teachers[k].profile->teacher_id);
  }
  if (issue.teacher_ids.empty()) issue.teacher_ids = giving;
  std::sort(issue.teacher_ids.begin(), issue.teacher_ids.end());
  return issue;
}

}  // namespace

std::optional<TeacherDayTotalsInfeasible> check_teacher_day_totals(const solver::SolverInput& input,
                                                                   const TeacherDayModel& model) {
  if (model.unit_teacher_repeat) return std::nullopt;
  const std::size_t n = model.days.size();
  std::unordered_map<std::int64_t, std::size_t> position;
  for (std::size_t i = 0; i < n; ++i) position[model.days[i]] = i;
  const HourSet school(input.school_hours.begin(), input.school_hours.end());
  std::vector<std::int64_t> need(n, 0);
  for (const auto& c : input.classes) {
    std::int64_t durations = 0;
    for (const auto& l : c.lessons) {
      if (l.division_id || l.student_group_id || lesson_teachers_main_first(l).size() != 1) return std::nullopt;
      durations += l.duration;
    }
    std::set<std::int64_t> hours;
    for (std::int64_t h : c.lesson_hours)
      if (school.contains(h)) hours.insert(h);
    // Equal counts mean that the lessons exactly fill the class's hours, which makes its hours on
    // a day an exact need rather than an upper bound.
    if (durations != static_cast<std::int64_t>(hours.size())) return std::nullopt;
    // An hour divided by 100 gives its day, so 305 counts for day 3; days outside the model are
    // skipped.
    for (std::int64_t h : hours)
      if (auto it = position.find(h / 100); it != position.end()) ++need[it->second];
  }

  std::vector<TeacherWeeks> teachers;
  std::int64_t all_weeks = 0;
  for (const auto& p : model.teachers) {
    const DayLoadRules rules{p.min_days.has_value(), p.max_days.has_value(), p.no_consecutive_days,
                             p.weekly_max_free.has_value(), p.daily_min.has_value()};
    DayLoadSearch search = search_day_loads(model, p, rules, kTeacherSolutionLimit);
    // One teacher without a usable list ends the check, since the sums below need the weeks of all
    // teachers.
    if (!search.solutions || search.solutions->empty()) return std::nullopt;
    all_weeks += static_cast<std::int64_t>(search.solutions->size() / n);
    if (all_weeks > kAllSolutionLimit) return std::nullopt;
    teachers.push_back({&p, std::move(*search.solutions), false});
  }

  std::int64_t work = 0;
  for (int pass = 0; pass < kPassLimit; ++pass) {
    bool changed = false;
    for (std::int64_t size = 1; size <= static_cast<std::int64_t>(n); ++size)
      for (const HourList& positions : index_combinations(static_cast<std::int64_t>(n), size)) {
        std::int64_t weeks = 0;
        for (const auto& t : teachers) weeks += static_cast<std::int64_t>(t.weeks.size() / n);
        // Work is charged before the set is handled and adds up over the passes: 1,000 weeks on a
        // set of 3 days cost 3,000.
        work += weeks * size;
        if (work > kWorkLimit) return std::nullopt;
        std::int64_t need_x = 0;
        for (std::int64_t p : positions) need_x += need[static_cast<std::size_t>(p)];
        std::vector<HourList> totals;
        for (const auto& t : teachers) {
          const std::int64_t bound = std::max<std::int64_t>(t.profile->required, 0);
          auto sums = list_chunk_sums(t.weeks, static_cast<std::int64_t>(n), positions, bound);
          totals.push_back(sums ? std::move(*sums) : HourList{});
        }
        const std::vector<bool> all = reachable(totals, 0, totals.size(), need_x);
        if (!all[static_cast<std::size_t>(need_x)]) return totals_issue(model, positions, need_x, teachers, totals);
        for (std::size_t k = 0; k < teachers.size(); ++k) {
          const std::vector<bool> before = reachable(totals, 0, k, need_x);
          const std::vector<bool> after = reachable(totals, k + 1, totals.size(), need_x);
          // A week is kept if the other teachers' sums can complete its total x. With a need of
          // 10, earlier sums {3, 5} and a later sum of 4, x = 1 and x = 3 stay and x = 2 goes.
          auto completes = [&](std::int64_t x) {
            for (std::int64_t a = 0; a + x <= need_x; ++a)
              if (before[static_cast<std::size_t>(a)] && after[static_cast<std::size_t>(need_x - a - x)]) return true;
            return false;
          };
          std::vector<std::uint8_t> kept;
          for (std::size_t at = 0; at + n <= teachers[k].weeks.size(); at += n)
            if (completes(total_on(&teachers[k].weeks[at], positions)))
              kept.insert(kept.end(), teachers[k].weeks.begin() + static_cast<std::ptrdiff_t>(at),
                          teachers[k].weeks.begin() + static_cast<std::ptrdiff_t>(at + n));
          if (kept.size() != teachers[k].weeks.size()) {
            teachers[k].weeks = std::move(kept);
            teachers[k].pruned = changed = true;
            // The totals are refreshed at once, so the teachers after k are tested against the
            // narrowed list.
            auto sums = list_chunk_sums(teachers[k].weeks, static_cast<std::int64_t>(n), positions,
                                        std::max<std::int64_t>(teachers[k].profile->required, 0));
            totals[k] = sums ? std::move(*sums) : HourList{};
          }
        }
      }
    // Another pass after one without a drop would see the same weeks, so the search ends without
    // an issue.
    if (!changed) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace orv::precheck
