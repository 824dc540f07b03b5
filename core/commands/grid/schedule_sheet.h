#pragma once
// Every class, teacher or classroom of a timetable version at once: the sheet, one row of
// school-hour cells per entity built from one set of reads, and the print data, one page
// per entity that equals the entity's own view. Read-only.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/codec/written.h"
#include "core/db/pool.h"
#include "core/models/grid.h"

namespace orv::schedule_sheet {

// One header per day with school hours, ascending, each with its periods ascending.
std::vector<DayHeader> day_headers(const std::set<std::int64_t>& school_hours);

// An unknown `entityType` fails with VALIDATION_FAILED, field "entity_type", before any
// read; an unknown version with NOT_FOUND.
Result<ScheduleSheet> get_sheet(db::DbPool& pool, std::int64_t schedule_id, const std::string& entity_type);

// An unknown version fails with NOT_FOUND, then an unknown `entityType` with
// VALIDATION_FAILED without a field. All pages are read in one transaction. The answer is
// the text of the PrintData, written page by page as the pages are built.
Result<codec::Written<PrintData>> get_print_data(db::DbPool& pool, std::int64_t schedule_id,
                                                 const std::string& entity_type);
// The same print data held whole as records, for a caller that looks at its pages.
Result<PrintData> read_print_data(db::DbPool& pool, std::int64_t schedule_id, const std::string& entity_type);

}  // namespace orv::schedule_sheet
