/*
 * Builds the lesson part of a grid cell in steps: the lesson's teachers and classrooms are looked
 * up by class subject id, joined with the row's names into a LessonRef, and then moved into an
 * assigned cell.
 */
#include "core/grid/cells.h"

namespace orv::grid {

ResourceLists find_in_id_map(const LessonResources& resources, std::int64_t class_subject_id) {
  ResourceLists lists;
  // The two maps are searched separately, because a lesson may have an entry in one and not in the
  // other.
  if (auto it = resources.teachers.find(class_subject_id); it != resources.teachers.end()) lists.teachers = it->second;
  if (auto it = resources.classrooms.find(class_subject_id); it != resources.classrooms.end())
    lists.classrooms = it->second;
  return lists;
}

LessonRef make_lesson_ref(const PlacedLessonRow& row, const LessonResources& resources) {
  ResourceLists lists = find_in_id_map(resources, row.class_subject_id);
  return LessonRef{row.class_subject_id, row.class_id,   row.class_name,
                   row.subject_id,       row.subject_name, row.subject_code,
                   row.group_name,       std::move(lists.teachers), std::move(lists.classrooms)};
}

GridCell make_assigned_cell(const PlacedLessonRow& row, bool is_locked, const LessonResources& resources) {
  LessonRef ref = make_lesson_ref(row, resources);
  // The values are positional and must follow Assigned's member order. ref is local and not read
  // again, so its strings and lists can be moved.
  return cell::Assigned{ref.class_subject_id,
                        ref.class_id,
                        std::move(ref.class_name),
                        ref.subject_id,
                        std::move(ref.subject_name),
                        std::move(ref.subject_code),
                        std::move(ref.group_name),
                        std::move(ref.teachers),
                        std::move(ref.classrooms),
                        is_locked,
                        {},
                        {}};
}

}  // namespace orv::grid
