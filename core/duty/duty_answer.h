#pragma once
// The engine's duty rows judged against the document they answer, before any is written:
// the table's own rules would let through a teacher sent nowhere, a day the teacher was
// not offered or a location filled past its count.
#include <cstddef>
#include <vector>

#include "core/duty/duty_input.h"
#include "core/models/solve.h"

namespace orv::duty {

// SOLVER_INVALID_OUTPUT, no field, unless every row names a teacher of the document on a
// day offered to it or fixed for it, at a location of the document (or the fixed cell's
// own), at most one row per teacher-day, and no location holds more rows on a day than
// its count or the fixed duties kept there.
Status check_duty_answer(const DutyInput& input, const std::vector<DutyAssignmentOut>& rows);

// The most values an answer to `input` can hold that check_duty_answer may let through:
// a row per teacher-day offered or fixed, with room for fields an engine adds, and the
// document's own.
std::size_t most_answer_values(const DutyInput& input);

}  // namespace orv::duty
