#include "engine/sat_timetable.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <functional>
#include <set>

#include <cadical.hpp>

#include "engine/sat_cardinality.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

class Stopper : public CaDiCaL::Terminator {
 public:
  explicit Stopper(const SatLimits& l) : limits_(l) {}
  bool terminate() override {
    return (limits_.stop && limits_.stop->load(std::memory_order_relaxed)) || Clock::now() >= limits_.deadline;
  }

 private:
  const SatLimits& limits_;
};

// What a placement occupies, as (owner key, literal) rows sorted by key: one key per
// class, group, division, teacher or classroom and hour.
enum Kind : int64_t { kWhole, kGroup, kDivision, kTeacher, kRoom, kKinds };

int64_t key_of(Kind k, int64_t id, int hour) { return (id * kKinds + k) * kHours + hour; }
Kind kind_of(int64_t key) { return Kind((key / kHours) % kKinds); }
int64_t id_of(int64_t key) { return key / kHours / kKinds; }
int hour_of(int64_t key) { return int(key % kHours); }

// Thrown while writing the encoding once the search is over: a large school's encoding
// takes long to write, and the answer must not wait for it.
struct Stopped {};

}  // namespace

// Named, not anonymous: the session (sat_timetable.h) keeps its solver in one.
namespace sat_encoding {

struct Encoder {
  const Model& m;
  sat::Clauses& c;
  const SatLimits& limits;
  // The partial mode: a block may stay off the grid (its `off` variable), the teachers'
  // day minimums do not bind, and a class or teacher with more hours than it can be
  // given must leave at least the difference off.
  bool partial = false;
  long checks = 0;
  std::vector<int> off;  // per block, partial mode only
  // The hours that must stay off, by class or teacher, each with the units it covers.
  std::vector<std::pair<long, std::set<int>>> shortfalls;

  void check() {
    if ((++checks & 1023) == 0 && Stopper(limits).terminate()) throw Stopped{};
  }

  std::vector<std::vector<int>> x;  // per block, one variable per start of its domain

  std::map<long, std::vector<std::array<int, kDays>>> unit_day;  // per unit, block and day: the block is on it

  std::map<std::pair<int, int>, std::vector<int>> busy_of_teacher;  // (teacher, hour) -> blocks there

  int or_of(const std::vector<int>& lits) { return lits.size() == 1 ? lits[0] : c.any_of(lits); }

  // A variable per teacher and school hour that must hold where the teacher has a free
  // hour between two busy ones, on days of three school hours or more (as the audit
  // counts them). Only that direction is written: a count of them bounds the gaps.
  std::vector<int> gap_hours() {
    std::map<int, int> busy_var;
    std::vector<int> gaps;
    for (size_t t = 0; t < m.teacher_ids.size(); ++t)
      for (int d = 0; d < kDays; ++d) {
        std::vector<int> hours;
        for (int p = 0; p < 100; ++p)
          if (p < 64 ? (m.school_lo[size_t(d)] >> p) & 1 : (m.school_hi[size_t(d)] >> (p - 64)) & 1)
            hours.push_back(d * 100 + p);
        if (hours.size() < 3) continue;
        std::vector<int> busy;  // 0: never busy then
        for (int h : hours) {
          auto it = busy_of_teacher.find({int(t), h});
          busy.push_back(it == busy_of_teacher.end() ? 0 : or_of(it->second));
        }
        if (std::all_of(busy.begin(), busy.end(), [](int v) { return v == 0; })) continue;
        const size_t n = hours.size();
        // before[k]: busy at some hour before k; after[k]: at some hour after k.
        std::vector<int> before(n, 0), after(n, 0);
        for (size_t k = 1; k < n; ++k) {
          before[k] = c.fresh();
          if (busy[k - 1]) c.add({-busy[k - 1], before[k]});
          if (before[k - 1]) c.add({-before[k - 1], before[k]});
        }
        for (size_t k = n - 1; k-- > 0;) {
          after[k] = c.fresh();
          if (busy[k + 1]) c.add({-busy[k + 1], after[k]});
          if (after[k + 1]) c.add({-after[k + 1], after[k]});
        }
        for (size_t k = 1; k + 1 < n; ++k) {
          int g = c.fresh();
          std::vector<int> clause{-before[k], -after[k], g};
          if (busy[k]) clause.push_back(busy[k]);
          c.add(clause);
          gaps.push_back(g);
        }
      }
    return gaps;
  }
  int day_of(const Unit& u, int i, int d) { return unit_day[&u - m.units.data()][size_t(i)][size_t(d)]; }

  void blocks() {
    x.resize(m.blocks.size());
    for (size_t b = 0; b < m.blocks.size(); ++b) {
      check();
      for (size_t i = 0; i < m.blocks[b].starts.size(); ++i) x[b].push_back(c.fresh());
      std::vector<int> one = x[b];
      if (partial) {
        off.push_back(c.fresh());
        one.push_back(off.back());
      }
      c.add(one);
      c.at_most_one(one);
    }
  }

  // The blocks of a unit more than its gap apart: within any window of gap + 1 days at
  // most one of them.
  void unit_days() {
    for (const Unit& u : m.units) {
      check();
      if (u.free_days || u.block_count < 2) continue;
      std::vector<std::array<int, kDays>> day(size_t(u.block_count));
      for (int i = 0; i < u.block_count; ++i) {
        const int b = u.first_block + i;
        std::array<std::vector<int>, kDays> on;
        for (size_t k = 0; k < m.blocks[size_t(b)].starts.size(); ++k)
          on[size_t(m.blocks[size_t(b)].starts[k] / 100)].push_back(x[size_t(b)][k]);
        for (int d = 0; d < kDays; ++d) day[size_t(i)][size_t(d)] = on[size_t(d)].empty() ? 0 : or_of(on[size_t(d)]);
      }
      unit_day[&u - m.units.data()] = day;
      for (int d = 0; d < kDays; ++d) {
        std::vector<int> window;
        for (int i = 0; i < u.block_count; ++i)
          for (int e = d; e <= std::min(kDays - 1, d + u.min_gap); ++e)
            if (day[size_t(i)][size_t(e)]) window.push_back(day[size_t(i)][size_t(e)]);
        c.at_most_one(window);
      }
    }
    // Blocks of one unit with one length and one domain can trade places: only the order
    // of their days by block number is kept, which cuts the copies of every timetable.
    for (const Unit& u : m.units) {
      if (u.free_days) continue;
      for (int i = 0; i + 1 < u.block_count; ++i) {
        const Block& a = m.blocks[size_t(u.first_block + i)];
        const Block& b = m.blocks[size_t(u.first_block + i + 1)];
        if (a.len != b.len || a.starts != b.starts) continue;
        for (int d = 0; d < kDays; ++d) {
          if (!day_of(u, i + 1, d)) continue;
          std::vector<int> clause{-day_of(u, i + 1, d)};
          for (int e = 0; e < d; ++e)
            if (day_of(u, i, e)) clause.push_back(day_of(u, i, e));
          c.add(clause);
        }
      }
    }
    for (const Unit& u : m.units)
      for (int h : u.kept) {
        std::vector<int> cover;
        for (int b = u.first_block; b < u.first_block + u.block_count; ++b)
          for (size_t k = 0; k < m.blocks[size_t(b)].starts.size(); ++k) {
            int s = m.blocks[size_t(b)].starts[k];
            if (s <= h && h < s + m.blocks[size_t(b)].len) cover.push_back(x[size_t(b)][k]);
          }
        c.add(cover);
      }
  }

  void hours() {
    std::vector<std::pair<int64_t, int>> rows;
    std::vector<int> division_class(size_t(m.divisions), -1);
    for (size_t b = 0; b < m.blocks.size(); ++b) {
      const Block& blk = m.blocks[b];
      const Unit& u = m.units[size_t(blk.unit)];
      std::set<int> whole;
      for (const Seat& s : u.seats)
        if (s.group < 0) whole.insert(s.cls);
        else division_class[size_t(s.division)] = s.cls;
      for (size_t k = 0; k < blk.starts.size(); ++k)
        for (int h = blk.starts[k]; h < blk.starts[k] + blk.len; ++h) {
          const int lit = x[b][k];
          for (int cls : whole) rows.push_back({key_of(kWhole, cls, h), lit});
          for (const Seat& s : u.seats)
            if (s.group >= 0) {
              rows.push_back({key_of(kGroup, s.group, h), lit});
              rows.push_back({key_of(kDivision, s.division, h), lit});
            }
          for (int t : u.teachers) rows.push_back({key_of(kTeacher, t, h), lit});
          for (int r : u.rooms) rows.push_back({key_of(kRoom, r, h), lit});
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // A class hour holds one whole-class block or, instead, its divisions' groups.
    std::map<std::pair<int, int>, std::vector<int>> class_hour;  // (class, hour) -> items
    std::map<std::pair<int, int>, std::vector<int>> teacher_hour;
    for (size_t i = 0; i < rows.size();) {
      check();
      size_t j = i;
      std::vector<int> lits;
      for (; j < rows.size() && rows[j].first == rows[i].first; ++j) lits.push_back(rows[j].second);
      const int64_t key = rows[i].first;
      const int id = int(id_of(key)), h = hour_of(key);
      switch (kind_of(key)) {
        case kWhole: {
          auto& items = class_hour[{id, h}];
          items.insert(items.end(), lits.begin(), lits.end());
          break;
        }
        case kDivision: class_hour[{division_class[size_t(id)], h}].push_back(or_of(lits)); break;
        case kTeacher: teacher_hour[{id, h}] = lits; c.at_most_one(lits); break;
        default: c.at_most_one(lits); break;
      }
      i = j;
    }
    for (auto& [key, items] : class_hour) {
      check();
      c.at_most_one(items);
    }
    busy_of_teacher = teacher_hour;
    exact_weeks(class_hour, teacher_hour);
    teacher_rules(teacher_hour);
  }

  // A class (of whole-class lessons only) or a teacher with as many hours to hold as
  // hours it can be given is busy at every one of them.
  void exact_weeks(const std::map<std::pair<int, int>, std::vector<int>>& class_hour,
                   const std::map<std::pair<int, int>, std::vector<int>>& teacher_hour) {
    std::vector<long> class_load(size_t(m.classes), 0), teacher_load(m.teacher_ids.size(), 0);
    std::vector<bool> grouped(size_t(m.classes), false);
    for (const Block& blk : m.blocks) {
      const Unit& u = m.units[size_t(blk.unit)];
      std::set<int> whole;
      for (const Seat& s : u.seats)
        if (s.group < 0) whole.insert(s.cls);
        else grouped[size_t(s.cls)] = true;
      for (int cls : whole) class_load[size_t(cls)] += blk.len;
      for (int t : u.teachers) teacher_load[size_t(t)] += blk.len;
    }
    std::vector<long> class_cover(size_t(m.classes), 0), teacher_cover(m.teacher_ids.size(), 0);
    for (auto& [key, items] : class_hour) ++class_cover[size_t(key.first)];
    for (auto& [key, lits] : teacher_hour) ++teacher_cover[size_t(key.first)];
    auto of_class = [&](int cls) {
      return [&, cls](const Unit& u) {
        return std::any_of(u.seats.begin(), u.seats.end(), [&](const Seat& s) { return s.cls == cls; });
      };
    };
    auto of_teacher = [](int t) {
      return [t](const Unit& u) { return std::find(u.teachers.begin(), u.teachers.end(), t) != u.teachers.end(); };
    };
    // In the partial mode a full week is full only while none of its blocks is off; one
    // with more hours than it can hold leaves the difference off.
    std::map<int, int> class_full, teacher_full;  // the literal that leaves it full; 0: none needed
    for (int cls = 0; cls < m.classes; ++cls) {
      if (grouped[size_t(cls)]) continue;
      const long over = class_load[size_t(cls)] - class_cover[size_t(cls)];
      if (partial) leave_off(over, of_class(cls));
      if (over == 0) class_full[cls] = partial ? some_off(of_class(cls)) : 0;
    }
    for (size_t t = 0; t < m.teacher_ids.size(); ++t) {
      const long over = teacher_load[t] - teacher_cover[t];
      if (partial) leave_off(over, of_teacher(int(t)));
      if (over == 0) teacher_full[int(t)] = partial ? some_off(of_teacher(int(t))) : 0;
    }
    auto busy_unless = [&](std::vector<int> lits, int full) {
      if (full) lits.push_back(full);
      c.add(lits);
    };
    for (auto& [key, items] : class_hour)
      if (auto it = class_full.find(key.first); it != class_full.end()) busy_unless(items, it->second);
    for (auto& [key, lits] : teacher_hour)
      if (auto it = teacher_full.find(key.first); it != teacher_full.end()) busy_unless(lits, it->second);
  }

  // A variable that holds when a block of the units `of` picks is off.
  int some_off(const std::function<bool(const Unit&)>& of) {
    std::vector<int> lits;
    for (size_t b = 0; b < m.blocks.size(); ++b)
      if (of(m.units[size_t(m.blocks[b].unit)])) lits.push_back(off[b]);
    return lits.empty() ? 0 : c.any_of(lits);
  }

  // One off variable per hour of each block, so that a count of them counts hours.
  std::vector<int> off_hours(const std::function<bool(const Unit&)>& of) {
    std::vector<int> lits;
    for (size_t b = 0; b < m.blocks.size(); ++b)
      if (of(m.units[size_t(m.blocks[b].unit)]))
        for (int k = 0; k < m.blocks[b].len; ++k) lits.push_back(off[b]);
    return lits;
  }

  // At least `hours` of the blocks of the units `of` picks stay off (none when `hours` is
  // not positive): implied by the hours' at-most-one rules, but a solver sees a count
  // there only by trying every way to fit the blocks in.
  void leave_off(long hours, const std::function<bool(const Unit&)>& of) {
    if (hours <= 0) return;
    std::vector<int> at_least = c.count(off_hours(of), int(hours));
    if (long(at_least.size()) < hours) c.add(std::vector<int>{});
    else c.add({at_least[size_t(hours - 1)]});
    std::set<int> units;
    for (size_t u = 0; u < m.units.size(); ++u)
      if (of(m.units[u])) units.insert(int(u));
    shortfalls.push_back({hours, std::move(units)});
  }

  void teacher_rules(const std::map<std::pair<int, int>, std::vector<int>>& teacher_hour) {
    std::vector<std::array<std::vector<int>, kDays>> on_day(m.teacher_ids.size());
    for (size_t b = 0; b < m.blocks.size(); ++b)
      for (int t : m.units[size_t(m.blocks[b].unit)].teachers)
        for (size_t k = 0; k < m.blocks[b].starts.size(); ++k)
          on_day[size_t(t)][size_t(m.blocks[b].starts[k] / 100)].push_back(x[b][k]);
    for (size_t t = 0; t < m.teacher_ids.size(); ++t) {
      check();
      TeacherLimits lim = m.teacher_limits[t];
      if (partial) lim.daily_min = lim.min_days = -1;
      const bool hour_rules = lim.daily_max >= 0 || lim.daily_min >= 0;
      const bool day_rules = lim.daily_min >= 0 || lim.min_days >= 0 || lim.max_days >= 0 || lim.no_consecutive_days;
      if (!hour_rules && !day_rules) continue;
      std::array<int, kDays> busy_day{};
      std::vector<int> days;
      for (int d = 0; d < kDays; ++d) {
        if (on_day[t][size_t(d)].empty()) continue;
        busy_day[size_t(d)] = or_of(on_day[t][size_t(d)]);
        days.push_back(busy_day[size_t(d)]);
        if (!hour_rules) continue;
        std::vector<int> busy;
        for (auto it = teacher_hour.lower_bound({int(t), d * 100}); it != teacher_hour.end() &&
                                                                   it->first.first == int(t) && it->first.second < d * 100 + 100;
             ++it)
          busy.push_back(or_of(it->second));
        const int cap = std::max(lim.daily_max + 1, lim.daily_min);
        std::vector<int> at_least = c.count(busy, cap);
        if (lim.daily_max >= 0 && int(at_least.size()) > lim.daily_max) c.add({-at_least[size_t(lim.daily_max)]});
        if (lim.daily_min >= 0) {
          if (int(at_least.size()) < lim.daily_min) c.add({-busy_day[size_t(d)]});
          else c.add({-busy_day[size_t(d)], at_least[size_t(lim.daily_min - 1)]});
        }
      }
      if (lim.no_consecutive_days)
        for (int d = 0; d + 1 < kDays; ++d)
          if (busy_day[size_t(d)] && busy_day[size_t(d + 1)]) c.add({-busy_day[size_t(d)], -busy_day[size_t(d + 1)]});
      if (lim.min_days < 0 && lim.max_days < 0) continue;
      std::vector<int> at_least = c.count(days, std::max(lim.min_days, lim.max_days + 1));
      // Every teacher in the model teaches something, so its fewest days bind.
      if (lim.min_days >= 0) {
        if (int(at_least.size()) < lim.min_days) c.add(std::vector<int>{});
        else c.add({at_least[size_t(lim.min_days - 1)]});
      }
      if (lim.max_days >= 0 && int(at_least.size()) > lim.max_days) c.add({-at_least[size_t(lim.max_days)]});
    }
  }
};

// The solver with the hard rules written in and the first guesses set.
struct Written {
  CaDiCaL::Solver solver;
  sat::Clauses clauses{solver};
  Encoder enc;
  Written(const Model& m, const std::vector<int>& hint, uint64_t seed, const SatLimits& limits, bool partial = false,
          bool expect_found = false, Elimination elimination = Elimination::Full)
      : enc{m, clauses, limits, partial, 0, {}, {}, {}, {}, {}} {
    if (expect_found) solver.configure("sat");
    // Variable elimination goes over the clauses again at each turn of a session: on a
    // 30-class school whose chains stall a rule short a turn of 1,400 conflicts took 11 s
    // with it and 3 s without. Its early rounds cost a tight full week of thousands of
    // placements about as much as the rest of its search (found after 2.0-2.3 s with them,
    // 0.7-1.2 s without, on most solver seeds), while the weeks whose search runs long are
    // found sooner with it: one round after some ten thousand conflicts keeps both.
    if (elimination == Elimination::Off) solver.set("elim", 0);
    if (elimination == Elimination::Late) {
      solver.set("elimrounds", 1);
      solver.set("elimint", 10000);
    }
    solver.set("quiet", 1);
    solver.set("seed", int(seed % uint64_t(INT_MAX)));
    // Aux variables guess false too: most of them stand for a block at an hour.
    solver.set("phase", 0);
    enc.blocks();
    enc.unit_days();
    enc.hours();
    for (size_t b = 0; b < m.blocks.size() && b < hint.size(); ++b) {
      if (partial) solver.phase(hint[b] < 0 ? enc.off[b] : -enc.off[b]);
      if (hint[b] < 0) continue;
      const auto& st = m.blocks[b].starts;
      auto it = std::lower_bound(st.begin(), st.end(), hint[b]);
      if (it != st.end() && *it == hint[b]) solver.phase(enc.x[b][size_t(it - st.begin())]);
    }
  }

  std::vector<int> starts(const Model& m) {
    std::vector<int> out(m.blocks.size(), -1);
    for (size_t b = 0; b < m.blocks.size(); ++b)
      for (size_t k = 0; k < enc.x[b].size(); ++k)
        if (solver.val(enc.x[b][k]) > 0) out[b] = m.blocks[b].starts[k];
    return out;
  }
};

}  // namespace sat_encoding

using sat_encoding::Encoder;
using sat_encoding::Written;

SatSession::SatSession(const Model& m, uint64_t seed, bool expect_found, Elimination elimination)
    : m_(m), seed_(seed), expect_found_(expect_found), elimination_(elimination) {}

SatSession::~SatSession() = default;

bool SatSession::write(const std::vector<int>& hint, const SatLimits& limits) {
  if (written_) return true;
  auto began = Clock::now();
  try {
    written_ = std::make_unique<Written>(m_, hint, seed_, limits, false, expect_found_, elimination_);
  } catch (const Stopped&) {
    return false;
  }
  build_seconds_ = std::chrono::duration<double>(Clock::now() - began).count();
  return true;
}

long SatSession::clauses() const { return written_ ? written_->clauses.clauses() : 0; }

SatAnswer SatSession::turn(const std::vector<int>& hint, long conflicts, const SatLimits& limits) {
  SatAnswer out;
  if (!write(hint, limits)) return out;
  Written& w = *written_;
  out.variables = w.clauses.vars();
  out.clauses = w.clauses.clauses();
  out.build_seconds = build_seconds_;
  if (conflicts >= 0) w.solver.limit("conflicts", int(std::min<long>(conflicts, INT_MAX)));
  Stopper stopper(limits);
  w.solver.connect_terminator(&stopper);
  const int rc = w.solver.solve();
  w.solver.disconnect_terminator();
  if (rc == 20) out.outcome = SatOutcome::Impossible;
  if (rc == 0 && conflicts >= 0 && !stopper.terminate()) out.outcome = SatOutcome::Paused;
  if (rc != 10) return out;
  out.outcome = SatOutcome::Found;
  out.starts = w.starts(m_);
  return out;
}

SatAnswer solve_hard_rules(const Model& m, const std::vector<int>& hint, uint64_t seed, const SatLimits& limits,
                           bool expect_found) {
  return SatSession(m, seed, expect_found).turn(hint, -1, limits);
}

CompactAnswer compact_by_hard_rules(const Model& m, const std::vector<int>& current, long gaps_before,
                                    long (*gaps_of)(const Model&, const std::vector<int>&), uint64_t seed,
                                    const SatLimits& limits) {
  CompactAnswer out;
  out.starts = current;
  out.gaps = gaps_before;
  if (gaps_before <= 0) {
    out.proved = true;
    return out;
  }
  if (gaps_before > kMostGapsCounted) return out;
  std::unique_ptr<Written> written;
  try {
    written = std::make_unique<Written>(m, current, seed, limits);
  } catch (const Stopped&) {
    return out;
  }
  Written& w = *written;
  std::vector<int> at_least = w.clauses.count(w.enc.gap_hours(), int(gaps_before));
  Stopper stopper(limits);
  w.solver.connect_terminator(&stopper);
  while (out.gaps > 0) {
    // At most one gap hour fewer than the best so far.
    w.solver.assume(-at_least[size_t(out.gaps - 1)]);
    const int rc = w.solver.solve();
    if (rc == 20) out.proved = true;
    if (rc != 10) break;
    std::vector<int> found = w.starts(m);
    long gaps = gaps_of(m, found);
    if (gaps >= out.gaps) break;  // cannot be: the count bounds the gaps from above
    out.gaps = gaps;
    out.starts = std::move(found);
  }
  if (out.gaps == 0) out.proved = true;
  w.solver.disconnect_terminator();
  return out;
}

namespace {

long unplaced_hours(const Model& m, const std::vector<int>& starts) {
  long n = 0;
  for (size_t b = 0; b < starts.size(); ++b) n += starts[b] < 0 ? m.blocks[b].len : 0;
  return n;
}

// Hours no timetable can place: the blocks without a start, and the shortfalls of classes
// and teachers that share no unit (so that no hour counts twice), the largest first.
long fewest_unplaced(const Model& m, const Encoder& enc) {
  long forced = 0;
  std::set<int> taken;
  for (const Block& b : m.blocks)
    if (b.starts.empty()) {
      forced += b.len;
      taken.insert(b.unit);
    }
  auto shortfalls = enc.shortfalls;
  std::sort(shortfalls.begin(), shortfalls.end(), [](auto& a, auto& b) { return a.first > b.first; });
  long bound = forced;
  for (const auto& [hours, units] : shortfalls) {
    if (std::any_of(units.begin(), units.end(), [&](int u) { return taken.count(u); })) continue;
    bound += hours;
    taken.insert(units.begin(), units.end());
  }
  return bound;
}

}  // namespace

PartialAnswer place_most_by_hard_rules(const Model& m, const std::vector<int>& hint, uint64_t seed,
                                       const SatLimits& limits) {
  PartialAnswer out;
  out.starts = hint;
  out.unplaced = unplaced_hours(m, hint);
  std::unique_ptr<Written> written;
  try {
    written = std::make_unique<Written>(m, hint, seed, limits, true);
  } catch (const Stopped&) {
    return out;
  }
  Written& w = *written;
  out.fewest = fewest_unplaced(m, w.enc);
  if (out.unplaced <= out.fewest) {
    out.proved = true;
    return out;
  }
  std::vector<int> at_least = w.clauses.count(w.enc.off_hours([](const Unit&) { return true; }), int(out.unplaced));
  auto take = [&](std::vector<int> found) {
    out.unplaced = unplaced_hours(m, found);
    out.starts = std::move(found);
  };
  // First straight for the least: only the blocks of the short classes and teachers off,
  // no more hours than their shortfalls. Where the shortfall is the only obstacle this is
  // a timetable search like a full solve's; otherwise it gives way, within half the
  // time, to placing one hour more at a time.
  {
    std::set<int> short_units;
    for (const auto& [hours, units] : w.enc.shortfalls) short_units.insert(units.begin(), units.end());
    SatLimits half = limits;
    half.deadline = Clock::now() + (limits.deadline - Clock::now()) / 2;
    Stopper stopper(half);
    w.solver.connect_terminator(&stopper);
    w.solver.assume(-at_least[size_t(out.fewest)]);
    for (size_t b = 0; b < m.blocks.size(); ++b)
      if (!short_units.count(m.blocks[b].unit) && !m.blocks[b].starts.empty()) w.solver.assume(-w.enc.off[b]);
    if (w.solver.solve() == 10) take(w.starts(m));
    w.solver.disconnect_terminator();
  }
  Stopper stopper(limits);
  w.solver.connect_terminator(&stopper);
  while (out.unplaced > out.fewest) {
    // At least one hour more placed than the best so far.
    w.solver.assume(-at_least[size_t(out.unplaced - 1)]);
    const int rc = w.solver.solve();
    if (rc == 20) out.proved = true;
    if (rc != 10) break;
    const long before = out.unplaced;
    take(w.starts(m));
    if (out.unplaced >= before) break;  // cannot be: the count bounds them from above
  }
  if (out.unplaced <= out.fewest) out.proved = true;
  w.solver.disconnect_terminator();
  return out;
}

}  // namespace engine
