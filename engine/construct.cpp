#include "engine/construct.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <span>

namespace engine {
namespace {

constexpr long kFixed = 1L << 40;  // a kept block is never taken off
constexpr long kHeldBack = 1000;   // a block placed within the last kTenure steps
constexpr long kTenure = 10;
constexpr long kShortWeight = 12;  // an hour below a day minimum, against 16 for a block taken off
constexpr int kDraws = 3;         // blocks drawn to choose the next one to place from
constexpr int kChainDepth = 14;      // displacements a chain may nest
constexpr size_t kChainBranch = 2;   // starts a displaced block tries
constexpr long kChainTries = 32;     // a chain's first budget of blocks placed, times Luby's sequence
constexpr long kPerBlockOff = 1024;  // a chain's start weighs first what it displaces
constexpr long kNever = 1L << 60;

// Two seats of one class may share an hour only as different groups of one division.
bool clash(const Seat& a, const Seat& b) {
  return !(a.group >= 0 && b.group >= 0 && a.division == b.division && a.group != b.group);
}

// Small integers that can be drawn from at random and taken out at once: the teacher days
// below their day minimum, the teachers on fewer days than their fewest.
class DrawableSet {
 public:
  explicit DrawableSet(size_t n = 0) : at_(n, -1) {}
  void set(int x, bool in) {
    int& at = at_[size_t(x)];
    if (in == (at >= 0)) return;
    if (in) {
      at = int(items_.size());
      items_.push_back(x);
    } else {
      at_[size_t(items_.back())] = at;
      items_[size_t(at)] = items_.back();
      items_.pop_back();
      at = -1;
    }
  }
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  int operator[](size_t i) const { return items_[i]; }

 private:
  std::vector<int> items_, at_;
};

class Ejector {
 public:
  Ejector(const Model& m, uint64_t seed) : m_(m), rng_(seed), pos_(m.blocks.size(), -1) {
    hour_index_.assign(kHours, -1);
    for (const Block& b : m.blocks)
      for (int s : b.starts)
        for (int k = 0; k < b.len; ++k)
          if (hour_index_[size_t(s + k)] < 0) hour_index_[size_t(s + k)] = hours_++;
    class_occ_.resize(size_t(m.classes) * size_t(hours_));
    teacher_occ_.assign(m.teacher_ids.size() * size_t(hours_), -1);
    room_occ_.assign(m.room_ids.size() * size_t(hours_), -1);
    teacher_day_.resize(m.teacher_ids.size() * kDays);
    teacher_hours_.assign(m.teacher_ids.size() * kDays, 0);
    short_days_ = DrawableSet(m.teacher_ids.size() * kDays);
    short_teachers_ = DrawableSet(m.teacher_ids.size());
    teacher_days_.assign(m.teacher_ids.size(), 0);
    unit_uncovered_.assign(m.units.size(), 0);
    uncovered_units_ = DrawableSet(m.units.size());
    for (size_t u = 0; u < m.units.size(); ++u) count_uncovered(int(u));
    left_from_.assign(m.blocks.size(), -1);
    left_at_.assign(m.blocks.size(), 0);
    weight_.assign(m.blocks.size(), 1);
    for (const Block& b : m.blocks) {
      offset_.push_back(long(at_weight_.size()));
      at_weight_.resize(at_weight_.size() + b.starts.size(), 0);
    }
    placed_step_.assign(m.blocks.size(), -kTenure - 1);
    mark_.assign(m.blocks.size(), 0);
    slot_.assign(m.blocks.size(), 0);
    weight_here_.assign(m.blocks.size(), 0);
    in_chain_.assign(m.blocks.size(), 0);
    chain_turns_.assign(m.blocks.size(), 0);
    for (const Unit& u : m.units) {
      minimum_teachers_.emplace_back();
      for (int t : u.teachers)
        if (m.teacher_limits[size_t(t)].daily_min > 0 || m.teacher_limits[size_t(t)].min_days > 0)
          minimum_teachers_.back().push_back(t);
      any_minimum_ = any_minimum_ || !minimum_teachers_.back().empty();
      any_kept_ = any_kept_ || !u.kept.empty();
    }
    for (const Block& b : m.blocks) kept_block_.push_back(b.starts.size() == 1);
  }

  // A build from an empty grid within `steps`, paused at step `pause_at` (see go_on); the
  // whole construction has spent half its steps once this build reaches `half_spent_at`.
  std::vector<int> run(const ConstructLimits& limits, long steps, long half_spent_at, long pause_at = kNever) {
    // Most constrained first: fewest starts for what the block ties up.
    std::vector<int> order;
    for (size_t b = 0; b < m_.blocks.size(); ++b)
      if (!m_.blocks[b].starts.empty()) order.push_back(int(b));
    std::vector<uint32_t> tie(m_.blocks.size());
    for (auto& t : tie) t = uint32_t(rng_());
    auto weight = [&](int b) {
      const Unit& u = m_.units[m_.blocks[b].unit];
      if (m_.blocks[b].starts.size() == 1) return -1.0;
      return double(m_.blocks[b].starts.size()) / double(1 + u.seats.size() + u.teachers.size() + m_.blocks[b].len);
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      double wa = weight(a), wb = weight(b);
      return wa != wb ? wa > wb : tie[a] < tie[b];  // the stack's top is its end
    });
    todo_ = order;
    unplaced_ = long(todo_.size());
    max_steps_ = build_steps_ = steps;
    first_pass_ = todo_.size();
    half_spent_at_ = half_spent_at;
    pause_at_ = pause_at;
    return build(limits);
  }

  // A paused build goes on to the end of its steps as though it had never paused (but for
  // saying again that half the steps are spent, where other builds have said it meanwhile),
  // pausing again at step `pause_at` or once it leaves no more than `pause_within` blocks off.
  std::vector<int> go_on(const ConstructLimits& limits, bool said_half_spent, long pause_at = kNever,
                         long pause_within = -1) {
    pause_at_ = pause_at;
    pause_within_ = pause_within;
    said_half_spent_ = said_half_spent_ || said_half_spent;
    return build(limits);
  }

  long steps() const { return step_; }
  bool spent() const { return step_ >= max_steps_; }
  // Of a build that placed every block: its fewest hours short, with kept hours left
  // uncovered (see short_and_uncovered).
  long fewest_short() const { return best_short_; }
  long fewest_off() const { return best_unplaced_; }
  const std::vector<int>& fewest_off_placement() const { return best_placed_; }
  bool said_half_spent() const { return said_half_spent_; }

  // Luby's sequence (1 1 2 1 1 2 4 ...): budgets that keep doubling without giving up
  // the short tries.
  static long luby(long i) {
    for (long k = 1;; ++k) {
      if (i == (1L << k) - 1) return 1L << (k - 1);
      if (i < (1L << k) - 1) return luby(i - (1L << (k - 1)) + 1);
    }
  }

  static bool stopped(const ConstructLimits& limits) {
    return limits.called_off() || std::chrono::steady_clock::now() >= limits.deadline;
  }

 private:
  // The build's loop from wherever this builder stands: a trial of chains goes on in a
  // copy of it (see built_by_chains).
  std::vector<int> build(const ConstructLimits& limits) {
    std::vector<int>& todo = todo_;
    for (;;) {
      if (todo.empty()) {
        // A trial of chains that placed every block is the build from here on, with the
        // build's steps: its own share was for placing them, and the chains that mend the
        // short days stopped at it on a real school's builds 13 and 15 hours short.
        max_steps_ = std::max(max_steps_, build_steps_);
        // The days below their minimum, and the teachers on fewer days than their fewest,
        // get chains of their own: the ejections' give and take alone left a few on most
        // builds of weeks where every teacher has both rules. They mend again each time
        // the ejections below have placed every block anew, from the grid they shook up:
        // on a real school's week, where every teacher teaches two hours or none on a
        // day, the builds that stood a few hours short after the first mend mostly kept
        // every rule after the later ones.
        if (short_and_uncovered() > 0) {
          mending_ = true;
          mend_short_days(limits, every_block_stood_ ? step_ : 0);
          mending_ = false;
        }
        every_block_stood_ = true;
        if (best_short_ < 0 || short_and_uncovered() < best_short_) {
          best_short_ = short_and_uncovered();
          best_ = pos_;
          better_at_ = step_;
        }
        // The day minimums are the local search's too: the chains give up on them when
        // they stop gaining.
        if (short_and_uncovered() == 0 || stalled_since(better_at_)) break;
        // Every block stands, but some teacher days fall below their minimum: one block
        // of such a day comes off and goes wherever it serves best.
        int e = block_on_a_short_day();
        if (e < 0) break;
        take_off(e, todo);
      } else if (first_pass_done_ && !every_block_stood_) {
        if (unplaced_ < best_unplaced_) {
          best_placed_ = pos_;
          best_unplaced_ = unplaced_;
          fewer_off_at_ = step_;
        }
        if (stalled_since(fewer_off_at_)) {
          if (chaining_) {
            // The chains have stalled too: the trial ends at its best placement, repaired.
            if (!repaired_from_best(limits)) return {};
            todo.clear();
            continue;
          }
          // The partial mode's weeks are short of hours: its construction only gives the
          // complete method a place to start from (search.cpp), and a trial would not place
          // every block there.
          if (!tried_chains_ && !m_.partial) {
            tried_chains_ = true;
            if (std::vector<int> built = built_by_chains(limits); !built.empty()) return built;
          }
        }
      }
      if (step_ >= max_steps_ || (!every_block_stood_ && (step_ >= pause_at_ || best_unplaced_ <= pause_within_)) ||
          out_of_time(limits))
        break;
      if (size_t(step_) >= first_pass_) first_pass_done_ = true;
      ++step_;
      if (step_ >= half_spent_at_) say_half_spent(limits);
      int b = pick(todo);
      if (pos_[size_t(b)] >= 0) continue;
      // A chain that finds every block it displaces a place, and leaves no teacher's days
      // more hours short, goes first: otherwise all it moved goes back and the block ejects.
      if (chaining_ && !every_block_stood_) {
        const long short_before = short_;
        if (chain(b, kChainTries * luby(++chain_turns_[size_t(b)]))) {
          if (short_ <= short_before) continue;
          undo_to(0);
        }
      }
      int s = choose_start(b);
      if (s < 0) continue;  // only kept blocks stand in its way: it waits for the local search
      for (int e : chosen_) take_off(e, todo);
      put(b, s);
    }
    if (chaining_ && !every_block_stood_) return {};
    return best_short_ >= 0 && (!todo.empty() || short_and_uncovered() > best_short_) ? best_ : pos_;
  }

  // The ejections have stalled: a copy of the build goes on with chains first, for at most
  // as many steps again (on a week the chains cannot finish either, a tight full week, it
  // costs the build no more). Its grid where it placed every block. Where it did not, the
  // copy is dropped and the ejections go on as though it had never run: a grid the chains
  // left a few blocks short reads as close to a timetable and gets the complete method's
  // short turns (turns.h), by which the weeks only the complete method finds lost (the
  // 22-class examples at one thread 1.6-2.3x slower).
  std::vector<int> built_by_chains(const ConstructLimits& limits) {
    Ejector trial(*this);
    trial.chaining_ = true;
    trial.fewer_off_at_ = step_;
    trial.max_steps_ = std::min(max_steps_, 2 * step_);
    trial.pause_at_ = kNever;
    trial.pause_within_ = -1;
    std::vector<int> built = trial.build(limits);
    said_half_spent_ = trial.said_half_spent_;
    if (!built.empty()) best_short_ = trial.best_short_;
    return built;
  }

  // From the best placement, each block left over gets chains (see repair); true once
  // every block stands.
  bool repaired_from_best(const ConstructLimits& limits) {
    restore_best();
    repair(limits);
    return unplaced_ == 0;
  }

  void say_half_spent(const ConstructLimits& limits) {
    if (limits.half_spent && !said_half_spent_) limits.half_spent();
    said_half_spent_ = true;
  }

  // Looked at every 256 turns of the loop, the first among them (a chain's steps count many
  // at once).
  bool out_of_time(const ConstructLimits& limits) { return (turns_++ & 255) == 0 && stopped(limits); }

  // The ejections, the chains after them, and the chains that mend the short days stall
  // once their work since they last gained passes their work before it, from `began` (and
  // a round of the blocks besides).
  bool stalled_since(long gained_at, long began = 0) const {
    return step_ - gained_at > std::max(long(m_.blocks.size()) + 1000, gained_at - began);
  }

  // A chain for block b within `budget` blocks placed (see place_by_chain); where it finds
  // none, everything it moved goes back.
  bool chain(int b, long budget) {
    chain_left_ = budget;
    trail_.clear();
    if (place_by_chain(b, 0)) return true;
    undo_to(0);
    return false;
  }

  void restore_best() {
    for (size_t b = 0; b < pos_.size(); ++b)
      if (pos_[b] >= 0 && pos_[b] != best_placed_[b]) remove(int(b));
    for (size_t b = 0; b < pos_.size(); ++b)
      if (best_placed_[b] >= 0 && pos_[b] < 0) put(int(b), best_placed_[b]);
  }

  // Each block left off gets a chain of displacements: it goes to a start, the blocks in
  // its way come off and are placed the same way in turn, to a bounded depth, and the
  // chain stands only if every block of it found a place (it then keeps every rule the
  // chains keep); otherwise everything it moved goes back. The tries per block grow
  // round by round, and repair ends once its work since it last placed a block exceeds
  // its work before.
  void repair(const ConstructLimits& limits) {
    const long began = step_;
    long gained_at = step_;
    for (long round = 1; unplaced_ > 0; ++round) {
      const long tries = kChainTries * luby(round);
      std::vector<int> left;
      for (size_t b = 0; b < pos_.size(); ++b)
        if (!m_.blocks[b].starts.empty() && pos_[b] < 0) left.push_back(int(b));
      std::shuffle(left.begin(), left.end(), rng_);
      for (int b : left) {
        if (step_ >= max_steps_ || stopped(limits)) return;
        if (chain(b, tries)) gained_at = step_;
      }
      if (step_ - gained_at > began) return;
    }
  }

  // Moves block b to s (-1: off the grid) and notes where it was, for undo_to.
  void move_logged(int b, int s) {
    trail_.push_back({b, pos_[size_t(b)]});
    if (pos_[size_t(b)] >= 0) remove(b);
    if (s >= 0) put(b, s);
  }
  void undo_to(size_t mark) {
    while (trail_.size() > mark) {
      auto [b, was] = trail_.back();
      trail_.pop_back();
      if (pos_[size_t(b)] >= 0) remove(b);
      if (was >= 0) put(b, was);
    }
  }

  // Every block stands but some teachers' days fall below their minimum (or some kept
  // hours stand uncovered): a block comes off such a day and goes elsewhere, or one of the
  // teacher's blocks from another day comes onto it (or one of the lesson's blocks moves),
  // each by a chain, kept only where the hours short fall.
  void mend_short_days(const ConstructLimits& limits, long began) {
    long gained_at = step_;
    for (long attempt = 1; short_and_uncovered() > 0; ++attempt) {
      if (step_ >= max_steps_ || stopped(limits)) return;
      if (stalled_since(gained_at, began)) return;
      ++step_;
      // Half the time a block leaves the short day, half the time one of the teacher's
      // blocks of another day joins it; a teacher short of days gets one on a day of its own;
      // a lesson whose kept hours stand uncovered has one of its blocks go where the chain
      // weighs it best, which covering them weighs towards.
      const Shortfall f = draw_short();
      int e = -1;
      if (f.unit >= 0) {
        if ((e = movable_block_of(f.unit)) < 0) continue;
        cover_unit_ = f.unit;
      } else {
        int day = f.day;
        const bool leaves = day >= 0 && rng_() % 2;
        if (day < 0 && (day = used_day(f.teacher, false)) < 0) continue;
        const int from = leaves ? day : int(rng_() % kDays);
        const auto& there = teacher_day_[size_t(f.teacher) * kDays + size_t(from)];
        if ((!leaves && from == day) || there.empty()) continue;
        e = there[rng_() % there.size()];
        if (m_.blocks[size_t(e)].starts.size() < 2) continue;
        (leaves ? not_day_ : only_day_) = day;
      }
      const long before = short_and_uncovered();
      trail_.clear();
      chain_left_ = kChainTries * luby(attempt);
      move_logged(e, -1);
      // A chain that leaves the hours short as they were stands too: the days below their
      // minimum are often only mended two moves on, past a grid no better than this one.
      const bool placed = place_by_chain(e, 0);
      if (placed && short_and_uncovered() < before) gained_at = step_;
      else if (!placed || short_and_uncovered() > before) undo_to(0);
      only_day_ = not_day_ = cover_unit_ = -1;
    }
  }

  // Places unplaced block b by a chain (see repair); false, with what it moved still
  // moved, when none was found within the tries left. Compiled with what it calls in line,
  // as choose_start.
  [[gnu::flatten]] bool place_by_chain(int b, int depth) {
    if (chain_left_-- <= 0) return false;
    ++step_;
    // This depth's starts and what each displaces, kept from call to call: a chain tries
    // many blocks, and allocating their lists anew took a tenth of a build's work.
    std::vector<ChainOption>& options = chain_options_[size_t(depth)];
    std::vector<int>& displaced = chain_displaced_[size_t(depth)];
    options.clear();
    displaced.clear();
    const Block& blk = m_.blocks[size_t(b)];
    const Unit& u = m_.units[size_t(blk.unit)];
    const size_t n = blk.starts.size(), offset = size_t(rng_() % n);
    for (size_t i = 0; i < n; ++i) {
      const int s = blk.starts[(offset + i) % n];
      if (depth == 0 && only_day_ >= 0 && s / 100 != only_day_) continue;
      if (depth == 0 && not_day_ >= 0 && s / 100 == not_day_) continue;
      if (depth == 0 && cover_unit_ >= 0 && !covers_uncovered(b, s)) continue;
      long c = evaluate(b, s);
      if (c >= kFixed) continue;
      bool crosses_chain = false;
      for (int e : ejected_) crosses_chain = crosses_chain || in_chain_[size_t(e)];
      if (crosses_chain || (!ejected_.empty() && depth >= kChainDepth)) continue;
      int new_days = 0;
      for (int t : u.teachers) new_days += teacher_day_[size_t(t) * kDays + size_t(s / 100)].empty();
      const long short_change = shortfall_change(b, s) + 2 * kept_change(b, s);
      // As in choose_start: a start that displaces nothing and costs the days nothing
      // cannot be bettered by more than chance.
      if (ejected_.empty() && short_change <= 0 && new_days == 0) {
        move_logged(b, s);
        return true;
      }
      // Fewest blocks off first, then as the ejections weigh a start. Where the chains mend
      // the short days, an hour short weighs as a block off: weighed as the ejections
      // weigh it, the chains placed every block they displaced but left others' days
      // short, and a real school's builds kept every day rule on 18 of 40 draws, against
      // 27 so (21 where it weighed first).
      const long off = long(ejected_.size()) + (mending_ ? short_change : 0);
      long score = off * kPerBlockOff + c * 16 + kShortWeight * short_change + 4 * new_days + long(rng_() % 8);
      options.push_back({score, s, displaced.size(), ejected_.size()});
      displaced.insert(displaced.end(), ejected_.begin(), ejected_.end());
    }
    std::sort(options.begin(), options.end(),
              [](const ChainOption& x, const ChainOption& y) { return x.score < y.score; });
    in_chain_[size_t(b)] = 1;
    // The first block of a chain tries every start; the blocks it displaces, the best few.
    size_t tried = 0;
    for (const ChainOption& o : options) {
      if (depth > 0 && tried++ == kChainBranch) break;
      const std::span<const int> off(displaced.data() + o.first_off, o.offs);
      const size_t mark = trail_.size();
      for (int e : off) {
        count_taking_off(e);
        move_logged(e, -1);
      }
      move_logged(b, o.s);
      bool placed = true;
      for (int e : off)
        if (!(placed = place_by_chain(e, depth + 1))) break;
      if (placed) {
        in_chain_[size_t(b)] = 0;
        return true;
      }
      undo_to(mark);
      if (chain_left_ <= 0) break;
    }
    in_chain_[size_t(b)] = 0;
    return false;
  }

  void take_off(int e, std::vector<int>& todo) {
    count_taking_off(e);
    ++weight_[size_t(e)];
    left_from_[size_t(e)] = pos_[size_t(e)];
    left_at_[size_t(e)] = step_;
    remove(e);
    todo.push_back(e);
  }

  int shortfall(int t, int hours) const {
    int low = m_.teacher_limits[size_t(t)].daily_min;
    return low > 0 && hours > 0 && hours < low ? low - hours : 0;
  }

  // A block, not kept, of a teacher's day below its minimum (or, where that day's are all
  // kept, of another of the teacher's days), of a teacher on fewer days than its fewest,
  // or of a lesson whose kept hours stand uncovered, drawn at random; -1: none.
  int block_on_a_short_day() {
    if (short_days_.empty() && short_teachers_.empty() && uncovered_units_.empty()) return -1;
    const Shortfall f = draw_short();
    if (f.unit >= 0) return movable_block_of(f.unit);
    int t = f.teacher, day = f.day;
    if (day < 0) day = used_day(t);
    std::vector<int> movable;
    auto movable_on = [&](int d) {
      for (int e : teacher_day_[size_t(t) * kDays + size_t(d)])
        if (m_.blocks[size_t(e)].starts.size() > 1) movable.push_back(e);
    };
    movable_on(day);
    // A day whose blocks are all kept is mended only by another of the teacher's blocks
    // coming onto it: a real school's build that stood an hour short there ended at once.
    if (movable.empty())
      for (int d = 0; d < kDays; ++d)
        if (d != day) movable_on(d);
    return movable.empty() ? -1 : movable[rng_() % movable.size()];
  }

  // A teacher day below its minimum, a teacher on fewer days than its fewest, or a lesson
  // whose kept hours stand uncovered, drawn at random (there is one): the teacher and the
  // day (-1 for a teacher short of days), or the lesson.
  struct Shortfall {
    int teacher = -1, day = -1, unit = -1;
  };
  Shortfall draw_short() {
    const size_t days = short_days_.size(), teachers = short_teachers_.size();
    const size_t r = rng_() % (days + teachers + uncovered_units_.size());
    if (r < days) return {short_days_[r] / kDays, short_days_[r] % kDays, -1};
    if (r < days + teachers) return {short_teachers_[r - days], -1, -1};
    return {-1, -1, uncovered_units_[r - days - teachers]};
  }

  // Whether block b at s would cover a kept hour of its lesson that no placed block covers.
  bool covers_uncovered(int b, int s) const {
    const Block& blk = m_.blocks[size_t(b)];
    const Unit& u = m_.units[size_t(blk.unit)];
    auto placed_at = [&](int c) { return pos_[size_t(c)]; };
    for (int h : u.kept)
      if (s <= h && h < s + blk.len && !covered(u, h, placed_at)) return true;
    return false;
  }

  // One of the unit's blocks that may move, drawn at random; -1: none.
  int movable_block_of(int unit) {
    const Unit& u = m_.units[size_t(unit)];
    std::vector<int>& movable = there_;
    movable.clear();
    for (int c = u.first_block; c < u.first_block + u.block_count; ++c)
      if (m_.blocks[size_t(c)].starts.size() > 1) movable.push_back(c);
    return movable.empty() ? -1 : movable[rng_() % movable.size()];
  }

  // A day teacher t teaches on (`used`) or not, drawn at random; -1: none.
  int used_day(int t, bool used = true) {
    int days[kDays], n = 0;
    for (int d = 0; d < kDays; ++d)
      if ((teacher_hours_[size_t(t) * kDays + size_t(d)] > 0) == used) days[n++] = d;
    return n ? days[rng_() % uint64_t(n)] : -1;
  }

  // A teacher on fewer days than its fewest is as far from it as the hours that would
  // fill the days missing, so one of its blocks going to a day of its own is a gain even
  // where that day is still below its day minimum.
  long days_short(int t, int days) const {
    const TeacherLimits& lim = m_.teacher_limits[size_t(t)];
    return lim.min_days > 0 && days > 0 && days < lim.min_days ? long(lim.min_days - days) * std::max(1, lim.daily_min)
                                                                : 0;
  }

  // How much block b at s, with ejected_ taken off, changes the teachers' shortfall
  // below their day minimums.
  long shortfall_change(int b, int s) {
    if (!any_minimum_) return 0;
    changes_.clear();
    auto note = [&](int block, int day, int hours) {
      for (int t : minimum_teachers_[size_t(m_.blocks[size_t(block)].unit)]) changes_.push_back({t * kDays + day, hours});
    };
    note(b, s / 100, m_.blocks[size_t(b)].len);
    for (int e : ejected_) note(e, pos_[size_t(e)] / 100, -m_.blocks[size_t(e)].len);
    if (changes_.empty()) return 0;
    std::sort(changes_.begin(), changes_.end());
    long change = 0;
    for (size_t i = 0; i < changes_.size();) {
      const int t = changes_[i].first / kDays;
      int days_delta = 0;
      while (i < changes_.size() && changes_[i].first / kDays == t) {
        int td = changes_[i].first, delta = 0;
        for (; i < changes_.size() && changes_[i].first == td; ++i) delta += changes_[i].second;
        int before = teacher_hours_[size_t(td)];
        change += shortfall(t, before + delta) - shortfall(t, before);
        days_delta += (before + delta > 0) - (before > 0);
      }
      // The days short weigh only once every block stands: weighed from the first block
      // on, they drew blocks onto days of their own, and the builds of weeks where every
      // teacher has its fewest days left blocks off on a third of the draws.
      if (days_delta && every_block_stood_)
        change += days_short(t, teacher_days_[size_t(t)] + days_delta) - days_short(t, teacher_days_[size_t(t)]);
    }
    return change;
  }

  // How many more kept hours (those that may stand in any block of their unit) stay
  // uncovered with block b at s and the blocks in ejected_ taken off than now.
  long kept_change(int b, int s) {
    if (!any_kept_) return 0;
    long change = 0;
    // Block b at s, the blocks in ejected_ off the grid.
    auto uncovered_after = [&](int unit) {
      return uncovered_of(unit, [&](int c) { return c == b ? s : mark_[size_t(c)] == stamp_ ? -1 : pos_[size_t(c)]; });
    };
    int own = m_.blocks[size_t(b)].unit;
    if (!m_.units[size_t(own)].kept.empty()) change += uncovered_after(own) - unit_uncovered_[size_t(own)];
    for (int e : ejected_) {
      int unit = m_.blocks[size_t(e)].unit;
      if (unit == own || m_.units[size_t(unit)].kept.empty()) continue;
      change += uncovered_after(unit) - unit_uncovered_[size_t(unit)];  // a unit with two ejected blocks counts twice: rare
    }
    return change;
  }

  // The kept hours of `unit` that none of its blocks covers, each block c standing at
  // start_of(c) (-1: off the grid).
  template <class StartOf>
  long uncovered_of(int unit, StartOf start_of) const {
    const Unit& u = m_.units[size_t(unit)];
    long n = 0;
    for (int h : u.kept) n += !covered(u, h, start_of);
    return n;
  }

  // Whether some block of lesson u covers hour h, each block c standing at start_of(c).
  template <class StartOf>
  bool covered(const Unit& u, int h, StartOf start_of) const {
    for (int c = u.first_block; c < u.first_block + u.block_count; ++c) {
      const int at = start_of(c);
      if (at >= 0 && at <= h && h < at + m_.blocks[size_t(c)].len) return true;
    }
    return false;
  }

  // Keeps unit_uncovered_ and uncovered_ the kept hours no placed block covers.
  void count_uncovered(int unit) {
    if (m_.units[size_t(unit)].kept.empty()) return;
    const long n = uncovered_of(unit, [&](int c) { return pos_[size_t(c)]; });
    uncovered_ += n - unit_uncovered_[size_t(unit)];
    unit_uncovered_[size_t(unit)] = n;
    uncovered_units_.set(unit, n > 0);
  }

  // What the chains that mend the short days weigh, as a start's choice weighs it: a
  // chain that keeps the hours short as they were may still leave kept hours uncovered.
  long short_and_uncovered() const { return short_ + 2 * uncovered_; }

  // After the first pass (the stack's order), the most taken-off of a few drawn at random.
  int pick(std::vector<int>& todo) {
    size_t at = todo.size() - 1;
    if (first_pass_done_) {
      at = size_t(rng_() % todo.size());
      for (int k = 1; k < kDraws; ++k) {
        size_t other = size_t(rng_() % todo.size());
        if (weight_[size_t(todo[other])] > weight_[size_t(todo[at])]) at = other;
      }
    }
    int b = todo[at];
    todo[at] = todo.back();
    todo.pop_back();
    return b;
  }

  int hidx(int h) const { return hour_index_[size_t(h)]; }

  // Block e comes off its start once more.
  void count_taking_off(int e) {
    ++at_weight_[size_t(slot_[size_t(e)])];
    ++weight_here_[size_t(e)];
  }

  // Taking a block off costs more the more often it has been taken off from where it is.
  long cost_of(int e) {
    if (kept_block_[size_t(e)]) return kFixed;
    return 1 + weight_here_[size_t(e)] + (step_ - placed_step_[size_t(e)] <= kTenure ? kHeldBack : 0);
  }

  void eject(int e) {
    if (mark_[size_t(e)] == stamp_) return;
    mark_[size_t(e)] = stamp_;
    ejected_.push_back(e);
    ejected_cost_ += cost_of(e);
  }

  // The blocks that must come off for block b to stand at s, in ejected_; their cost.
  long evaluate(int b, int s) {
    ++stamp_;
    ejected_.clear();
    ejected_cost_ = 0;
    const Block& blk = m_.blocks[size_t(b)];
    const Unit& u = m_.units[size_t(blk.unit)];
    const int day = s / 100;
    for (int h = s; h < s + blk.len; ++h) {
      const size_t hi = size_t(hidx(h));
      for (const Seat& seat : u.seats)
        for (const Occupant& o : class_occ_[size_t(seat.cls) * size_t(hours_) + hi])
          if (clash(seat, o.seat)) eject(o.block);
      for (int t : u.teachers)
        if (int e = teacher_occ_[size_t(t) * size_t(hours_) + hi]; e >= 0) eject(e);
      for (int r : u.rooms)
        if (int e = room_occ_[size_t(r) * size_t(hours_) + hi]; e >= 0) eject(e);
    }
    if (!u.free_days)
      for (int c : siblings_too_near(b)[size_t(day)]) eject(c);
    for (int t : u.teachers) make_room_for_teacher(t, day, blk.len);
    return ejected_cost_;
  }

  // Per day, the placed blocks of b's unit that a start of b on that day would stand too
  // near, in the order of the blocks. A start's choice weighs every start of b against the
  // same grid, and a unit may have many blocks, so they are found once a grid.
  const std::array<std::vector<int>, kDays>& siblings_too_near(int b) {
    if (near_of_ == b && near_at_move_ == moves_) return too_near_;
    near_of_ = b;
    near_at_move_ = moves_;
    for (auto& on_day : too_near_) on_day.clear();
    const Unit& u = m_.units[size_t(m_.blocks[size_t(b)].unit)];
    for (int c = u.first_block; c < u.first_block + u.block_count; ++c) {
      if (c == b || pos_[size_t(c)] < 0) continue;
      const int day = pos_[size_t(c)] / 100;
      for (int d = std::max(0, day - u.min_gap); d <= std::min(kDays - 1, day + u.min_gap); ++d)
        too_near_[size_t(d)].push_back(c);
    }
    return too_near_;
  }

  // Takes off what the teacher's day and week rules need gone for `len` more hours on `day`.
  void make_room_for_teacher(int t, int day, int len) {
    const TeacherLimits& lim = m_.teacher_limits[size_t(t)];
    auto left_on = [&](int d, std::vector<int>* out) {
      int hours = 0;
      for (int e : teacher_day_[size_t(t) * kDays + size_t(d)])
        if (mark_[size_t(e)] != stamp_) {
          hours += m_.blocks[size_t(e)].len;
          if (out) out->push_back(e);
        }
      return hours;
    };
    // The day's and week's hours before anything comes off bound what is left: where they
    // fit, nothing of the teacher's need come off.
    const size_t td = size_t(t) * kDays + size_t(day);
    if (lim.daily_max >= 0 && teacher_hours_[td] + len > lim.daily_max) {
      std::vector<int>& there = there_;
      there.clear();
      int hours = left_on(day, &there);
      if (hours + len > lim.daily_max) {
        std::sort(there.begin(), there.end(), [&](int a, int b) { return cost_of(a) < cost_of(b); });
        for (int e : there) {
          if (hours + len <= lim.daily_max) break;
          eject(e);
          hours -= m_.blocks[size_t(e)].len;
        }
        if (hours + len > lim.daily_max) ejected_cost_ += kFixed;
      }
    }
    if (lim.max_days < 0 && !lim.no_consecutive_days) return;
    auto clear_day = [&](int d) {
      for (int e : teacher_day_[size_t(t) * kDays + size_t(d)]) eject(e);
    };
    if (lim.no_consecutive_days)
      for (int d : {day - 1, day + 1})
        if (d >= 0 && d < kDays && left_on(d, nullptr)) clear_day(d);
    if (lim.max_days < 0 || left_on(day, nullptr)) return;
    for (;;) {
      int used = 0, cheapest = -1;
      long cheapest_cost = 0;
      for (int d = 0; d < kDays; ++d) used += d != day && teacher_hours_[size_t(t) * kDays + size_t(d)] > 0;
      if (used < lim.max_days) break;
      used = 0;
      for (int d = 0; d < kDays; ++d) used += d != day && left_on(d, nullptr);
      if (used < lim.max_days) break;
      for (int d = 0; d < kDays; ++d) {
        if (d == day || !left_on(d, nullptr)) continue;
        long c = 0;
        for (int e : teacher_day_[size_t(t) * kDays + size_t(d)])
          if (mark_[size_t(e)] != stamp_) c += cost_of(e);
        if (cheapest < 0 || c < cheapest_cost) { cheapest = d; cheapest_cost = c; }
      }
      if (used < lim.max_days || cheapest < 0) break;
      clear_day(cheapest);
    }
  }

  // The start of least cost (ties by chance, then the one sparing the teachers a new
  // day); -1 when every start would take off a kept block. Leaves its blocks in chosen_.
  // Most of a build's time goes here: compiled with what it calls in line (the weighing of
  // each start, the draws for its ties), it took a tenth less on the real schools.
  [[gnu::flatten]] int choose_start(int b) {
    const Block& blk = m_.blocks[size_t(b)];
    const Unit& u = m_.units[size_t(blk.unit)];
    int given = blk.initial >= 0 ? blk.initial : blk.hint;
    if (given >= 0 && std::binary_search(blk.starts.begin(), blk.starts.end(), given) && evaluate(b, given) == 0) {
      chosen_.clear();
      return given;
    }
    long best = -1;
    int best_s = -1;
    const size_t n = blk.starts.size(), offset = size_t(rng_() % n);
    for (size_t i = 0; i < n; ++i) {
      const int s = blk.starts[(offset + i) % n];
      long c = evaluate(b, s);
      if (c >= kFixed) continue;
      int new_days = 0;
      for (int t : u.teachers) new_days += teacher_day_[size_t(t) * kDays + size_t(s / 100)].empty();
      long short_change = shortfall_change(b, s) + 2 * kept_change(b, s);
      long score = c * 16 + kShortWeight * short_change + 4 * new_days + long(rng_() % 8);
      // Straight back where it was just taken from would undo the chain.
      if (s == left_from_[size_t(b)] && step_ - left_at_[size_t(b)] <= kTenure) score += 16 * kHeldBack;
      if (best < 0 || score < best) {
        best = score;
        best_s = s;
        chosen_ = ejected_;
      }
      // A start that costs nothing cannot be bettered by more than chance.
      if (c == 0 && (short_change < 0 || (short_change == 0 && u.kept.empty())) && new_days == 0 &&
          s != left_from_[size_t(b)])
        break;
    }
    return best_s;
  }

  void put(int b, int s) {
    pos_[size_t(b)] = s;
    --unplaced_;
    const auto& st = m_.blocks[size_t(b)].starts;
    slot_[size_t(b)] = offset_[size_t(b)] + (std::lower_bound(st.begin(), st.end(), s) - st.begin());
    weight_here_[size_t(b)] = at_weight_[size_t(slot_[size_t(b)])];
    placed_step_[size_t(b)] = step_;
    occupy(b, s, true);
    count_uncovered(m_.blocks[size_t(b)].unit);
  }

  void remove(int b) {
    occupy(b, pos_[size_t(b)], false);
    pos_[size_t(b)] = -1;
    ++unplaced_;
    count_uncovered(m_.blocks[size_t(b)].unit);
  }

  void occupy(int b, int s, bool on) {
    ++moves_;
    const Block& blk = m_.blocks[size_t(b)];
    const Unit& u = m_.units[size_t(blk.unit)];
    for (int h = s; h < s + blk.len; ++h) {
      const size_t hi = size_t(hidx(h));
      for (const Seat& seat : u.seats) {
        auto& list = class_occ_[size_t(seat.cls) * size_t(hours_) + hi];
        if (on) list.push_back({b, seat});
        else std::erase_if(list, [b](const Occupant& o) { return o.block == b; });
      }
      for (int t : u.teachers) teacher_occ_[size_t(t) * size_t(hours_) + hi] = on ? b : -1;
      for (int r : u.rooms) room_occ_[size_t(r) * size_t(hours_) + hi] = on ? b : -1;
    }
    for (int t : u.teachers) {
      const size_t td = size_t(t) * kDays + size_t(s / 100);
      auto& list = teacher_day_[td];
      if (on) list.push_back(b);
      else std::erase(list, b);
      const int hours_before = teacher_hours_[td];
      short_ -= shortfall(t, hours_before);
      teacher_hours_[td] += on ? blk.len : -blk.len;
      int now = shortfall(t, teacher_hours_[td]);
      short_ += now;
      short_days_.set(int(td), now > 0);
      if ((hours_before > 0) != (teacher_hours_[td] > 0)) {
        int& days = teacher_days_[size_t(t)];
        short_ -= days_short(t, days);
        days += on ? 1 : -1;
        const long days_now = days_short(t, days);
        short_ += days_now;
        short_teachers_.set(t, days_now > 0);
      }
    }
  }

  const Model& m_;
  std::mt19937_64 rng_;
  std::vector<int> pos_;
  std::vector<int> hour_index_;
  int hours_ = 0;
  // Per class and hour, the blocks there with their seat in the class (one entry a seat,
  // a block's entries side by side), so a clash is seen without looking the block up.
  struct Occupant {
    int block;
    Seat seat;
  };
  std::vector<std::vector<Occupant>> class_occ_;
  std::vector<int> teacher_occ_, room_occ_;
  std::vector<std::vector<int>> teacher_day_;
  std::vector<long> weight_, placed_step_, offset_;
  // Per block and start, how often the block was taken off from there; per placed block,
  // where its start is counted, and that count as it stands: it is read for every block a
  // start would displace, and read there beside the block's other figures rather than far
  // off in the table of every start, a build took 1-6 % less time. Copied whole for a
  // trial of chains: as ints, not longs, a build took 3-7 % less time.
  std::vector<int> at_weight_, slot_, weight_here_;
  std::vector<std::vector<int>> minimum_teachers_;  // per unit, its teachers with a daily minimum
  // Most weeks have no day minimum or no kept hours at all: a start's choice then skips
  // weighing them, which took a sixth of a build's time on the real schools' weeks.
  bool any_minimum_ = false, any_kept_ = false;
  std::vector<uint8_t> kept_block_;  // a block with one start, never taken off
  std::vector<int> mark_;
  int stamp_ = 0;
  std::vector<int> ejected_, chosen_, there_;
  long moves_ = 0;  // blocks put on the grid or taken off it so far
  std::array<std::vector<int>, kDays> too_near_;  // see siblings_too_near
  int near_of_ = -1;
  long near_at_move_ = -1;
  long ejected_cost_ = 0;
  long step_ = 0;
  bool first_pass_done_ = false;
  std::vector<int> teacher_hours_;  // per teacher and day
  std::vector<int> teacher_days_;   // per teacher, the days it teaches on
  long short_ = 0;                  // hours below the teachers' day minimums, and days short (see days_short)
  std::vector<long> unit_uncovered_;  // per unit, its kept hours no placed block covers
  long uncovered_ = 0;
  DrawableSet short_days_, short_teachers_, uncovered_units_;
  std::vector<int> left_from_;      // where each block was last taken off from, and when
  std::vector<long> left_at_;
  std::vector<std::pair<int, int>> changes_;
  // The build's loop.
  std::vector<int> todo_;
  long max_steps_ = 0, half_spent_at_ = 0;  // the trial of chains has a budget of its own
  long build_steps_ = 0;                    // the build's, where a trial's is less
  long pause_at_ = kNever;
  long pause_within_ = -1;
  size_t first_pass_ = 0;
  std::vector<int> best_;  // with every block placed, the fewest hours below the day minimums
  long best_short_ = -1, better_at_ = 0;
  bool every_block_stood_ = false;
  bool said_half_spent_ = false;
  long turns_ = 0;
  // Past the first pass, the fewest blocks left off, where and when.
  long unplaced_ = 0;  // blocks with a domain and no start
  std::vector<int> best_placed_;
  long best_unplaced_ = 1L << 60, fewer_off_at_ = 0;
  // The chains (a trial's).
  bool tried_chains_ = false, chaining_ = false;
  bool mending_ = false;  // the chains are mending the short days (see place_by_chain)
  std::vector<long> chain_turns_;  // chains tried per block, for its next budget
  int only_day_ = -1, not_day_ = -1;  // the day the first block of a chain must take, or leave
  // Where the chains cover a lesson's kept hours: its block tries only the starts that cover
  // one (on the 640-class school, trying every start took the mending 5 s and left 11 of 39
  // uncovered).
  int cover_unit_ = -1;
  std::vector<std::pair<int, int>> trail_;  // (block, where it stood) for each move of a chain
  struct ChainOption {
    long score;
    int s;
    size_t first_off, offs;  // the blocks it displaces, in chain_displaced_ of its depth
  };
  std::array<std::vector<ChainOption>, kChainDepth + 1> chain_options_;  // per depth of a chain
  std::array<std::vector<int>, kChainDepth + 1> chain_displaced_;
  std::vector<uint8_t> in_chain_;
  long chain_left_ = 0;
};

// The steps a build takes to place every block vary widely with its draw: on the real
// schools' weeks, over 26 draws, from a fiftieth of the median to thirteen times it, a
// third of them past the whole budget, the last block or few taking most of them. So a
// build that has come within a hundredth of its blocks in a first share of its steps
// pauses there (or later, once it comes that near), and from then on builds from an empty
// grid on fresh draws take turns with it, each turn a share of steps growing by Luby's
// sequence, until one of them places every block: short builds find one sooner, the
// longer shares keep the slow draws within reach, and a week whose one long build places
// every block still gets it, a little later. The fresh draws have as many steps as the
// paused build had left; where none places every block, the build ends at the paused
// one's placement with the fewest blocks off, not where it ended (or with the fresh draw
// that placed them all with the fewest hours below the day minimums): the local search
// and the complete method start from there. A build still farther off at the first share
// (a tight full week, where no draw places every block and the complete method finds the
// timetable from the grid the build ends with) goes on at once, just as though it had not
// paused, until it comes that near, if ever: on a real school's week, one that got there
// only late went on alone to the end of its steps and left 8 blocks off, and the complete
// method's turn that followed took 4 s, where pausing then for fresh draws gave the
// timetable in 0.2 s in all.
constexpr long kShareStepsPerBlock = 100;

}  // namespace

std::vector<int> construct_by_ejection(const Model& m, uint64_t seed, const ConstructLimits& limits) {
  const long blocks = long(m.blocks.size());
  const long total = limits.max_steps > 0 ? limits.max_steps : 400 * blocks + 20000;
  const long unit = kShareStepsPerBlock * blocks;
  Ejector first(m, seed);
  // The partial mode's weeks are short of hours: no build there places every block.
  if (m.partial) return first.run(limits, total, total / 2);
  std::vector<int> built = first.run(limits, total, total / 2, unit);
  auto whole = [&m](const std::vector<int>& starts) {
    for (size_t b = 0; b < starts.size(); ++b)
      if (starts[b] < 0 && !m.blocks[b].starts.empty()) return false;
    return true;
  };
  // A build that places every block but leaves teachers' days below their minimum (or kept
  // hours uncovered) is not handed on while fresh draws may still keep them all: the
  // fewest hours short stand in for a timetable only where no draw does better.
  auto keeps_minimums = [&](const std::vector<int>& starts, const Ejector& e) {
    return whole(starts) && e.fewest_short() == 0;
  };
  std::vector<int> short_of_minimums;
  long fewest_short = -1;
  auto note_short = [&](const std::vector<int>& starts, const Ejector& e) {
    if (whole(starts) && (fewest_short < 0 || e.fewest_short() < fewest_short)) {
      short_of_minimums = starts;
      fewest_short = e.fewest_short();
    }
  };
  if (keeps_minimums(built, first) || (!whole(built) && first.steps() < unit) || Ejector::stopped(limits))
    return built;
  const long near_off = blocks / 100;  // blocks off within a hundredth of a timetable
  // Without fresh draws near a timetable early, a build that comes that near in its first
  // share goes on alone to the end of its steps, as though it had never paused; a build that
  // then places every block but leaves days short still takes them, as one that comes near
  // only later does: those draws are a slow build's chance to place every block, or the same
  // build's to keep every day rule too.
  if (!limits.fresh_draws && !whole(built) && first.fewest_off() <= near_off) {
    built = first.go_on(limits, false, kNever);
    if (keeps_minimums(built, first) || !whole(built) || Ejector::stopped(limits)) return built;
  }
  note_short(built, first);
  if (!whole(built) && first.fewest_off() > near_off) {
    built = first.go_on(limits, false, kNever, near_off);
    if (keeps_minimums(built, first) || (!whole(built) && first.spent()) || Ejector::stopped(limits)) return built;
    note_short(built, first);
  }
  bool first_goes_on = !whole(built) && !first.spent();
  if (limits.near) limits.near();
  std::mt19937_64 draws(seed);
  const long fresh_steps = total - first.steps();
  long fresh_used = 0;
  bool said_half_spent = first.said_half_spent();
  for (long k = 1; !Ejector::stopped(limits) && (fresh_used < fresh_steps || first_goes_on); ++k) {
    if (fresh_used < fresh_steps) {
      long share = std::min(unit * Ejector::luby(k), fresh_steps - fresh_used);
      if (fresh_steps - fresh_used - share < unit) share = fresh_steps - fresh_used;  // none too short to build in
      Ejector fresh(m, draws());
      const long half_at = said_half_spent ? kNever : total / 2 - first.steps() - fresh_used;
      std::vector<int> fresh_built = fresh.run(limits, share, half_at);
      fresh_used += fresh.steps();
      said_half_spent = said_half_spent || fresh.said_half_spent();
      if (keeps_minimums(fresh_built, fresh)) return fresh_built;
      note_short(fresh_built, fresh);
    }
    if (first_goes_on) {
      const long pause_at = fresh_used < fresh_steps ? first.steps() + unit * Ejector::luby(k) : kNever;
      built = first.go_on(limits, said_half_spent, pause_at);
      said_half_spent = said_half_spent || first.said_half_spent();
      if (keeps_minimums(built, first)) return built;
      note_short(built, first);
      first_goes_on = !whole(built) && !first.spent();
    }
  }
  if (!short_of_minimums.empty()) return short_of_minimums;
  // Without fresh draws near a timetable early, draws that place no more than the build
  // leave it as it was, where it ended its steps.
  return limits.fresh_draws ? first.fewest_off_placement() : built;
}

std::string construction_note(const Model& m, const std::vector<int>& starts, const std::string& breakdown) {
  long blocks = 0, unplaced = 0;
  for (size_t b = 0; b < m.blocks.size(); ++b) {
    if (m.blocks[b].starts.empty()) continue;
    ++blocks;
    unplaced += b >= starts.size() || starts[b] < 0;
  }
  if (unplaced == 0) return breakdown;
  return "cut short by the stop signal with " + std::to_string(unplaced) + " of " + std::to_string(blocks) +
         " blocks unplaced; the placed ones break: " + breakdown;
}

}  // namespace engine
