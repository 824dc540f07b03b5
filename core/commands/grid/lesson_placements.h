#pragma once
// What stands against placing some lessons of a timetable version at each school hour.
#include <cstdint>
#include <vector>

#include "core/codec/written.h"
#include "core/db/pool.h"
#include "core/models/placement.h"

namespace orv::lesson_placements {

// One element per requested lesson that exists, in request order; a repeated id stands
// once, at its first place. Only the school hours with a blocker or a warning are in
// `hours`. Every check sees the stored placements only. Read-only.
//
// On a crowded grid the answer runs to hundreds of megabytes: each lesson is written out
// as soon as it is checked, so that the answer is held once, as its text.
Result<codec::Written<std::vector<LessonPlacements>>> get(db::DbPool& pool, std::int64_t schedule_id,
                                                          const std::vector<std::int64_t>& class_subject_ids);

}  // namespace orv::lesson_placements
