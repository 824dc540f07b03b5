/*
 * Tests by maximum flow whether the teachers can supply the lesson hours that the classes need.
 * Each unit of flow is one lesson hour, going from the source through its lesson, a day of that
 * lesson, usually a teacher's hour, and a class slot to the sink. check_teacher_supply first tries
 * small sets of days on the classes that fill their timetable exactly, and turns to the whole week
 * with all classes only if no set falls short. It reports at most one issue, and none when the run
 * already has some.
 */
#include "core/precheck/teacher_supply.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <set>
#include <tuple>
#include <unordered_map>

#include "core/precheck/flow_network.h"
#include "core/precheck/input_helpers.h"
#include "core/precheck/shared_ops.h"
#include "core/solver/input_helpers.h"

namespace orv::precheck {

namespace {

// A lesson listed in several groups belongs to the first one.
std::optional<std::size_t> first_group_of(const solver::SolverInput& input, std::int64_t class_id,
                                          const solver::SolverLesson& l) {
  for (std::size_t g = 0; g < input.lesson_groups.size(); ++g)
    if (list_contains_entry(input.lesson_groups[g], class_id, l.class_lesson_id, l.lesson_id)) return g;
  return std::nullopt;
}

// A class whose lessons, all whole-class with a pattern that sums to their duration,
// fill exactly its class hours that are school hours (an hour listed twice counts twice).
bool fills_exactly(const solver::SolverClass& c, const HourSet& school) {
  if (c.lessons.empty()) return false;
  std::int64_t durations = 0;
  for (const auto& l : c.lessons) {
    const std::int64_t sum = std::accumulate(l.pattern.begin(), l.pattern.end(), std::int64_t{0});
    // A single lesson that is for a student group, or whose pattern does not add up, disqualifies
    // the whole class.
    if (l.student_group_id || l.pattern.empty() || sum != l.duration) return false;
    durations += l.duration;
  }
  const auto hours = std::count_if(c.lesson_hours.begin(), c.lesson_hours.end(), [&](std::int64_t h) { return school.contains(h); });
  return hours >= 1 && hours == durations;
}

}  // namespace

// With a window, need is the number of class hours inside it, which is sound only for classes that
// must fill each of their hours. Without one, need is the sum of the lesson durations. A null
// classes takes all of them.
SupplyCount count_teacher_supply(const solver::SolverInput& input, const CandidateHourMap& usable,
                                 const HourSet& class_hours, const HourSet* window,
                                 const std::unordered_set<std::int64_t>* classes) {
  SupplyCount out;
  // First the lessons that take part with their hours, ascending, so that the network and
  // its node tables get their room at once.
  struct Taking {
    std::int64_t class_id;
    const solver::SolverLesson* lesson;
    std::int64_t weekly;
    std::vector<std::int64_t> hours;
  };
  std::vector<Taking> taking;
  std::size_t hours_in_all = 0;
  for (const auto& c : input.classes) {
    if (classes && !classes->contains(c.class_id)) continue;
    if (window)
      out.need += std::count_if(c.lesson_hours.begin(), c.lesson_hours.end(),
                                [&](std::int64_t h) { return class_hours.contains(h) && window->contains(h); });
    for (const auto& l : c.lessons) {
      const std::int64_t w = std::accumulate(l.pattern.begin(), l.pattern.end(), std::int64_t{0});
      // Lessons whose pattern is empty or does not sum to the duration stay out of the network and
      // add no need of their own.
      if (l.pattern.empty() || w <= 0 || w != l.duration) continue;
      std::vector<std::int64_t> hours;
      if (auto it = usable.find(l.class_lesson_id); it != usable.end())
        for (std::int64_t h : it->second)
          if (!window || window->contains(h)) hours.push_back(h);
      // Without a window, a lesson with no usable hour stays in: it adds to need but can carry no
      // flow, so it shows up as a shortage.
      if (window && hours.empty()) continue;
      std::sort(hours.begin(), hours.end());
      if (!window) out.need += w;
      hours_in_all += hours.size();
      taking.push_back({c.class_id, &l, w, std::move(hours)});
    }
  }

  FlowNetwork net;
  // At most three edges an hour beside a few a lesson.
  net.reserve_edges(3 * hours_in_all + 2 * taking.size());
  std::set<std::size_t> groups_seen;
  // (class, hour, group), a lesson without a group under the smallest number.
  std::unordered_map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, int, solver::IdTripleHash> slot_nodes;
  std::unordered_map<std::pair<std::int64_t, std::int64_t>, std::pair<int, int>, solver::IdPairHash> teacher_nodes;
  slot_nodes.reserve(hours_in_all);
  teacher_nodes.reserve(hours_in_all);
  for (const Taking& t : taking) {
    const solver::SolverLesson& l = *t.lesson;
    const int lesson = net.add_node();
    net.add_edge(FlowNetwork::kSource, lesson, t.weekly);
    // Caps what the lesson can give on one day at its longest block: pattern 2, 2, 1 sends at most
    // 2 through each day node, though its source edge carries 5.
    const std::int64_t block = *std::max_element(l.pattern.begin(), l.pattern.end());
    const auto group = first_group_of(input, t.class_id, l);
    // Lessons of one group share the teacher's hour, so only the first member met is charged for
    // it. The others go straight from their day to the class slot.
    const bool teacher_path = !group || groups_seen.insert(*group).second;
    // Only one teacher is charged even for a lesson with several, so the flow may overstate the
    // supply but does not understate it on that account.
    const std::int64_t teacher = l.teacher_ids.empty() ? l.teacher_id : l.teacher_ids.front();
    const std::int64_t student_group = l.student_group_id.value_or(std::numeric_limits<std::int64_t>::min());
    // The hours are ascending, so each day's node is made at its first hour.
    std::optional<std::int64_t> day;
    int day_node = 0;
    for (std::int64_t h : t.hours) {
      if (day != h / 100) {
        day = h / 100;
        day_node = net.add_node();
        net.add_edge(lesson, day_node, block);
      }
      // The edge of capacity 1 to the sink lets a class hour count once, however many lessons
      // could use it. Lessons for different student groups get slots of their own.
      auto [slot, new_slot] = slot_nodes.try_emplace({t.class_id, h, student_group}, 0);
      if (new_slot) {
        slot->second = net.add_node();
        net.add_edge(slot->second, FlowNetwork::kSink, 1);
      }
      if (!teacher_path) {
        net.add_edge(day_node, slot->second, 1);
        continue;
      }
      // The gate is a pair of nodes joined by an edge of capacity 1 and shared across classes, so
      // a teacher gives one hour at a time. Two classes that both depend on one teacher at hour
      // 101 alone need 2 and get 1.
      auto [gate, new_gate] = teacher_nodes.try_emplace({teacher, h});
      if (new_gate) {
        gate->second = {net.add_node(), net.add_node()};
        net.add_edge(gate->second.first, gate->second.second, 1);
      }
      net.add_edge(day_node, gate->second.first, 1);
      net.add_edge(gate->second.second, slot->second, 1);
    }
  }
  out.avail = net.max_flow();
  return out;
}

std::unordered_set<std::int64_t> exact_fit_class_ids(const std::vector<solver::SolverClass>& classes, const HourSet& school) {
  std::unordered_set<std::int64_t> ids;
  for (const auto& c : classes)
    if (fills_exactly(c, school)) ids.insert(c.class_id);
  return ids;
}

// Sets of one, two and three days, smaller ones first. The stable sort keeps the generated order
// within a size: days 1, 2, 3 give 1; 2; 3; 1, 2; 1, 3; 2, 3; 1, 2, 3. Five days give 5 + 10 + 10
// = 25 sets.
std::vector<Ids> supply_day_sets(const Ids& days) {
  std::vector<Ids> sets;
  for (std::size_t i = 0; i < days.size(); ++i) {
    sets.push_back({days[i]});
    for (std::size_t j = i + 1; j < days.size(); ++j) {
      sets.push_back({days[i], days[j]});
      for (std::size_t k = j + 1; k < days.size(); ++k) sets.push_back({days[i], days[j], days[k]});
    }
  }
  std::stable_sort(sets.begin(), sets.end(), [](const Ids& a, const Ids& b) { return a.size() < b.size(); });
  return sets;
}

void check_teacher_supply(PrecheckRun& run) {
  if (!run.issues.empty()) return;
  const HourSet& school = run.index.school_hours;
  const std::unordered_set<std::int64_t> exact = exact_fit_class_ids(run.input.classes, school);
  const std::set<std::int64_t> week = collect_sorted_ids(run.input.school_hours);
  const std::vector<std::int64_t> days(week.begin(), week.end());
  // With no exactly filled class there is no window to test, and the loop below is skipped.
  const std::vector<Ids> day_sets = exact.empty() ? std::vector<Ids>{} : supply_day_sets(days);
  std::optional<std::pair<std::size_t, SupplyCount>> best;
  for (std::size_t s = 0; s < day_sets.size(); ++s) {
    HourSet window;
    for (std::int64_t h : run.input.school_hours)
      if (std::find(day_sets[s].begin(), day_sets[s].end(), h / 100) != day_sets[s].end()) window.insert(h);
    const SupplyCount count = count_teacher_supply(run.input, run.candidate_hours_by_lesson, school, &window, &exact);
    // Strictly greater, so among equal shortages the earliest set wins.
    if (count.avail < count.need &&
        (!best || count.need - count.avail > best->second.need - best->second.avail))
      best = std::pair{s, count};
    // Stops at the end of the first size that shows a shortage, so the issue names as few days as
    // possible. This relies on the sets being ordered by size.
    if (best && (s + 1 == day_sets.size() || day_sets[s + 1].size() > day_sets[s].size())) break;
  }
  Ids exact_ids(exact.begin(), exact.end());
  std::sort(exact_ids.begin(), exact_ids.end());
  if (best) {
    const auto& set = day_sets[best->first];
    Ids class_ids;
    // Names only the exactly filled classes that have a school hour on the chosen days.
    for (const auto& c : run.input.classes)
      if (exact.contains(c.class_id) && std::any_of(c.lesson_hours.begin(), c.lesson_hours.end(), [&](std::int64_t h) {
            return school.contains(h) && std::find(set.begin(), set.end(), h / 100) != set.end();
          }))
        class_ids.push_back(c.class_id);
    std::sort(class_ids.begin(), class_ids.end());
    run.issues.emplace_back(TeacherSupplyShortage{set, false, class_ids, best->second.need, best->second.avail});
    return;
  }
  // Counts all classes, not just the exact ones, although the issue lists the exact ones.
  const SupplyCount whole = count_teacher_supply(run.input, run.candidate_hours_by_lesson, school, nullptr, nullptr);
  if (whole.avail < whole.need) run.issues.emplace_back(TeacherSupplyShortage{days, true, exact_ids, whole.need, whole.avail});
}

}  // namespace orv::precheck
