#include "core/precheck/lesson_checks.h"

#include <algorithm>
#include <map>

#include "core/precheck/hour_accounting.h"
#include "core/precheck/input_helpers.h"
#include "core/precheck/shared_ops.h"

namespace orv::precheck {

using solver::SolverClass;
using solver::SolverLesson;

namespace {

bool in_split_mode(const solver::SolverInput& input, const SolverLesson& l) {
  return l.pattern == Ids{2} && effective_split_two_hour_blocks(input, l);
}

void check_lock_off_class_hours(PrecheckRun& run) {
  LockOffClassHours issue;
  for (const auto& c : run.input.classes)
    for (const auto& l : c.lessons)
      if (!l.assigned_off_grid_hours.empty())
        issue.items.push_back(LockedLessonHours{c.class_id, l.lesson_id, l.class_lesson_id, l.assigned_off_grid_hours,
                                                l.assigned_from_placement});
  if (!issue.items.empty()) run.issues.emplace_back(std::move(issue));
}

void check_class_capacity(PrecheckRun& run, const SolverClass& c) {
  ClassDemand demand = class_week_demand(run.input, c);
  const auto available = static_cast<std::int64_t>(class_available_hours(run.index.school_hours, c).size());
  if (demand.required > available)
    run.issues.emplace_back(ClassCapacity{c.class_id, demand.required, available, std::move(demand.culprit)});
}

void check_lesson_room(PrecheckRun& run, const SolverClass& c, const SolverLesson& l) {
  if (static_cast<std::int64_t>(l.assigned_lesson_hours.size()) == l.duration) return;
  const std::vector<std::int64_t> candidates = candidate_hours(run.index, c, l);
  const auto n = static_cast<std::int64_t>(candidates.size());
  if (n < l.duration) {
    run.flagged_lessons.insert(l.class_lesson_id);
    run.issues.emplace_back(LessonNoRoom{c.class_id, l.lesson_id, l.duration, n});
    return;
  }
  if (l.pattern.empty()) return;
  const std::int64_t block = *std::max_element(l.pattern.begin(), l.pattern.end());
  if (block < 2) return;
  const std::int64_t max_run = longest_hour_run(candidates);
  if (max_run >= block) return;
  if (in_split_mode(run.input, l)) {
    // Split into single hours, the lesson still needs two days; without any candidate day
    // (a lesson of no hours) there is nothing to place and nothing to report.
    const std::set<std::int64_t> days = collect_sorted_ids(candidates);
    if (days.size() < 2 && !days.empty()) {
      run.flagged_lessons.insert(l.class_lesson_id);
      run.issues.emplace_back(LessonSplitNoFit{c.class_id, l.lesson_id, *days.begin()});
    }
    return;
  }
  run.flagged_lessons.insert(l.class_lesson_id);
  run.issues.emplace_back(BlockTooLong{c.class_id, l.lesson_id, block, max_run});
}

// One way through a class's week: the sums over its lessons.
struct Track {
  std::int64_t demand = 0;      // all blocks of all its lessons
  std::int64_t odd_blocks = 0;  // 2 per lesson that may split a [2], else its odd blocks
};

void add_lesson(Track& t, const solver::SolverInput& input, const SolverLesson& l) {
  for (std::int64_t b : l.pattern) t.demand += b;
  if (in_split_mode(input, l)) t.odd_blocks += 2;
  else t.odd_blocks += std::count_if(l.pattern.begin(), l.pattern.end(), [](std::int64_t b) { return b > 0 && b % 2; });
}

// The tracks in order: the whole-class lessons, then per division (ascending) each track
// followed by each of its groups (ascending). None when the product would pass the cap;
// the count is checked before a division's tracks are built, so the work stays bounded
// however many groups a division has.
std::optional<std::vector<Track>> class_tracks(const solver::SolverInput& input, const SolverClass& c) {
  Track whole;
  std::map<std::int64_t, std::map<std::int64_t, Track>> divisions;  // division -> group -> its lessons' sums
  for (const auto& l : c.lessons) {
    if (l.division_id && l.student_group_id) add_lesson(divisions[*l.division_id][*l.student_group_id], input, l);
    else add_lesson(whole, input, l);
  }
  std::vector<Track> tracks{whole};
  for (const auto& [division, groups] : divisions) {
    if (tracks.size() * groups.size() > kMaxParityTracks) return std::nullopt;
    std::vector<Track> next;
    next.reserve(tracks.size() * groups.size());
    for (const Track& t : tracks)
      for (const auto& [group, g] : groups) next.push_back(Track{t.demand + g.demand, t.odd_blocks + g.odd_blocks});
    tracks = std::move(next);
  }
  return tracks;
}

void check_class_day_parity(PrecheckRun& run, const SolverClass& c) {
  const std::set<std::int64_t> week = class_week_hours(c.lesson_hours, run.index.school_hours);
  const auto capacity = static_cast<std::int64_t>(week.size());
  std::map<std::int64_t, std::int64_t> per_day;
  for (std::int64_t h : week) ++per_day[h / 100];
  Ids odd_day_hours;
  for (const auto& [day, count] : per_day)
    if (count % 2) odd_day_hours.push_back(count);
  const auto odd_days = static_cast<std::int64_t>(odd_day_hours.size());
  if (odd_days == 0) return;
  const std::optional<std::vector<Track>> tracks = class_tracks(run.input, c);
  if (!tracks) return;
  for (const Track& t : *tracks) {
    const std::int64_t slack = capacity - t.demand;
    if (slack >= 0 && odd_days - t.odd_blocks > slack) {
      run.issues.emplace_back(ClassDayParity{c.class_id, capacity, t.demand, odd_days, odd_day_hours, t.odd_blocks, slack});
      return;
    }
  }
}

}  // namespace

void check_lessons(PrecheckRun& run) {
  check_lock_off_class_hours(run);
  for (const auto& c : run.input.classes) {
    if (c.lessons.empty()) continue;
    check_class_capacity(run, c);
    for (const auto& l : c.lessons) check_lesson_room(run, c, l);
  }
  for (const auto& c : run.input.classes)
    if (!c.lessons.empty()) check_class_day_parity(run, c);
}

}  // namespace orv::precheck
