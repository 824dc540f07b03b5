#pragma once
// The working data that every check of one audit run shares: built once from the
// placement context and the solver input, read by the checks, and the one finding list
// they append to.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/audit/report.h"
#include "core/grid/placement_context.h"
#include "core/solver/input.h"

namespace orv::audit {

class AuditData {
 public:
  AuditData(const grid::PlacementContext& ctx, const solver::SolverInput& input);

  const grid::PlacementContext& ctx;
  const solver::SolverInput& input;
  // Every class subject of the context, ascending.
  Ids lesson_order;
  std::vector<AuditFinding> findings;

  // An hour is on a lesson's grid when it is a school hour and one of its class's hours.
  bool on_class_grid(std::int64_t class_id, std::int64_t hour) const;
  bool on_lesson_grid(std::int64_t class_subject_id, std::int64_t hour) const;
  // The lesson's placed hours on its grid (G) and off it (O), ascending without repeats;
  // empty for a lesson the context does not know or has not placed.
  const Ids& on_grid(std::int64_t class_subject_id) const;
  const Ids& off_grid(std::int64_t class_subject_id) const;
  // G of every lesson of the order.
  const std::unordered_map<std::int64_t, Ids>& on_grid_by_lesson() const { return on_grid_; }
  // The lesson's entry in the solver input; none for a lesson without teacher.
  const solver::SolverLesson* solver_lesson(std::int64_t class_subject_id) const;
  // The context's lesson; none for an id the context does not hold.
  const grid::PlacementLesson* lesson(std::int64_t class_subject_id) const;

 private:
  std::unordered_map<std::int64_t, Ids> on_grid_, off_grid_;
  std::unordered_map<std::int64_t, const solver::SolverLesson*> solver_lessons_;
};

// The focus of a finding.
inline AuditFocus focus_on(FocusView view, std::int64_t entity_id, Ids hours = {}) {
  return AuditFocus{view, entity_id, std::move(hours)};
}

}  // namespace orv::audit
