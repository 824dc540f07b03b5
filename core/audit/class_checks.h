#pragma once
// Step 11 of an audit run: the class checks (subjects that must not share a day, class
// groups that share a teacher or a room, groups of one division with unequal hours), one
// row per class, and the summary counted over the finished finding list.
#include <vector>

#include "core/audit/audit_data.h"
#include "core/audit/placement_checks.h"

namespace orv::audit {

void check_split_rules(AuditData& run);
void check_shared_group_resources(AuditData& run);
void check_group_hours(AuditData& run);
std::vector<AuditClassRow> class_rows(const AuditData& run);
AuditSummary summarize(const std::vector<AuditFinding>& findings, const HourTotals& totals);

}  // namespace orv::audit
