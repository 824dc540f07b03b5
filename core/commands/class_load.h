#pragma once
// The class weekly-hours load: how many hours a week a class's lessons need when lessons
// that can run side by side are counted once, and the capacity it is compared with.
//
// Whole-class lessons follow one another; the groups of one division are taught side by
// side, but one group, teacher or classroom is in one lesson at a time, and the lessons of
// one co-taught lesson group take a teacher or classroom only once. So the load is the
// whole-class sum plus, per division, the busiest group, teacher or classroom. Parallel
// links play no part.
#include <cstdint>

#include "core/db/pool.h"

namespace orv::class_load {

// On a caller's write transaction the load includes its uncommitted writes; on a plain
// connection it is the committed load. A class that does not exist has load 0. Runs two
// statements, four when the class has group lessons.
Result<std::int64_t> class_weekly_hours_load(db::Connection& conn, std::int64_t class_id);

// The number of class hours of the class, which the load may reach but not pass.
Result<std::int64_t> class_capacity(db::Connection& conn, std::int64_t class_id);

template <class Q>
Result<std::int64_t> class_weekly_hours_load(Q& q, std::int64_t class_id) {
  return q.with_connection([&](db::Connection& c) { return class_weekly_hours_load(c, class_id); });
}

template <class Q>
Result<std::int64_t> class_capacity(Q& q, std::int64_t class_id) {
  return q.with_connection([&](db::Connection& c) { return class_capacity(c, class_id); });
}

}  // namespace orv::class_load
