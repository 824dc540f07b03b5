#include "core/commands/duty/duty_schedules.h"

#include <string>

namespace orv::duty_schedules {
namespace {

// A roster has history once a locked timesheet month lists it.
std::string roster_query(std::string_view suffix) {
  std::string sql =
      "SELECT id, name, effective_from, effective_to,\n"
      "       EXISTS(SELECT 1 FROM puantaj_lock_duty_schedules p WHERE p.duty_schedule_id = duty_schedules.id)\n"
      "         AS has_history,\n"
      "       cycle_weeks, rotation, created_at, updated_at\n"
      "  FROM duty_schedules";
  sql += suffix;
  return sql;
}

}  // namespace

Result<std::vector<DutySchedule>> list(db::DbPool& pool) {
  static const std::string sql = roster_query(" ORDER BY id DESC");
  return pool.query_all<DutySchedule>(sql);
}

Result<DutyCycle> fetch_duty_cycle(db::Connection& c, std::int64_t duty_schedule_id) {
  auto cycle = c.query_optional<DutyCycle>("SELECT cycle_weeks, rotation FROM duty_schedules WHERE id = ?",
                                           duty_schedule_id);
  if (!cycle.ok()) return std::move(cycle).error();
  if (!*cycle) return AppError::coded(ErrorCode::NotFound);
  return std::move(**cycle);
}

}  // namespace orv::duty_schedules
