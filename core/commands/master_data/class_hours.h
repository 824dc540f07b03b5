#pragma once
// The hours of the week at which a class is taught: a subset of the school hours.
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "core/db/pool.h"

namespace orv::class_hours {

// The class's hours ascending; empty for a class without hours or without a row. On the
// pool or on a connection already held.
template <class Q>
Result<std::vector<std::int64_t>> fetch(Q& q, std::int64_t class_id) {
  return q.template query_all<std::int64_t>("SELECT hour FROM class_hours WHERE class_id = ? ORDER BY hour",
                                            class_id);
}

// The hours of every class, ascending, by class id (a class without hours has no entry):
// one query for a whole list of classes.
template <class Q>
Result<std::unordered_map<std::int64_t, std::vector<std::int64_t>>> fetch_all(Q& q) {
  ORV_TRY(auto rows, (q.template query_all<std::tuple<std::int64_t, std::int64_t>>(
                         "SELECT class_id, hour FROM class_hours ORDER BY class_id, hour")));
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> out;
  for (const auto& [class_id, hour] : rows) out[class_id].push_back(hour);
  return out;
}

// Writes the class's hours anew inside the caller's write transaction; the hours have
// passed check_hour_code and check_hours_exist, so none repeats.
template <class Q>
Status replace(Q& tx, std::int64_t class_id, const std::vector<std::int64_t>& hours) {
  ORV_CHECK(tx.exec("DELETE FROM class_hours WHERE class_id = ?", class_id));
  for (std::int64_t h : hours)
    ORV_CHECK(tx.exec("INSERT OR IGNORE INTO class_hours (class_id, hour) VALUES (?, ?)", class_id, h));
  return {};
}

// Replaces the hours of one class and answers them ascending. Every hour must lie in
// 0..699 (HOUR_OUT_OF_RANGE) and the list must name school hours only, each once
// (HOUR_NOT_IN_SCHOOL_HOURS), both with field "hour"; then a missing class is NOT_FOUND.
// Nothing else of the class changes, not even its updated_at.
Result<std::vector<std::int64_t>> set(db::DbPool& pool, std::int64_t class_id, const std::vector<std::int64_t>& hours);

}  // namespace orv::class_hours
