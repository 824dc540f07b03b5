#pragma once
// How long each turn of the complete method is on a stream that runs the chains (see
// search.h): the conflicts the solver may spend before the stream goes back to fresh
// chains. Counted in conflicts, never in seconds, so one thread with a seed always gives
// one answer.
//
// The chains' best placement at a stall says how close they came: a rule or two short of
// a timetable (the real schools whose chains find one after some fresh starts, where the
// solver alone stalls for minutes), fresh chains are worth more than the solver's time;
// six short or more (a tight full week, which the solver finds), the solver's turn is
// worth far more, with other streams running the complete method from the start too (at
// two threads, the chains' stream's own solver finds some of those first). So the turn
// follows the distance: a second or two while the chains stall fewer than six rules
// short (twice that on a small encoding, see close), eight times as long for every three
// rules from there on, but as long only where other streams run the complete method
// from the start in both its tunings (with four threads and more: there a 30-class full
// week whose chains stall seven rules short, found by stream 0's fresh chains, took 10 s
// with long turns and 7 with short ones over twelve solver seeds, and the tight weeks
// came no later; with two threads the short turns gained nothing). Each turn goes on
// where the last one stopped, twice as long, unless the chains came closer at this stall
// than at any before (then they are the method getting there, and the solver's turn
// stays as it was) or stalled close on a large encoding (then fresh chains find the
// timetable, and the turn stays short). The same distance at the first stall decides how
// the solver eliminates variables (see elimination). How far the chains stall does not
// tell every tight week apart: some whose chains stall 7 to 10 rules short were found in
// their first turn twice as fast without elimination, while others that stall 8 to 11
// short were not found within a minute so; their turns are alike, and one thread's solver
// eliminates late for both.
#include "engine/sat_timetable.h"

namespace engine {

// Whether an encoding of this many placements is large (the real schools' shapes): on a
// small one the complete method soon finds the timetable or shows there is none, so its
// turns stay as they are there (see close), the construction takes fresh draws only for a
// build that comes near a timetable after its first share or whose days are short, and
// the second stream does not build beside the first (see search.cpp).
bool large_encoding(long placements);

class TurnSchedule {
 public:
  // `placements`: the encoding's variables for a block at an hour it may start.
  // `beside_both_tunings`: other streams run the complete method from the start in both
  // of its tunings (four threads and more), so a turn of this stream's solver is one more
  // of them and a long one only keeps its chains from their next fresh start.
  explicit TurnSchedule(long placements, bool beside_both_tunings = false)
      : placements_(placements), beside_both_tunings_(beside_both_tunings) {}

  // The next turn's conflicts, given the encoding's clauses and the rules the chains'
  // best placement still breaks at this stall.
  long next(long clauses, long hard);

  // Whether chains whose best placement breaks `hard` rules stalled close: fewer than six
  // rules short of a timetable, on a large encoding. Then the solver a stream writes at
  // its first stall goes without variable elimination, which the solver of a tight full
  // week needs but which makes a turn there several times as long (it goes over the
  // clauses again at each turn); and the other streams yield to stream 0 (see
  // search.cpp). On a small encoding, as a week of eleven lessons pairwise sharing a
  // teacher in ten hours whose chains stall a rule short, elimination is cheap and what
  // shows the week impossible soon, and longer turns show it sooner than fresh chains
  // between short ones: there the solver eliminates, its turns are twice the short ones,
  // none yields, and the week was shown impossible in a third to a quarter of the time.
  bool close(long hard) const;

  // The solver's variable elimination for the session a stream writes at its first stall,
  // `alone` where it is the search's one stream (one thread). None where close. Elsewhere
  // its full rounds from early on, but for a stream alone whose chains stalled six rules
  // short or more on an encoding of a thousand placements or more (a tight full week):
  // one round, late. There those early rounds cost about as much as the rest of the search
  // (found after 2.0-2.3 s with them, 0.7-1.2 s without, on most solver seeds), while
  // weeks of the kind whose search runs long are still found sooner with a round. Where
  // more streams run, every way of sharing the two settings between two of them lost
  // 1.3-1.6x on some tight week, so they keep the full rounds; and chains a rule short of
  // a timetable, on a small encoding or a medium one, may stand beside a core that only
  // the full rounds show impossible (eleven lessons pairwise sharing a teacher in ten
  // hours: seconds with them, none within 38 s with a late round, alone or beside twenty
  // classes that fit).
  Elimination elimination(long hard, bool alone) const;

 private:
  long placements_;
  bool beside_both_tunings_;
  int turns_ = 0;
  long last_ = 0;          // the last turn's conflicts
  long closest_ = -1;      // the fewest rules broken at a stall so far
};

}  // namespace engine
