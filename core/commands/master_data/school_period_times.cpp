#include "core/commands/master_data/school_period_times.h"

#include <unordered_set>

#include "core/validation.h"

namespace orv::school_period_times {
namespace {

// An empty time counts as unset; other texts are kept exactly as given.
std::optional<std::string> unset_if_empty(const std::optional<std::string>& t) {
  if (t && t->empty()) return std::nullopt;
  return t;
}

}  // namespace

Result<std::vector<SchoolPeriodTime>> fetch(db::DbPool& pool) {
  return pool.query_all<SchoolPeriodTime>(
      "SELECT period, start_time, end_time FROM school_period_times ORDER BY period");
}

Result<std::vector<SchoolPeriodTime>> set(db::DbPool& pool, const std::vector<SchoolPeriodTime>& times) {
  std::vector<SchoolPeriodTime> kept;
  std::unordered_set<std::int64_t> seen;
  for (const SchoolPeriodTime& t : times) {
    ORV_CHECK(validation::check_range(t.period, 0, 99, "period"));
    SchoolPeriodTime item{t.period, unset_if_empty(t.start_time), unset_if_empty(t.end_time)};
    if (item.start_time) ORV_CHECK(validation::check_clock_time(*item.start_time, "start_time"));
    if (item.end_time) ORV_CHECK(validation::check_clock_time(*item.end_time, "end_time"));
    // A repeat is dropped only after passing its checks: an invalid repeat still fails.
    if (seen.insert(item.period).second) kept.push_back(std::move(item));
  }

  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_CHECK(tx.exec("DELETE FROM school_period_times"));
  for (const SchoolPeriodTime& t : kept)
    ORV_CHECK(tx.exec("INSERT INTO school_period_times (period, start_time, end_time) VALUES (?, ?, ?)", t.period,
                      t.start_time, t.end_time));
  ORV_CHECK(tx.commit());
  return fetch(pool);
}

}  // namespace orv::school_period_times
