#pragma once
// Which lessons are co-taught: the one routine through which applying a solve, placement,
// the timetable views and substitutions learn that lessons of a lesson group share their
// hours.
//
//   ORV_TRY(co_groups::CoGroupMap co, co_groups::load_co_groups(pool));
//   bool together = co_groups::co_taught(co, a, b);
#include <cstdint>
#include <unordered_map>

#include "core/db/pool.h"

namespace orv::co_groups {

// class subject id -> lesson group id, one entry per membership row. A lesson in no
// lesson group has no entry; a group without members contributes nothing. No order.
using CoGroupMap = std::unordered_map<std::int64_t, std::int64_t>;

// Reads every membership on the given connection: a plain connection (or the pool) sees
// the last committed state, a caller's write transaction also its own writes. A database
// failure is returned uncoded.
Result<CoGroupMap> load_co_groups(db::Connection& conn);

template <class Q>
Result<CoGroupMap> load_co_groups(Q& q) {
  return q.with_connection([](db::Connection& c) { return load_co_groups(c); });
}

// Two lessons are co-taught exactly when both are members of the same lesson group.
inline bool co_taught(const CoGroupMap& map, std::int64_t a, std::int64_t b) {
  auto ia = map.find(a);
  if (ia == map.end()) return false;
  auto ib = map.find(b);
  return ib != map.end() && ia->second == ib->second;
}

}  // namespace orv::co_groups
