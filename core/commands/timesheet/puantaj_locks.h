#pragma once
// Locked timesheet months: a lock stores the month as it was answered, as compact JSON,
// and links the versions and rosters in force on its counted days, which gives them a
// history; the month is answered from that text until the lock is taken away.
#include <string>
#include <string_view>
#include <vector>

#include "core/db/pool.h"
#include "core/models/puantaj.h"

namespace orv::puantaj_locks {

// A stored month read back. One JSON value and nothing after it but white space; a key
// given twice, a missing required key or a value of another type fails (a JSON error).
// Keys the records do not have are passed over.
Result<PuantajMonth> parse_puantaj_snapshot(std::string_view text);

// --- Commands ------------------------------------------------------------------------

// DATE_INVALID for a bad month or today, or a month after today's; PUANTAJ_MONTH_LOCKED
// when the month is locked already. Answers the month with its lock: the stored text.
Result<PuantajMonth> lock(db::DbPool& pool, const std::string& month, const std::string& today);
// NOT_FOUND when the month is not locked.
Status unlock(db::DbPool& pool, const std::string& month);
Result<std::vector<PuantajLockInfo>> list(db::DbPool& pool);

}  // namespace orv::puantaj_locks
