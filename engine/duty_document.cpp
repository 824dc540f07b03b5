// Reading the duty document: every value the mode relies on is checked here, so that the
// filling can take the problem as given.
#include <nlohmann/json.hpp>
#include <set>

#include "engine/document.h"
#include "engine/duty_mode.h"

namespace engine::duty {
namespace {

using nlohmann::json;

[[noreturn]] void bad(const std::string& what) { throw InvalidInput(what); }

const json& member(const json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end()) bad(std::string("missing_") + key);
  return *it;
}

std::int64_t integer(const json& v, const char* what) {
  if (!v.is_number_integer()) bad(std::string("bad_") + what);
  return v.get<std::int64_t>();
}

const json& array(const json& v, const char* what) {
  if (!v.is_array()) bad(std::string("bad_") + what);
  return v;
}

bool flag(const json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return false;
  if (!it->is_boolean()) bad(std::string("bad_") + key);
  return it->get<bool>();
}

Problem read(const std::string& text);

}  // namespace

// Turns library exceptions into InvalidInput; an InvalidInput thrown by read is not a
// json::exception and passes through with its own code.
Problem read_problem(const std::string& text) {
  try {
    return read(text);
  } catch (const json::exception& e) {
    bad(std::string("bad_value: ") + e.what());
  }
}

namespace {

Problem read(const std::string& text) {
  // With exceptions off, a syntax error yields a discarded value, so broken text and a root that
  // is no object get the same answer.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) bad("not_a_duty_document");
  Problem p;
  if (auto it = doc.find("weeks"); it != doc.end() && !it->is_null()) {
    p.weeks = integer(*it, "weeks");
    if (p.weeks < 1 || p.weeks > 52) bad("bad_weeks");
  }
  p.fixed_days = flag(doc, "fixed_days");
  p.vary_days = flag(doc, "vary_days");
  // Days are numbered through the whole cycle, so weeks must be read first: with 3 weeks the last
  // day is 20, and State takes day 15 as week 2, weekday 1.
  const std::int64_t last_day = p.weeks >= 2 ? p.weeks * 7 - 1 : 6;
  auto check_day = [&](std::int64_t d) {
    if (d < 0 || d > last_day) bad("bad_day");
    return d;
  };
  std::set<std::int64_t> days;
  for (const json& d : array(member(doc, "days"), "days"))
    if (!days.insert(check_day(integer(d, "days"))).second) bad("repeated_day");
  // The set hands the days over in ascending order, [4, 1, 2] as 1, 2, 4; fill uses the position
  // in this list as the day index.
  p.days.assign(days.begin(), days.end());

  std::set<std::int64_t> ids;
  for (const json& l : array(member(doc, "locations"), "locations")) {
    Location loc{integer(member(l, "location_id"), "location_id"), integer(member(l, "count"), "count")};
    if (loc.count < 0) bad("bad_count");
    if (!ids.insert(loc.id).second) bad("repeated_location");
    p.locations.push_back(loc);
  }
  // The set is reused, and a teacher may have the same id as a location.
  ids.clear();
  for (const json& t : array(member(doc, "teachers"), "teachers")) {
    Teacher teacher{integer(member(t, "teacher_id"), "teacher_id"), {}};
    if (!ids.insert(teacher.id).second) bad("repeated_teacher");
    std::set<std::int64_t> own;
    for (const json& d : array(member(t, "days"), "teacher_days")) {
      CandidateDay day{check_day(integer(member(d, "day"), "day")), integer(member(d, "spread"), "spread"), 0};
      if (auto lr = d.find("last_resort"); lr != d.end() && !lr->is_null()) {
        std::int64_t v = integer(*lr, "last_resort");
        // A negative mark must not get in: State uses -1 for a day on which the teacher is no
        // candidate.
        if (v < 0 || v > 2) bad("bad_last_resort");
        day.last_resort = int(v);
      }
      // fill keeps one slot per teacher and day, so a second entry would replace the first.
      if (!own.insert(day.day).second) bad("repeated_teacher_day");
      teacher.days.push_back(day);
    }
    p.teachers.push_back(std::move(teacher));
  }
  // Holds each teacher to one fixed duty a day. Ids and days that are not in the lists above are
  // let through: fill looks them up and keeps the cell in its result either way.
  std::set<std::pair<std::int64_t, std::int64_t>> fixed;
  for (const json& c : array(member(doc, "assigned"), "assigned")) {
    Cell cell{integer(member(c, "teacher_id"), "teacher_id"), check_day(integer(member(c, "day"), "day")),
              integer(member(c, "location_id"), "location_id")};
    if (!fixed.insert({cell.teacher_id, cell.day}).second) bad("repeated_assigned_day");
    p.assigned.push_back(cell);
  }
  if (auto it = doc.find("time_limit_seconds"); it != doc.end() && !it->is_null()) {
    // Zero is allowed and leaves fill no time for evening out.
    if (!it->is_number() || !(it->get<double>() >= 0)) bad("bad_time_limit_seconds");
    p.time_limit_seconds = it->get<double>();
  }
  return p;
}

}  // namespace
}  // namespace engine::duty
