#pragma once
// Counting proofs that a school has no timetable, run once before the search.
//
// For each teacher and each class, the most hours each day can hold: at most one block
// of a unit per day (its blocks go on different days), only starts in the blocks'
// domains, no more than the teacher's daily maximum. The lengths must add up exactly, so
// a day of five hours holds only four of two-hour blocks. The week's load must fit in
// those days; for a teacher also in its most days, on days that can reach its daily
// minimum, and on as many days as its blocks need.
#include "engine/model.h"

namespace engine {

// Throws NoSolution when a count shows that no timetable exists.
void prove_day_bounds(const Model& m);

}  // namespace engine
