/*
 * Makes the ids and UTC time texts of events. An id joins the wall clock with a counter, so two
 * ids of one run differ even when the clock stands still or is set back.
 */
#include "app/telemetry/event_id.h"

#include <atomic>
#include <cstdint>

#include <fmt/core.h>

namespace orv::telemetry {
namespace {

std::atomic<std::uint64_t> event_counter{0};

}  // namespace

std::string new_event_id() {
  using namespace std::chrono;
  auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  // fetch_add gives the value before the addition, so the first id ends in -0 and threads calling
  // together get different numbers.
  std::uint64_t n = event_counter.fetch_add(1);
  return fmt::format("{}-{}", ns < 0 ? 0 : ns, n);
}

std::string format_event_timestamp(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(t.time_since_epoch());
  if (ms.count() < 0) ms = milliseconds(0);
  // Splits into day and time of day: 86,400,500 ms is day 1 plus 500 ms, written
  // 1970-01-02T00:00:00.500Z.
  auto day = floor<days>(sys_time<milliseconds>(ms));
  year_month_day date(day);
  hh_mm_ss<milliseconds> clock(ms - day.time_since_epoch());
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     clock.hours().count(), clock.minutes().count(), clock.seconds().count(),
                     clock.subseconds().count());
}

std::string format_event_timestamp() { return format_event_timestamp(std::chrono::system_clock::now()); }

}  // namespace orv::telemetry
