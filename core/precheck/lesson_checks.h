#pragma once
// The lesson checks, the first phase of the run: whether the hours are there at all.
//   - lock_off_class_hours: one issue listing every lesson with fixed hours outside its
//     class's hours.
//   - Per class with lessons: class_capacity (the class's need against the hours some
//     lesson may use), then per lesson, unless exactly as many hours as its duration are
//     fixed: lesson_no_room when it has fewer candidate hours than its duration, else,
//     for a pattern whose largest block is 2 or more, block_too_long when no run of
//     candidate hours holds that block (lesson_split_no_fit instead for a [2] that may be
//     split and has candidates on fewer than two days). Each of these flags the lesson.
//   - Per class with lessons: class_day_parity, when some track (whole-class lessons plus
//     one group of each division) leaves too little slack for the days of odd length
//     that its odd blocks cannot fill. A class with more than 64 tracks is passed over.
#include "core/precheck/run_state.h"

namespace orv::precheck {

// Appends the phase's issues to the run's list and fills its flagged lessons.
void check_lessons(PrecheckRun& run);

// The number of tracks above which a class is passed over by class_day_parity.
inline constexpr std::size_t kMaxParityTracks = 64;

}  // namespace orv::precheck
