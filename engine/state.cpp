/*
 * Keeps a timetable being searched together with running totals of how far it breaks the rules, so
 * that a move costs only the work it touches. Moving a block updates the hourly counts, double
 * bookings, soft hours and teachers' busy bits at once, and marks the block's unit as dirty. Day
 * spacing and teacher limits are recomputed later, by refresh(), which must run after a batch of
 * moves before those totals are read. Each recomputation adds the difference from the penalty
 * stored last time, so totals never need summing afresh.
 */
#include "engine/state.h"

#include <algorithm>
#include <bit>

// The teacher rules count busy hours with popcount, which code built for generic x86-64
// does in software. Where the processor has the instruction, a copy of the counting
// functions built to use it is chosen once as the engine loads; the one executable still
// runs on any x86-64.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ENGINE_POPCOUNT_CLONES [[gnu::target_clones("popcnt", "default")]]
#else
#define ENGINE_POPCOUNT_CLONES
#endif

namespace engine {
namespace {

int popcount2(uint64_t lo, uint64_t hi) { return std::popcount(lo) + std::popcount(hi); }

// The words are split at 64 because shifting a 64-bit value by 64 or more is undefined: period 70
// is bit 6 of hi.
bool busy_bit(uint64_t lo, uint64_t hi, int p) { return p < 64 ? (lo >> p) & 1 : (hi >> (p - 64)) & 1; }

}  // namespace

// The tables are flat, one row after another: class c at hour h is c * kHours + h, teacher t on
// day d is t * kDays + d.
State::State(const Model& m)
    : m_(m),
      start_(m.blocks.size(), -1),
      class_n_(size_t(m.classes) * kHours),
      division_n_(size_t(m.divisions) * kHours),
      group_n_(size_t(m.groups) * kHours),
      teacher_n_(m.teacher_ids.size() * kHours),
      room_n_(m.room_ids.size() * kHours),
      teacher_lo_(m.teacher_ids.size() * kDays),
      teacher_hi_(m.teacher_ids.size() * kDays),
      unit_days_(m.units.size() * kDays),
      unit_pen_(m.units.size()),
      pair_pen_(m.split_pairs.size()),
      teacher_pen_(m.teacher_ids.size()),
      teacher_low_pen_(m.teacher_ids.size()),
      teacher_soft_pen_(m.teacher_ids.size()),
      dirty_unit_(m.units.size()),
      teacher_stamp_(m.teacher_ids.size()) {
  // A teacher without lessons placed still owes its day minimums only once it teaches,
  // so every penalty starts at zero, matching the empty grid.
}

// Adds (sign +1) or takes away (sign -1) block b at start s. An hour is day * 100 + period, so 203
// is period 3 of day 2. The two directions must stay exact mirrors, or the totals drift with each
// move.
void State::count(int b, int s, int sign) {
  const Block& blk = m_.blocks[b];
  const Unit& u = m_.units[blk.unit];
  for (int h = s; h < s + blk.len; ++h) {
    for (const Seat& seat : u.seats) {
      int16_t& n = class_n_[size_t(seat.cls) * kHours + h];
      if (seat.group >= 0) {
        int16_t& nd = division_n_[size_t(seat.division) * kHours + h];
        int16_t& ng = group_n_[size_t(seat.group) * kHours + h];
        // A group clashes with lessons of its class outside its division and with its own group,
        // not with the other groups of the division. Beside one other group, n = 1, nd = 1, ng = 0
        // adds 0; beside the same group, ng = 1 adds 1. Removal decrements first, so it subtracts
        // what adding last would have added.
        if (sign > 0) { conflicts_ += n - nd + ng; ++n; ++nd; ++ng; }
        else { --n; --nd; --ng; conflicts_ -= n - nd + ng; }
      } else {
        // A whole-class lesson clashes with everything the class has then, so clashes count pairs:
        // three such lessons add 0 + 1 + 2 = 3.
        if (sign > 0) conflicts_ += n++;
        else conflicts_ -= --n;
      }
    }
    int day = h / 100, p = h % 100;
    for (int t : u.teachers) {
      int16_t& n = teacher_n_[size_t(t) * kHours + h];
      if (sign > 0) {
        // Teachers and rooms count each booking beyond the first, so three at once make 2. The
        // busy bit flips only between 0 and 1 bookings, as a flip on a second booking would clear
        // it.
        if (n++ > 0) ++conflicts_;
        else (p < 64 ? teacher_lo_[t * kDays + day] : teacher_hi_[t * kDays + day]) ^= uint64_t(1) << (p % 64);
      } else {
        if (--n > 0) --conflicts_;
        else (p < 64 ? teacher_lo_[t * kDays + day] : teacher_hi_[t * kDays + day]) ^= uint64_t(1) << (p % 64);
      }
    }
    for (int r : u.rooms) {
      int16_t& n = room_n_[size_t(r) * kHours + h];
      if (sign > 0) { if (n++ > 0) ++conflicts_; }
      else if (--n > 0) --conflicts_;
    }
    if (u.soft[h]) soft_hours_ += sign;
  }
  unit_days_[blk.unit * kDays + s / 100] += sign;
  if (m_.compact && blk.initial >= 0 && s != blk.initial) moved_ += sign * blk.len;
  // The flag keeps a unit in the list once, however many of its blocks move before the next
  // refresh.
  if (!dirty_unit_[blk.unit]) {
    dirty_unit_[blk.unit] = 1;
    dirty_units_.push_back(blk.unit);
  }
}

// A start of -1 takes the block off the grid. The old place is uncounted before the new one is
// counted, so a block never clashes with itself.
void State::relocate(int b, int s) {
  if (start_[b] >= 0) count(b, start_[b], -1);
  start_[b] = s;
  if (s >= 0) count(b, s, +1);
}

void State::penalise_unit(int u) {
  const Unit& unit = m_.units[u];
  int pen = 0;
  if (!unit.free_days) {
    for (int d = 0; d < kDays; ++d) {
      int n = day_busy(u, d);
      // Pairs of blocks too close together: with min_gap 1, two blocks on day 0 and one on day 1
      // give 1 + 2 = 3. Looking only at later days counts each pair once.
      pen += n * (n - 1) / 2;
      if (n && unit.min_gap > 0)
        for (int e = d + 1; e <= std::min(kDays - 1, d + unit.min_gap); ++e) pen += n * day_busy(u, e);
    }
  }
  for (int h : unit.kept) {
    bool covered = false;
    for (int b = unit.first_block; b < unit.first_block + unit.block_count && !covered; ++b)
      covered = start_[b] >= 0 && start_[b] <= h && h < start_[b] + m_.blocks[b].len;
    pen += !covered;
  }
  unit_hard_ += pen - unit_pen_[u];
  unit_pen_[u] = pen;
  // A pair belongs to two units; if both are dirty, the second pass finds the stored value up to
  // date and adds nothing.
  for (int p : unit.split_pairs) {
    auto [a, b] = m_.split_pairs[p];
    int shared = 0;
    for (int d = 0; d < kDays; ++d) shared += day_busy(a, d) && day_busy(b, d);
    pair_hard_ += shared - pair_pen_[p];
    pair_pen_[p] = shared;
  }
}

ENGINE_POPCOUNT_CLONES void State::penalise_teacher(int t) {
  const TeacherLimits& lim = m_.teacher_limits[t];
  int hard = 0, low = 0, soft = 0, days = 0, free = 0;
  bool prev = false;
  for (int d = 0; d < kDays; ++d) {
    uint64_t lo = teacher_lo_[t * kDays + d], hi = teacher_hi_[t * kDays + d];
    int n = popcount2(lo, hi);
    // A day without lessons owes no daily minimum, and it breaks a run of consecutive days.
    if (!n) { prev = false; continue; }
    ++days;
    if (lim.daily_max >= 0 && n > lim.daily_max) hard += n - lim.daily_max;
    if (lim.daily_min >= 0 && n < lim.daily_min) low += lim.daily_min - n;
    if (lim.no_consecutive_days && prev) ++hard;
    prev = true;
    // The free hours below feed only these three rules, so the scan is skipped when none applies.
    if (lim.max_gap < 0 && lim.weekly_max_free < 0 && !m_.compact) continue;
    // Free school hours between the first and last lesson of the day.
    uint64_t slo = m_.school_lo[d], shi = m_.school_hi[d];
    int first = lo ? std::countr_zero(lo) : 64 + std::countr_zero(hi);
    int last = hi ? 127 - std::countl_zero(hi) : 63 - std::countl_zero(lo);
    int run = 0, day_free = 0;
    for (int p = first + 1; p < last; ++p) {
      // Hours outside school neither lengthen nor end a free run.
      if (!busy_bit(slo, shi, p)) continue;
      if (busy_bit(lo, hi, p)) {
        if (lim.max_gap >= 0 && run > lim.max_gap) soft += run - lim.max_gap;
        run = 0;
      } else {
        ++run;
        ++day_free;
      }
    }
    // The loop stops before the last lesson, so the run leading up to it is settled here. Lessons
    // in periods 1 and 5 with school between leave a run of 3; with max_gap 1 that adds 2.
    if (lim.max_gap >= 0 && run > lim.max_gap) soft += run - lim.max_gap;
    if (popcount2(slo, shi) >= 3) free += day_free;
  }
  if (lim.max_days >= 0 && days > lim.max_days) hard += days - lim.max_days;
  if (lim.min_days >= 0 && days && days < lim.min_days) low += lim.min_days - days;
  if (lim.weekly_max_free >= 0 && free > lim.weekly_max_free) soft += free - lim.weekly_max_free;
  if (m_.compact) soft += 3 * free;
  teacher_hard_ += hard - teacher_pen_[t];
  teacher_low_ += low - teacher_low_pen_[t];
  teacher_soft_ += soft - teacher_soft_pen_[t];
  teacher_pen_[t] = hard;
  teacher_low_pen_[t] = low;
  teacher_soft_pen_[t] = soft;
}

// The stamp marks teachers already done in this pass, so one shared by several dirty units is
// recomputed once.
void State::refresh() {
  ++stamp_;
  for (int u : dirty_units_) {
    dirty_unit_[u] = 0;
    penalise_unit(u);
    for (int t : m_.units[u].teachers)
      if (teacher_stamp_[t] != stamp_) {
        teacher_stamp_[t] = stamp_;
        penalise_teacher(t);
      }
  }
  dirty_units_.clear();
}

// Unit and teacher penalties date from the last refresh, while the hourly counts are current. A
// broken unit or teacher rule flags every placed block of that unit or teacher, as any of them may
// be the one to move. The counts include the block itself, hence the tests against 1.
bool State::violated(int b) const {
  int s = start_[b];
  if (s < 0) return false;
  const Block& blk = m_.blocks[b];
  const Unit& u = m_.units[blk.unit];
  if (unit_pen_[blk.unit]) return true;
  for (int t : u.teachers)
    if (teacher_pen_[t] || teacher_low_pen_[t]) return true;
  for (int h = s; h < s + blk.len; ++h) {
    for (const Seat& seat : u.seats) {
      int n = class_n_[size_t(seat.cls) * kHours + h];
      if (seat.group < 0) {
        if (n > 1) return true;
      } else if (n - division_n_[size_t(seat.division) * kHours + h] > 0 ||
                 group_n_[size_t(seat.group) * kHours + h] > 1) {
        return true;
      }
    }
    for (int t : u.teachers)
      if (teacher_n_[size_t(t) * kHours + h] > 1) return true;
    for (int r : u.rooms)
      if (room_n_[size_t(r) * kHours + h] > 1) return true;
  }
  return false;
}

std::string State::breakdown() const {
  return "double bookings " + std::to_string(conflicts_) + ", day spacing " + std::to_string(unit_hard_) +
         ", teacher limits " + std::to_string(teacher_hard_) + ", teacher minimums " + std::to_string(teacher_low_);
}

// Counts from the busy bits, which each move keeps current, so it needs no refresh and works
// outside compact mode too.
ENGINE_POPCOUNT_CLONES long State::teacher_gaps() const {
  long total = 0;
  for (size_t t = 0; t < m_.teacher_ids.size(); ++t)
    for (int d = 0; d < kDays; ++d) {
      uint64_t lo = teacher_lo_[t * kDays + d], hi = teacher_hi_[t * kDays + d];
      if (!(lo | hi) || popcount2(m_.school_lo[d], m_.school_hi[d]) < 3) continue;
      int first = lo ? std::countr_zero(lo) : 64 + std::countr_zero(hi);
      int last = hi ? 127 - std::countl_zero(hi) : 63 - std::countl_zero(lo);
      for (int p = first + 1; p < last; ++p)
        total += busy_bit(m_.school_lo[d], m_.school_hi[d], p) && !busy_bit(lo, hi, p);
    }
  return total;
}

}  // namespace engine
