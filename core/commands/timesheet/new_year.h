#pragma once
// The start of a new school year: the counts of the data a school can clear, and the
// clearing of chosen groups with every group that cannot stay without them. The calendar,
// the absences with their substitutions and the locked months stay, their references to
// what went becoming empty.
#include <filesystem>

#include "core/db/connection.h"
#include "core/db/pool.h"
#include "core/models/new_year.h"

namespace orv::new_year {

// The groups a selection clears once the pulled-in ones are added.
NewYearOptions with_pulled_in(const NewYearOptions& selected);

Result<NewYearCounts> count_new_year_rows(db::Connection& c);

// --- Commands ------------------------------------------------------------------------

Result<NewYearCounts> summary(db::DbPool& pool);
// VALIDATION_FAILED "options" when nothing is selected. Keeps the automatic backup in
// `data_dir` first and clears nothing when that fails; then counts and clears in one
// write transaction and answers the counts from before.
Result<NewYearCounts> reset(db::DbPool& pool, const std::filesystem::path& data_dir, const NewYearOptions& options);

}  // namespace orv::new_year
