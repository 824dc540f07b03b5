#pragma once
// The list order of teachers, classes, subjects, classrooms and duty locations: the
// order the user saved (sort_order 1..n), else Turkish name order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "core/db/pool.h"

namespace orv::ordering {

// The ORDER BY list "{t}.sort_order IS NULL, {t}.sort_order, {t}.name COLLATE TR, {t}.id"
// for a table name or alias; rows with an order first, then by name, then by id.
std::string entity_order(std::string_view table);

// "(SELECT MAX(sort_order) + 1 FROM {t})": the sort_order of a new row; NULL (name
// order) while no row of the table has an order.
std::string format_next_sort_order(std::string_view table);

// Where a new row goes in the saved order. A single create leaves it to its INSERT, which
// takes "MAX(sort_order) + 1" of the table as it is then; a bulk create reads that once
// and counts up, the same values, since the MAX has no index and scans the table for
// every row it is asked for.
struct NewSortOrder {
  bool from_table = true;
  std::optional<std::int64_t> value;  // when not from_table; NULL while no row has an order

  void advance() {
    if (!from_table && value) ++*value;
  }
};

// The SQL of a new row's sort_order, with two parameters: `from_table`, then `value`.
std::string format_new_sort_order(std::string_view table);

// The sort_order of the first of the rows that a bulk create inserts.
template <class Q>
Result<NewSortOrder> bulk_sort_order(Q& q, std::string_view table) {
  ORV_TRY(std::optional<std::int64_t> highest,
          q.template query_one<std::optional<std::int64_t>>(fmt::format("SELECT MAX(sort_order) FROM {}", table)));
  if (highest) ++*highest;
  return NewSortOrder{false, highest};
}

// Writes sort_order 1..n in the order of `ids`, which must hold every id of the table
// exactly once (VALIDATION_FAILED, field "ids", otherwise). `table` must be one of
// classes, teachers, subjects, classrooms, duty_locations (VALIDATION_FAILED without a
// field otherwise, before the database is touched). All rows change or none does.
Status set_order(db::DbPool& pool, std::string_view table, const std::vector<std::int64_t>& ids);

}  // namespace orv::ordering
