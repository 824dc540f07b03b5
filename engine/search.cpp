#include "engine/search.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>

#include "engine/construct.h"
#include "engine/sat_timetable.h"
#include "engine/state.h"
#include "engine/turns.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRoundMoves = 4000;
constexpr int kPolishPatience = 60;  // rounds without a better answer before polishing stops

bool in_domain(const Block& b, int s) { return std::binary_search(b.starts.begin(), b.starts.end(), s); }

// The blocks a stream may move, and those of each class: the same for every stream, so
// worked out once and read by all.
struct Movable {
  std::vector<int> blocks;
  std::vector<std::vector<int>> of_class;

  explicit Movable(const Model& m) : of_class(size_t(m.classes)) {
    for (size_t b = 0; b < m.blocks.size(); ++b)
      if (m.blocks[b].starts.size() > 1) blocks.push_back(int(b));
    for (int b : blocks)
      for (const Seat& s : m.units[size_t(m.blocks[size_t(b)].unit)].seats) of_class[size_t(s.cls)].push_back(b);
  }
};

class Stream {
 public:
  Stream(const Model& m, const Movable& movable, uint64_t seed)
      : m_(m), state_(m), rng_(seed), movable_(movable.blocks), class_blocks_(movable.of_class) {}

  // Ejection chains first; what they leave unplaced goes where it costs least.
  void construct(const ConstructLimits& limits) {
    std::vector<int> built = construct_by_ejection(m_, rng_(), limits);
    for (size_t b = 0; b < built.size(); ++b)
      if (built[b] >= 0) state_.relocate(int(b), built[b]);
    state_.refresh();
    // Another stream has answered, or this build is given up (see search): placing the
    // rest would only hold up what comes next. The blocks left off break no rule of the
    // state, so outside the partial mode a grid with blocks left off is not remembered:
    // it would count as a timetable with nothing broken and win as a whole one.
    if (limits.called_off()) {
      if (m_.partial || every_block_stands()) remember();
      return;
    }
    std::vector<int> order(m_.blocks.size());
    for (size_t b = 0; b < order.size(); ++b) order[b] = int(b);
    std::vector<uint32_t> tie(order.size());
    for (auto& t : tie) t = uint32_t(rng_());
    // Fewest start hours first; a unit that ties up more classes and teachers goes earlier.
    auto weight = [&](int b) {
      const Unit& u = m_.units[m_.blocks[b].unit];
      return double(m_.blocks[b].starts.size()) / double(1 + u.seats.size() + u.teachers.size() + m_.blocks[b].len);
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      double wa = weight(a), wb = weight(b);
      return wa != wb ? wa < wb : tie[a] < tie[b];
    });
    for (int b : order) {
      const Block& blk = m_.blocks[b];
      if (blk.starts.empty() || state_.start(b) >= 0) continue;
      int given = blk.initial >= 0 ? blk.initial : blk.hint;
      if (given >= 0 && in_domain(blk, given)) {
        state_.relocate(b, given);
        state_.refresh();
        continue;
      }
      long best = -1;
      int best_s = blk.starts[0];
      size_t n = blk.starts.size();
      size_t tries = std::min<size_t>(n, 48);
      size_t offset = rng_() % n;
      for (size_t i = 0; i < tries; ++i) {
        int s = blk.starts[tries == n ? i : (offset + i * 7919) % n];
        state_.relocate(b, s);
        state_.refresh();
        long c = state_.cost();
        if (best < 0 || c < best || (c == best && rng_() % 2)) { best = c; best_s = s; }
      }
      state_.relocate(b, best_s);
      state_.refresh();
    }
    remember();
  }

  // Stops early once `stop` is set: another stream has answered.
  void run_round(double temperature_scale, const std::atomic<bool>& stop) {
    for (int i = 0; i < kRoundMoves && !movable_.empty(); ++i) {
      if (moves_ % 256 == 0) {
        if (stop.load(std::memory_order_relaxed)) return;
        rebuild_hot();
      }
      ++moves_;
      step(temperature_scale);
    }
  }

  // Back to an empty grid, then a fresh construction (its own draw of the chains).
  void restart(const ConstructLimits& limits) {
    for (size_t b = 0; b < m_.blocks.size(); ++b) state_.relocate(int(b), -1);
    state_.refresh();
    best_hard_ = -1;
    construct(limits);
  }

  // Takes over another stream's answer as its own place to search from.
  void adopt(const std::vector<int>& starts) {
    for (size_t b = 0; b < starts.size(); ++b)
      if (state_.start(int(b)) != starts[b]) state_.relocate(int(b), starts[b]);
    state_.refresh();
    remember();
  }

  const State& state() const { return state_; }
  bool has_best() const { return best_hard_ == 0; }
  bool every_block_stands() const {
    for (size_t b = 0; b < m_.blocks.size(); ++b)
      if (!m_.blocks[b].starts.empty() && state_.start(int(b)) < 0) return false;
    return true;
  }
  long best_soft() const { return best_soft_; }
  const std::vector<int>& best() const { return best_; }
  long best_hard() const { return best_hard_; }
  long moves_since_hard_better() const { return moves_ - hard_better_at_; }
  long moves() const { return moves_; }

 private:
  void rebuild_hot() {
    hot_.clear();
    if (state_.hard() == 0) return;
    for (int b : movable_)
      if (state_.violated(b)) hot_.push_back(b);
  }

  int pick_block() {
    if (!hot_.empty() && rng_() % 10 < 8) return hot_[rng_() % hot_.size()];
    return movable_[rng_() % movable_.size()];
  }

  double temperature() {
    // Cooling from a tenth of a broken rule's weight; each cycle starts warm again.
    constexpr long kCycle = 120000;
    double x = double(moves_ % kCycle) / kCycle;
    return kHardWeight * 0.5 * std::pow(0.01, x);
  }

  bool accept(long delta, double scale) {
    double t = temperature() * scale;
    return delta <= 0 || (t > 1e-9 && std::uniform_real_distribution<double>(0, 1)(rng_) < std::exp(-delta / t));
  }

  // Moves every block of a unit at once onto fresh days that keep the unit's spacing, so
  // a rigid pattern (three blocks a day apart) is not stuck waiting for single moves that
  // each break the spacing on the way.
  bool redistribute(int unit_index, double scale) {
    const Unit& u = m_.units[unit_index];
    if (u.free_days || u.block_count < 2) return false;
    std::array<int, kDays> days{0, 1, 2, 3, 4, 5, 6};
    std::shuffle(days.begin(), days.end(), rng_);
    // Kept blocks hold their days; the others take spaced days around them.
    std::vector<int> chosen, forced(u.block_count, -1);
    for (int i = 0; i < u.block_count; ++i)
      if (m_.blocks[u.first_block + i].starts.size() == 1) {
        forced[i] = m_.blocks[u.first_block + i].starts[0] / 100;
        chosen.push_back(forced[i]);
      }
    for (int d : days) {
      if (std::find(chosen.begin(), chosen.end(), d) != chosen.end()) continue;
      bool spaced = true;
      for (int e : chosen) spaced = spaced && std::abs(d - e) > u.min_gap;
      if (spaced) chosen.push_back(d);
      if (int(chosen.size()) == u.block_count) break;
    }
    if (int(chosen.size()) < u.block_count) return false;
    std::vector<int> target(u.block_count);
    std::vector<int> free_days(chosen.begin() + long(std::count_if(forced.begin(), forced.end(), [](int d) { return d >= 0; })),
                               chosen.end());
    std::shuffle(free_days.begin(), free_days.end(), rng_);
    for (int i = 0, next = 0; i < u.block_count; ++i) {
      const Block& blk = m_.blocks[u.first_block + i];
      int day = forced[i] >= 0 ? forced[i] : free_days[size_t(next++)];
      auto lo = std::lower_bound(blk.starts.begin(), blk.starts.end(), day * 100);
      auto hi = std::lower_bound(blk.starts.begin(), blk.starts.end(), day * 100 + 100);
      if (lo == hi) return false;
      target[i] = *(lo + long(rng_() % uint64_t(hi - lo)));
    }
    std::vector<int> before(u.block_count);
    long cost_before = state_.cost();
    for (int i = 0; i < u.block_count; ++i) {
      before[i] = state_.start(u.first_block + i);
      state_.relocate(u.first_block + i, target[i]);
    }
    state_.refresh();
    // Half the time each block then takes the cheapest hour of its new day: a unit that
    // must move as a whole rarely lands well on random hours everywhere at once.
    if (rng_() % 2)
      for (int i = 0; i < u.block_count; ++i) settle_on_day(u.first_block + i);
    if (!accept(state_.cost() - cost_before, scale)) {
      for (int i = 0; i < u.block_count; ++i) state_.relocate(u.first_block + i, before[i]);
      state_.refresh();
      return true;
    }
    if (state_.hard() <= best_hard_ && (state_.hard() < best_hard_ || state_.soft() < best_soft_)) remember();
    return true;
  }

  // Moves block b to the cheapest start on the day it stands on (ties go by chance).
  void settle_on_day(int b) {
    const Block& blk = m_.blocks[b];
    int day = state_.start(b) / 100;
    auto lo = std::lower_bound(blk.starts.begin(), blk.starts.end(), day * 100);
    auto hi = std::lower_bound(blk.starts.begin(), blk.starts.end(), day * 100 + 100);
    long best = -1;
    int best_s = state_.start(b), ties = 0;
    for (auto it = lo; it != hi; ++it) {
      state_.relocate(b, *it);
      state_.refresh();
      long c = state_.cost();
      if (best < 0 || c < best) { best = c; best_s = *it; ties = 1; }
      else if (c == best && rng_() % uint64_t(++ties) == 0) best_s = *it;
    }
    state_.relocate(b, best_s);
    state_.refresh();
  }

  // A start for block b on the given day: the same period when the domain has it, else
  // any of the day's starts; -1 when the day has none.
  int start_on_day(const Block& blk, int day, int period) {
    auto lo = std::lower_bound(blk.starts.begin(), blk.starts.end(), day * 100);
    auto hi = std::lower_bound(blk.starts.begin(), blk.starts.end(), day * 100 + 100);
    if (lo == hi) return -1;
    auto same = std::lower_bound(lo, hi, day * 100 + period);
    if (same != hi && *same == day * 100 + period && rng_() % 2) return *same;
    return *(lo + long(rng_() % uint64_t(hi - lo)));
  }

  // Two blocks of one unit trade days: the unit's spacing holds, so a unit whose days are
  // all but fixed (three blocks two days apart in a five-day week) can still reorder.
  bool swap_days(int b, double scale) {
    const Block& blk = m_.blocks[b];
    const Unit& u = m_.units[blk.unit];
    int c = u.first_block + int(rng_() % uint64_t(u.block_count));
    int sb = state_.start(b), sc = state_.start(c);
    if (c == b || sb < 0 || sc < 0 || sb / 100 == sc / 100) return false;
    int nb = start_on_day(blk, sc / 100, sb % 100), nc = start_on_day(m_.blocks[c], sb / 100, sc % 100);
    if (nb < 0 || nc < 0) return false;
    long before = state_.cost();
    state_.relocate(b, nb);
    state_.relocate(c, nc);
    state_.refresh();
    if (!accept(state_.cost() - before, scale)) {
      state_.relocate(b, sb);
      state_.relocate(c, sc);
      state_.refresh();
      return true;
    }
    if (state_.hard() <= best_hard_ && (state_.hard() < best_hard_ || state_.soft() < best_soft_)) remember();
    return true;
  }

  void step(double scale) {
    int b = pick_block();
    const Block& blk = m_.blocks[b];
    if (m_.units[blk.unit].block_count >= 2 && !m_.units[blk.unit].free_days) {
      uint64_t r = rng_() % 10;
      if (r < 2 && swap_days(b, scale)) return;
      if (r >= 2 && r < 4 && redistribute(blk.unit, scale)) return;
    }
    int old_s = state_.start(b);
    int s = blk.starts[rng_() % blk.starts.size()];
    int b2 = -1, old_s2 = -1;
    if (rng_() % 10 < 3) {
      const Unit& u = m_.units[blk.unit];
      const auto& peers = class_blocks_[u.seats[rng_() % u.seats.size()].cls];
      int c = peers[rng_() % peers.size()];
      const Block& other = m_.blocks[c];
      if (c != b && other.unit != blk.unit && other.len == blk.len && in_domain(other, old_s) &&
          in_domain(blk, state_.start(c))) {
        b2 = c;
        old_s2 = state_.start(c);
        s = old_s2;
      }
    }
    if (s == old_s) return;
    long before = state_.cost();
    state_.relocate(b, s);
    if (b2 >= 0) state_.relocate(b2, old_s);
    state_.refresh();
    if (!accept(state_.cost() - before, scale)) {
      state_.relocate(b, old_s);
      if (b2 >= 0) state_.relocate(b2, old_s2);
      state_.refresh();
      return;
    }
    if (state_.hard() <= best_hard_ && (state_.hard() < best_hard_ || state_.soft() < best_soft_)) remember();
  }

  void remember() {
    if (state_.hard() > best_hard_ && best_hard_ >= 0) return;
    if (state_.hard() < best_hard_ || best_hard_ < 0) hard_better_at_ = moves_;
    best_hard_ = state_.hard();
    best_soft_ = state_.soft();
    best_ = state_.starts();
  }

  const Model& m_;
  State state_;
  std::mt19937_64 rng_;
  const std::vector<int>& movable_;
  const std::vector<std::vector<int>>& class_blocks_;
  std::vector<int> hot_;
  std::vector<int> best_;
  long best_hard_ = -1, best_soft_ = 0;
  long moves_ = 0, hard_better_at_ = 0;
};

void check_kept_hours(const Model& m) {
  State fixed(m);
  for (size_t b = 0; b < m.blocks.size(); ++b)
    if (m.blocks[b].starts.size() == 1) fixed.relocate(int(b), m.blocks[b].starts[0]);
  fixed.refresh();
  if (fixed.hard_without_minimums() > 0) throw NoSolution("kept_hours_collide");
}

long gaps_of(const Model& m, const std::vector<int>& starts) {
  State s(m);
  for (size_t b = 0; b < starts.size(); ++b)
    if (starts[b] >= 0) s.relocate(int(b), starts[b]);
  s.refresh();
  return s.teacher_gaps();
}

// Where stream 0 is the one to find the timetable, the other streams run a few steps
// nicer than it (Linux keeps a niceness per thread), so where there are more streams than
// free cores it keeps its core instead of sharing it, while the others take what is left:
// on a school too large for the complete method from the start, from the start; on the
// others, once stream 0's chains first stall a few rules short of a timetable (see
// TurnSchedule::close: there its fresh chains find it, and beside equal streams took up
// to three times as long on a busy machine). Until then, and where they stall farther, the streams race as equals: any of
// them may be the one that finds it (the solver's streams find the tight full weeks,
// another stream's chains may build a timetable at once), and one that yielded there
// took up to twice as long on a busy machine.
void make_nicer(pid_t thread) {
  constexpr int kNicer = 5;
  errno = 0;
  const int now = getpriority(PRIO_PROCESS, id_t(thread));
  if (errno == 0) setpriority(PRIO_PROCESS, id_t(thread), std::min(19, now + kNicer));
}

// Moves the calling thread off core `busy` where it may run on another, keeping the cores
// it may run on as they were. A thread begins on the core of the thread that made it, and
// Linux left a stream that builds at once there beside stream 0 for tens of milliseconds
// (a build of a few hundredths of a second took twice as long); one that first waits is
// woken on an idle core.
void leave_core(int busy) {
  cpu_set_t allowed;
  if (busy < 0 || sched_getcpu() != busy || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  cpu_set_t elsewhere = allowed;
  CPU_CLR(busy, &elsewhere);
  if (CPU_COUNT(&elsewhere) > 0 && sched_setaffinity(0, sizeof elsewhere, &elsewhere) == 0)
    sched_setaffinity(0, sizeof allowed, &allowed);
}

// What the streams share: the best answer so far and when to stop.
struct Shared {
  std::mutex lock;
  int winner = -1;  // the stream whose answer `best` is
  std::vector<int> best;
  long best_soft = 0;
  long version = 0;  // rises with every better answer
  std::atomic<long> idle_rounds{0};
  std::atomic<bool> stop{false};
  std::atomic<bool> impossible{false};  // the complete method proved there is no timetable
  // Stream 0 wants the other streams' help; they wait on `wake` until then (or the end).
  std::atomic<bool> others_start{false};
  std::mutex wake_lock;
  std::condition_variable wake;
  std::vector<std::atomic<pid_t>> threads;  // each stream's thread, once it runs (see make_nicer)
  std::atomic<bool> yielded{false};
  // Stream 0's first build paused near a timetable: stream 1 runs fresh chains of its own
  // rather than the complete method.
  std::atomic<bool> chains_near{false};
  // Stream 0 has called the others in but for a build near a timetable: stream 1 gives up
  // the build it began beside stream 0 (see search).
  std::atomic<bool> early_build_over{false};

  explicit Shared(int streams) : threads(size_t(streams)) {}

  // The streams but 0 that run already, a few steps nicer (see make_nicer); once.
  void yield_to_stream_zero() {
    if (yielded.exchange(true)) return;
    for (size_t i = 1; i < threads.size(); ++i)
      if (const pid_t t = threads[i].load()) make_nicer(t);
  }

  void start_others() {
    if (!chains_near) early_build_over = true;
    if (others_start.exchange(true)) return;
    std::lock_guard<std::mutex> guard(wake_lock);
    wake.notify_all();
  }
  void end() {
    stop = true;
    std::lock_guard<std::mutex> guard(wake_lock);
    wake.notify_all();
  }
  // False when the search ended first.
  bool wait_for_start(Clock::time_point deadline) {
    std::unique_lock<std::mutex> guard(wake_lock);
    wake.wait_until(guard, deadline, [&] { return others_start.load() || stop.load(); });
    return others_start && !stop;
  }
};

// Where each block stands now: its current hours, or its kept ones; -1 for neither.
std::vector<int> current_starts(const Model& m) {
  std::vector<int> out(m.blocks.size(), -1);
  for (size_t b = 0; b < m.blocks.size(); ++b) {
    const Block& blk = m.blocks[b];
    out[b] = blk.initial >= 0 ? blk.initial : blk.starts.size() == 1 ? blk.starts[0] : -1;
    // Kept hours that may stand in any block of their lesson: the block chosen to hold
    // them first is where they stand.
    if (out[b] < 0 && !m.units[size_t(blk.unit)].kept.empty()) out[b] = blk.hint;
  }
  return out;
}

// The same, with the kept-hour hints where a block has no hours: first guesses.
std::vector<int> given_starts(const Model& m) {
  std::vector<int> out = current_starts(m);
  for (size_t b = 0; b < m.blocks.size(); ++b)
    if (out[b] < 0) out[b] = m.blocks[b].hint;
  return out;
}

// The current timetable when every block has hours in it and they keep every hard rule;
// empty otherwise. Compacting works from it and answers no worse than it.
std::vector<int> valid_current(const Model& m) {
  std::vector<int> cur = current_starts(m);
  if (cur.empty() || std::find(cur.begin(), cur.end(), -1) != cur.end()) return {};
  State s(m);
  for (size_t b = 0; b < cur.size(); ++b) s.relocate(int(b), cur[b]);
  s.refresh();
  return s.hard() == 0 ? cur : std::vector<int>{};
}

// Whether stream i runs the complete method instead of the chains. With one thread the
// chains run first: most schools are solved by them at once, and the satisfiability
// solver would take that thread's time. With more, the odd streams run it from the start
// (after stream 0's first timetable), tuned in turn for finding and for proving, on seeds
// of their own: on full weeks it finds timetables the chains stall on, and its time to
// do so varies widely with the seed and tuning. The even streams run the chains and turn
// to it where those stall. Stream 0 stays the one-thread stream, so more threads never
// lose what one thread finds.
// A large school's encoding takes memory and time to write, and there the chains win
// anyway: beyond this many block starts no stream runs the complete method from the start
// (a stream whose chains stall still turns to it).
constexpr size_t kManyStarts = 150000;

// The placements the complete method's encoding has a variable for.
long starts_of(const Model& m) {
  long starts = 0;
  for (const Block& b : m.blocks) starts += long(b.starts.size());
  return starts;
}

bool few_starts(const Model& m) { return starts_of(m) <= long(kManyStarts); }

bool runs_complete_method(const Model& m, const SearchOptions& opt, int i) {
  if (m.partial || opt.method == Method::Chains) return false;
  if (opt.method == Method::Complete) return true;
  return i % 2 == 1 && few_starts(m);
}

// The partial mode: stream 0 places what the chains built, less what breaks a rule, then
// has the complete method place more and more of the rest. The chains alone seldom get
// there: they place every block and then only trade one broken rule for another.
bool places_most_by_complete_method(const Model& m, const SearchOptions& opt) {
  if (!m.partial || opt.method == Method::Chains) return false;
  return opt.method == Method::Complete || few_starts(m);
}

}  // namespace

SearchResult search(const Model& m, const SearchOptions& opt) {
  auto began = Clock::now();
  auto deadline = began + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(std::max(0.05, std::min(opt.seconds * 0.95, opt.seconds - 0.3))));
  if (!m.partial) check_kept_hours(m);
  int n = std::max(1, opt.threads);
  const Movable movable(m);
  // Each thread makes its own stream (its counters take a while to set up on a large
  // school), so none waits for the others' to be made.
  std::vector<std::unique_ptr<Stream>> streams(static_cast<size_t>(n));

  SearchResult result;
  Shared shared(n);
  std::atomic<long> rounds{0};
  const std::vector<int> current = m.compact ? valid_current(m) : std::vector<int>{};
  CompactAnswer compacted;
  PartialAnswer placed_most;
  bool placed_most_ran = false;
  // A stream stuck this long without fewer broken rules starts over from new chains.
  const long restart_moves = std::max<long>(400000, 200 * long(m.blocks.size()));
  // One turn of the complete method on stream st, from the first guesses in `hint`, for at
  // most `conflicts` (< 0: until the search ends). Found only with an answer the stream
  // has taken up; a fault counts as stopped.
  auto complete = [&](Stream& st, int i, SatSession& session, const std::vector<int>& hint, long conflicts) {
    SatAnswer a = session.turn(hint, conflicts, {deadline, &shared.stop});
    const double at = std::chrono::duration<double>(Clock::now() - began).count();
    static constexpr const char* kOutcomes[] = {"found", "impossible", "stopped", "paused"};
    std::fprintf(stderr, "[engine] stream %d: satisfiability %s after %.3f s (%d variables, %ld clauses, built in %.3f s)\n",
                 i, kOutcomes[int(a.outcome)], at, a.variables, a.clauses, a.build_seconds);
    if (a.outcome == SatOutcome::Impossible) {
      shared.impossible = true;
      shared.stop = true;
    }
    if (a.outcome != SatOutcome::Found) return a.outcome;
    st.adopt(a.starts);
    // The two methods must agree on the rules; a disagreement is a fault to see, not an
    // answer to give.
    if (!st.has_best()) {
      std::fprintf(stderr, "[engine] stream %d: satisfiability answer breaks %s\n", i, st.state().breakdown().c_str());
      return SatOutcome::Stopped;
    }
    return SatOutcome::Found;
  };
  // Both tunings of the solver run where there are streams enough: on full weeks either
  // may be the one that finds the timetable much sooner.
  auto session_of = [&](int i, Elimination elimination) {
    return std::make_unique<SatSession>(m, opt.seed + uint64_t(i), i % 4 < 2, elimination);
  };
  // Where a stream's chains stall, the complete method takes a turn, guessing from the
  // best placement found: from there it reaches full weeks far sooner than from nothing.
  // A turn that runs out goes back to fresh chains, and the next stall gives the solver a
  // turn where it left off, as long as the chains' distance from a timetable says (see
  // turns.h): on some schools the solver alone stalls where fresh chains soon succeed.
  // The odd streams give up on the chains sooner.
  const bool small_enough = few_starts(m);
  const bool complete_when_stuck = opt.method == Method::Portfolio && !m.partial && current.empty();
  // Streams 1 and 3 run the complete method from the start, in its two tunings (see
  // session_of).
  const bool both_tunings_from_start = n >= 4 && runs_complete_method(m, opt, 3);
  int spawned_on = -1;  // the core the streams' threads were made on
  const long placements = starts_of(m);
  // Stream 1 builds beside stream 0 (see work); elsewhere it runs the complete method from
  // the start, whether or not stream 0's build pauses near a timetable for fresh draws.
  const bool second_builds_beside = current.empty() && !m.partial && opt.method != Method::Complete &&
                                    large_encoding(placements);
  auto work = [&](int i) {
    shared.threads[size_t(i)] = gettid();
    if (i > 0 && !small_enough) make_nicer(gettid());
    auto make_stream = [&] {
      streams[size_t(i)] = std::make_unique<Stream>(m, movable, opt.seed * 0x9E3779B97F4A7C15ULL + uint64_t(i));
      return streams[size_t(i)].get();
    };
    // Stream 1 builds at once on a large encoding (as the larger real schools'): there a
    // build on another draw is what finds most weeks, and one begun only once stream 0's
    // build paused near a timetable came tenths of a second later, so that two threads
    // often found the week no sooner than one. It gives that build up
    // where stream 0 calls the others in but for a build near a timetable (its build far
    // from one: the complete method's weeks), and takes its part as below.
    const bool builds_early = i == 1 && second_builds_beside;
    Stream* built_early = nullptr;  // where that build stands
    if (builds_early) {
      leave_core(spawned_on);
      Stream& early = *make_stream();
      ConstructLimits early_limits{deadline, &shared.stop};
      early_limits.abandon = &shared.early_build_over;
      early.construct(early_limits);
      const double at = std::chrono::duration<double>(Clock::now() - began).count();
      if (early.has_best() || !shared.early_build_over) {
        built_early = &early;
        std::fprintf(stderr, "[engine] stream 1 built beside stream 0 after %.3f s, %s\n", at,
                     construction_note(m, early.state().starts(), early.state().breakdown()).c_str());
      } else {
        std::fprintf(stderr, "[engine] stream 1 gave up its build beside stream 0 after %.3f s\n", at);
      }
    }
    // The other streams start once stream 0 has built its first timetable and searched on
    // from it a while (as long as the building took, within bounds), or once its building
    // has spent half its steps (below): most schools are solved by then, and more streams
    // would only take its cores and memory bandwidth.
    if (i > 0 && current.empty() && !(built_early && built_early->has_best())) {
      if (!shared.wait_for_start(deadline)) return;
    }
    Stream& st = built_early ? *built_early : *make_stream();
    ConstructLimits limits{deadline, &shared.stop};
    // Not for a build near a timetable early on a small encoding: there the complete method
    // soon finds the timetable or shows there is none, and fresh draws only held it up
    // (eleven lessons pairwise sharing a teacher in ten hours beside twenty classes that
    // fit, whose builds come a block short in their first share: shown impossible a median
    // 12-20 % later at one thread over 18 solver seeds, the solver's proof taking a third
    // turn more often from the placement the draws left). A build that comes near only
    // later, or places every block but leaves days short, still takes them, and ends where
    // it would have where none places every block (see construct_by_ejection): school-c's
    // build on solver seed 5 came within a hundredth of its blocks only after three
    // shares, went on alone to leave 8 off, and the complete method took 2.6 s; its first
    // fresh draw placed every block and kept every day rule.
    limits.fresh_draws = large_encoding(placements);
    if (!current.empty() && i == 0) {
      // Compacting: the complete method lowers the gaps step by step from the current
      // timetable until it proves no fewer are possible; only the time limit stops it.
      CompactAnswer a = compact_by_hard_rules(m, current, gaps_of(m, current), &gaps_of, opt.seed, {deadline, nullptr});
      std::fprintf(stderr, "[engine] stream 0: compacting to %ld gap hours%s after %.3f s\n", a.gaps,
                   a.proved ? ", none fewer possible" : "", std::chrono::duration<double>(Clock::now() - began).count());
      std::lock_guard<std::mutex> guard(shared.lock);
      compacted = std::move(a);
      return;
    } else if (i == 0 && places_most_by_complete_method(m, opt)) {
      // The other streams' chains would only take its cores: they place every block.
      st.construct(limits);
      std::vector<int> hint = st.state().starts();
      drop_until_valid(m, hint);
      PartialAnswer a = place_most_by_hard_rules(m, hint, opt.seed, {deadline, &shared.stop});
      std::fprintf(stderr, "[engine] stream 0: %ld hours left off (%ld at the least)%s after %.3f s\n", a.unplaced,
                   a.fewest, a.proved ? ", none fewer possible" : "",
                   std::chrono::duration<double>(Clock::now() - began).count());
      std::lock_guard<std::mutex> guard(shared.lock);
      if (a.unplaced == 0 && shared.winner < 0) {
        shared.winner = 0;
        shared.best = a.starts;
      }
      if (a.unplaced == 0 || a.proved) shared.stop = true;
      placed_most = std::move(a);
      placed_most_ran = true;
      return;
    } else if (!current.empty()) {
      st.adopt(current);
    } else if (st.has_best()) {
      // Its early build found the timetable.
    } else if (runs_complete_method(m, opt, i) && !(i == 1 && shared.chains_near)) {
      std::fprintf(stderr, "[engine] stream %d runs the complete method from the start after %.3f s\n", i,
                   std::chrono::duration<double>(Clock::now() - began).count());
      if (complete(st, i, *session_of(i, Elimination::Full), given_starts(m), -1) != SatOutcome::Found) return;
    } else if (built_early) {
      // Its early build is its construction.
    } else {
      // A first construction that spends half its steps is mostly one that cannot place
      // every block (a tight full week, a week without a timetable): the other streams, the
      // complete method's among them, start then rather than once it has spent the rest (a
      // few tenths of a second on the tight weeks, which those streams find).
      ConstructLimits first = limits;
      if (i == 0 && n > 1)
        first.half_spent = [&] {
          std::fprintf(stderr, "[engine] stream 0: half the construction's steps spent after %.3f s, the others start\n",
                       std::chrono::duration<double>(Clock::now() - began).count());
          shared.start_others();
        };
      if (i == 0 && n > 1 && second_builds_beside)
        first.near = [&] {
          std::fprintf(stderr, "[engine] stream 0: its build paused near a timetable after %.3f s, stream 1 builds too\n",
                       std::chrono::duration<double>(Clock::now() - began).count());
          shared.chains_near = true;
          shared.start_others();
        };
      st.construct(first);
      if (i == 0 && opt.polish) shared.start_others();
      std::fprintf(stderr, "[engine] stream %d built after %.3f s, %s\n", i,
                   std::chrono::duration<double>(Clock::now() - began).count(),
                   construction_note(m, st.state().starts(), st.state().breakdown()).c_str());
    }
    const auto built_at = Clock::now();
    const auto alone = std::clamp<Clock::duration>(built_at - began, std::chrono::milliseconds(30),
                                                   std::chrono::milliseconds(300));
    long seen_version = 0;
    std::unique_ptr<SatSession> session;  // made at the first stall, kept for the next turns
    TurnSchedule turns(placements, both_tunings_from_start);
    for (long round = 0;; ++round) {
      if (i == 0 && !shared.others_start && Clock::now() - built_at >= alone) shared.start_others();
      if (st.has_best()) {
        std::lock_guard<std::mutex> guard(shared.lock);
        if (shared.winner < 0 || st.best_soft() < shared.best_soft) {
          shared.winner = i;
          shared.best = st.best();
          shared.best_soft = st.best_soft();
          ++shared.version;
          shared.idle_rounds = 0;
        }
        if (!opt.polish || shared.best_soft == 0) shared.stop = true;
      }
      if (shared.idle_rounds >= kPolishPatience * n || Clock::now() >= deadline) shared.stop = true;
      if (shared.stop) break;
      // Polishing: now and then a stream behind the best answer goes on from it.
      if (opt.polish && round % 16 == 15) {
        std::lock_guard<std::mutex> guard(shared.lock);
        if (shared.winner >= 0 && shared.version != seen_version && shared.winner != i &&
            (!st.has_best() || shared.best_soft < st.best_soft()))
          st.adopt(shared.best);
        seen_version = shared.version;
      }
      // Streams 2, 6, ... keep to their chains longer (stream 0 does not: it is the
      // one-thread stream, which has no other to turn to the complete method for it). On
      // a school too large for the complete method from the start, only the odd streams
      // turn to it soon: its encoding there takes long to write and to solve.
      const bool sooner = small_enough ? i % 4 != 2 : i % 2 == 1;
      if (!st.has_best() && st.moves_since_hard_better() > (sooner && complete_when_stuck ? restart_moves / 4 : restart_moves)) {
        if (i == 0) shared.start_others();
        if (!complete_when_stuck) {
          st.restart(limits);
        } else {
          if (!session) {
            const bool close = turns.close(st.best_hard());
            session = session_of(i, turns.elimination(st.best_hard(), n == 1));
            if (i == 0 && close && small_enough) shared.yield_to_stream_zero();
          }
          if (!session->write(st.best(), {deadline, &shared.stop})) break;
          const long conflicts = turns.next(session->clauses(), st.best_hard());
          SatOutcome o = complete(st, i, *session, st.best(), conflicts);
          if (o == SatOutcome::Paused) st.restart(limits);
          else if (o != SatOutcome::Found) break;
          continue;
        }
      }
      // Streams run at slightly different temperatures so they do not all wander alike.
      st.run_round(1.0 + 0.15 * (i % 4), shared.stop);
      ++rounds;
      if (shared.winner >= 0) ++shared.idle_rounds;
    }
  };
  std::vector<std::thread> threads;
  spawned_on = sched_getcpu();
  for (int i = 1; i < n; ++i) threads.emplace_back(work, i);
  work(0);
  // Stream 0 ends only once the search is over, so streams still waiting to start need
  // not wait on; compacting, once it has proved no fewer gaps possible (otherwise the
  // other streams' polishing may still lower them, as where there are too many to count).
  if (current.empty() || compacted.proved) shared.end();
  for (auto& t : threads) t.join();
  if (shared.impossible && shared.winner < 0) throw NoSolution("no_timetable");

  if (shared.winner >= 0) {
    result.complete = true;
    result.starts = std::move(shared.best);
    result.soft = shared.best_soft;
    result.stream = shared.winner;
  } else {
    // A stream without any placement (the complete method, stopped) has nothing to give.
    int pick = 0;
    for (int i = 1; i < n; ++i) {
      if (!streams[size_t(i)]) continue;
      long h = streams[size_t(i)]->best_hard(), p = streams[size_t(pick)]->best_hard();
      if (h >= 0 && (p < 0 || h < p)) pick = i;
    }
    const Stream& s = *streams[size_t(pick)];
    result.starts = s.best();
    result.hard = s.best_hard();
    result.soft = s.best_soft();
    result.stream = pick;
  }
  result.rounds = rounds.load();
  for (auto& st : streams) result.moves += st ? st->moves() : 0;
  if (m.partial) {
    // Blocks off the grid in a complete answer had no start to take: none fewer possible.
    result.optimal = result.complete;
    if (!result.complete && placed_most_ran) {
      std::vector<int> chained = result.starts;
      drop_until_valid(m, chained);
      long chained_off = 0;
      for (size_t b = 0; b < chained.size(); ++b) chained_off += chained[b] < 0 ? m.blocks[b].len : 0;
      if (placed_most.unplaced <= chained_off) {
        result.starts = placed_most.starts;
        result.hard = 0;
        result.optimal = placed_most.proved;
      }
      result.fewest_unplaced = placed_most.fewest;
    }
  }
  if (m.compact) {
    result.gaps_before = gaps_of(m, current_starts(m));
    result.gaps_after = gaps_of(m, result.starts);
    if (!compacted.starts.empty() && (!result.complete || compacted.gaps <= result.gaps_after)) {
      result.complete = true;
      result.starts = compacted.starts;
      result.hard = 0;
      result.gaps_after = compacted.gaps;
      result.optimal = compacted.proved;
    }
    // Compacting never answers a timetable with more gaps than the one it was given.
    if (!current.empty() && (!result.complete || result.gaps_after > result.gaps_before)) {
      result.complete = true;
      result.starts = current;
      result.hard = 0;
      result.gaps_after = result.gaps_before;
    }
  }
  if (!result.complete) {
    State left(m);
    for (size_t b = 0; b < result.starts.size(); ++b)
      if (result.starts[b] >= 0) left.relocate(int(b), result.starts[b]);
    left.refresh();
    std::fprintf(stderr, "[engine] broken: %s\n", left.breakdown().c_str());
  }
  result.seconds = std::chrono::duration<double>(Clock::now() - began).count();
  return result;
}

void drop_until_valid(const Model& m, std::vector<int>& starts) {
  State s(m);
  for (size_t b = 0; b < starts.size(); ++b)
    if (starts[b] >= 0) s.relocate(int(b), starts[b]);
  s.refresh();
  while (s.hard_without_minimums() > 0) {
    int drop = -1;
    long best = 0;
    for (size_t b = 0; b < starts.size(); ++b) {
      if (s.start(int(b)) < 0 || !s.violated(int(b))) continue;
      int at = s.start(int(b));
      long before = s.hard_without_minimums();
      s.relocate(int(b), -1);
      s.refresh();
      // Kept blocks go last: dropping one gives up a placement the user made.
      long gain = 2 * (before - s.hard_without_minimums()) - (m.blocks[b].starts.size() == 1);
      s.relocate(int(b), at);
      s.refresh();
      if (gain > best) { best = gain; drop = int(b); }
    }
    if (drop < 0) break;
    s.relocate(drop, -1);
    s.refresh();
  }
  starts = s.starts();
}

}  // namespace engine
