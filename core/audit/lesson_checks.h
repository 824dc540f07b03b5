#pragma once
// The per-lesson checks of step 9 of an audit run, for one lesson: the hours it is placed
// at against the version's blocked hours, then the rules that shape its week (block
// pattern, no-split boundaries, days between its blocks).
#include <cstdint>

#include "core/audit/audit_data.h"

namespace orv::audit {

// blocked_hour and soft_hour_used findings; hours pinned by a class, teacher or
// classroom lock are exempt.
void check_blocked_hours(AuditData& run, std::int64_t class_subject_id);

// pattern_broken, no_split_boundary and min_gap; nothing for a lesson without placed
// hours, without a solver entry (no teacher) or without a pattern.
void check_lesson_rules(AuditData& run, std::int64_t class_subject_id);

}  // namespace orv::audit
