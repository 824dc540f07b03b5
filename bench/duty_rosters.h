#pragma once
// Generated duty documents for the engine's duty mode, shared by the engine tests and the
// duty benchmark, and the figures by which an answer's rotation over the cycle is judged.
#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

namespace duty_rosters {

struct DutyShape {
  int teachers = 20;
  int weeks = 1;
  int school_days = 5;
  std::vector<int> counts = {2, 1};  // per location
  int candidate_percent = 70;
  int marked_percent = 20;  // of the candidate days, half 1 and half 2
  int fixed_percent = 5;
  int spreads = 8;  // a day's spread is drawn below this; 1: like teachers, every spread 0
  bool fixed_days = false;
  bool vary_days = false;
  unsigned seed = 1;
  // As one lesson timetable gives them: teacher t teaches on t mod (school days + 1)
  // weekdays, the same in every week, a day with few lessons marked 1; the fixed duties
  // (locked cells) lie on its ordinary lesson days.
  bool lessons_every_week = false;
};

inline nlohmann::json duty_doc(const DutyShape& s) {
  using nlohmann::json;
  std::mt19937 rng(s.seed);
  auto pct = [&](int p) { return int(rng() % 100) < p; };
  json in = {{"days", json::array()}, {"locations", json::array()}, {"teachers", json::array()}, {"assigned", json::array()}};
  auto day = [&](int w, int d) { return s.weeks >= 2 ? w * 7 + d : d; };
  for (int w = 0; w < s.weeks; ++w)
    for (int d = 0; d < s.school_days; ++d) in["days"].push_back(day(w, d));
  for (std::size_t l = 0; l < s.counts.size(); ++l) in["locations"].push_back({{"location_id", l + 1}, {"count", s.counts[l]}});
  // Locked cells as an earlier roster of the same rotation would leave them: a teacher
  // locked on a weekday keeps one location there, and no more teachers are locked on a
  // weekday's location, over all weeks, than its count.
  std::map<std::pair<int, std::size_t>, std::set<int>> locked_at;  // (weekday, location index) -> teachers
  auto lock_cell = [&](int t, int w, int d) {
    for (std::size_t l = 0; l < s.counts.size(); ++l) {
      auto& there = locked_at[{d, l}];
      if (there.count(t) || int(there.size()) < s.counts[l]) {
        there.insert(t);
        in["assigned"].push_back({{"teacher_id", t}, {"day", day(w, d)}, {"location_id", l + 1}});
        return true;
      }
    }
    return false;
  };
  for (int t = 1; t <= s.teachers; ++t) {
    json days = json::array();
    std::vector<json> lesson_days(std::size_t(s.school_days));  // null: no lessons
    if (s.lessons_every_week) {
      std::vector<int> order(std::size_t(s.school_days));
      for (int d = 0; d < s.school_days; ++d) order[std::size_t(d)] = d;
      std::shuffle(order.begin(), order.end(), rng);
      for (int k = 0; k < t % (s.school_days + 1); ++k) {
        json cd = {{"spread", rng() % unsigned(s.spreads)}};
        if (pct(s.marked_percent)) cd["last_resort"] = 1;
        lesson_days[std::size_t(order[std::size_t(k)])] = cd;
      }
    }
    for (int w = 0; w < s.weeks; ++w)
      for (int d = 0; d < s.school_days; ++d) {
        if (s.lessons_every_week) {
          const json& lesson = lesson_days[std::size_t(d)];
          if (lesson.is_null()) continue;
          if (!lesson.contains("last_resort") && pct(s.fixed_percent) && lock_cell(t, w, d)) continue;
          json cd = lesson;
          cd["day"] = day(w, d);
          days.push_back(cd);
          continue;
        }
        if (pct(s.fixed_percent)) {
          in["assigned"].push_back({{"teacher_id", t}, {"day", day(w, d)}, {"location_id", 1 + rng() % s.counts.size()}});
          continue;
        }
        if (!pct(s.candidate_percent)) continue;
        json cd = {{"day", day(w, d)}, {"spread", rng() % unsigned(s.spreads)}};
        if (pct(s.marked_percent)) cd["last_resort"] = 1 + rng() % 2;
        days.push_back(cd);
      }
    in["teachers"].push_back({{"teacher_id", t}, {"days", days}});
  }
  in["time_limit_seconds"] = 10;
  in["day_rules"] = true;
  if (s.weeks >= 2) {
    in["weeks"] = s.weeks;
    in["fixed_days"] = s.fixed_days;
    if (s.vary_days) in["vary_days"] = true;
  }
  return in;
}

// How an answer spreads its duties over the teachers, the weeks and the weekdays.
struct Rotation {
  int teachers = 0;          // with at least one duty
  int unequal_weekdays = 0;  // teachers whose weekdays differ between two weeks
  int repeats = 0;           // duties on a weekday that the teacher already keeps in another week
  long spread = 0;           // most duties of a teacher with a candidate day less the fewest
  long week_spread = 0;      // the same within one week, in the worst week
};

inline Rotation rotation_of(const nlohmann::json& in, const nlohmann::json& answer) {
  const long weeks = in.value("weeks", 1L) >= 2 ? in.value("weeks", 1L) : 1;
  std::map<long, std::vector<std::set<long>>> weekdays;  // teacher -> per week its weekdays
  std::map<long, std::vector<long>> per_week;            // teacher -> per week its duties
  for (const auto& t : in["teachers"])
    if (!t["days"].empty()) per_week[t["teacher_id"].get<long>()].assign(std::size_t(weeks), 0);
  for (const auto& c : answer["assignments"]) {
    const long t = c["teacher_id"], d = c["day"], w = weeks >= 2 ? d / 7 : 0;
    auto& sets = weekdays[t];
    sets.resize(std::size_t(weeks));
    sets[std::size_t(w)].insert(weeks >= 2 ? d % 7 : d);
    if (per_week.count(t)) ++per_week[t][std::size_t(w)];
  }
  Rotation r;
  r.teachers = int(weekdays.size());
  for (auto& [t, sets] : weekdays) {
    if (std::any_of(sets.begin(), sets.end(), [&](const std::set<long>& s) { return s != sets[0]; })) ++r.unequal_weekdays;
    std::map<long, int> kept;
    for (const auto& s : sets)
      for (long d : s) r.repeats += kept[d]++ > 0;
  }
  auto span = [](const std::vector<long>& v) {
    return v.empty() ? 0L : *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
  };
  std::vector<long> totals;
  for (auto& [t, n] : per_week) {
    long sum = 0;
    for (long x : n) sum += x;
    totals.push_back(sum);
  }
  r.spread = span(totals);
  for (long w = 0; w < weeks; ++w) {
    std::vector<long> of_week;
    for (auto& [t, n] : per_week) of_week.push_back(n[std::size_t(w)]);
    r.week_spread = std::max(r.week_spread, span(of_week));
  }
  return r;
}

}  // namespace duty_rosters
