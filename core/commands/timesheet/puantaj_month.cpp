#include "core/commands/timesheet/puantaj_month.h"

#include <algorithm>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/commands/master_data/ordering.h"
#include "core/commands/substitution/covered_slots.h"
#include "core/commands/timesheet/puantaj_locks.h"
#include "core/commands/versions/validity.h"
#include "core/dates.h"
#include "core/db/read_snapshot.h"
#include "core/timesheet/month_sheet.h"
#include "core/validation.h"

namespace orv::puantaj_month {
namespace {

using timesheet::CellReads;
using timesheet::DayReads;

Result<DayReads> read_day_inputs(db::Connection& c, const std::string& first, const std::string& last) {
  DayReads reads;
  ORV_TRY(std::vector<std::int64_t> weekdays, c.query_all<std::int64_t>("SELECT DISTINCT hour / 100 FROM school_hours"));
  for (std::int64_t d : weekdays)
    if (d >= 0 && d < 7) reads.school_weekdays[static_cast<std::size_t>(d)] = true;
  using Named = std::tuple<std::string, std::string>;
  ORV_TRY(std::vector<Named> holidays,
          c.query_all<Named>("SELECT date, name FROM calendar_days WHERE date >= ? AND date <= ?", first, last));
  for (auto& [date, name] : holidays) reads.holiday_names.emplace(std::move(date), std::move(name));
  ORV_TRY(reads.schedule_ranges, validity::list_validity_ranges(c, validity::Table::Schedules));
  ORV_TRY(reads.roster_ranges, validity::list_validity_ranges(c, validity::Table::DutySchedules));
  return reads;
}

Result<CellReads> read_cell_inputs(db::Connection& c, const PuantajMonth& month, const std::string& first,
                                   const std::string& last) {
  CellReads reads;
  static const std::string teachers_sql =
      "SELECT id, name, code FROM teachers ORDER BY " + ordering::entity_order("teachers");
  using Teacher = std::tuple<std::int64_t, std::string, std::string>;
  ORV_TRY(std::vector<Teacher> teachers, c.query_all<Teacher>(teachers_sql));
  reads.teachers.reserve(teachers.size());
  for (auto& [id, name, code] : teachers) reads.teachers.push_back({id, std::move(name), std::move(code)});

  using Pair = std::tuple<std::int64_t, std::int64_t>;
  ORV_TRY(std::vector<Pair> links, c.query_all<Pair>("SELECT class_subject_id, teacher_id FROM teacher_class_subjects"));
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> lesson_teachers;
  for (const auto& [cs, teacher] : links) lesson_teachers[cs].push_back(teacher);
  for (std::int64_t version : timesheet::versions_of_school_days(month.days)) {
    ORV_TRY(std::vector<Pair> placed,
            c.query_all<Pair>("SELECT class_subject_id, hour FROM schedule_assignments WHERE schedule_id = ?",
                              version));
    auto& by_teacher = reads.lesson_hours[version];
    for (const auto& [cs, hour] : placed) {
      auto t = lesson_teachers.find(cs);
      if (t == lesson_teachers.end()) continue;
      for (std::int64_t teacher : t->second) by_teacher[teacher].push_back(hour);
    }
    // Two lessons of a teacher at one hour code are taught at once: one hour.
    for (auto& [teacher, hours] : by_teacher) {
      std::sort(hours.begin(), hours.end());
      hours.erase(std::unique(hours.begin(), hours.end()), hours.end());
    }
  }

  for (std::int64_t roster : timesheet::rosters_of_counted_days(month.days)) {
    using Triple = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    ORV_TRY(std::vector<Triple> cells,
            c.query_all<Triple>("SELECT DISTINCT week, teacher_id, day FROM duty_assignments WHERE duty_schedule_id = ?",
                                roster));
    using Cycle = std::tuple<std::optional<std::string>, std::int64_t>;
    ORV_TRY(Cycle cycle,
            c.query_one<Cycle>("SELECT effective_from, cycle_weeks FROM duty_schedules WHERE id = ?", roster));
    timesheet::RosterCells& r = reads.rosters[roster];
    r.effective_from = std::get<0>(cycle).value_or("");
    r.cycle_weeks = std::get<1>(cycle);
    r.cells.reserve(cells.size());
    for (const auto& [week, teacher, day] : cells) r.cells.insert(timesheet::duty_cell_key(week, teacher, day));
  }

  const std::size_t day_count = month.days.size();
  std::unordered_map<std::string, std::size_t> day_index;
  for (std::size_t i = 0; i < day_count; ++i) day_index.emplace(month.days[i].date, i);

  using Absence = std::tuple<std::int64_t, std::int64_t, std::string, std::string, std::string,
                             std::optional<std::int64_t>, std::optional<std::int64_t>>;
  ORV_TRY(std::vector<Absence> absences,
          c.query_all<Absence>("SELECT id, teacher_id, start_date, end_date, reason, from_period, to_period\n"
                               "  FROM teacher_absences WHERE teacher_id IS NOT NULL AND start_date <= ? AND end_date >= ?\n"
                               "  ORDER BY id",
                               last, first));
  for (auto& [id, teacher, start, end, reason, from, to] : absences) {
    auto& days = reads.absences[teacher];
    if (days.empty()) days.resize(day_count);
    const std::string& clipped_start = std::max(start, first);
    const std::string& clipped_end = std::min(end, last);
    for (const std::string& date : dates_between(clipped_start, clipped_end)) {
      auto at = day_index.find(date);
      if (at != day_index.end()) days[at->second].push_back({id, reason, from, to});
    }
  }

  // The substitutes' own lessons are those just read, of each given block's weekday: a
  // block asks of no other day. A block on a day they do not cover (no school day) counts
  // nothing anyway.
  auto own_lessons = [&](std::span<const std::string_view> dates, std::span<const std::int64_t> substitutes)
      -> Result<teaching_hours::TeachingHours> {
    teaching_hours::TeachingHours teaching;
    if (substitutes.empty()) return teaching;
    for (const PuantajDay& day : month.days)
      if (day.kind == "school" && day.schedule_id) teaching.in_force(day.date, *day.schedule_id);
    // The weekdays whose hours each substitute has been given, by version, as bits. The
    // blocks come mostly by date: a date is looked up once for its run.
    std::unordered_map<std::int64_t, std::unordered_map<std::int64_t, unsigned>> given;
    std::optional<std::string_view> date;
    const PuantajDay* day = nullptr;
    for (std::size_t i = 0; i < dates.size() && i < substitutes.size(); ++i) {
      if (i > 0 && substitutes[i] == substitutes[i - 1] && dates[i] == dates[i - 1]) continue;
      if (date != dates[i]) {
        date = dates[i];
        auto at = day_index.find(std::string(dates[i]));
        day = at == day_index.end() ? nullptr : &month.days[at->second];
        if (day && (day->kind != "school" || !day->schedule_id)) day = nullptr;
      }
      if (!day) continue;
      const std::int64_t version = *day->schedule_id;
      unsigned& weekdays = given[version][substitutes[i]];
      const unsigned bit = 1u << (day->weekday & 31);
      if (weekdays & bit) continue;
      weekdays |= bit;
      auto by_teacher = reads.lesson_hours.find(version);
      if (by_teacher == reads.lesson_hours.end()) continue;
      auto hours = by_teacher->second.find(substitutes[i]);
      if (hours == by_teacher->second.end()) continue;
      // Each teacher's hours are in order: those of the weekday stand together.
      const std::vector<std::int64_t>& all = hours->second;
      auto from = std::lower_bound(all.begin(), all.end(), day->weekday * 100);
      auto to = std::lower_bound(from, all.end(), (day->weekday + 1) * 100);
      teaching.add_hours(version, substitutes[i], std::span<const std::int64_t>(from, to));
    }
    return teaching;
  };
  ORV_TRY(std::vector<covered_slots::CoveredSlot> given, covered_slots::read_covered_slots(c, first, last, own_lessons));
  for (const covered_slots::CoveredSlot& slot : given) {
    auto at = day_index.find(slot.date);
    if (at == day_index.end()) continue;
    auto& days = reads.substitution_hours[slot.teacher_id];
    if (days.empty()) days.resize(day_count);
    days[at->second] += slot.hours;
  }
  return reads;
}

}  // namespace

Result<PuantajMonth> build_puantaj_month(db::Connection& c, std::string_view month_text, std::string_view today) {
  ORV_TRY(auto bounds, validation::parse_month(month_text));
  auto today_number = days_from_date(today);
  if (!today_number) return AppError::coded(ErrorCode::DateInvalid);
  const auto& [first, last] = bounds;

  PuantajMonth month;
  month.month = std::string(month_text);
  month.today = std::string(today);
  // One view for every read: a write between two of them would otherwise show in part
  // of the month, and a lock would store a month that never was.
  ORV_TRY(db::ReadSnapshot snapshot, db::ReadSnapshot::begin(c));
  ORV_TRY(DayReads day_reads, read_day_inputs(c, first, last));
  timesheet::lay_out_days(month, first, last, *today_number, day_reads);
  ORV_TRY(CellReads cell_reads, read_cell_inputs(c, month, first, last));
  ORV_CHECK(snapshot.end());
  timesheet::fill_rows(month, cell_reads);
  return month;
}

Result<PuantajMonth> get(db::DbPool& pool, const std::string& month, const std::string& today) {
  ORV_CHECK(validation::parse_month(month));
  ORV_CHECK(validation::check_date(today));
  return pool.with_connection([&](db::Connection& c) -> Result<PuantajMonth> {
    // The lock look-up shares the month's view, so a lock taken meanwhile is either seen
    // here or was not yet there for any read of the month.
    ORV_TRY(db::ReadSnapshot snapshot, db::ReadSnapshot::begin(c));
    ORV_TRY(std::optional<std::string> stored,
            c.query_optional<std::string>("SELECT snapshot FROM puantaj_locks WHERE month = ?", month));
    if (stored) {
      ORV_CHECK(snapshot.end());
      return puantaj_locks::parse_puantaj_snapshot(*stored);
    }
    ORV_TRY(PuantajMonth computed, build_puantaj_month(c, month, today));
    ORV_CHECK(snapshot.end());
    return computed;
  });
}

}  // namespace orv::puantaj_month
