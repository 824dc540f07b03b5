#pragma once
// The pieces every database benchmark shares: the raw baseline that steps a command's
// own statements on one connection, and the median of repeated runs.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace orv::bench {

// Prepares, binds ("?" is the version) and steps every statement in one read
// transaction, touching each column once: the floor under any code that reads these rows.
inline std::int64_t raw_reads(sqlite3* db, std::span<const char* const> statements, std::int64_t schedule_id) {
  std::int64_t sink = 0;
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (const char* sql : statements) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) std::exit(1);
    if (sqlite3_bind_parameter_count(st) == 1) sqlite3_bind_int64(st, 1, schedule_id);
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int i = 0; i < sqlite3_column_count(st); ++i)
        sink += sqlite3_column_type(st, i) == SQLITE_TEXT ? sqlite3_column_bytes(st, i) : sqlite3_column_int64(st, i);
    sqlite3_finalize(st);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  return sink;
}

inline double median_ms(int runs, const std::function<void()>& f) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    f();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// The medians of f and of its baseline g run in turns, so that a change in the load of a
// shared machine falls on both alike (each then also starts on caches the other left).
inline std::pair<double, double> medians_in_turns_ms(int runs, const std::function<void()>& f,
                                                     const std::function<void()>& g) {
  std::vector<double> f_ms, g_ms;
  for (int i = 0; i < runs; ++i) {
    f_ms.push_back(median_ms(1, f));
    g_ms.push_back(median_ms(1, g));
  }
  std::sort(f_ms.begin(), f_ms.end());
  std::sort(g_ms.begin(), g_ms.end());
  return {f_ms[f_ms.size() / 2], g_ms[g_ms.size() / 2]};
}

}  // namespace orv::bench
