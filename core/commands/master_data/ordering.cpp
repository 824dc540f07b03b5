/*
 * Builds the SQL fragments that sort lists and place new rows, and saves a complete order given by
 * the user.
 */
#include "core/commands/master_data/ordering.h"

#include <algorithm>
#include <array>

#include <fmt/core.h>

namespace orv::ordering {
namespace {

// The only tables whose names are ever formatted into the SQL of set_order.
constexpr std::array<std::string_view, 5> kOrderedTables = {"classes", "teachers", "subjects", "classrooms",
                                                            "duty_locations"};

}  // namespace

std::string entity_order(std::string_view t) {
  // SQLite sorts NULL before numbers, so the IS NULL term, 0 for placed rows and 1 for others, is
  // what puts placed rows first.
  return fmt::format("{0}.sort_order IS NULL, {0}.sort_order, {0}.name COLLATE TR, {0}.id", t);
}

std::string format_next_sort_order(std::string_view t) {
  return fmt::format("(SELECT MAX(sort_order) + 1 FROM {})", t);
}

std::string format_new_sort_order(std::string_view t) {
  return fmt::format("CASE WHEN ? THEN {} ELSE ? END", format_next_sort_order(t));
}

Status set_order(db::DbPool& pool, std::string_view table, const std::vector<std::int64_t>& ids) {
  if (std::find(kOrderedTables.begin(), kOrderedTables.end(), table) == kOrderedTables.end())
    return AppError::coded(ErrorCode::ValidationFailed);

  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  // Read inside the write transaction, so the rows cannot change before the commit.
  ORV_TRY(std::vector<std::int64_t> stored, tx.query_all<std::int64_t>(fmt::format("SELECT id FROM {}", table)));
  // Sorted copies are compared, so a missing, unknown or repeated id is refused: 3, 1, 1 against
  // stored 1, 2, 3 does not match. `ids` itself keeps the wanted order.
  std::vector<std::int64_t> given = ids;
  std::sort(given.begin(), given.end());
  std::sort(stored.begin(), stored.end());
  if (given != stored) return AppError::coded(ErrorCode::ValidationFailed, "ids");

  const std::string update = fmt::format("UPDATE {} SET sort_order = ? WHERE id = ?", table);
  std::int64_t position = 1;
  // Walks the caller's order: ids 7, 3 give row 7 position 1 and row 3 position 2.
  for (std::int64_t id : ids) ORV_CHECK(tx.exec(update, position++, id));
  return tx.commit();
}

}  // namespace orv::ordering
