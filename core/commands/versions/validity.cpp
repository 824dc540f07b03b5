/*
 * Date ranges are compared as YYYY-MM-DD text, in C++ as well as in SQL, which works because that
 * form sorts in calendar order; dates must therefore be checked before they are stored or
 * compared. The Table value selects a set of SQL texts, so timetable versions and duty rosters
 * share the same look-ups and range rules. A change of dates passes through set_validity: stored
 * dates, frozen history, overlap, substitutions, and the write last. Creating a version uses the
 * two range checks directly. Both belong inside the caller's write transaction, while the look-ups
 * need only a connection.
 */
#include "core/commands/versions/validity.h"

#include <fmt/core.h>

#include <string>
#include <tuple>

#include "core/commands/duty/duty_schedules.h"
#include "core/validation.h"

namespace orv::validity {
namespace {

// A table name cannot be a bound parameter, so it is formatted into the SQL. It comes from these
// two literals and never from caller input.
std::string_view table_name(Table table) { return table == Table::Schedules ? "schedules" : "duty_schedules"; }

ErrorCode locked_code(Table table) {
  return table == Table::Schedules ? ErrorCode::ScheduleLocked : ErrorCode::DutyScheduleLocked;
}

// The statements that name the table, formed once per table.
struct TableStatements {
  // Both ends are inclusive in in_force: a row ending 2026-01-31 still counts on that day. An open
  // range may run on beneath a later one: with starts 2025-09-01 and 2026-02-09, both open,
  // 2026-03-01 matches both, and the descending order picks the second. The update takes start,
  // end, id in that order.
  std::string ranges, in_force, next_after, dates, update, exists;
  explicit TableStatements(std::string_view t)
      : ranges(fmt::format("SELECT id, effective_from, effective_to FROM {} WHERE effective_from IS NOT NULL", t)),
        in_force(fmt::format("SELECT id, name, effective_from, effective_to FROM {}\n"
                             "          WHERE effective_from IS NOT NULL AND effective_from <= ?\n"
                             "            AND (effective_to IS NULL OR effective_to >= ?)\n"
                             "          ORDER BY effective_from DESC LIMIT 1",
                             t)),
        next_after(fmt::format("SELECT id, name, effective_from, effective_to FROM {}\n"
                               "          WHERE effective_from IS NOT NULL AND effective_from > ?\n"
                               "          ORDER BY effective_from ASC LIMIT 1",
                               t)),
        dates(fmt::format("SELECT effective_from, effective_to FROM {} WHERE id = ?", t)),
        update(fmt::format("UPDATE {} SET effective_from = ?, effective_to = ? WHERE id = ?", t)),
        exists(fmt::format("SELECT EXISTS(SELECT 1 FROM {} WHERE id = ?)", t)) {}
};

// Both sets are built on the first call, whichever table is asked for. Initialisation of local
// statics is thread-safe in C++, and the returned reference stays valid for the rest of the
// program.
const TableStatements& statements(Table table) {
  static const TableStatements schedules(table_name(Table::Schedules));
  static const TableStatements duty_schedules(table_name(Table::DutySchedules));
  return table == Table::Schedules ? schedules : duty_schedules;
}

// The later-starting of two dated ranges may not begin on or before the explicit end of
// the earlier one; an open end gives way to any later start.
bool conflicts(const ValidityRange& other, const std::string& from, const std::optional<std::string>& to) {
  // With equal starts, the rule that the latest start wins could not choose between the two rows.
  if (other.effective_from == from) return true;
  // Here the new range is the earlier one. Against a stored start of 2026-02-09, an end of
  // 2026-02-09 conflicts, while 2026-02-08 or no end does not.
  if (other.effective_from > from) return to && *to >= other.effective_from;
  // The mirrored case: a stored range ending 2026-01-31 blocks a new start up to and including
  // that day, and 2026-02-01 is the first one allowed.
  return other.effective_to && *other.effective_to >= from;
}

}  // namespace

Result<std::vector<ValidityRange>> list_validity_ranges(db::Connection& c, Table table) {
  using Row = std::tuple<std::int64_t, std::string, std::optional<std::string>>;
  ORV_TRY(std::vector<Row> rows, c.query_all<Row>(statements(table).ranges));
  std::vector<ValidityRange> out;
  out.reserve(rows.size());
  for (auto& [id, from, to] : rows) out.push_back(ValidityRange{id, std::move(from), std::move(to)});
  return out;
}

// The date is bound twice, once against the start and once against the end. Finding no row is an
// empty result, not an error.
Result<std::optional<ValidityRef>> find_in_force(db::Connection& c, Table table, std::string_view date) {
  return c.query_optional<ValidityRef>(statements(table).in_force, date, date);
}

Result<std::optional<ValidityRef>> find_next_after(db::Connection& c, Table table, std::string_view date) {
  return c.query_optional<ValidityRef>(statements(table).next_after, date);
}

Status check_validity_range(const std::optional<std::string>& effective_from,
                            const std::optional<std::string>& effective_to, const std::vector<ValidityRange>& ranges,
                            std::optional<std::int64_t> self_id) {
  if (!effective_from) {
    if (effective_to) return AppError::coded(ErrorCode::ValidationFailed, "effective_from");
    return {};  // a draft takes part in no comparison
  }
  // The format has to be settled first, since everything below compares plain text.
  ORV_CHECK(validation::check_date(*effective_from));
  if (effective_to) {
    ORV_CHECK(validation::check_date(*effective_to));
    // Equal dates pass and give a range of a single day.
    if (*effective_to < *effective_from) return AppError::coded(ErrorCode::ValidationFailed, "effective_to");
  }
  for (const ValidityRange& other : ranges) {
    // A row being changed is itself in the list; without this skip, keeping its start would
    // collide with its own stored range.
    if (self_id && other.id == *self_id) continue;
    if (conflicts(other, *effective_from, effective_to)) return AppError::coded(ErrorCode::ValidityOverlap);
  }
  return {};
}

Status check_substitutions_in_range(db::Connection& c, std::optional<std::int64_t> self_id,
                                    const std::optional<std::string>& effective_from,
                                    const std::optional<std::string>& effective_to, Table table) {
  // An undated version covers no days, and substitutions refer to timetable versions only, so in
  // both cases there is nothing to count.
  if (table == Table::DutySchedules || !effective_from) return {};
  // Counts the version's own substitutions that would fall outside: with the range 2026-02-01 to
  // 2026-03-31, one on 2026-04-02 refuses the change. An open end skips this count; a version with
  // substitutions has its start frozen in set_validity.
  if (self_id && effective_to) {
    ORV_TRY(std::int64_t outside,
            c.query_scalar<std::int64_t>(
                "SELECT COUNT(*) FROM substitutions WHERE schedule_id = ? AND (date > ? OR date < ?)", *self_id,
                *effective_to, *effective_from));
    if (outside > 0) return AppError::coded(ErrorCode::ScheduleLocked);
  }
  // IS NOT treats NULL as a value, so a missing self_id leaves all versions in the count; with <>
  // the comparison would be NULL and match nothing. Versions starting later are left out because
  // they stay in force over this range anyway.
  ORV_TRY(std::int64_t taken_over,
          c.query_scalar<std::int64_t>("SELECT COUNT(*) FROM substitutions s JOIN schedules o ON o.id = s.schedule_id\n"
                                       "          WHERE s.schedule_id IS NOT ?\n"
                                       "            AND o.effective_from IS NOT NULL AND o.effective_from < ?\n"
                                       "            AND s.date >= ? AND (? IS NULL OR s.date <= ?)",
                                       self_id, *effective_from, *effective_from, effective_to, effective_to));
  // Example: a version from 2025-09-01 has a substitution on 2026-02-10. A new start of 2026-02-09
  // would take that day over and is refused; 2026-02-11 is accepted.
  if (taken_over > 0) return AppError::coded(ErrorCode::ValidityOverlap);
  return {};
}

// The caller supplies has_history because the two tables keep their history in different places.
// It should be read on this same connection, within the transaction, or it may be out of date by
// the time of the write.
Status set_validity(db::Connection& c, Table table, std::int64_t id, const ValidityInput& input, bool has_history) {
  ORV_CHECK(validation::check_date(input.today));
  using Dates = std::tuple<std::optional<std::string>, std::optional<std::string>>;
  ORV_TRY(std::optional<Dates> stored, c.query_optional<Dates>(statements(table).dates, id));
  if (!stored) return AppError::coded(ErrorCode::NotFound);
  if (has_history) {
    const auto& [stored_from, stored_to] = *stored;
    // The optionals are compared whole, so clearing the start, or giving one to an undated row,
    // counts as moving it.
    const bool start_moved = input.effective_from != stored_from;
    // Only a changed end is judged, so an end already in the past can be sent again unchanged.
    // With today at 2026-03-10, a new end of 2026-03-09 is refused, while 2026-03-10 or no end
    // passes.
    const bool end_into_past =
        input.effective_to != stored_to && input.effective_to && *input.effective_to < input.today;
    if (start_moved || end_into_past) return AppError::coded(locked_code(table));
  }
  ORV_TRY(std::vector<ValidityRange> ranges, list_validity_ranges(c, table));
  ORV_CHECK(check_validity_range(input.effective_from, input.effective_to, ranges, id));
  ORV_CHECK(check_substitutions_in_range(c, id, input.effective_from, input.effective_to, table));
  ORV_CHECK(c.exec(statements(table).update, input.effective_from, input.effective_to, id));
  return {};
}

// Either kind of record is enough. An id that does not exist yields false rather than an error, so
// callers must detect a missing row themselves.
Result<bool> schedule_has_history(db::Connection& c, std::int64_t schedule_id) {
  return c.query_scalar<bool>(
      "SELECT EXISTS(SELECT 1 FROM substitutions WHERE schedule_id = ?)\n"
      "             OR EXISTS(SELECT 1 FROM puantaj_lock_schedules WHERE schedule_id = ?)",
      schedule_id, schedule_id);
}

Result<bool> duty_schedule_has_history(db::Connection& c, std::int64_t duty_schedule_id) {
  return c.query_scalar<bool>(
      "SELECT EXISTS(SELECT 1 FROM puantaj_lock_duty_schedules WHERE duty_schedule_id = ?)", duty_schedule_id);
}

// The pair holds the roster id, then the zero-based week. No roster in force is an empty success,
// not a failure.
Result<std::optional<std::pair<std::int64_t, std::int64_t>>> find_duty_week_in_force(db::Connection& c,
                                                                                      std::string_view date) {
  using Found = std::optional<std::pair<std::int64_t, std::int64_t>>;
  ORV_TRY(std::optional<ValidityRef> roster, find_in_force(c, Table::DutySchedules, date));
  if (!roster) return Found();
  ORV_TRY(DutyCycle cycle, duty_schedules::fetch_duty_cycle(c, roster->id));
  // An unreadable date counts as the first week rather than failing the caller's day.
  const std::int64_t week =
      cycle_week_index(roster->effective_from.value_or(""), cycle.cycle_weeks, date).value_or(0);
  // Weeks are counted between Mondays, not from the start day. A roster starting Wednesday
  // 2026-02-04 is anchored to Monday 2026-02-02, so 2026-02-09 is already week 1; 2026-02-17 lies
  // two weeks on, which is week 2 in a three-week cycle and week 0 in a two-week one.
  return Found(std::pair{roster->id, week});
}

Result<ScheduleLocksInfo> load_history_summary(db::Connection& c, Table table, std::int64_t id) {
  // Without this test an unknown id would give an empty summary, just like a row that has no
  // history.
  ORV_TRY(bool exists, c.query_scalar<bool>(statements(table).exists, id));
  if (!exists) return AppError::coded(ErrorCode::NotFound);
  ScheduleLocksInfo info;
  if (table == Table::Schedules) {
    using Month = std::tuple<std::string, std::int64_t>;
    // The first seven characters of a date are its month, so 2026-02-03 and 2026-02-17 are counted
    // together as "2026-02" with 2.
    ORV_TRY(std::vector<Month> months,
            c.query_all<Month>("SELECT substr(date, 1, 7) AS m, COUNT(*) FROM substitutions\n"
                               "                  WHERE schedule_id = ? GROUP BY m ORDER BY m",
                               id));
    for (auto& [month, count] : months) info.substitutions_by_month.push_back(MonthCount{std::move(month), count});
    ORV_TRY(info.locked_puantaj_months,
            c.query_all<std::string>("SELECT month FROM puantaj_lock_schedules WHERE schedule_id = ? ORDER BY month",
                                     id));
  } else {
    // For a roster the substitutions list stays empty; locked months are its only history.
    ORV_TRY(info.locked_puantaj_months,
            c.query_all<std::string>(
                "SELECT month FROM puantaj_lock_duty_schedules WHERE duty_schedule_id = ? ORDER BY month", id));
  }
  return info;
}

Result<InForce> get_in_force(db::DbPool& pool, const std::string& date) {
  // The look-ups compare text without checking it, so a malformed date would give a wrong answer
  // instead of an error.
  ORV_CHECK(validation::check_date(date));
  return pool.with_connection([&](db::Connection& c) -> Result<InForce> {
    InForce answer;
    // The four answers are independent, and each may be empty. For one table the current and the
    // next row cannot be the same, since one starts on or before the date and the other after it.
    ORV_TRY(answer.schedule, find_in_force(c, Table::Schedules, date));
    ORV_TRY(answer.duty_schedule, find_in_force(c, Table::DutySchedules, date));
    ORV_TRY(answer.next_schedule, find_next_after(c, Table::Schedules, date));
    ORV_TRY(answer.next_duty_schedule, find_next_after(c, Table::DutySchedules, date));
    return answer;
  });
}

Result<ScheduleLocksInfo> get_schedule_locks(db::DbPool& pool, std::int64_t id) {
  return pool.with_connection([&](db::Connection& c) { return load_history_summary(c, Table::Schedules, id); });
}

// The same number can be an id in both tables, so the fixed Table value decides which row is
// meant.
Result<ScheduleLocksInfo> get_duty_schedule_locks(db::DbPool& pool, std::int64_t id) {
  return pool.with_connection([&](db::Connection& c) { return load_history_summary(c, Table::DutySchedules, id); });
}

}  // namespace orv::validity
