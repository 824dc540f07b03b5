/*
 * Builds the duty engine's input from a roster and the school's timetable data, writes it as JSON,
 * and reads the cycle part of such a document back. build_duty_input settles the cycle, days and
 * locations first, then sorts each teacher's days into kept cells and candidate days.
 * duty_input_to_json turns that result into text. On the way back, read_duty_cycle_view recovers
 * the cycle settings and cycle_day uses them to split an engine day into week and weekday. Both
 * directions must agree on the numbering week * 7 + weekday, which applies from two weeks up.
 */
#include "core/duty/duty_input.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "core/duty/roster_rules.h"
#include "core/json.h"

namespace orv::duty {
namespace {

// 0..100, a fresh draw for every weekday, week, teacher and solve (a SplitMix64 finaliser).
std::int64_t random_spread(std::uint64_t seed, std::int64_t teacher, std::int64_t week, std::int64_t weekday) {
  constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
  // All mixing is done on unsigned values, where overflow wraps by definition. The weekday and
  // week are shifted to different bit positions so that swapping them gives another draw.
  std::uint64_t x = ((static_cast<std::uint64_t>(weekday) << 48) ^ (static_cast<std::uint64_t>(week) << 40) ^
                     (static_cast<std::uint64_t>(teacher) * kGolden) ^ seed) +
                    kGolden;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  return static_cast<std::int64_t>(x % 101);
}

// The teacher's distinct lesson periods on each weekday.
using WeekLessons = std::map<std::int64_t, std::set<std::int64_t>>;

WeekLessons lessons_by_weekday(const std::vector<std::int64_t>& hours) {
  WeekLessons out;
  // An hour code is weekday * 100 + period, so 203 files period 3 under weekday 2. The set drops
  // repeated codes, which keeps its size a true count of lesson periods.
  for (std::int64_t h : hours) out[h / 100].insert(h % 100);
  return out;
}

// The day's mark, or none when the rules leave it out.
std::optional<std::int64_t> day_mark(const DutyRules& rules, std::size_t lessons) {
  // The threshold is tested before either rule. With a threshold of 3, a day of 3 lessons gets
  // mark 0 whatever the rules say, 2 lessons fall under few_lesson_days and 0 under
  // no_lesson_days.
  if (static_cast<std::int64_t>(lessons) >= rules.few_lesson_threshold) return 0;
  const bool none = lessons == 0;
  switch (none ? rules.no_lesson_days : rules.few_lesson_days) {
    case DutyDayRule::Never: return std::nullopt;
    case DutyDayRule::Any: return 0;
    case DutyDayRule::LastResort: return none ? 2 : 1;
  }
  // Reached only when the rule matches none of the cases above; the day is then left out.
  return std::nullopt;
}

template <class... A>
void put(std::string& out, fmt::format_string<A...> f, A&&... a) {
  fmt::format_to(std::back_inserter(out), f, std::forward<A>(a)...);
}

void put_int_array(std::string& out, const std::vector<std::int64_t>& v) {
  out += '[';
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ',';
    fmt::format_to(std::back_inserter(out), "{}", v[i]);
  }
  out += ']';
}

}  // namespace

DutyInput build_duty_input(const DutyRoster& roster, const DutyInputSources& sources) {
  DutyInput in;
  in.rules = roster.rules;
  in.time_limit_seconds = kDutyTimeLimitSeconds;
  in.day_rules = true;
  // A cycle length below 1 counts as one week, so the week loops below run at least once.
  const std::int64_t weeks = std::max<std::int64_t>(1, roster.schedule.cycle_weeks);
  // A one-week roster leaves weeks, fixed_days and vary_days unset, which keeps their keys out of
  // the written document and its days plain weekdays.
  if (weeks >= 2) {
    in.weeks = weeks;
    const bool location = roster.schedule.rotation == DutyRotation::Location;
    in.fixed_days = location;
    // vary_days is either true or unset, never false, and is not set together with a true
    // fixed_days.
    if (!location && roster.rules.vary_days) in.vary_days = true;
  }

  std::set<std::int64_t> weekday_set;
  for (std::int64_t h : sources.school_hours) weekday_set.insert(h / 100);
  const std::vector<std::int64_t> weekdays(weekday_set.begin(), weekday_set.end());
  // Weekdays 0 and 2 over two weeks give 0, 2, 7, 9. For a single week w stays 0, so the list
  // agrees with engine_day below.
  for (std::int64_t w = 0; w < weeks; ++w)
    for (std::int64_t d : weekdays) in.days.push_back(w * 7 + d);
  auto engine_day = [&](std::int64_t week, std::int64_t weekday) { return weeks >= 2 ? week * 7 + weekday : weekday; };

  for (const DutyLocation& loc : roster.locations) {
    const std::int64_t count = effective_capacity(roster.capacities, loc.id);
    if (count != 0) in.locations.push_back({loc.id, count});
  }
  // Sorting by id makes the document independent of the order in which the roster lists its
  // locations.
  std::sort(in.locations.begin(), in.locations.end(),
            [](const DutyLocationDemand& a, const DutyLocationDemand& b) { return a.location_id < b.location_id; });

  // (week, teacher, weekday) of the locks; a locked day that has a cell is kept as it is.
  std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t>> locked;
  // Locks in weeks beyond the present cycle length are ignored, as are cells below.
  for (const DutyLock& l : roster.locks)
    if (l.week < weeks) locked.insert({l.week, l.teacher_id, l.day});
  // The cell of each locked teacher-day (the first slot's when there are several).
  std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, std::int64_t> fixed;
  for (const DutyAssignment& c : roster.cells) {
    const auto key = std::make_tuple(c.week, c.teacher_id, c.day);
    // emplace does not overwrite, so the first cell in roster order wins for a teacher-day.
    if (c.week < weeks && locked.count(key)) fixed.emplace(key, c.duty_location_id);
  }

  std::vector<std::int64_t> teacher_ids = sources.teacher_ids;
  std::sort(teacher_ids.begin(), teacher_ids.end());
  // unique only removes neighbours, hence the sort before it. A repeated id would otherwise put
  // the teacher and the kept cells into the document twice.
  teacher_ids.erase(std::unique(teacher_ids.begin(), teacher_ids.end()), teacher_ids.end());
  static const std::vector<std::int64_t> kNoHours;
  for (std::int64_t t : teacher_ids) {
    auto hours = sources.lesson_hours.find(t);
    const WeekLessons lessons = lessons_by_weekday(hours == sources.lesson_hours.end() ? kNoHours : hours->second);
    DutyTeacher teacher{t, {}};
    bool kept = false;
    for (std::int64_t w = 0; w < weeks; ++w) {
      for (std::int64_t d : weekdays) {
        // A locked day is never offered as a candidate. With a cell it goes to assigned; without
        // one it is simply withheld, so the teacher has no entry for that day.
        if (locked.count({w, t, d})) {
          if (auto f = fixed.find({w, t, d}); f != fixed.end()) {
            in.assigned.push_back({t, engine_day(w, d), f->second});
            kept = true;
          }
          continue;
        }
        auto day = lessons.find(d);
        const std::size_t n = day == lessons.end() ? 0 : day->second.size();
        const auto mark = day_mark(roster.rules, n);
        if (!mark) continue;
        std::int64_t spread = 0;
        // With prefer_long_day the spread is the last period minus the first: periods 1, 2 and 6
        // give 5, and a day of one lesson or none gives 0. The n > 1 test also ensures that day
        // points at an entry before it is read.
        if (!roster.rules.prefer_long_day)
          spread = random_spread(sources.spread_seed, t, w, d);
        else if (n > 1)
          spread = *day->second.rbegin() - *day->second.begin();
        teacher.days.push_back({engine_day(w, d), spread, *mark});
      }
    }
    // Locked cells on days without school hours come after the teacher's others.
    for (const auto& [key, location] : fixed) {
      const auto& [w, ct, d] = key;
      // Weekdays with school hours were handled in the loop above, so taking them here would send
      // the cell a second time.
      if (ct != t || weekday_set.count(d)) continue;
      in.assigned.push_back({t, engine_day(w, d), location});
      kept = true;
    }
    // A teacher with nothing to offer and nothing kept is dropped. One with only kept cells stays,
    // with an empty days list.
    if (teacher.days.empty() && !kept) continue;
    in.teachers.push_back(std::move(teacher));
  }
  return in;
}

// Writes the text by hand to fix the key order. The values are only integers, booleans and null,
// so nothing needs escaping.
std::string duty_input_to_json(const DutyInput& in) {
  std::string out;
  out.reserve(64 + in.days.size() * 4 + in.locations.size() * 32 + in.teachers.size() * 128 + in.assigned.size() * 48);
  out += "{\"days\":";
  put_int_array(out, in.days);
  out += ",\"locations\":[";
  // Doubled braces are fmt's escape for a literal brace. The first placeholder takes the comma
  // that precedes every item but the first.
  for (std::size_t i = 0; i < in.locations.size(); ++i)
    put(out, "{}{{\"location_id\":{},\"count\":{}}}", i ? "," : "", in.locations[i].location_id, in.locations[i].count);
  out += "],\"teachers\":[";
  for (std::size_t i = 0; i < in.teachers.size(); ++i) {
    const DutyTeacher& t = in.teachers[i];
    put(out, "{}{{\"teacher_id\":{},\"days\":[", i ? "," : "", t.teacher_id);
    for (std::size_t j = 0; j < t.days.size(); ++j) {
      const DutyTeacherDay& d = t.days[j];
      put(out, "{}{{\"day\":{},\"spread\":{}", j ? "," : "", d.day, d.spread);
      if (d.last_resort != 0) put(out, ",\"last_resort\":{}", d.last_resort);
      out += '}';
    }
    out += "]}";
  }
  out += "],\"assigned\":[";
  for (std::size_t i = 0; i < in.assigned.size(); ++i) {
    const DutyAssignedCell& c = in.assigned[i];
    put(out, "{}{{\"teacher_id\":{},\"day\":{},\"location_id\":{}}}", i ? "," : "", c.teacher_id, c.day, c.location_id);
  }
  out += "],\"time_limit_seconds\":";
  if (in.time_limit_seconds)
    put(out, "{}", *in.time_limit_seconds);
  else
    out += "null";
  put(out, ",\"day_rules\":{}", in.day_rules);
  if (in.weeks) put(out, ",\"weeks\":{}", *in.weeks);
  // This tests whether the field is set, not its value: a fixed_days of false is written.
  if (in.fixed_days) put(out, ",\"fixed_days\":{}", *in.fixed_days);
  if (in.vary_days) put(out, ",\"vary_days\":{}", *in.vary_days);
  out += '}';
  return out;
}

Result<DutyInputCycleView> read_duty_cycle_view(std::string_view text) {
  std::set<std::string> keys;
  bool repeated = false;
  Json doc;
  try {
    // Top-level keys arrive at depth 1, so repeats inside nested objects do not count, while any
    // repeated top-level key does, not just the two read here. Returning true keeps every parsed
    // value.
    doc = Json::parse(text, [&](int depth, Json::parse_event_t event, Json& parsed) {
      if (depth == 1 && event == Json::parse_event_t::key && !keys.insert(parsed.get<std::string>()).second)
        repeated = true;
      return true;
    });
  } catch (const Json::exception& e) {
    return JsonError{e.what()};
  }
  if (repeated) return JsonError{"a key occurs twice"};
  const Json* weeks = nullptr;
  const Json* fixed = nullptr;
  if (doc.is_object()) {
    if (auto it = doc.find("weeks"); it != doc.end()) weeks = &*it;
    if (auto it = doc.find("fixed_days"); it != doc.end()) fixed = &*it;
  } else if (doc.is_array() && doc.size() <= 2) {
    // A shorter array leaves the rest unset: [2] sets weeks alone and [] sets neither.
    if (doc.size() > 0) weeks = &doc[0];
    if (doc.size() > 1) fixed = &doc[1];
  } else {
    return JsonError{"the cycle is not an object"};
  }
  DutyInputCycleView view;
  if (weeks && !weeks->is_null()) {
    if (!weeks->is_number_integer()) return JsonError{"weeks is not an integer"};
    view.weeks = weeks->get<std::int64_t>();
  }
  if (fixed && !fixed->is_null()) {
    if (!fixed->is_boolean()) return JsonError{"fixed_days is not a boolean"};
    view.fixed_days = fixed->get<bool>();
  }
  return view;
}

// Reverses the numbering of build_duty_input: with two weeks, day 9 is week 1, weekday 2. With
// weeks unset or below 2 the day is returned unchanged as the weekday of week 0, without a range
// check.
CycleDay cycle_day(const DutyInputCycleView& view, std::int64_t engine_day) {
  if (view.weeks && *view.weeks >= 2) return {engine_day / 7, engine_day % 7};
  return {0, engine_day};
}

}  // namespace orv::duty
