#include "engine/duty_checker.h"

#include <map>
#include <set>

namespace engine_test {

using nlohmann::json;

std::vector<std::string> check_duty_answer(const json& in, const json& ans, DutyCheck what) {
  std::vector<std::string> bad;
  auto say = [&](std::string s) { bad.push_back(std::move(s)); };
  const std::string status = ans.value("status", "");
  if (status == "no_solution") {
    // Only right when no place could take anyone: no free candidate on a day with an open place.
    std::set<long> duty_days;
    for (const json& d : in["days"]) duty_days.insert(d.get<long>());
    for (const json& t : in["teachers"])
      for (const json& d : t["days"]) {
        if (!duty_days.count(d["day"].get<long>())) continue;
        bool fixed = false;
        for (const json& a : in["assigned"]) fixed |= a["teacher_id"] == t["teacher_id"] && a["day"] == d["day"];
        if (!fixed && !in["locations"].empty()) say("no_solution although teacher " + t["teacher_id"].dump() + " is free on " + d["day"].dump());
      }
    return bad;
  }
  if (status != "ok" && status != "partial") return {"status " + status};

  std::set<long> days;
  for (const json& d : in["days"]) days.insert(d.get<long>());
  std::map<long, long> demand;
  for (const json& l : in["locations"]) demand[l["location_id"].get<long>()] = l["count"].get<long>();
  std::map<long, std::map<long, int>> mark;  // teacher -> day -> last_resort
  for (const json& t : in["teachers"])
    for (const json& d : t["days"]) mark[t["teacher_id"].get<long>()][d["day"].get<long>()] = d.value("last_resort", 0);
  std::set<std::tuple<long, long, long>> fixed;
  for (const json& a : in["assigned"]) fixed.insert({a["teacher_id"].get<long>(), a["day"].get<long>(), a["location_id"].get<long>()});

  std::set<std::tuple<long, long, long>> seen;
  std::map<std::pair<long, long>, long> on_day;       // (teacher, day) -> location
  std::map<std::pair<long, long>, long> filled;       // (day, location) -> teachers
  std::map<long, long> total;                         // teacher -> duties
  std::set<std::pair<long, long>> moved;              // the new cells' (teacher, day)
  for (const json& c : ans["assignments"]) {
    const long t = c["teacher_id"], d = c["day"], l = c["location_id"];
    seen.insert({t, d, l});
    if (!on_day.emplace(std::make_pair(t, d), l).second) say("teacher " + std::to_string(t) + " twice on day " + std::to_string(d));
    ++filled[{d, l}];
    ++total[t];
    if (fixed.count({t, d, l})) continue;
    moved.insert({t, d});
    if (!mark.count(t)) say("teacher " + std::to_string(t) + " was not sent");
    else if (!mark[t].count(d)) say("teacher " + std::to_string(t) + " has no candidate day " + std::to_string(d));
    if (!days.count(d)) say("day " + std::to_string(d) + " is no duty day");
    if (!demand.count(l)) say("location " + std::to_string(l) + " was not sent");
  }
  for (const auto& f : fixed)
    if (!seen.count(f)) say("fixed duty of teacher " + std::to_string(std::get<0>(f)) + " on " + std::to_string(std::get<1>(f)) + " lost");
  bool open = false;
  for (long d : days)
    for (auto& [l, n] : demand) {
      long fixed_here = 0;
      for (const auto& f : fixed) fixed_here += std::get<1>(f) == d && std::get<2>(f) == l;
      const long got = filled[{d, l}];
      if (got > std::max(n, fixed_here)) say("day " + std::to_string(d) + " location " + std::to_string(l) + " over its count");
      if (got < n) open = true;
    }
  if (status == "ok" && open) say("ok with open places");
  if (status == "partial" && !open) say("partial without open places");
  if (status == "partial" && moved.empty()) say("partial without a placed duty");

  // Per day: an open place while a candidate is free, or a marked day used while a free
  // candidate has a lower mark.
  for (long d : days) {
    long open_here = 0;
    for (auto& [l, n] : demand) open_here += std::max(0L, n - filled[{d, l}]);
    int worst_used = -1;
    for (auto& [t, dm] : mark)
      if (moved.count({t, d})) worst_used = std::max(worst_used, dm.at(d));
    for (auto& [t, dm] : mark) {
      auto it = dm.find(d);
      if (it == dm.end() || on_day.count({t, d})) continue;
      if (open_here > 0) say("day " + std::to_string(d) + " left open with teacher " + std::to_string(t) + " free");
      if (it->second < worst_used) say("day " + std::to_string(d) + " used a mark " + std::to_string(worst_used) + " before teacher " + std::to_string(t) + "'s " + std::to_string(it->second));
    }
  }
  // The evening out: a teacher with two duties more than another who is free, with a
  // mark no worse, on one of the first one's new days. When the weekdays are to be the same
  // in every week a duty moves with its weekday's duties of the other weeks, so the judge
  // is a whole weekday of the first teacher that the other keeps no duty on.
  const bool fixed_days = in.value("weeks", 1) >= 2 && in.value("fixed_days", false);
  auto weekday = [](long d) { return d % 7; };
  if (what.even && !fixed_days)
    for (auto& [a, da] : mark)
      for (auto& [b, db] : mark) {
        if (total[a] < total[b] + 2) continue;
        for (auto& [d, m] : da) {
          if (!moved.count({a, d})) continue;
          auto it = db.find(d);
          if (it != db.end() && it->second <= m && !on_day.count({b, d}))
            say("teacher " + std::to_string(a) + " has " + std::to_string(total[a]) + " duties, " + std::to_string(b) +
                " only " + std::to_string(total[b]) + " and is free on " + std::to_string(d));
        }
      }
  if (what.even && fixed_days) {
    std::map<long, std::map<long, std::vector<long>>> new_on, any_on;  // teacher -> weekday -> days
    for (auto& [td, l] : on_day) {
      any_on[td.first][weekday(td.second)].push_back(td.second);
      if (moved.count(td)) new_on[td.first][weekday(td.second)].push_back(td.second);
    }
    for (auto& [a, by_weekday] : new_on)
      for (auto& [wd, ds] : by_weekday) {
        if (any_on[a][wd].size() != ds.size()) continue;  // a fixed duty holds the weekday
        for (auto& [b, db] : mark) {
          if (total[a] < total[b] + 2 * long(ds.size()) || any_on[b].count(wd)) continue;
          bool free_all = true;
          for (long d : ds) {
            auto it = db.find(d);
            free_all &= it != db.end() && it->second <= mark[a][d];
          }
          if (free_all)
            say("teacher " + std::to_string(a) + " has " + std::to_string(total[a]) + " duties, " + std::to_string(b) +
                " only " + std::to_string(total[b]) + " and is free on weekday " + std::to_string(wd));
        }
      }
  }
  return bad;
}

}  // namespace engine_test
