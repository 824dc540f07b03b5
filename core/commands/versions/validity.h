#pragma once
// The rules of validity dates, once for timetable versions and duty rosters: which row is
// in force on a date, which starts next, which date ranges may be stored, and the history
// (substitutions, locked timesheet months) that freezes a row's dates.
//
// The operations run on the connection they are given: the connection of the caller's
// write transaction for the checks and the write, so that everything they test stays true
// until the caller commits; any pooled connection for the look-ups. "Today" always comes
// from the caller (the user's date); nothing here reads the clock.
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/dates.h"
#include "core/db/connection.h"
#include "core/db/pool.h"
#include "core/models/schedules.h"

namespace orv::validity {

enum class Table { Schedules, DutySchedules };

// Every dated row, in the order the database gives.
Result<std::vector<ValidityRange>> list_validity_ranges(db::Connection& c, Table table);
// The row in force on `date`: dated, started on or before it, not ended before it; of
// several, the one that started last. The date is not checked here.
Result<std::optional<ValidityRef>> find_in_force(db::Connection& c, Table table, std::string_view date);
// The dated row that starts first strictly after `date`.
Result<std::optional<ValidityRef>> find_next_after(db::Connection& c, Table table, std::string_view date);

// An end without a start: VALIDATION_FAILED "effective_from"; a date that is no real day:
// DATE_INVALID; an end before the start: VALIDATION_FAILED "effective_to"; a range that
// meets another dated range (same start, or the later one starting on or before the
// earlier one's explicit end): VALIDITY_OVERLAP. `self_id` is left out of the comparison.
Status check_validity_range(const std::optional<std::string>& effective_from,
                            const std::optional<std::string>& effective_to, const std::vector<ValidityRange>& ranges,
                            std::optional<std::int64_t> self_id);
// For timetable versions only: a version's own substitutions must stay inside its bounded
// range (SCHEDULE_LOCKED), and the range must not take over days whose substitutions were
// recorded under an earlier-starting version (VALIDITY_OVERLAP).
Status check_substitutions_in_range(db::Connection& c, std::optional<std::int64_t> self_id,
                                    const std::optional<std::string>& effective_from,
                                    const std::optional<std::string>& effective_to, Table table);
// Checks and writes new dates of an existing row. With history the start is frozen and the
// end may not move before `today` (SCHEDULE_LOCKED or DUTY_SCHEDULE_LOCKED).
Status set_validity(db::Connection& c, Table table, std::int64_t id, const ValidityInput& input, bool has_history);

Result<bool> schedule_has_history(db::Connection& c, std::int64_t schedule_id);
Result<bool> duty_schedule_has_history(db::Connection& c, std::int64_t duty_schedule_id);

// The roster in force on `date` and the week of its cycle that the date falls in.
Result<std::optional<std::pair<std::int64_t, std::int64_t>>> find_duty_week_in_force(db::Connection& c,
                                                                                      std::string_view date);

// Months with substitutions of a version and the locked timesheet months of a version or
// roster; NOT_FOUND when there is no such row.
Result<ScheduleLocksInfo> load_history_summary(db::Connection& c, Table table, std::int64_t id);

// --- Commands ------------------------------------------------------------------------

// DATE_INVALID when `date` is no real day.
Result<InForce> get_in_force(db::DbPool& pool, const std::string& date);
Result<ScheduleLocksInfo> get_schedule_locks(db::DbPool& pool, std::int64_t id);
Result<ScheduleLocksInfo> get_duty_schedule_locks(db::DbPool& pool, std::int64_t id);

}  // namespace orv::validity
