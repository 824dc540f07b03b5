#pragma once
// The monthly timesheet of every teacher: worked out from the calendar, the versions and
// rosters in force, the placed lessons, the absences, the assigned substitutions and the
// duty cells, or answered from its stored snapshot once the month is locked.
#include <string>
#include <string_view>

#include "core/db/connection.h"
#include "core/db/pool.h"
#include "core/models/puantaj.h"

namespace orv::puantaj_month {

// The month as the database shows it on `c`, all reads as one view (inside a caller's
// write transaction, that transaction's view). `lock` is null. DATE_INVALID for a month
// that is not YYYY-MM or a today that is no day.
Result<PuantajMonth> build_puantaj_month(db::Connection& c, std::string_view month, std::string_view today);

// --- Commands ------------------------------------------------------------------------

// A locked month comes from its snapshot (today is still checked, but not used).
Result<PuantajMonth> get(db::DbPool& pool, const std::string& month, const std::string& today);

}  // namespace orv::puantaj_month
