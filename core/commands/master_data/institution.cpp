/*
 * Keeps the institution record as a single row with id 1, read with defaults when absent and
 * written by an upsert.
 */
#include "core/commands/master_data/institution.h"

#include <string>

#include "core/validation.h"

namespace orv::institution {

Result<Institution> get(db::DbPool& pool) {
  ORV_TRY(std::optional<Institution> row,
          pool.query_optional<Institution>("SELECT name, signer_name, signer_title FROM institution WHERE id = 1"));
  return row.value_or(Institution{});
}

Result<Institution> update(db::DbPool& pool, const Institution& input) {
  // The checked texts returned here are what gets stored, not the raw input. All three checks run
  // before the write lock is taken, and the first failure decides the answer.
  ORV_TRY(std::string name, validation::check_plain_text(input.name, 100, "name"));
  ORV_TRY(std::string signer_name, validation::check_plain_text(input.signer_name, 50, "signer_name"));
  ORV_TRY(std::string signer_title, validation::check_plain_text(input.signer_title, 50, "signer_title"));

  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  // The first save inserts the row; later ones hit the conflict on id 1 and overwrite all three
  // texts.
  ORV_CHECK(tx.exec(
      "INSERT INTO institution (id, name, signer_name, signer_title) VALUES (1, ?, ?, ?)\n"
      "ON CONFLICT(id) DO UPDATE SET\n"
      "name = excluded.name,\n"
      "signer_name = excluded.signer_name,\n"
      "signer_title = excluded.signer_title",
      name, signer_name, signer_title));
  ORV_CHECK(tx.commit());
  return get(pool);
}

}  // namespace orv::institution
