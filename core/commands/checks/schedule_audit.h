#pragma once
// The audit of a timetable version as the database holds it now, whatever its status or
// validity dates. Reads only; nothing is stored or cached.
#include <cstdint>
#include <vector>

#include "core/audit/report.h"
#include "core/db/pool.h"
#include "core/result.h"

namespace orv::schedule_audit {

// The version's solver input (full scope, lessons without teacher left out and listed)
// and its placement context, read in one read transaction on one connection so that a
// write landing between the two reads cannot give findings of a state that never was;
// then the audit. NOT_FOUND for a missing version; database errors pass unchanged.
Result<audit::AuditReport> run_schedule_audit(db::DbPool& pool, std::int64_t schedule_id);

// Commands.
Result<audit::AuditReport> audit_schedule(db::DbPool& pool, std::int64_t schedule_id);
// The soft_hour_used findings of the full report, in its order.
Result<std::vector<audit::AuditFinding>> get_soft_hours_used(db::DbPool& pool, std::int64_t schedule_id);

}  // namespace orv::schedule_audit
