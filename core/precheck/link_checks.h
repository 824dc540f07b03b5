#pragma once
// The checks that tie lessons together, after the teacher load checks: classroom_capacity
// per classroom (ascending id); per lesson group lesson_group_inconsistent, else
// group_lock_mismatch, else group_pin_blocked_hour, else group_no_common_slot; and per
// parallel link (ascending sync id) at most one parallel_link_inconsistent.
#include "core/precheck/run_state.h"

namespace orv::precheck {

void check_lesson_links(PrecheckRun& run);

}  // namespace orv::precheck
