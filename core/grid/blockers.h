#pragma once
// Blockers as the placing commands answer them.
#include <vector>

#include "core/json.h"
#include "core/models/placement.h"
#include "core/result.h"

namespace orv::grid {

// The blocker as a generic JSON value (keys in byte order), nested for a group member.
Json blocker_to_json(const Blocker& blocker);
// "class", "teacher" or "classroom".
Json lock_scope_to_json(LockScope scope);

// Success for no blockers. Otherwise by the first blocker: HOUR_NOT_IN_SCHOOL_HOURS or
// HOUR_NOT_IN_CLASS_HOURS (field "hour"), TEACHER_NOT_ASSIGNED, or PLACEMENT_BLOCKED with
// details {"blockers": [every blocker, in order]}.
Status blockers_to_error(const std::vector<Blocker>& blockers);

}  // namespace orv::grid
