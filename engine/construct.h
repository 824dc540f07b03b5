#pragma once
// The first timetable of a search, built by ejection chains: each unplaced block goes to
// the start where it fits best, and the blocks in its way (double bookings, its own
// lesson's other blocks too close, its teachers' daily maximum, most days and no-
// consecutive-days rules) are taken off to be placed again in their turn. A block placed
// a moment ago is held back from being taken off again, a block does not go straight
// back where it just came from, and taking a block off from where it keeps being taken
// off costs more, so the chains move on instead of circling.
//
// Where the ejections stall (no fewer blocks left off for as many steps as they took to
// get there), a copy of the build tries chains of displacements searched with undo: a
// block takes a start, the blocks in its way come off and are placed the same way in
// turn, to a bounded depth, and the chain stands only where every block of it found a
// place and no teacher's day fell further below its minimum; otherwise all it moved goes
// back and the block ejects as above. Each block's budget for its chains grows by Luby's
// sequence. When the chains stall too, the copy goes back to its best placement and gives
// each block left over chains of its own. Where the copy placed every block, the build
// goes on from it; where not, the copy is dropped and the ejections go on as before.
//
// A build that comes within a hundredth of its blocks and has not placed them all pauses
// (after a first share of its steps at the earliest), and takes turns with builds on
// fresh draws, in shares of steps growing by Luby's sequence, until one of them places
// every block (see construct_by_ejection). A build that places every block but leaves
// teachers' days below their minimum is followed by fresh draws the same way, until one
// keeps every day rule too.
//
// Between steps the placed blocks keep every hard rule but the teachers' day minimums
// and fewest days (and kept hours that may stand in any block). The day minimums weigh
// on each choice; once every block stands, the fewest days weigh too, and chains move
// blocks off or onto days below their minimum, or onto a day of their own for a teacher
// on fewer days than its fewest, or a block of a lesson whose kept hours stand uncovered
// to where they weigh it, kept where the hours short (with the kept hours left
// uncovered, weighed as a start's choice weighs them) fall or stay as they were;
// then blocks of such days and lessons come off again, and the chains mend once more each
// time every block stands anew, until no day is short, no kept hour uncovered, or the
// chains stop gaining. A build is handed on as a timetable only where both are so.
// The local search sees to what is left.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/model.h"

namespace engine {

struct ConstructLimits {
  std::chrono::steady_clock::time_point deadline;
  const std::atomic<bool>* stop = nullptr;  // another stream has finished
  const std::atomic<bool>* abandon = nullptr;  // the build is no longer wanted (see search.cpp)
  bool called_off() const {
    return (stop && stop->load(std::memory_order_relaxed)) || (abandon && abandon->load(std::memory_order_relaxed));
  }
  long max_steps = 0;                       // 0: a multiple of the block count
  // Called once half the steps are spent: a construction that places every block mostly
  // ends long before, one that cannot (a tight full week) always gets there.
  std::function<void()> half_spent = {};
  // Whether a build that comes near a timetable in its first share pauses there for fresh
  // draws (see construct_by_ejection). Without, it goes on alone to the end of its steps;
  // one that comes near only later still pauses for them, as one that places every block
  // but leaves days short does, and where no draw places every block either the build ends
  // where it ended its steps.
  bool fresh_draws = true;
  // Called where the build pauses near a timetable and fresh draws take turns with it:
  // the chains are the method that finds this week.
  std::function<void()> near = {};
};

// A start per block; -1 for blocks still unplaced when the limits ran out.
std::vector<int> construct_by_ejection(const Model& m, uint64_t seed, const ConstructLimits& limits);

// The log's account of a built grid, given the breakdown of the rules it breaks. Blocks
// left unplaced break no rule, and only the stop signal leaves a construction with some,
// so such a grid says it was cut short instead of reading as a clean timetable.
std::string construction_note(const Model& m, const std::vector<int>& starts, const std::string& breakdown);

}  // namespace engine
