#include "core/commands/master_data/class_hours.h"

#include "core/validation.h"

namespace orv::class_hours {

Result<std::vector<std::int64_t>> set(db::DbPool& pool, std::int64_t class_id, const std::vector<std::int64_t>& hours) {
  for (std::int64_t h : hours) ORV_CHECK(validation::check_hour_code(h));

  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  // Inside the write lock: a school week replaced meanwhile cannot leave the class with
  // hours that are no school hours.
  ORV_CHECK(validation::check_hours_exist(tx.handle(), hours));
  ORV_TRY(auto found, tx.query_optional<std::int64_t>("SELECT 1 FROM classes WHERE id = ?", class_id));
  if (!found) return AppError::coded(ErrorCode::NotFound);
  ORV_CHECK(replace(tx, class_id, hours));
  ORV_CHECK(tx.commit());
  return fetch(pool, class_id);
}

}  // namespace orv::class_hours
