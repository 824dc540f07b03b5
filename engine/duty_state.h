#pragma once
// The duty mode's working state, shared by the filling (duty_fill.cpp) and the steps that
// shape each teacher's weekdays over the cycle (duty_weekdays.cpp).
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/duty_mode.h"

namespace engine::duty {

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
  bool serves(std::size_t t, std::size_t di) const { return busy[t][di] || duty[t][di]; }
  int mark(std::size_t t, std::size_t di) const {
    auto it = cand[t].find(p.days[di]);
    return it == cand[t].end() ? -1 : it->second.mark;
  }
  std::int64_t spread(std::size_t t, std::size_t di) const { return cand[t].at(p.days[di]).spread; }
  // The weekdays are the same in every week of the cycle, only the locations change.
  bool fixed_weekdays() const { return p.weeks >= 2 && p.fixed_days; }
  // The weekdays are to differ from week to week.
  bool varied_weekdays() const { return p.weeks >= 2 && !p.fixed_days && p.vary_days; }
  // The weeks in which the teacher keeps a duty, fixed or new, on the weekday of this day,
  // this day's week left out.
  int other_weeks_on(std::size_t t, std::size_t di) const {
    int n = 0;
    for (std::size_t dj = 0; dj < p.days.size(); ++dj)
      n += dj != di && week(dj) != week(di) && weekday(dj) == weekday(di) && serves(t, dj);
    return n;
  }
  // How badly a duty on this day fits the teacher's weekdays in the other weeks.
  int pattern(std::size_t t, std::size_t di) const {
    if (fixed_weekdays()) return int(p.weeks) - 1 - other_weeks_on(t, di);
    return varied_weekdays() ? other_weeks_on(t, di) : 0;
  }
  void put(std::size_t t, std::size_t di) {
    duty[t][di] = 1;
    ++total[t];
  }
  void take(std::size_t t, std::size_t di) {
    duty[t][di] = 0;
    --total[t];
  }
};

// With fixed weekdays: each weekday in turn takes whole teachers, one who can serve it in
// every week taking it in every week.
void plan_fixed_weekdays(State& s);
// With fixed weekdays, one move of the evening out: a teacher's new duties of one weekday
// go together to a teacher with at least two duties fewer for each of them, directly or
// along a chain of teachers each giving one weekday for another. False: none left.
bool even_out_weekday_once(State& s);
// Each week in turn, its new duties handed out again among the same teachers, as many to
// each, so that they fit the teachers' weekdays in the other weeks best. False: no week
// could be bettered.
bool fit_weekdays(State& s);

}  // namespace engine::duty
