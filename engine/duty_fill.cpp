// Filling a duty roster.
//
// Days are independent of each other but for the teachers' totals and their weekdays
// across the cycle's weeks, and on one day any free teacher can take any location. So:
//  1. Each day in turn (week after week, the scarcest day of a week first) takes as many
//     teachers as it has open places: ordinary candidates first, then those whose day is
//     marked 1, then those marked 2; within a mark the teacher with the fewest duties so
//     far, then the one whose weekdays in the other weeks fit (the same weekday when
//     `fixed_days`, another one when `vary_days`), then the higher `spread`.
//  2. Evening out: while a teacher has two duties more than another who is free and a
//     candidate, with a mark no worse, on one of the first one's filled days, that duty
//     moves. Every move lowers the sum of squared totals, so this ends; the time limit
//     stops it earlier on huge rosters.
//  3. Weekdays: two teachers of one week exchange their days where that fits their
//     weekdays in the other weeks better (same marks on both days, so 2 still holds).
//  4. Locations: each filled day hands its open places to its teachers, each teacher
//     taking the location it has kept least often so far.
// Invariants after 1 and kept by 2: at most one duty per teacher-day; on every day a
// marked teacher serves only when every free teacher of a lower mark serves too.
#include <algorithm>
#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/duty_mode.h"

namespace engine::duty {
namespace {

using Clock = std::chrono::steady_clock;

struct Slot {  // a teacher's standing on one day
  int mark = -1;  // -1: not a candidate
  std::int64_t spread = 0;
};

struct State {
  const Problem& p;
  std::vector<std::unordered_map<std::int64_t, Slot>> cand;  // by teacher index
  std::vector<std::vector<char>> busy;                        // by teacher, by day index: a fixed duty
  std::vector<std::vector<char>> duty;                        // by teacher, by day index: a new duty
  std::vector<std::int64_t> total;                            // fixed and new duties
  std::vector<std::int64_t> open;                             // by day index: places still to fill
  std::map<std::int64_t, std::size_t> day_index;

  explicit State(const Problem& problem) : p(problem) {}
  std::int64_t weekday(std::size_t di) const { return p.weeks >= 2 ? p.days[di] % 7 : p.days[di]; }
  std::int64_t week(std::size_t di) const { return p.weeks >= 2 ? p.days[di] / 7 : 0; }
  bool free(std::size_t t, std::size_t di) const { return !busy[t][di] && !duty[t][di]; }
  int mark(std::size_t t, std::size_t di) const {
    auto it = cand[t].find(p.days[di]);
    return it == cand[t].end() ? -1 : it->second.mark;
  }
  // How badly a duty on this day fits the teacher's weekdays in the other weeks.
  int pattern(std::size_t t, std::size_t di) const {
    if (p.weeks < 2 || (!p.fixed_days && !p.vary_days)) return 0;
    int same = 0, other = 0;
    for (std::size_t dj = 0; dj < p.days.size(); ++dj) {
      if (dj == di || week(dj) == week(di) || !(busy[t][dj] || duty[t][dj])) continue;
      (weekday(dj) == weekday(di) ? same : other)++;
    }
    if (p.vary_days) return same;
    return same ? 0 : (other ? 2 : 1);
  }
};

void first_filling(State& s) {
  const std::size_t nd = s.p.days.size();
  std::vector<std::size_t> order(nd);
  for (std::size_t i = 0; i < nd; ++i) order[i] = i;
  std::vector<std::int64_t> supply(nd, 0);
  for (std::size_t t = 0; t < s.cand.size(); ++t)
    for (std::size_t di = 0; di < nd; ++di)
      if (s.mark(t, di) >= 0 && !s.busy[t][di]) ++supply[di];
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (s.week(a) != s.week(b)) return s.week(a) < s.week(b);
    // supply/open ascending, compared without division
    return supply[a] * std::max<std::int64_t>(1, s.open[b]) < supply[b] * std::max<std::int64_t>(1, s.open[a]);
  });
  for (std::size_t di : order) {
    if (s.open[di] <= 0) continue;
    std::vector<std::size_t> pool;
    for (std::size_t t = 0; t < s.cand.size(); ++t)
      if (s.mark(t, di) >= 0 && s.free(t, di)) pool.push_back(t);
    std::vector<std::tuple<int, std::int64_t, int, std::int64_t, std::int64_t, std::size_t>> keyed;
    for (std::size_t t : pool) {
      const Slot& sl = s.cand[t].at(s.p.days[di]);
      keyed.emplace_back(sl.mark, s.total[t], s.pattern(t, di), -sl.spread, s.p.teachers[t].id, t);
    }
    std::sort(keyed.begin(), keyed.end());
    const std::size_t take = std::min<std::size_t>(keyed.size(), std::size_t(s.open[di]));
    for (std::size_t k = 0; k < take; ++k) {
      std::size_t t = std::get<5>(keyed[k]);
      s.duty[t][di] = 1;
      ++s.total[t];
    }
    s.open[di] -= std::int64_t(take);
  }
}

// One move of the evening out, or false when none is left.
bool even_out_once(State& s) {
  const std::size_t nt = s.cand.size(), nd = s.p.days.size();
  std::vector<std::size_t> by_total(nt);
  for (std::size_t t = 0; t < nt; ++t) by_total[t] = t;
  std::sort(by_total.begin(), by_total.end(), [&](std::size_t a, std::size_t b) { return s.total[a] > s.total[b]; });
  for (std::size_t hi : by_total) {
    for (std::size_t di = 0; di < nd; ++di) {
      if (!s.duty[hi][di]) continue;
      const int m = s.mark(hi, di);
      std::size_t best = nt;
      std::tuple<std::int64_t, int, std::int64_t> best_key{};
      for (std::size_t lo = 0; lo < nt; ++lo) {
        if (s.total[lo] + 2 > s.total[hi] || !s.free(lo, di)) continue;
        const int ml = s.mark(lo, di);
        if (ml < 0 || ml > m) continue;
        std::tuple<std::int64_t, int, std::int64_t> key{s.total[lo], s.pattern(lo, di), -s.cand[lo].at(s.p.days[di]).spread};
        if (best == nt || key < best_key) best = lo, best_key = key;
      }
      if (best == nt) continue;
      s.duty[hi][di] = 0;
      --s.total[hi];
      s.duty[best][di] = 1;
      ++s.total[best];
      return true;
    }
  }
  return false;
}

// One exchange of days between two teachers of the same week that fits their weekdays in
// the other weeks better, or false when none is left. Totals and the marks used on each
// day stay as they were, so the evening out holds.
bool fit_weekdays_once(State& s) {
  if (s.p.weeks < 2 || (!s.p.fixed_days && !s.p.vary_days)) return false;
  const std::size_t nt = s.cand.size(), nd = s.p.days.size();
  std::vector<std::pair<std::size_t, std::size_t>> cells;  // (teacher, day index) of the new duties
  for (std::size_t t = 0; t < nt; ++t)
    for (std::size_t di = 0; di < nd; ++di)
      if (s.duty[t][di]) cells.push_back({t, di});
  for (std::size_t i = 0; i < cells.size(); ++i)
    for (std::size_t j = i + 1; j < cells.size(); ++j) {
      auto [a, x] = cells[i];
      auto [b, y] = cells[j];
      if (a == b || x == y || s.week(x) != s.week(y) || s.weekday(x) == s.weekday(y)) continue;
      if (!s.free(a, y) || !s.free(b, x) || s.mark(a, y) != s.mark(b, y) || s.mark(b, x) != s.mark(a, x)) continue;
      const int before = s.pattern(a, x) + s.pattern(b, y);
      const int after = s.pattern(a, y) + s.pattern(b, x);
      if (after >= before) continue;
      s.duty[a][x] = s.duty[b][y] = 0;
      s.duty[a][y] = s.duty[b][x] = 1;
      return true;
    }
  return false;
}

}  // namespace

Filled fill(const Problem& p, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  State s(p);
  const std::size_t nt = p.teachers.size(), nd = p.days.size();
  for (std::size_t i = 0; i < nd; ++i) s.day_index[p.days[i]] = i;
  std::unordered_map<std::int64_t, std::size_t> teacher_index;
  s.cand.resize(nt);
  for (std::size_t t = 0; t < nt; ++t) {
    teacher_index[p.teachers[t].id] = t;
    for (const CandidateDay& d : p.teachers[t].days) s.cand[t][d.day] = Slot{d.last_resort, d.spread};
  }
  s.busy.assign(nt, std::vector<char>(nd, 0));
  s.duty.assign(nt, std::vector<char>(nd, 0));
  s.total.assign(nt, 0);

  // Open places per day and location: the demand less the fixed duties kept there.
  std::map<std::pair<std::size_t, std::int64_t>, std::int64_t> need;
  for (std::size_t di = 0; di < nd; ++di)
    for (const Location& l : p.locations) need[{di, l.id}] = l.count;
  std::map<std::int64_t, std::map<std::int64_t, std::int64_t>> kept;  // teacher -> location -> times
  for (const Cell& c : p.assigned) {
    auto d = s.day_index.find(c.day);
    auto t = teacher_index.find(c.teacher_id);
    ++kept[c.teacher_id][c.location_id];
    if (t != teacher_index.end()) {
      ++s.total[t->second];
      if (d != s.day_index.end()) s.busy[t->second][d->second] = 1;
    }
    if (d != s.day_index.end())
      if (auto n = need.find({d->second, c.location_id}); n != need.end() && n->second > 0) --n->second;
  }
  s.open.assign(nd, 0);
  for (auto& [key, n] : need) s.open[key.first] += n;

  first_filling(s);
  while (Clock::now() < deadline && even_out_once(s)) {
  }
  while (Clock::now() < deadline && fit_weekdays_once(s)) {
  }

  Filled out;
  out.cells = p.assigned;
  for (std::size_t di = 0; di < nd; ++di) {
    std::vector<std::int64_t> places;  // one entry per open place, locations by their order
    for (const Location& l : p.locations)
      for (std::int64_t k = 0; k < need[{di, l.id}]; ++k) places.push_back(l.id);
    std::vector<std::size_t> on;
    for (std::size_t t = 0; t < nt; ++t)
      if (s.duty[t][di]) on.push_back(t);
    // Teachers with a different day of the week take turns choosing first.
    std::rotate(on.begin(), on.begin() + (on.empty() ? 0 : std::size_t(p.days[di]) % on.size()), on.end());
    for (std::size_t t : on) {
      auto& had = kept[p.teachers[t].id];
      auto pick = std::min_element(places.begin(), places.end(),
                                   [&](std::int64_t a, std::int64_t b) { return had[a] < had[b]; });
      ++had[*pick];
      out.cells.push_back({p.teachers[t].id, p.days[di], *pick});
      places.erase(pick);
      ++out.placed;
    }
    out.open += std::int64_t(places.size());
  }
  return out;
}

std::string run(const std::string& text, std::optional<double> env_seconds) {
  Problem p = read_problem(text);
  double seconds = p.time_limit_seconds.value_or(10);
  if (env_seconds) seconds = std::min(seconds, *env_seconds);
  Filled f = fill(p, seconds * 0.8);
  std::string status = f.open == 0 ? "ok" : (f.placed > 0 ? "partial" : "no_solution");
  nlohmann::ordered_json answer = {{"status", status}, {"error_code", nullptr}, {"assignments", nlohmann::ordered_json::array()}};
  if (status == "no_solution") {
    answer["error_code"] = "demand_cannot_be_met";
    return answer.dump();
  }
  if (status == "partial") answer["error_code"] = "demand_not_met";
  for (const Cell& c : f.cells)
    answer["assignments"].push_back({{"teacher_id", c.teacher_id}, {"day", c.day}, {"location_id", c.location_id}});
  return answer.dump();
}

}  // namespace engine::duty
