#pragma once
// After the link checks, before the closing phase: hour_teacher_shortage, when at some
// school hour the classes without a spare hour need more teachers than can be there; then
// pinned_conflict per class, classroom and teacher hour (in that order, by id and hour)
// that fixed hours already fill twice.
#include "core/precheck/run_state.h"

namespace orv::precheck {

void check_hour_coverage_and_pins(PrecheckRun& run);

}  // namespace orv::precheck
