// Filling a duty roster.
//
// Days are independent of each other but for the teachers' totals and their weekdays
// across the cycle's weeks, and on one day any free teacher can take any location. So:
//  1. With fixed weekdays, the weekdays are planned first, each taken by whole teachers
//     in every week at once (duty_weekdays.cpp).
//  2. Each day in turn (week after week, the scarcest day of a week first) takes as many
//     teachers as it still has open places: ordinary candidates first, then those whose
//     day is marked 1, then those marked 2; within a mark the teacher with the fewest
//     duties so far, then the one whose weekdays in the other weeks fit, then the higher
//     `spread`. Where the plan's teachers left a lower-marked teacher idle, they give way.
//  3. Evening out: while a teacher has two duties more than another who is free and a
//     candidate, with a mark no worse, on one of the first one's filled days, that duty
//     moves (with fixed weekdays, all of that weekday's new duties move together). Every
//     move lowers the sum of squared totals, so this ends; the time limit stops it earlier
//     on huge rosters.
//  4. Weekdays: each week's duties are handed out again among the same teachers where that
//     fits their weekdays in the other weeks better (duty_weekdays.cpp), and 3 runs again.
//     Totals stay, so the pair (sum of squared totals, misfit weekdays) falls each round.
//  5. Locations: each filled day hands its open places to its teachers, each teacher
//     taking the location it has kept least often so far.
// Invariants after 2 and kept by 3 and 4: at most one duty per teacher-day; on every day a
// marked teacher serves only when every free teacher of a lower mark serves too.
#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <tuple>

#include "engine/duty_state.h"

namespace engine::duty {
namespace {

using Clock = std::chrono::steady_clock;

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
      keyed.emplace_back(s.mark(t, di), s.total[t], s.pattern(t, di), -s.spread(t, di), s.p.teachers[t].id, t);
    }
    std::sort(keyed.begin(), keyed.end());
    const std::size_t take = std::min<std::size_t>(keyed.size(), std::size_t(s.open[di]));
    for (std::size_t k = 0; k < take; ++k) {
      s.put(std::get<5>(keyed[k]), di);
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
        std::tuple<std::int64_t, int, std::int64_t> key{s.total[lo], s.pattern(lo, di), -s.spread(lo, di)};
        if (best == nt || key < best_key) best = lo, best_key = key;
      }
      if (best == nt) continue;
      s.take(hi, di);
      s.put(best, di);
      return true;
    }
  }
  return false;
}

// A day whose worst-marked new duty stands beside a free teacher of a lower mark hands
// that duty over; only the plan of fixed weekdays leaves such days.
void keep_marks(State& s) {
  const std::size_t nt = s.cand.size();
  for (std::size_t di = 0; di < s.p.days.size(); ++di)
    for (;;) {
      auto rank = [&](std::size_t t) { return std::make_pair(s.mark(t, di), s.total[t]); };
      std::size_t worst = nt, idle = nt;
      for (std::size_t t = 0; t < nt; ++t) {
        if (s.duty[t][di] && (worst == nt || rank(t) > rank(worst))) worst = t;
        if (s.mark(t, di) >= 0 && s.free(t, di) && (idle == nt || rank(t) < rank(idle))) idle = t;
      }
      if (worst == nt || idle == nt || s.mark(idle, di) >= s.mark(worst, di)) break;
      s.take(worst, di);
      s.put(idle, di);
    }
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

  if (s.fixed_weekdays()) plan_fixed_weekdays(s);
  first_filling(s);
  keep_marks(s);
  auto even_out = [&] { return s.fixed_weekdays() ? even_out_weekday_once(s) : even_out_once(s); };
  do {
    while (Clock::now() < deadline && even_out()) {
    }
  } while (Clock::now() < deadline && fit_weekdays(s));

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
