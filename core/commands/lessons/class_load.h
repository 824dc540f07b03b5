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
#include <vector>

#include "core/db/pool.h"

namespace orv::class_load {

// On a caller's write transaction the load includes its uncommitted writes; on a plain
// connection it is the committed load. A class that does not exist has load 0. Runs two
// statements, four when the class has group lessons.
Result<std::int64_t> class_weekly_hours_load(db::Connection& conn, std::int64_t class_id);

// The number of class hours of the class, which the load may reach but not pass.
Result<std::int64_t> class_capacity(db::Connection& conn, std::int64_t class_id);

// The rule that ends the writes of every command that can add hours to a class: on the
// command's write transaction the class's load may reach its class hours but not pass
// them. Above them the transaction is rolled back, and CLASS_HOURS_EXCEEDED carries the
// load as committed ("assigned", read on a second connection), the capacity, the class's
// name and the refused load. A failure of those reads is returned in its place.
Status check_class_fits(db::DbPool& pool, db::WriteTx& tx, std::int64_t class_id);

// The same rule for the classes of the given lessons, each class once, in the order the
// lessons are given; for commands that change lessons without naming their class. A
// lesson id that names no lesson is passed over.
Status check_lesson_classes_fit(db::DbPool& pool, db::WriteTx& tx, const std::vector<std::int64_t>& lesson_ids);

template <class Q>
Result<std::int64_t> class_weekly_hours_load(Q& q, std::int64_t class_id) {
  return q.with_connection([&](db::Connection& c) { return class_weekly_hours_load(c, class_id); });
}

template <class Q>
Result<std::int64_t> class_capacity(Q& q, std::int64_t class_id) {
  return q.with_connection([&](db::Connection& c) { return class_capacity(c, class_id); });
}

}  // namespace orv::class_load
