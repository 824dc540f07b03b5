#pragma once
// Where the teacher day model meets the run: per teacher of the model that no earlier
// issue names and none of whose lessons (or lesson groups) an earlier issue names or the
// lesson checks flagged, teacher_daily_min_pinned or else
// teacher_day_load_infeasible; and, last of all and only on an otherwise empty list, the
// day totals check.
#include "core/precheck/run_state.h"

namespace orv::precheck {

void check_teacher_day_loads(PrecheckRun& run);
void check_day_totals_last(PrecheckRun& run);

}  // namespace orv::precheck
