#pragma once
// One search's placement of every block, with its rule counts kept up to date.
//
// Invariants between calls: every placed block's hours are counted in the class, division,
// group, teacher and room counters; `conflicts_` equals the double bookings those counters
// imply; after refresh() the per-unit, per-teacher and per-pair penalties and their sums
// match the placement. relocate() changes counters at once and leaves the penalties of
// the touched units for refresh(), so a move of two blocks recomputes each teacher once.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/model.h"

namespace engine {

constexpr long kHardWeight = 20;
constexpr long kSpreadWeight = 4;

class State {
 public:
  explicit State(const Model& m);

  // Moves block b to start s; s = -1 takes it off the grid.
  void relocate(int b, int s);
  void refresh();

  int start(int b) const { return start_[b]; }
  const std::vector<int>& starts() const { return start_; }
  long hard() const { return conflicts_ + unit_hard_ + teacher_hard_ + teacher_low_; }
  // The hard rules that taking blocks away can mend (not the teachers' day minimums).
  long hard_without_minimums() const { return conflicts_ + unit_hard_ + teacher_hard_; }
  // Subjects that should not share a day weigh more than a gap hour.
  long soft() const { return soft_hours_ + teacher_soft_ + moved_ + kSpreadWeight * pair_hard_; }
  long cost() const { return hard() * kHardWeight + soft(); }
  // Whether block b takes part in a broken hard rule.
  bool violated(int b) const;
  // The broken hard rules by kind, for the engine's diagnostics.
  std::string breakdown() const;
  // Teacher free hours over the week (what compacting lowers).
  long teacher_gaps() const;

 private:
  void count(int b, int s, int sign);
  void penalise_unit(int u);
  void penalise_teacher(int t);
  int day_busy(int u, int day) const { return unit_days_[u * kDays + day]; }

  const Model& m_;
  std::vector<int> start_;
  std::vector<int16_t> class_n_, division_n_, group_n_, teacher_n_, room_n_;
  std::vector<uint64_t> teacher_lo_, teacher_hi_;  // busy periods per teacher and day
  std::vector<uint8_t> unit_days_;
  std::vector<int> unit_pen_, pair_pen_;
  std::vector<int> teacher_pen_, teacher_low_pen_, teacher_soft_pen_;
  std::vector<uint8_t> dirty_unit_;
  std::vector<int> dirty_units_;
  long conflicts_ = 0, unit_hard_ = 0, teacher_hard_ = 0, teacher_low_ = 0, pair_hard_ = 0;
  long soft_hours_ = 0, teacher_soft_ = 0, moved_ = 0;
  std::vector<int> teacher_stamp_;
  int stamp_ = 0;
};

}  // namespace engine
