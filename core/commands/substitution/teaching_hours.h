#pragma once
// The hours at which substitutes teach lessons of their own in the timetable version in
// force on a date. A choice whose block meets one of them covers none of it: nobody is in
// two classes at one hour, however the timetable read when he was chosen (the version in
// force may have been changed since, or another put in force). Every reader asks here:
// the day shows such a choice as waiting and says why, the month's counts and the
// timesheet do not count it, the filling gives the lesson a new substitute, and a choice
// on hold that would come back onto such an hour is released. The stored choice itself
// stays as it was, with its note.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/db/connection.h"
#include "core/substitution/day_rows.h"

namespace orv::teaching_hours {

class TeachingHours {
  // (teacher, hour code) -> smallest class subject placed there
  using Lessons = std::unordered_map<std::uint64_t, std::int64_t>;

 public:
  // The lessons of the version in force on one date, for a reader that asks of many
  // blocks of a date: it finds the date once.
  class OnDate {
   public:
    // The smallest class subject of `teacher`'s own lessons at an hour of the block of
    // `hours` hours from `hour`; none when he teaches none of them (or the date was not
    // read).
    std::optional<std::int64_t> own_lesson_during(std::int64_t teacher, std::int64_t hour, std::int64_t hours) const;

   private:
    friend class TeachingHours;
    const Lessons* lessons_ = nullptr;
  };
  OnDate on(std::string_view date) const;

  // The same on `date`.
  std::optional<std::int64_t> own_lesson_during(std::int64_t teacher, std::string_view date, std::int64_t hour,
                                                std::int64_t hours) const {
    return on(date).own_lesson_during(teacher, hour, hours);
  }

  // The same from the timetable of a day already read: `lessons` of the version in force
  // on `date`.
  static TeachingHours of_day(std::string_view date, std::int64_t version, const substitution::DayLessons& lessons,
                              std::span<const std::int64_t> teachers);

  // Built by a reader that has the timetables read already: `version` is in force on
  // `date`; `teacher` teaches `class_subject` at `hour` in `version`.
  void in_force(std::string_view date, std::int64_t version);
  void add(std::int64_t version, std::int64_t teacher, std::int64_t hour, std::int64_t class_subject);
  // `teacher` teaches at each of `hours` in `version`, in lessons the reader does not ask.
  void add_hours(std::int64_t version, std::int64_t teacher, std::span<const std::int64_t> hours);
  // The lessons of `teachers` in `lessons`, the timetable of `version`.
  void add_timetable(std::int64_t version, const substitution::DayLessons& lessons,
                     const std::unordered_set<std::int64_t>& teachers);

 private:
  std::map<std::string, std::int64_t, std::less<>> version_of_date_;
  std::unordered_map<std::int64_t, Lessons> lessons_;  // by version
};

// A version's timetable that the caller has read already.
struct KnownLessons {
  std::int64_t version = 0;
  const substitution::DayLessons* lessons = nullptr;
};

// The lessons of `teachers` in the versions in force on `dates` (repeats allowed), those
// of the `known` version from the caller's reads. Reads nothing when either list is empty.
Result<TeachingHours> read_teaching_hours(db::Connection& c, std::span<const std::string_view> dates,
                                          std::span<const std::int64_t> teachers, const KnownLessons& known = {});

}  // namespace orv::teaching_hours
