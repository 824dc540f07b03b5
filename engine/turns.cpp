#include "engine/turns.h"

#include <algorithm>

namespace engine {

namespace {

constexpr long kHardPerStep = 3;  // rules broken per step of the distance
constexpr long kFarSteps = 2;      // from six rules short on
// Placements from which an encoding is large: the real schools' shapes whose chains stall
// a rule or two short have tens to hundreds of thousands, a week that no count shows
// impossible while the chains stall a rule short may have a few hundred.
constexpr long kLargeEncoding = 10000;
// Placements from which a stream alone may eliminate in one late round: the tight full
// weeks have thousands.
constexpr long kLateEliminationEncoding = 1000;

long distance_of(long hard) { return std::max(1L, hard / kHardPerStep); }

}  // namespace

bool TurnSchedule::close(long hard) const {
  return distance_of(hard) < kFarSteps && large_encoding(placements_);
}

bool large_encoding(long placements) { return placements >= kLargeEncoding; }

Elimination TurnSchedule::elimination(long hard, bool alone) const {
  if (close(hard)) return Elimination::Off;
  const bool tight_week = distance_of(hard) >= kFarSteps && placements_ >= kLateEliminationEncoding;
  return alone && tight_week ? Elimination::Late : Elimination::Full;
}

long TurnSchedule::next(long clauses, long hard) {
  // A conflict costs about as much as the encoding is long, so the base turn takes about
  // as long whatever the school's size: a second or two, as a round of the chains.
  constexpr double kBaseTurnWork = 8e8;  // conflicts times clauses
  const long base = std::clamp(long(kBaseTurnWork / double(std::max(1L, clauses))), 1000L, 50000L);
  const long distance = distance_of(hard);
  const bool closer = closest_ < 0 || hard < closest_;
  closest_ = closest_ < 0 ? hard : std::min(closest_, hard);
  ++turns_;
  // Six rules short or more, eight times as long: the turns the tight full weeks found
  // theirs in where no other stream ran both tunings of the complete method.
  // A few rules short on a small encoding, twice as long as on a large one: the solver
  // shows such a week impossible in a turn or two, and the chains' rounds between short
  // turns took twice as long as the solver.
  const long far = beside_both_tunings_ ? distance : 8 * distance;
  const long share = close(hard) ? distance : distance < kFarSteps ? 2 * distance : far;
  // Close on a large encoding the turn never grows: fresh chains find those timetables,
  // and the solver, which goes on from its own state at every turn, loses none of its
  // work to short turns; doubled, its turns took the time the chains' winning start
  // needed (the 30-class school with 48-hour teachers at one thread: 9.7 s against 19.5
  // on solver seed 1, and 29-31 s against no answer within a minute on seeds 3 and 4).
  const bool keeps_length = closer || close(hard);
  const long grown = turns_ == 1 ? 0 : keeps_length ? last_ : 2 * last_;
  last_ = std::max(grown, base * share);
  return last_;
}

}  // namespace engine
