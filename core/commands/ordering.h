#pragma once
// The list order of teachers, classes, subjects, classrooms and duty locations: the
// order the user saved (sort_order 1..n), else Turkish name order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/pool.h"

namespace orv::ordering {

// The ORDER BY list "{t}.sort_order IS NULL, {t}.sort_order, {t}.name COLLATE TR, {t}.id"
// for a table name or alias; rows with an order first, then by name, then by id.
std::string entity_order(std::string_view table);

// "(SELECT MAX(sort_order) + 1 FROM {t})": the sort_order of a new row; NULL (name
// order) while no row of the table has an order.
std::string format_next_sort_order(std::string_view table);

// Writes sort_order 1..n in the order of `ids`, which must hold every id of the table
// exactly once (VALIDATION_FAILED, field "ids", otherwise). `table` must be one of
// classes, teachers, subjects, classrooms, duty_locations (VALIDATION_FAILED without a
// field otherwise, before the database is touched). All rows change or none does.
Status set_order(db::DbPool& pool, std::string_view table, const std::vector<std::int64_t>& ids);

}  // namespace orv::ordering
