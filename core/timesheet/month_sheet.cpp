/*
 * Builds the month in two steps: lay_out_days appends the days with their kind, version and
 * roster, and fill_rows turns them into cells and totals per teacher. Between the two,
 * versions_of_school_days and rosters_of_counted_days tell which lesson hours and duty cells
 * CellReads has to hold. A day's position in month.days is also its index in the per-day vectors,
 * so the days must keep their order until fill_rows is done. Both steps append to the month, so
 * each expects its list to be empty at the start.
 */
#include "core/timesheet/month_sheet.h"

#include <algorithm>
#include <set>

#include "core/substitution/absence_hours.h"

namespace orv::timesheet {
namespace {

// The roster list and the rows share this test; if they differed, a counted day could miss its
// duty cells.
bool counted_kind(const std::string& kind) { return kind == "school" || kind == "no_schedule"; }

// Null both for a teacher without an entry and for a vector that ends before the day. The pointer
// leads into the map and copies nothing.
template <class T>
const T* per_day(const std::unordered_map<std::int64_t, std::vector<T>>& m, std::int64_t teacher, std::size_t day) {
  auto it = m.find(teacher);
  if (it == m.end() || day >= it->second.size()) return nullptr;
  return &it->second[day];
}

// A reason other than the four letters, an empty one included, is counted under d.
void count_absent_day(AbsentDays& days, const std::string& reason) {
  if (reason == "R") ++days.r;
  else if (reason == "M") ++days.m;
  else if (reason == "I") ++days.i;
  else if (reason == "G") ++days.g;
  else ++days.d;
}

// Works out the hour counts first, because the code depends on them. A null and an empty
// `absences` both mean no absence; otherwise the first one gives the reason. planned stays 0 when
// no version is in force or it has no hours for the teacher.
PuantajCell counted_cell(const PuantajDay& day, std::size_t index, std::int64_t teacher, const CellReads& reads,
                         const std::vector<AbsenceSpan>* absences) {
  PuantajCell cell;
  std::vector<std::int64_t> planned;
  if (day.schedule_id) {
    auto version = reads.lesson_hours.find(*day.schedule_id);
    if (version != reads.lesson_hours.end()) {
      auto hours = version->second.find(teacher);
      if (hours != version->second.end())
        for (std::int64_t h : hours->second)
          if (h / 100 == day.weekday) planned.push_back(h);
    }
  }
  cell.planned = static_cast<std::int64_t>(planned.size());

  bool full_day = false;
  std::string reason;
  if (absences && !absences->empty()) {
    reason = absences->front().reason;
    // One absence without a first period makes the whole day absent, even when the others cover
    // only some periods.
    for (const AbsenceSpan& a : *absences) full_day = full_day || !a.from_period;
    if (full_day) {
      cell.absent = cell.planned;
    } else {
      // A planned hour is counted once however many absences cover it, so absent cannot exceed
      // planned.
      for (std::int64_t h : planned) {
        bool lost = std::any_of(absences->begin(), absences->end(), [&](const AbsenceSpan& a) {
          return substitution::period_in_absence_range(h % 100, a.from_period, a.to_period);
        });
        if (lost) ++cell.absent;
      }
      cell.partial = true;
    }
  }
  if (const std::int64_t* sub = per_day(reads.substitution_hours, teacher, index)) cell.sub = *sub;

  // A full-day absence cancels the duty; a partial one leaves it in place.
  if (day.duty_schedule_id && !full_day) {
    auto roster = reads.rosters.find(*day.duty_schedule_id);
    if (roster != reads.rosters.end()) {
      const std::int64_t week =
          cycle_week_index(roster->second.effective_from, roster->second.cycle_weeks, day.date).value_or(0);
      if (roster->second.cells.contains(duty_cell_key(week, teacher, day.weekday))) cell.duty = 1;
    }
  }

  // One-letter codes are put as letters: GCC 12 warns of a memcpy beyond any object size
  // in its copies of assign(const char*) for such texts.
  if (absences && !absences->empty()) cell.code = reason;
  else if (cell.planned != 0 || cell.sub != 0 || cell.duty != 0) cell.code = '1';
  else if (day.kind == "school") cell.code = '-';
  else cell.code.clear();
  return cell;
}

}  // namespace

// The optionals from weekday_of_date and days_from_date are dereferenced unchecked, so the dates
// have to be valid and the weekday an index from 0 to 6.
void lay_out_days(PuantajMonth& month, const std::string& first, const std::string& last,
                  std::int64_t today_number, const DayReads& reads) {
  for (std::string& date : dates_between(first, last)) {
    PuantajDay day;
    day.weekday = *weekday_of_date(date);
    if (auto h = reads.holiday_names.find(date); h != reads.holiday_names.end()) day.holiday_name = h->second;
    day.schedule_id = pick_in_force(reads.schedule_ranges, date);
    day.duty_schedule_id = pick_in_force(reads.roster_ranges, date);
    // A calendar day wins over a weekend and over the future.
    if (day.holiday_name) day.kind = "holiday";
    else if (!reads.school_weekdays[static_cast<std::size_t>(day.weekday)]) day.kind = "off";
    else if (*days_from_date(date) > today_number) day.kind = "future";
    else if (!day.schedule_id) day.kind = "no_schedule";
    else day.kind = "school";
    if (day.kind == "no_schedule") ++month.no_schedule_days;
    // The date is moved last, because the look-ups above still read it.
    day.date = std::move(date);
    month.days.push_back(std::move(day));
  }
}

std::vector<std::int64_t> versions_of_school_days(const std::vector<PuantajDay>& days) {
  std::set<std::int64_t> ids;
  for (const PuantajDay& d : days)
    if (d.kind == "school" && d.schedule_id) ids.insert(*d.schedule_id);
  return {ids.begin(), ids.end()};
}

// A day without a schedule has no lessons but can still have duties, so its roster is needed as
// well.
std::vector<std::int64_t> rosters_of_counted_days(const std::vector<PuantajDay>& days) {
  std::set<std::int64_t> ids;
  for (const PuantajDay& d : days)
    if (counted_kind(d.kind) && d.duty_schedule_id) ids.insert(*d.duty_schedule_id);
  return {ids.begin(), ids.end()};
}

void fill_rows(PuantajMonth& month, const CellReads& reads) {
  month.teachers.reserve(reads.teachers.size());
  for (const TeacherName& t : reads.teachers) {
    PuantajTeacherRow row;
    row.teacher_id = t.id;
    row.label = t.name;
    row.code = t.code;
    row.cells.reserve(month.days.size());
    for (std::size_t i = 0; i < month.days.size(); ++i) {
      const PuantajDay& day = month.days[i];
      const std::vector<AbsenceSpan>* absences = per_day(reads.absences, t.id, i);
      // With an empty list turned into null, a non-null pointer below always has a front().
      if (absences && absences->empty()) absences = nullptr;
      if (!counted_kind(day.kind)) {
        PuantajCell empty;
        if (absences) empty.absence_id = absences->front().id;
        row.cells.push_back(std::move(empty));
        continue;
      }
      PuantajCell cell = counted_cell(day, i, t.id, reads, absences);
      if (absences) cell.absence_id = absences->front().id;
      PuantajTotals& sum = row.totals;
      // counted_cell sets partial on every absence that is not for the full day, so what remains
      // is a full day and cell.code holds its reason.
      const bool full_day = absences && !cell.partial;
      if (full_day) {
        count_absent_day(sum.absent_days, cell.code);
      } else if (cell.code == "1" || (cell.partial && (cell.sub > 0 || cell.planned != 0 || cell.duty != 0))) {
        // A partly absent day carries the reason as its code instead of "1", so its planned,
        // substitution or duty counts decide whether it was worked.
        ++sum.worked_days;
      }
      sum.planned += cell.planned;
      sum.absent += cell.absent;
      sum.sub += cell.sub;
      // For example, 6 planned, 2 absent and 1 substituted hour give 5.
      sum.actual += cell.planned - cell.absent + cell.sub;
      sum.duties += cell.duty;
      row.cells.push_back(std::move(cell));
    }
    month.teachers.push_back(std::move(row));
  }
}

}  // namespace orv::timesheet
