#include "core/grid/placement_context.h"

#include <algorithm>

namespace orv::grid {

void record_placement(PlacementContext& ctx, std::int64_t class_subject_id, std::int64_t hour) {
  auto [hours, fresh] = ctx.placed_hours.try_emplace(class_subject_id);
  // A lesson stands at a handful of hours: a look through its list finds a repeat.
  if (std::find(hours->second.begin(), hours->second.end(), hour) != hours->second.end()) return;
  auto it = ctx.lessons.find(class_subject_id);
  // A lesson is placed for its weekly hours, seldom more: its list grows once.
  if (fresh && it != ctx.lessons.end()) hours->second.reserve(static_cast<std::size_t>(std::max<std::int64_t>(it->second.weekly_hours, 1)));
  hours->second.push_back(hour);
  if (it == ctx.lessons.end()) return;
  const PlacementLesson& lesson = it->second;
  ctx.class_occupancy.add({lesson.class_id, hour}, class_subject_id);
  for (std::int64_t t : lesson.teachers) ctx.teacher_occupancy.add({t, hour}, class_subject_id);
  for (std::int64_t r : lesson.classrooms) ctx.classroom_occupancy.add({r, hour}, class_subject_id);
}

bool is_placed(const PlacementContext& ctx, std::int64_t class_subject_id, std::int64_t hour) {
  auto it = ctx.placed_hours.find(class_subject_id);
  return it != ctx.placed_hours.end() && std::find(it->second.begin(), it->second.end(), hour) != it->second.end();
}

std::size_t count_placements(const PlacementContext& ctx) {
  std::size_t count = 0;
  for (const auto& [lesson, hours] : ctx.placed_hours) count += hours.size();
  return count;
}

bool in_class_hours(const PlacementContext& ctx, std::int64_t class_id, std::int64_t hour) {
  auto it = ctx.class_hours.find(class_id);
  return it != ctx.class_hours.end() && std::binary_search(it->second.begin(), it->second.end(), hour);
}

std::int64_t lesson_group_key(const PlacementContext& ctx, std::int64_t class_subject_id) {
  auto it = ctx.co_groups.find(class_subject_id);
  return it == ctx.co_groups.end() ? class_subject_id : ~it->second;
}

std::optional<std::int64_t> teacher_daily_max(const PlacementContext& ctx, std::int64_t teacher_id) {
  auto it = ctx.teacher_configs.find(teacher_id);
  if (it != ctx.teacher_configs.end() && it->second.daily_max) return it->second.daily_max;
  return ctx.teacher_daily_max_lesson_hour;
}

bool splits_same_teacher(const PlacementContext& ctx, std::int64_t teacher_id) {
  auto it = ctx.teacher_configs.find(teacher_id);
  if (it != ctx.teacher_configs.end() && it->second.split_same_teacher) return *it->second.split_same_teacher;
  return ctx.split_class_same_teacher_lessons;
}

bool split_two_hour_blocks_for(const PlacementContext& ctx, const PlacementLesson& lesson) {
  auto class_subject_rule = [&](std::optional<std::int64_t> group) -> std::optional<bool> {
    auto it = ctx.class_subject_configs.find({lesson.class_id, lesson.subject_id, group});
    return it == ctx.class_subject_configs.end() ? std::nullopt : it->second;
  };
  if (lesson.group_id)
    if (auto v = class_subject_rule(lesson.group_id)) return *v;
  if (auto v = class_subject_rule(std::nullopt)) return *v;
  if (auto it = ctx.subject_configs.find(lesson.subject_id); it != ctx.subject_configs.end() && it->second)
    return *it->second;
  return ctx.split_two_hour_blocks;
}

}  // namespace orv::grid
