#pragma once
// The substitution day: one date's absences, the lesson blocks of the absent teachers with
// their stored decisions and candidate substitutes, the duties of the absent teachers and
// the month's substitution counts. It is worked out afresh on every call and never stored.
#include <string>
#include <string_view>

#include "core/db/connection.h"
#include "core/db/pool.h"
#include "core/models/substitutions.h"

namespace orv::substitution_day {

// Reads only, on the given connection, as one view of the database: a plain connection
// sees the last commit, a caller's write transaction also its own writes (the writers of
// slots build the day they write from inside their transaction, so that no slot stored by
// another writer in between is missed). DATE_INVALID for a date or today that is no day.
Result<SubstitutionDay> build_substitution_day(db::Connection& c, std::string_view date, std::string_view today);

// --- Commands ------------------------------------------------------------------------

Result<SubstitutionDay> get(db::DbPool& pool, const std::string& date, const std::string& today);

}  // namespace orv::substitution_day
