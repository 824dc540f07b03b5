/*
 * Rebuilds the timetable from the answer's JSON, matches it to the input's lessons and describes
 * each broken hard rule as a line of text. broken_rules first turns every input lesson found in
 * the answer into an Entry with sorted hours, and the later checks work on those entries: each
 * lesson alone, then lessons that must stand together, then double bookings, then the teachers'
 * days. The booking maps also supply the teachers' busy hours, so they must be filled before the
 * teacher rules run. An hour is one integer whose day is h / 100. Problems pile up in a Report,
 * and only an unacceptable status ends the check early.
 */
#include "checker.h"  // beside this file, so the engine benchmark can compile it too

#include <algorithm>
#include <map>
#include <set>

namespace checker {
namespace {

using nlohmann::json;
using Hours = std::vector<int>;

// Holds a pointer into the input document, so an entry is valid only as long as that document is.
// The ascending order matters: the checks use binary search, neighbour comparison and the first
// and last hour of a day.
struct Entry {
  int64_t class_id;
  const json* in;  // the input lesson
  Hours hours;     // placed, ascending
};

// A non-empty teacher_ids list replaces teacher_id rather than adding to it. The contains test
// must come first, because operator[] on a const json requires the key to exist.
std::vector<int64_t> teachers_of(const json& l) {
  if (l.contains("teacher_ids") && !l["teacher_ids"].empty()) return l["teacher_ids"].get<std::vector<int64_t>>();
  return {l["teacher_id"].get<int64_t>()};
}

// The list wins over the single id here too, but a lesson may have no room at all; it then gets an
// empty result and books no classroom.
std::vector<int64_t> rooms_of(const json& l) {
  if (l.contains("classroom_ids") && !l["classroom_ids"].empty()) return l["classroom_ids"].get<std::vector<int64_t>>();
  if (l.contains("classroom_id") && !l["classroom_id"].is_null()) return {l["classroom_id"].get<int64_t>()};
  return {};
}

// Treats a missing key and a null alike, so callers need to test only for an absent value.
std::optional<int64_t> opt(const json& o, const char* k) {
  if (!o.contains(k) || o[k].is_null()) return std::nullopt;
  return o[k].get<int64_t>();
}

// Two lessons of a class may share an hour only when both name the same division and different
// groups in it. Groups 1 and 2 of division 3 may; a lesson without a division or group may not
// share with any other.
bool compatible(const json& a, const json& b) {
  auto da = opt(a, "division_id"), db = opt(b, "division_id"), ga = opt(a, "student_group_id"),
       gb = opt(b, "student_group_id");
  return da && db && *da == *db && ga && gb && *ga != *gb;
}

// Hour 203 falls on day 2. Hours keep their order within a day, so ascending input makes front and
// back the first and last hour. The map also yields the days in ascending order, which the minimum
// gap check needs.
std::map<int, Hours> by_day(const Hours& hs) {
  std::map<int, Hours> days;
  for (int h : hs) days[h / 100].push_back(h);
  return days;
}

// Teacher rule value: the first teacher_config entry's value when set, else the global one.
std::optional<int64_t> teacher_value(const json& in, int64_t t, const char* key) {
  for (const json& c : in["teacher_config"])
    if (c["teacher_id"] == t) {
      if (auto v = opt(c, key)) return v;
      break;
    }
  if (in["global_config"].is_null()) return std::nullopt;
  return opt(in["global_config"], key);
}

// The same lookup for switches. An explicit false in the teacher's entry overrides a global true,
// because only a missing or null value falls through to the global one.
std::optional<bool> teacher_flag(const json& in, int64_t t, const char* key) {
  for (const json& c : in["teacher_config"])
    if (c["teacher_id"] == t) {
      if (c.contains(key) && !c[key].is_null()) return c[key].get<bool>();
      break;
    }
  const json& g = in["global_config"];
  if (g.is_null() || !g.contains(key) || g[key].is_null()) return std::nullopt;
  return g[key].get<bool>();
}

// The lesson's own switch comes first, then the first lesson_config entry for its lesson_id, then
// the global value. A null in that entry means the global value, and a null global value counts as
// false.
bool lesson_split_two(const json& in, const json& l) {
  if (l.contains("split_two_hour_blocks")) return l["split_two_hour_blocks"].get<bool>();
  const json& g = in["global_config"];
  bool global = !g.is_null() && g["split_two_hour_blocks"].is_boolean() && g["split_two_hour_blocks"].get<bool>();
  for (const json& c : in["lesson_config"])
    if (c["lesson_id"] == l["lesson_id"]) return c["split_two_hour_blocks"].is_null() ? global : c["split_two_hour_blocks"].get<bool>();
  return global;
}

// Follows the same order of precedence as lesson_split_two, except that a null on the lesson
// itself also falls through. An empty result means that no gap is demanded.
std::optional<int64_t> lesson_min_gap(const json& in, const json& l) {
  if (auto v = opt(l, "pattern_min_gap")) return v;
  const json& g = in["global_config"];
  std::optional<int64_t> global = g.is_null() ? std::nullopt : opt(g, "pattern_min_gap");
  for (const json& c : in["lesson_config"])
    if (c["lesson_id"] == l["lesson_id"]) return c["pattern_min_gap"].is_null() ? global : opt(c, "pattern_min_gap");
  return global;
}

// The id in parentheses depends on the rule: it may be a class lesson, a lesson, a class, a
// teacher, a classroom or a link.
struct Report {
  std::vector<std::string> problems;
  void add(const std::string& what, int64_t id) { problems.push_back(what + " (" + std::to_string(id) + ")"); }
};

void check_lesson_shape(const json& in, const Entry& e, const std::set<int>& school, const std::set<int>& class_hours,
                        bool partial, Report& r) {
  const json& l = *e.in;
  int64_t id = l["class_lesson_id"];
  // Only too few hours are excused in a partial answer; too many are still reported.
  bool short_ok = partial && int64_t(e.hours.size()) < l["duration"].get<int64_t>();
  if (!short_ok && int64_t(e.hours.size()) != l["duration"].get<int64_t>()) r.add("hours differ from duration", id);
  // Finds repeats only because the hours are sorted, which puts equal ones side by side.
  if (std::adjacent_find(e.hours.begin(), e.hours.end()) != e.hours.end()) r.add("hour placed twice", id);
  std::set<int> blocked(l["blocked_lesson_hours"].begin(), l["blocked_lesson_hours"].end());
  for (int h : e.hours) {
    if (!school.count(h) || !class_hours.count(h)) r.add("hour outside the class hours", id);
    if (blocked.count(h)) r.add("blocked hour used", id);
  }
  for (int h : l["assigned_lesson_hours"])
    if (!std::binary_search(e.hours.begin(), e.hours.end(), h)) r.add("kept hour moved", id);
  auto days = by_day(e.hours);
  // A no-split hour n marks the boundary between n and n + 1. With n = 203, hours 203-204 cross it
  // and are reported, while 204-205 start after it and pass.
  for (auto& [d, hs] : days)
    for (int n : l["nosplit_lesson_hours"])
      if (hs.front() <= n && n + 1 <= hs.back()) r.add("block across a no-split boundary", id);
  Hours pattern = l["pattern"].get<Hours>();
  int sum = 0;
  for (int b : pattern) sum += b;
  // A pattern that is empty or does not add up to the duration cannot bind the lesson, so the
  // block, pattern and gap checks below are skipped.
  if (pattern.empty() || sum != l["duration"].get<int>()) return;
  std::vector<Hours> options = {pattern};
  // Only a pattern of exactly one two-hour block may be split, into two single hours on different
  // days.
  if (pattern == Hours{2} && lesson_split_two(in, l)) options.push_back({1, 1});
  Hours lengths;
  for (auto& [d, hs] : days) {
    // All hours of a day count as one block. Hours 203 and 205 span three hours but number two, so
    // they are reported.
    if (hs.back() - hs.front() + 1 != int(hs.size())) r.add("block not consecutive", id);
    lengths.push_back(int(hs.size()));
  }
  // Both sides are sorted before comparing, so it does not matter which day has which block:
  // pattern 2, 1 also fits one hour followed by two.
  std::sort(lengths.begin(), lengths.end());
  bool fits = false, several_blocks = false;
  for (Hours o : options) {
    std::sort(o.begin(), o.end());
    fits = fits || o == lengths;
    several_blocks = several_blocks || o.size() >= 2;
  }
  if (!fits && !short_ok) r.add("days do not follow the pattern", id);
  auto gap = lesson_min_gap(in, l);
  if (gap && *gap >= 1 && several_blocks) {
    // Starts far below any real day so that the first day has no neighbour to be too close to.
    // With a gap of 1, days 1 and 2 are reported (2 - 1 <= 1), while days 1 and 3 pass.
    int prev = -100;
    for (auto& [d, hs] : days) {
      if (d - prev <= *gap) r.add("blocks closer than the minimum gap", id);
      prev = d;
    }
  }
}

}  // namespace

std::vector<std::string> broken_rules(const json& in, const json& answer, bool partial) {
  Report r;
  std::string status = answer.value("status", "");
  // A missing status reads as empty and is refused as well. Nothing else is checked then, so this
  // one line is the whole result.
  if (status != "ok" && !(partial && status == "partial")) return {"status is " + status};
  std::set<int> school(in["school_hours"].begin(), in["school_hours"].end());
  std::map<int64_t, const json*> placed;
  // When a lesson is answered twice, the first answer is kept and used by all later checks.
  for (const json& o : answer["lessons"]) {
    if (!placed.emplace(o["class_lesson_id"].get<int64_t>(), &o).second) r.add("lesson answered twice", o["class_lesson_id"]);
  }
  std::vector<Entry> entries;
  std::map<int64_t, std::set<int>> class_hours;
  for (const json& c : in["classes"]) {
    int64_t cid = c["class_id"];
    class_hours[cid].insert(c["lesson_hours"].begin(), c["lesson_hours"].end());
    for (const json& l : c["lessons"]) {
      int64_t id = l["class_lesson_id"];
      auto it = placed.find(id);
      // A missing lesson gets no entry and so takes no part in the checks that follow.
      if (it == placed.end()) { r.add("lesson missing from the answer", id); continue; }
      const json& o = *it->second;
      if (o["class_id"] != cid || o["lesson_id"] != l["lesson_id"] || o["duration"] != l["duration"])
        r.add("answer names the lesson wrongly", id);
      Hours hs;
      if (o.contains("lesson_hours") && !o["lesson_hours"].is_null())
        for (const json& b : o["lesson_hours"]) {
          // A block is a pair of first and last hour, both included: [203, 205] gives 203, 204 and
          // 205. A malformed pair is reported and skipped, and the lesson's other blocks still
          // count.
          if (b.size() != 2 || b[0] > b[1]) { r.add("malformed block", id); continue; }
          for (int h = b[0]; h <= b[1].get<int>(); ++h) hs.push_back(h);
        }
      // The answer's blocks may come in any order, but every later check expects ascending hours.
      std::sort(hs.begin(), hs.end());
      entries.push_back({cid, &l, hs});
    }
  }
  for (const Entry& e : entries) check_lesson_shape(in, e, school, class_hours[e.class_id], partial, r);

  // Co-taught groups: the first group that holds a lesson names its unit.
  std::map<int64_t, int> group_of;
  for (size_t g = 0; g < in["lesson_groups"].size(); ++g) {
    const json& grp = in["lesson_groups"][g];
    std::vector<const Entry*> members;
    for (const Entry& e : entries) {
      // A non-empty class_lesson_ids list alone decides who belongs to the group. Otherwise a
      // lesson belongs when its lesson_id matches and its class is listed.
      bool in_group = grp.contains("class_lesson_ids") && !grp["class_lesson_ids"].empty()
                          ? std::count(grp["class_lesson_ids"].begin(), grp["class_lesson_ids"].end(), (*e.in)["class_lesson_id"]) > 0
                          : grp["lesson_id"] == (*e.in)["lesson_id"] &&
                                std::count(grp["classes"].begin(), grp["classes"].end(), e.class_id) > 0;
      if (!in_group) continue;
      members.push_back(&e);
      group_of.emplace((*e.in)["class_lesson_id"].get<int64_t>(), int(g));
    }
    for (const Entry* e : members)
      if (e->hours != members[0]->hours) r.add("co-taught lessons apart", grp["lesson_id"]);
  }
  std::map<int64_t, const Entry*> first_of_link;
  for (const Entry& e : entries)
    if (auto s = opt(*e.in, "sync_id")) {
      // The first lesson met with a sync_id becomes the reference, and each later one must have
      // exactly the same hours.
      auto [it, added] = first_of_link.emplace(*s, &e);
      if (!added && it->second->hours != e.hours) r.add("parallel link apart", *s);
    }

  // Double bookings.
  std::map<std::pair<int64_t, int>, std::vector<const Entry*>> at_class;
  // Sets of units rather than lessons: a co-taught group counts as one unit, so its teacher or
  // room may serve several classes in the same hour without a clash.
  std::map<std::pair<int64_t, int>, std::set<int64_t>> teacher_units, room_units;
  std::map<std::pair<int64_t, int>, int> teacher_seen, room_seen;
  for (const Entry& e : entries) {
    int64_t id = (*e.in)["class_lesson_id"];
    auto g = group_of.find(id);
    // Group 0 becomes -1 and group 2 becomes -3, which keeps groups apart from lessons as long as
    // lesson ids are not negative. Lessons joined only by a sync_id remain separate units, so they
    // may not share a teacher or room.
    int64_t unit = g == group_of.end() ? id : -1 - g->second;
    for (int h : e.hours) {
      at_class[{e.class_id, h}].push_back(&e);
      for (int64_t t : teachers_of(*e.in)) teacher_units[{t, h}].insert(unit);
      for (int64_t c : rooms_of(*e.in)) room_units[{c, h}].insert(unit);
    }
  }
  for (auto& [key, list] : at_class)
    for (size_t a = 0; a < list.size(); ++a)
      for (size_t b = a + 1; b < list.size(); ++b)
        if (!compatible(*list[a]->in, *list[b]->in)) r.add("class booked twice at hour " + std::to_string(key.second), key.first);
  for (auto& [key, units] : teacher_units)
    if (units.size() > 1) r.add("teacher booked twice at hour " + std::to_string(key.second), key.first);
  for (auto& [key, units] : room_units)
    if (units.size() > 1) r.add("classroom booked twice at hour " + std::to_string(key.second), key.first);

  // Teacher rules, with the audit's thresholds.
  std::map<int64_t, std::set<int>> busy;
  // Each hour enters once per teacher, however many co-taught lessons stand in it, so the daily
  // counts below are hours at work and not lessons.
  for (auto& [key, units] : teacher_units) busy[key.first].insert(key.second);
  for (auto& [t, hs] : busy) {
    std::map<int, int> per_day;
    for (int h : hs) ++per_day[h / 100];
    auto dmax = teacher_value(in, t, "teacher_daily_max_lesson_hour");
    auto dmin = teacher_value(in, t, "teacher_daily_min_lesson_hour");
    auto maxd = teacher_value(in, t, "teacher_max_days");
    auto mind = teacher_value(in, t, "teacher_min_days");
    // Only days with at least one hour are listed, so a free day never breaks the daily minimum.
    // That is also why minimums below 2 need no check, while a daily maximum of 0 does forbid
    // every hour.
    for (auto& [d, n] : per_day) {
      if (dmax && *dmax >= 0 && n > *dmax) r.add("teacher over the daily maximum", t);
      if (!partial && dmin && *dmin >= 2 && n < *dmin) r.add("teacher under the daily minimum", t);
      // Looks only at the following day, so each neighbouring pair is reported once: work on days
      // 1, 2 and 3 gives two problems.
      if (teacher_flag(in, t, "teacher_no_consecutive_days").value_or(false) && per_day.count(d + 1))
        r.add("teacher on consecutive days", t);
    }
    if (maxd && *maxd >= 1 && int64_t(per_day.size()) > *maxd) r.add("teacher over the most days", t);
    if (!partial && mind && *mind >= 2 && int64_t(per_day.size()) < *mind) r.add("teacher under the fewest days", t);
  }

  return r.problems;
}

}  // namespace checker
