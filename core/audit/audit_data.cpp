#include "core/audit/audit_data.h"

#include <algorithm>

namespace orv::audit {

namespace {
const Ids kNoHours;
}

AuditData::AuditData(const grid::PlacementContext& context, const solver::SolverInput& solver_input)
    : ctx(context), input(solver_input) {
  lesson_order.reserve(ctx.lessons.size());
  for (const auto& [id, lesson] : ctx.lessons) lesson_order.push_back(id);
  std::sort(lesson_order.begin(), lesson_order.end());
  for (std::int64_t id : lesson_order) {
    Ids& on = on_grid_[id];
    Ids& off = off_grid_[id];
    auto placed = ctx.placed_hours.find(id);
    if (placed == ctx.placed_hours.end()) continue;
    Ids hours = placed->second;
    std::sort(hours.begin(), hours.end());
    hours.erase(std::unique(hours.begin(), hours.end()), hours.end());
    for (std::int64_t h : hours) (on_lesson_grid(id, h) ? on : off).push_back(h);
  }
  for (const solver::SolverClass& c : input.classes)
    for (const solver::SolverLesson& l : c.lessons) solver_lessons_.try_emplace(l.class_lesson_id, &l);
}

bool AuditData::on_class_grid(std::int64_t class_id, std::int64_t hour) const {
  return ctx.school_hours.contains(hour) && grid::in_class_hours(ctx, class_id, hour);
}

bool AuditData::on_lesson_grid(std::int64_t class_subject_id, std::int64_t hour) const {
  const grid::PlacementLesson* l = lesson(class_subject_id);
  return l && on_class_grid(l->class_id, hour);
}

const Ids& AuditData::on_grid(std::int64_t class_subject_id) const {
  auto it = on_grid_.find(class_subject_id);
  return it == on_grid_.end() ? kNoHours : it->second;
}

const Ids& AuditData::off_grid(std::int64_t class_subject_id) const {
  auto it = off_grid_.find(class_subject_id);
  return it == off_grid_.end() ? kNoHours : it->second;
}

const solver::SolverLesson* AuditData::solver_lesson(std::int64_t class_subject_id) const {
  auto it = solver_lessons_.find(class_subject_id);
  return it == solver_lessons_.end() ? nullptr : it->second;
}

const grid::PlacementLesson* AuditData::lesson(std::int64_t class_subject_id) const {
  auto it = ctx.lessons.find(class_subject_id);
  return it == ctx.lessons.end() ? nullptr : &it->second;
}

}  // namespace orv::audit
