/*
 * Compares where lessons are placed with the hours they need and with each other's bookings, and
 * appends findings to run.findings. The conflict checks leave out hours off the grid, which are
 * reported with their lesson instead. Teacher and room double bookings share one search,
 * find_resource_conflicts, which counts a lesson group as one occupant. Class bookings use a pair
 * test of their own, because groups of one division may share an hour.
 */
#include "core/audit/placement_checks.h"

#include <algorithm>
#include <map>

#include "core/audit/passes.h"
#include "core/grid/passes.h"

namespace orv::audit {

namespace {

Ids sorted_unique(Ids ids) {
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

// Two groups of one class division may be taught at one hour; every other pair clashes,
// also when the context does not know one of the lessons.
bool share_class_hour(const AuditData& run, std::int64_t a, std::int64_t b) {
  const grid::PlacementLesson* la = run.lesson(a);
  const grid::PlacementLesson* lb = run.lesson(b);
  return la && lb && la->division_id && la->division_id == lb->division_id && la->group_id && lb->group_id &&
         la->group_id != lb->group_id;
}

}  // namespace

HourTotals check_lesson_hours(AuditData& run) {
  HourTotals totals;
  for (std::int64_t id : run.lesson_order) {
    const grid::PlacementLesson& l = *run.lesson(id);
    const Ids& on = run.on_grid(id);
    const auto needed = l.weekly_hours;
    const auto placed = static_cast<std::int64_t>(on.size());
    totals.total_hours += needed;
    // Capped per lesson, so a surplus cannot hide a lack elsewhere: 5 placed of 4 and 2 placed of
    // 3 give 4 + 2 = 6 of 7 hours.
    totals.placed_hours += std::min(needed, placed);
    if (placed < needed)
      run.findings.push_back(finding::LessonMissing{id, l.class_id, l.subject_id, placed, needed,
                                                    focus_on(FocusView::Class, l.class_id, on)});
    else if (placed > needed)
      run.findings.push_back(finding::LessonOver{id, l.class_id, l.subject_id, placed, needed,
                                                 focus_on(FocusView::Class, l.class_id, on)});
    // Independent of the count above: a lesson short of hours on the grid that also has hours off
    // it gets both findings.
    if (const Ids& off = run.off_grid(id); !off.empty())
      run.findings.push_back(
          finding::OffGrid{id, l.class_id, l.subject_id, off, focus_on(FocusView::Class, l.class_id)});
  }
  return totals;
}

void check_locks_off_grid(AuditData& run) {
  std::map<std::int64_t, Ids> by_class;
  for (const auto& [class_id, hour] : run.ctx.class_locks) {
    if (run.on_class_grid(class_id, hour)) continue;
    // A lesson placed there pins the lock; off_grid reports that lesson.
    if (run.ctx.class_occupancy.contains({class_id, hour})) continue;
    by_class[class_id].push_back(hour);
  }
  // One finding per class, holding all its stray locks, in ascending class order.
  for (auto& [class_id, hours] : by_class) {
    std::sort(hours.begin(), hours.end());
    run.findings.push_back(finding::LockOffGrid{class_id, std::move(hours), focus_on(FocusView::Class, class_id)});
  }
}

void check_lessons_without_teacher(AuditData& run, Ids teacherless) {
  std::sort(teacherless.begin(), teacherless.end());
  for (std::int64_t id : teacherless) {
    const grid::PlacementLesson* l = run.lesson(id);
    // An id the context does not know is dropped, as its class and subject cannot be filled in.
    if (!l) continue;
    run.findings.push_back(
        finding::NoTeacher{id, l->class_id, l->subject_id, focus_on(FocusView::Class, l->class_id, run.on_grid(id))});
  }
}

void check_class_conflicts(AuditData& run) {
  run.ctx.class_occupancy.for_each([&](const grid::IdHour& key, std::span<const std::int64_t> at) {
    const auto [class_id, hour] = key;
    if (!run.on_class_grid(class_id, hour)) return;  // off_grid reports those hours
    // Repeats have to go: a lesson entered twice would be paired with itself, and share_class_hour
    // is false for equal groups.
    Ids lessons = sorted_unique(Ids(at.begin(), at.end()));
    bool clash = false;
    for (std::size_t i = 0; i < lessons.size() && !clash; ++i)
      for (std::size_t j = i + 1; j < lessons.size() && !clash; ++j)
        clash = !share_class_hour(run, lessons[i], lessons[j]);
    if (clash)
      run.findings.push_back(
          finding::ClassConflict{class_id, hour, std::move(lessons), focus_on(FocusView::Class, class_id, {hour})});
  });
}

void check_parallel_links(AuditData& run) {
  std::map<std::int64_t, Ids> members_of_link;  // members in lesson order, so ascending
  for (std::int64_t id : run.lesson_order)
    if (const auto& link = run.lesson(id)->parallel_link_id) members_of_link[*link].push_back(id);
  for (const auto& [link, members] : members_of_link) {
    if (members.size() < 2) continue;
    const Ids& first = run.on_grid(members.front());
    // Comparing with the first member is enough, since equality carries over to the rest. Members
    // that are all unplaced have equal empty lists and raise nothing; a placed member beside an
    // unplaced one does.
    const bool apart =
        std::any_of(members.begin() + 1, members.end(), [&](std::int64_t m) { return run.on_grid(m) != first; });
    if (!apart) continue;
    const std::int64_t class_id = run.lesson(members.front())->class_id;
    run.findings.push_back(finding::ParallelSplit{class_id, members, focus_on(FocusView::Class, class_id, first)});
  }
}

std::vector<ResourceSlot> find_resource_conflicts(const AuditData& run, const grid::Occupancy& occupancy) {
  std::vector<ResourceSlot> slots;
  occupancy.for_each([&](const grid::IdHour& key, std::span<const std::int64_t> at) {
    Ids kept;
    for (std::int64_t id : at)
      if (run.on_lesson_grid(id, key.second)) kept.push_back(id);
    kept = sorted_unique(std::move(kept));
    // Lessons 4 and 5 of one group make one key and no slot. With an ungrouped lesson 9 there are
    // two keys, and the slot lists all three lessons.
    if (insert_ids_into_set_c(run.ctx, kept).size() >= 2) slots.emplace_back(key.first, key.second, std::move(kept));
  });
  return slots;
}

void check_resource_conflicts(AuditData& run) {
  // Bound by non-const reference so that the lesson lists can be moved out of the slots.
  for (auto& [teacher, hour, lessons] : find_resource_conflicts(run, run.ctx.teacher_occupancy))
    run.findings.push_back(
        finding::TeacherConflict{teacher, hour, std::move(lessons), focus_on(FocusView::Teacher, teacher, {hour})});
  for (auto& [room, hour, lessons] : find_resource_conflicts(run, run.ctx.classroom_occupancy))
    run.findings.push_back(
        finding::ClassroomConflict{room, hour, std::move(lessons), focus_on(FocusView::Classroom, room, {hour})});
}

void check_lesson_groups(AuditData& run) {
  Ids groups;
  for (const auto& [group, members] : run.ctx.group_members) groups.push_back(group);
  // Makes the findings come by group id, whatever order the map gives.
  std::sort(groups.begin(), groups.end());
  for (std::int64_t group : groups) {
    const Ids& members = run.ctx.group_members.at(group);
    if (members.size() < 2) continue;
    // A wholly unplaced group is reported lesson by lesson, as missing hours.
    if (std::all_of(members.begin(), members.end(), [&](std::int64_t m) { return run.on_grid(m).empty(); })) continue;
    bool alike = true;
    // Neighbours are enough: when each equals the next, all are equal.
    for (std::size_t i = 0; i + 1 < members.size() && alike; ++i)
      alike = run.on_grid(members[i]) == run.on_grid(members[i + 1]);
    if (alike) continue;
    const grid::PlacementLesson* first = run.lesson(members.front());
    Ids class_ids = grid::collect_ids_in_map(run.ctx, members);
    std::sort(class_ids.begin(), class_ids.end());
    // With a first member unknown to the context, class and subject fall back to 0 and the finding
    // is still raised.
    const std::int64_t first_class = first ? first->class_id : 0;
    run.findings.push_back(finding::GroupSplit{first ? first->subject_id : 0, std::move(class_ids),
                                               focus_on(FocusView::Class, first_class, run.on_grid(members.front()))});
  }
}

}  // namespace orv::audit
