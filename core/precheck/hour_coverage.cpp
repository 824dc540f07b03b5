/*
 * Appends two kinds of issue to the run: hours at which too few teachers can serve the classes,
 * and pinned lessons that collide. The coverage check looks only at classes without a spare hour,
 * since these must be taught at every hour they have, and compares their number per hour with what
 * the available teachers can cover. The pin check first gathers all assigned hours by class,
 * classroom and teacher, then reports each place held by occupants that cannot share it.
 */
#include "core/precheck/hour_coverage.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "core/precheck/hour_accounting.h"
#include "core/precheck/input_helpers.h"
#include "core/solver/input_helpers.h"

namespace orv::precheck {

namespace {

using solver::SolverClass;
using solver::SolverInput;
using solver::SolverLesson;

// Declared in the order the conflicts are reported: "class" < "classroom" < "teacher".
constexpr PinnedResource kResources[] = {PinnedResource::Class, PinnedResource::Classroom, PinnedResource::Teacher};

using GroupTag = std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>>;  // division, group

// Ordered maps make the conflicts come out by resource rank, then entity, then hour. The rank is
// an index into kResources, so the two must agree.
struct PinData {
  // (resource rank, entity, hour) -> occupant key -> class lesson ids
  std::map<std::tuple<int, std::int64_t, std::int64_t>, std::map<std::int64_t, Ids>> occupancy;
  // One tag per pinned lesson at that class and hour, which class_clash needs to tell parallel
  // groups from real collisions.
  std::map<std::pair<std::int64_t, std::int64_t>, std::vector<GroupTag>> class_groups;
  std::unordered_set<std::int64_t> from_placement;
};

PinData collect_pins(const SolverInput& input) {
  PinData d;
  for (const auto& c : input.classes)
    for (const auto& l : c.lessons) {
      const std::int64_t key = occupant_key(input, c.class_id, l);
      if (l.assigned_from_placement) d.from_placement.insert(l.class_lesson_id);
      for (std::int64_t h : l.assigned_lesson_hours) {
        // Class occupants are keyed by the lesson itself, while teachers and classrooms use the
        // occupant key. Lessons with an equal key thus count as one occupant of a shared teacher
        // or room, but stay separate within their class.
        d.occupancy[{0, c.class_id, h}][l.class_lesson_id].push_back(l.class_lesson_id);
        d.class_groups[{c.class_id, h}].push_back({l.division_id, l.student_group_id});
        for (std::int64_t t : solver::lesson_teacher_ids(l)) d.occupancy[{2, t, h}][key].push_back(l.class_lesson_id);
        for (std::int64_t r : solver::lesson_classroom_ids(l)) d.occupancy[{1, r, h}][key].push_back(l.class_lesson_id);
      }
    }
  return d;
}

// Whether lessons of one class at one hour cannot all sit there: anything but distinct
// groups of a single division.
bool class_clash(const std::vector<GroupTag>* tags) {
  // Groups 7 and 8 of division 3 may share the hour. Group 7 twice, groups of two divisions, or a
  // whole-class lesson beside any other lesson all clash.
  if (!tags || tags->size() < 2) return false;
  std::set<std::int64_t> groups;
  for (const auto& [division, group] : *tags) {
    if (!division || !group || division != tags->front().first || !groups.insert(*group).second) return true;
  }
  return false;
}

void check_pinned_conflicts(PrecheckRun& run) {
  const PinData d = collect_pins(run.input);
  for (const auto& [key, occupants] : d.occupancy) {
    const auto& [rank, entity, hour] = key;
    if (rank == 0) {
      auto it = d.class_groups.find({entity, hour});
      if (!class_clash(it == d.class_groups.end() ? nullptr : &it->second)) continue;
    }
    // Also drops a lesson that lists the same hour twice: it leaves two tags but is a single
    // occupant.
    if (occupants.size() < 2) continue;
    PinnedConflict issue;
    issue.resource = kResources[rank], issue.entity_id = entity, issue.hour = hour;
    for (const auto& [occupant, ids] : occupants) issue.class_lesson_ids.insert(issue.class_lesson_ids.end(), ids.begin(), ids.end());
    std::sort(issue.class_lesson_ids.begin(), issue.class_lesson_ids.end());
    issue.class_lesson_ids.erase(std::unique(issue.class_lesson_ids.begin(), issue.class_lesson_ids.end()), issue.class_lesson_ids.end());
    issue.from_placement = std::any_of(issue.class_lesson_ids.begin(), issue.class_lesson_ids.end(),
                                       [&](std::int64_t id) { return d.from_placement.contains(id); });
    run.issues.emplace_back(std::move(issue));
  }
}

// How many classes of `sitting` one lesson of the first group holding it serves at once.
std::int64_t lesson_weight(const SolverInput& input, std::int64_t class_id, const SolverLesson& l,
                           const std::unordered_set<std::int64_t>& sitting) {
  // Only the first group that holds the lesson counts. A list of class lesson ids takes precedence
  // over the list of classes. For a group over classes 1, 2 and 3 with only 1 and 2 sitting, the
  // weight is 2.
  for (const auto& g : input.lesson_groups) {
    if (!list_contains_entry(g, class_id, l.class_lesson_id, l.lesson_id)) continue;
    std::int64_t weight = 0;
    if (!g.class_lesson_ids.empty()) {
      for (const auto& c : input.classes)
        if (sitting.contains(c.class_id) && std::any_of(c.lessons.begin(), c.lessons.end(), [&](const auto& m) {
              return std::find(g.class_lesson_ids.begin(), g.class_lesson_ids.end(), m.class_lesson_id) != g.class_lesson_ids.end();
            }))
          ++weight;
    } else {
      weight = std::count_if(g.classes.begin(), g.classes.end(), [&](std::int64_t c) { return sitting.contains(c); });
    }
    return weight;
  }
  return 1;
}

void check_hour_coverage(PrecheckRun& run) {
  const SolverInput& in = run.input;
  std::vector<const SolverClass*> full;
  for (const auto& c : in.classes) {
    const auto hours = std::count_if(c.lesson_hours.begin(), c.lesson_hours.end(),
                                     [&](std::int64_t h) { return run.index.school_hours.contains(h); });
    // A class with 30 usable hours and a demand of 30 is full. With a demand of 29 it could leave
    // an hour empty, so it does not force a teacher to be there.
    if (hours >= 1 && hours == class_week_demand(in, c).required) full.push_back(&c);
  }
  if (full.empty()) return;
  std::unordered_map<std::int64_t, HourSet> candidates;  // class lesson id -> candidate hours
  for (const SolverClass* c : full)
    for (const auto& l : c->lessons) {
      HourSet hours = lesson_free_hours(run.index, *c, l);
      // Pinned hours count as candidates even where the free hours leave them out, because the
      // lesson is already placed there.
      hours.insert(l.assigned_lesson_hours.begin(), l.assigned_lesson_hours.end());
      candidates[l.class_lesson_id] = std::move(hours);
    }
  // The set sorts the school hours and removes duplicates, so the table gets one row per hour in
  // ascending order.
  const std::set<std::int64_t> school(in.school_hours.begin(), in.school_hours.end());
  HourTeacherShortage issue;
  for (std::int64_t h : school) {
    std::unordered_set<std::int64_t> sitting;
    for (const SolverClass* c : full)
      if (std::find(c->lesson_hours.begin(), c->lesson_hours.end(), h) != c->lesson_hours.end()) sitting.insert(c->class_id);
    HourNeedRow row{h, static_cast<std::int64_t>(sitting.size()), 0};
    if (row.need > 0) {
      std::unordered_map<std::int64_t, std::int64_t> weights;
      for (const SolverClass* c : full) {
        if (!sitting.contains(c->class_id)) continue;
        for (const auto& l : c->lessons) {
          if (!candidates[l.class_lesson_id].contains(h)) continue;
          const std::int64_t w = lesson_weight(in, c->class_id, l, sitting);
          // A teacher can hold one lesson at a time, so the largest weight is taken, not the sum.
          // Candidates for a single lesson and for a joint lesson of two sitting classes give 2.
          // The floor of 1 covers a group that counts no sitting class.
          for (std::int64_t t : solver::lesson_teacher_ids(l)) weights[t] = std::max({weights[t], w, std::int64_t{1}});
        }
      }
      for (const auto& [t, w] : weights) row.avail += w;
    }
    if (row.need > row.avail) issue.hours.push_back(row);
    // Rows without a shortage are kept as well, so a reported issue carries the whole table; hours
    // holds just the failing ones.
    issue.table.push_back(row);
  }
  if (!issue.hours.empty()) run.issues.emplace_back(std::move(issue));
}

}  // namespace

void check_hour_coverage_and_pins(PrecheckRun& run) {
  check_hour_coverage(run);
  check_pinned_conflicts(run);
}

}  // namespace orv::precheck
