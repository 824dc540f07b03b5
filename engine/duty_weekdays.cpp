// A teacher's weekdays over the cycle's weeks.
//
// With fixed weekdays (rotation "location") they are a rule: a teacher keeps duty on the
// same weekdays in every week. Filling the weeks one after the other cannot keep it, since
// the first week's choice must fit every later week, so the weekdays are planned first: a
// teacher takes a weekday only as a whole, in every week at once, and only where it is a
// candidate (or keeps a fixed duty) in every week. The evening out then moves whole weekdays
// too. What the plan cannot place (locks that differ between weeks, too few whole teachers)
// is filled day by day afterwards, the only place where the rule can bend.
//
// With varied weekdays the weeks are filled one after the other and then each week's new
// duties are handed out again, as a minimum-cost flow, among the same teachers (as many
// duties to each) with the cost of a duty the number of other weeks in which the teacher
// keeps that weekday. The same flow, with the cost the number of other weeks in which it
// does not, tidies what the plan left for the fixed weekdays.
//
// Invariants kept by every step here: at most one duty per teacher-day; the teachers'
// totals change only by the evening out, whose every move lowers their sum of squares; on
// every day a marked teacher serves only when every free teacher of a lower mark serves.
#include <algorithm>
#include <limits>
#include <tuple>

#include "engine/duty_state.h"

namespace engine::duty {
namespace {

std::map<std::int64_t, std::vector<std::size_t>> days_by_weekday(const State& s) {
  std::map<std::int64_t, std::vector<std::size_t>> out;
  for (std::size_t di = 0; di < s.p.days.size(); ++di) out[s.weekday(di)].push_back(di);
  return out;
}

// A teacher's standing on one weekday over all weeks.
struct Whole {
  bool able = false;  // a candidate, free, or held by a fixed duty in every week
  int mark = 0;       // the worst mark of the weeks it would serve
  int takes = 0;      // the weeks it would take an open place in
  int fixed = 0;      // the weeks a fixed duty already holds
  std::int64_t spread = 0;
};

Whole whole(const State& s, std::size_t t, const std::vector<std::size_t>& days) {
  Whole w;
  for (std::size_t di : days) {
    if (s.busy[t][di]) {
      ++w.fixed;
      continue;
    }
    const int m = s.mark(t, di);
    if (m < 0 || s.duty[t][di]) return {};
    w.mark = std::max(w.mark, m);
    w.spread += s.spread(t, di);
    ++w.takes;
  }
  w.able = w.takes > 0;
  return w;
}

// Minimum-cost flow by shortest augmenting paths; the graphs here are one week's
// teachers and days, a few hundred nodes.
class Flow {
 public:
  explicit Flow(int nodes) : out_(std::size_t(nodes)) {}
  int add(int from, int to, int cap, int cost) {
    out_[std::size_t(from)].push_back(int(edges_.size()));
    edges_.push_back({to, cap, cost});
    out_[std::size_t(to)].push_back(int(edges_.size()));
    edges_.push_back({from, 0, -cost});
    return int(edges_.size()) - 2;
  }
  bool used(int edge) const { return edges_[std::size_t(edge)].cap == 0; }
  // The least cost of sending `want` units, or -1 when they cannot all be sent.
  long send(int source, int sink, int want) {
    const long inf = std::numeric_limits<long>::max();
    long cost = 0;
    for (; want > 0; --want) {
      std::vector<long> dist(out_.size(), inf);
      std::vector<int> via(out_.size(), -1);
      std::vector<char> queued(out_.size(), 0);
      std::vector<int> queue{source};
      dist[std::size_t(source)] = 0;
      for (std::size_t qi = 0; qi < queue.size(); ++qi) {  // Bellman-Ford by a queue
        const int u = queue[qi];
        queued[std::size_t(u)] = 0;
        for (int id : out_[std::size_t(u)]) {
          const Edge& e = edges_[std::size_t(id)];
          if (e.cap > 0 && dist[std::size_t(u)] + e.cost < dist[std::size_t(e.to)]) {
            dist[std::size_t(e.to)] = dist[std::size_t(u)] + e.cost;
            via[std::size_t(e.to)] = id;
            if (!queued[std::size_t(e.to)]) queued[std::size_t(e.to)] = 1, queue.push_back(e.to);
          }
        }
      }
      if (dist[std::size_t(sink)] == inf) return -1;
      for (int v = sink; v != source;) {
        const int id = via[std::size_t(v)];
        --edges_[std::size_t(id)].cap;
        ++edges_[std::size_t(id ^ 1)].cap;
        v = edges_[std::size_t(id ^ 1)].to;
      }
      cost += dist[std::size_t(sink)];
    }
    return cost;
  }

 private:
  struct Edge {
    int to, cap, cost;
  };
  std::vector<Edge> edges_;
  std::vector<std::vector<int>> out_;
};

// One week's new duties handed out again; true when they now fit better.
bool fit_week(State& s, std::int64_t week) {
  const std::size_t nt = s.cand.size();
  std::vector<std::size_t> days;
  for (std::size_t di = 0; di < s.p.days.size(); ++di)
    if (s.week(di) == week) days.push_back(di);
  // Only the duties of a day's worst mark move: a teacher of a lower mark leaving would
  // stand idle beside a worse-marked one.
  std::vector<int> top(days.size(), -1);
  for (std::size_t k = 0; k < days.size(); ++k)
    for (std::size_t t = 0; t < nt; ++t)
      if (s.duty[t][days[k]]) top[k] = std::max(top[k], s.mark(t, days[k]));
  auto movable = [&](std::size_t t, std::size_t k) { return s.duty[t][days[k]] && s.mark(t, days[k]) == top[k]; };
  const int source = 0, sink = 1, first_day = 2, first_teacher = first_day + int(days.size());
  Flow flow(first_teacher + int(nt));
  std::vector<int> place(days.size(), 0), own(nt, 0);
  long now = 0;
  for (std::size_t k = 0; k < days.size(); ++k)
    for (std::size_t t = 0; t < nt; ++t)
      if (movable(t, k)) ++place[k], ++own[t], now += s.pattern(t, days[k]);
  int cells = 0;
  for (std::size_t k = 0; k < days.size(); ++k) {
    flow.add(first_day + int(k), sink, place[k], 0);
    cells += place[k];
  }
  if (cells == 0) return false;
  std::vector<std::tuple<std::size_t, std::size_t, int>> offers;  // teacher, day, edge
  for (std::size_t t = 0; t < nt; ++t) {
    if (own[t] == 0) continue;
    flow.add(source, first_teacher + int(t), own[t], 0);
    for (std::size_t k = 0; k < days.size(); ++k) {
      const std::size_t di = days[k];
      if (s.busy[t][di] || s.mark(t, di) != top[k] || (s.duty[t][di] && !movable(t, k))) continue;
      offers.emplace_back(t, di, flow.add(first_teacher + int(t), first_day + int(k), 1, s.pattern(t, di)));
    }
  }
  const long best = flow.send(source, sink, cells);
  if (best < 0 || best >= now) return false;
  for (std::size_t k = 0; k < days.size(); ++k)
    for (std::size_t t = 0; t < nt; ++t)
      if (movable(t, k)) s.duty[t][days[k]] = 0;
  for (auto& [t, di, edge] : offers)
    if (flow.used(edge)) s.duty[t][di] = 1;
  return true;
}

}  // namespace

void plan_fixed_weekdays(State& s) {
  const std::size_t nt = s.cand.size();
  const auto weekdays = days_by_weekday(s);
  // Scarcest weekday first: fewest whole teachers for the places it opens in a week.
  std::vector<std::pair<std::int64_t, std::int64_t>> order;  // (supply, need) per weekday, by weekday
  std::vector<std::int64_t> keys;
  for (auto& [wd, days] : weekdays) {
    std::int64_t supply = 0, need = 0;
    for (std::size_t t = 0; t < nt; ++t) supply += whole(s, t, days).able;
    for (std::size_t di : days) need = std::max(need, s.open[di]);
    order.push_back({supply, need});
    keys.push_back(wd);
  }
  std::vector<std::size_t> by_scarcity(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) by_scarcity[i] = i;
  std::stable_sort(by_scarcity.begin(), by_scarcity.end(), [&](std::size_t a, std::size_t b) {
    return order[a].first * std::max<std::int64_t>(1, order[b].second) <
           order[b].first * std::max<std::int64_t>(1, order[a].second);
  });
  for (std::size_t i : by_scarcity) {
    const std::vector<std::size_t>& days = weekdays.at(keys[i]);
    // Within a mark, a teacher whose fixed duty already holds the weekday in some week
    // first (the others would leave it alone there), then the fewest duties so far.
    std::vector<std::tuple<int, int, std::int64_t, std::int64_t, std::int64_t, std::size_t>> keyed;
    for (std::size_t t = 0; t < nt; ++t)
      if (Whole w = whole(s, t, days); w.able)
        keyed.emplace_back(w.mark, w.fixed > 0 ? 0 : 1, s.total[t], -w.spread, s.p.teachers[t].id, t);
    std::sort(keyed.begin(), keyed.end());
    for (const auto& k : keyed) {
      const std::size_t t = std::get<5>(k);
      bool room = true;
      for (std::size_t di : days) room &= s.busy[t][di] || s.open[di] > 0;
      if (!room) continue;
      for (std::size_t di : days)
        if (!s.busy[t][di]) s.put(t, di), --s.open[di];
    }
  }
}

bool even_out_weekday_once(State& s) {
  const std::size_t nt = s.cand.size();
  const auto weekdays = days_by_weekday(s);
  // A teacher's new duties of one weekday, when no fixed duty holds that weekday.
  auto handing = [&](std::size_t t, const std::vector<std::size_t>& days) {
    std::vector<std::size_t> moving;
    for (std::size_t di : days) {
      if (s.busy[t][di]) return std::vector<std::size_t>{};
      if (s.duty[t][di]) moving.push_back(di);
    }
    return moving;
  };
  auto can_take = [&](std::size_t to, std::size_t from, const std::vector<std::size_t>& days,
                      const std::vector<std::size_t>& moving) {
    for (std::size_t di : days)
      if (s.serves(to, di)) return false;
    for (std::size_t di : moving)
      if (const int m = s.mark(to, di); m < 0 || m > s.mark(from, di)) return false;
    return true;
  };
  std::vector<std::size_t> by_total(nt);
  for (std::size_t t = 0; t < nt; ++t) by_total[t] = t;
  std::sort(by_total.begin(), by_total.end(), [&](std::size_t a, std::size_t b) { return s.total[a] > s.total[b]; });
  // A chain of hand-overs of k days each, from a teacher with many duties through others
  // who give one weekday for another, to one with at least 2k fewer: only its ends' totals
  // change. A teacher reached from one with more duties leads nowhere better of its own,
  // so each k needs one sweep.
  for (std::int64_t k = 1; k <= s.p.weeks; ++k) {
    std::vector<char> seen(nt, 0);
    std::vector<std::size_t> parent(nt, nt);
    std::vector<std::vector<std::size_t>> taken(nt);
    for (std::size_t hi : by_total) {
      if (seen[hi]) continue;
      seen[hi] = 1;
      std::vector<std::size_t> queue{hi};
      std::size_t found = nt;
      for (std::size_t qi = 0; qi < queue.size() && found == nt; ++qi) {
        const std::size_t x = queue[qi];
        for (auto& [wd, days] : weekdays) {
          const std::vector<std::size_t> moving = handing(x, days);
          if (std::int64_t(moving.size()) != k) continue;
          for (std::size_t y = 0; y < nt && found == nt; ++y) {
            if (seen[y] || !can_take(y, x, days, moving)) continue;
            seen[y] = 1, parent[y] = x, taken[y] = moving;
            queue.push_back(y);
            if (s.total[y] + 2 * k <= s.total[hi]) found = y;
          }
          if (found != nt) break;
        }
      }
      if (found == nt) continue;
      for (std::size_t y = found; y != hi; y = parent[y])
        for (std::size_t di : taken[y]) s.take(parent[y], di), s.put(y, di);
      return true;
    }
  }
  return false;
}

bool fit_weekdays(State& s) {
  if (!s.fixed_weekdays() && !s.varied_weekdays()) return false;
  bool better = false;
  for (std::int64_t w = 0; w < s.p.weeks; ++w) better |= fit_week(s, w);
  return better;
}

}  // namespace engine::duty
