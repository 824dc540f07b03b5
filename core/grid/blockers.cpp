/*
 * Turns placement blockers and lock scopes into JSON through the codec, and a list of blockers
 * into the single status a placing command returns.
 */
#include "core/grid/blockers.h"

#include "core/codec/codec.h"

namespace orv::grid {

Json blocker_to_json(const Blocker& blocker) { return Json(codec::write(blocker)); }

Json lock_scope_to_json(LockScope scope) { return Json(codec::write(scope)); }

Status blockers_to_error(const std::vector<Blocker>& blockers) {
  if (blockers.empty()) return {};
  const Blocker& first = blockers.front();
  // Only the first blocker is tested for these three kinds. One of them further down the list does
  // not choose the code but still appears in the PLACEMENT_BLOCKED details.
  if (std::holds_alternative<blocker::HourNotInSchoolHours>(first))
    return AppError::coded(ErrorCode::HourNotInSchoolHours, "hour");
  if (std::holds_alternative<blocker::HourNotInClassHours>(first))
    return AppError::coded(ErrorCode::HourNotInClassHours, "hour");
  if (std::holds_alternative<blocker::TeacherNotAssigned>(first)) return AppError::coded(ErrorCode::TeacherNotAssigned);
  Json list = Json::array();
  for (const Blocker& b : blockers) list.push_back(blocker_to_json(b));
  return AppError::coded(ErrorCode::PlacementBlocked, std::nullopt, Json{{"blockers", std::move(list)}});
}

}  // namespace orv::grid
