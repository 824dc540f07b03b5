#pragma once
// The answer of a duty create or rename: the row as its own write transaction left it,
// read before the commit, so that a delete that comes right after cannot turn the answer
// into NOT_FOUND for a row that was written.
#include <cstdint>
#include <utility>

#include "core/db/pool.h"

namespace orv::duty {

// `write` (Connection&) -> Result<id> writes and names the row; `fetch` (Connection&, id)
// -> Result<Record> reads it. Nothing stays when either fails.
template <class Write, class Fetch>
auto write_and_read(db::DbPool& pool, Write&& write, Fetch&& fetch)
    -> decltype(fetch(std::declval<db::Connection&>(), std::int64_t{})) {
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  auto row = tx.with_connection([&](db::Connection& c) -> decltype(fetch(c, std::int64_t{})) {
    ORV_TRY(std::int64_t id, write(c));
    return fetch(c, id);
  });
  if (!row.ok()) return row;
  ORV_CHECK(tx.commit());
  return row;
}

}  // namespace orv::duty
