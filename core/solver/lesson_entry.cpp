#include "core/solver/lesson_entry.h"

#include <algorithm>

#include "core/validation.h"

namespace orv::solver {
namespace {

bool contains_sorted(const HourList& sorted, std::int64_t hour) {
  return std::binary_search(sorted.begin(), sorted.end(), hour);
}

template <class Map, class Key>
const typename Map::mapped_type* find_in(const Map& map, const Key& key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

// Step 8 of the rules: whether the scope lets a solve change the lesson.
bool inside_scope(const SolveScope& scope, const ClassLesson& lesson, const SolverLesson& entry, bool has_placement) {
  auto has = [](const std::vector<std::int64_t>& ids, std::int64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  switch (scope.kind) {
    case SolveScope::Kind::Full: return true;
    case SolveScope::Kind::Teacher: return has(entry.teacher_ids, scope.id);
    case SolveScope::Kind::Class: return lesson.class_id == scope.id;
    case SolveScope::Kind::Classroom: return has(entry.classroom_ids, scope.id);
    case SolveScope::Kind::FillUnplaced: return !has_placement;
  }
  return true;
}

void add_hours_not_in(HourList& out, const std::vector<std::span<const std::int64_t>>& runs, const HourList& excluded_a,
                      const HourList* excluded_b) {
  for (auto run : runs)
    for (std::int64_t h : run)
      if (!contains_sorted(excluded_a, h) && !(excluded_b && contains_sorted(*excluded_b, h))) out.push_back(h);
}

}  // namespace

std::size_t LessonSettingsKeyHash::operator()(const LessonSettingsKey& k) const noexcept {
  return IdTripleHash{}({k.class_id, k.subject_id, k.group_id.value_or(-1)}) ^ (k.group_id ? 0 : 0x5bd1e995);
}

void sort_unique(HourList& hours) {
  std::sort(hours.begin(), hours.end());
  hours.erase(std::unique(hours.begin(), hours.end()), hours.end());
}

std::optional<SolverLesson> make_lesson_entry(const VersionData& data, const ClassLesson& lesson,
                                              const SolveScope& scope,
                                              std::unordered_map<std::int64_t, HourList>& by_lesson) {
  SolverLesson e;
  e.class_lesson_id = lesson.id;
  e.lesson_id = lesson.subject_id;

  // 1-2. Subject values and the lesson's own override of hours and pattern.
  const SubjectData* subject = find_in(data.subjects, lesson.subject_id);
  if (subject) {
    e.lesson_name = subject->name;
    e.duration = subject->weekly_hours;
    e.pattern = subject->pattern;
  }
  if (const LessonOverride* o = find_in(data.overrides, lesson.id)) {
    e.duration = o->weekly_hours;
    e.pattern = o->pattern;
  }

  // 3-4. Group, division, parallel link; teachers and classrooms.
  LessonLinks links;
  if (const LessonLinks* l = find_in(data.links, lesson.id)) links = *l;
  e.student_group_id = links.group_id;
  e.division_id = links.division_id;
  e.sync_id = links.parallel_link_id;
  if (const auto* t = find_in(data.lesson_teachers, lesson.id)) e.teacher_ids = *t;
  if (!e.teacher_ids.empty()) e.teacher_id = e.teacher_ids.front();
  if (const auto* r = find_in(data.lesson_classrooms, lesson.id)) e.classroom_ids = *r;
  if (!e.classroom_ids.empty()) e.classroom_id = e.classroom_ids.front();

  // 5-7. Locks of the class, the teachers and the classrooms: an hour where the lesson
  // stands is kept; one where a parallel partner stands stays open; any other is closed.
  HourList locked;
  auto gather = [&](const std::unordered_map<std::int64_t, HourSet>& locks, std::int64_t owner) {
    if (const HourSet* s = find_in(locks, owner)) locked.insert(locked.end(), s->begin(), s->end());
  };
  gather(data.class_locks, lesson.class_id);
  for (std::int64_t t : e.teacher_ids) gather(data.teacher_locks, t);
  for (std::int64_t r : e.classroom_ids) gather(data.classroom_locks, r);
  sort_unique(locked);
  const std::vector<std::int64_t>* partners =
      links.parallel_link_id ? find_in(data.parallel_members, *links.parallel_link_id) : nullptr;
  HourList kept, closed;
  for (std::int64_t h : locked) {
    if (data.placement_set.count({lesson.id, h})) {
      kept.push_back(h);
      continue;
    }
    bool partner_there = false;
    if (partners)
      for (std::int64_t p : *partners)
        if (p != lesson.id && data.placement_set.count({p, h})) partner_there = true;
    if (!partner_there) closed.push_back(h);
  }

  // 8-9. Outside the scope a lesson keeps its whole placement, or is left out.
  const HourList* placed = find_in(data.placements, lesson.id);
  if (!inside_scope(scope, lesson, e, placed != nullptr)) {
    if (!placed) return std::nullopt;
    kept = *placed;
    e.assigned_from_placement = true;
  }

  // 10. Kept hours: non-school hours vanish, non-class hours go off the grid.
  static const HourList kNoHours;
  const HourList* class_hours_ptr = find_in(data.class_hours, lesson.class_id);
  const HourList& class_hours = class_hours_ptr ? *class_hours_ptr : kNoHours;
  for (std::int64_t h : kept) {
    if (!data.school_hour_set.count(h)) continue;
    if (contains_sorted(class_hours, h))
      e.assigned_lesson_hours.push_back(h);
    else
      e.assigned_off_grid_hours.push_back(h);
  }
  sort_unique(e.assigned_lesson_hours);
  sort_unique(e.assigned_off_grid_hours);

  // 11. The lesson's own blocked hours, for the breakdown only.
  HourList own = closed;
  add_hours_not_in(own, lesson_subject_blocked_hours(data.banned, lesson.class_id, lesson.subject_id, links.group_id),
                   e.assigned_lesson_hours, nullptr);
  sort_unique(own);
  by_lesson[lesson.id] = std::move(own);

  // 12-13. Banned hours of every scope, then the soft ones that are neither kept nor banned.
  e.blocked_lesson_hours = std::move(closed);
  add_hours_not_in(e.blocked_lesson_hours,
                   lesson_blocked_hours(data.banned, lesson.class_id, lesson.subject_id, links.group_id, e.teacher_ids),
                   e.assigned_lesson_hours, nullptr);
  sort_unique(e.blocked_lesson_hours);
  add_hours_not_in(e.soft_blocked_lesson_hours,
                   lesson_blocked_hours(data.soft, lesson.class_id, lesson.subject_id, links.group_id, e.teacher_ids),
                   e.assigned_lesson_hours, &e.blocked_lesson_hours);
  sort_unique(e.soft_blocked_lesson_hours);

  // 14. The placements a solve may move.
  if (placed)
    for (std::int64_t h : *placed)
      if (data.school_hour_set.count(h) && contains_sorted(class_hours, h) && !contains_sorted(e.assigned_lesson_hours, h))
        e.current_lesson_hours.push_back(h);
  sort_unique(e.current_lesson_hours);

  // 15. No-split boundaries of the subject and of the whole version.
  if (const HourList* n = find_in(data.nosplit_by_subject, lesson.subject_id)) e.nosplit_lesson_hours = *n;
  if (!data.nosplit_schedule_wide.empty()) {
    e.nosplit_lesson_hours.insert(e.nosplit_lesson_hours.end(), data.nosplit_schedule_wide.begin(),
                                  data.nosplit_schedule_wide.end());
    sort_unique(e.nosplit_lesson_hours);
  }

  // 16. Class-subject settings: a group's entry overrides the whole class's value by value.
  const LessonSettings* whole = find_in(data.lesson_settings, LessonSettingsKey{lesson.class_id, lesson.subject_id, std::nullopt});
  const LessonSettings* group =
      links.group_id ? find_in(data.lesson_settings, LessonSettingsKey{lesson.class_id, lesson.subject_id, links.group_id})
                     : nullptr;
  auto pick = [&](auto member) -> std::remove_cvref_t<decltype(LessonSettings{}.*member)> {
    if (group && group->*member) return group->*member;
    if (whole && whole->*member) return whole->*member;
    return {};
  };
  e.pattern_min_gap = pick(&LessonSettings::pattern_min_gap);
  e.split_two_hour_blocks = pick(&LessonSettings::split_two_hour_blocks);

  // 17. The label, when it is more than white space; kept untrimmed.
  if (subject && subject->group_name && !validation::trim(*subject->group_name).empty())
    e.lesson_group = subject->group_name;
  return e;
}

}  // namespace orv::solver
