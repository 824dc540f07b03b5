/*
 * Replaces the school week as a whole and keeps the hours of classes a subset of it.
 */
#include "core/commands/master_data/school_hours.h"

#include <unordered_set>

#include "core/validation.h"

namespace orv::school_hours {
Result<SchoolHours> get(db::DbPool& pool) {
  ORV_TRY(auto hours, pool.query_all<std::int64_t>("SELECT hour FROM school_hours ORDER BY hour"));
  return SchoolHours{std::move(hours)};
}

Result<SchoolHours> update(db::DbPool& pool, const std::vector<std::int64_t>& hours) {
  for (std::int64_t h : hours) ORV_CHECK(validation::check_hour_code(h));
  // Repeated hours are dropped, not refused: 5, 3, 5 becomes 5, 3. Each hour is therefore inserted
  // once.
  std::vector<std::int64_t> kept;
  std::unordered_set<std::int64_t> seen;
  for (std::int64_t h : hours)
    if (seen.insert(h).second) kept.push_back(h);

  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_CHECK(tx.exec("DELETE FROM school_hours"));
  for (std::int64_t h : kept) ORV_CHECK(tx.exec("INSERT INTO school_hours (hour) VALUES (?)", h));
  // Runs after the new hours are in place and in the same transaction, so classes lose just the
  // hours that the new week lacks.
  ORV_CHECK(tx.exec("DELETE FROM class_hours WHERE hour NOT IN (SELECT hour FROM school_hours)"));
  ORV_CHECK(tx.commit());
  return get(pool);
}

}  // namespace orv::school_hours
