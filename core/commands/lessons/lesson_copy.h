#pragma once
// The copy of one class's lessons to other classes: the whole-class lessons a target
// lacks, the divisions it lacks (matched by name) with their groups, group lessons and
// parallel links, and on request the teachers and classrooms. One transaction: every
// target receives its copy, or none does.
#include "core/db/pool.h"
#include "core/models/lessons.h"

namespace orv::lesson_copy {

// VALIDATION_FAILED (field "target_class_ids") for an empty list, one holding the source
// or one with a repeated id; NOT_FOUND for a source or target that is no class;
// CLASS_HOURS_EXCEEDED, as a lesson save is, for the first target that would no longer
// fit; nothing is stored then, for any target.
Result<CopyClassSubjectsResult> copy_class_subjects(db::DbPool& pool, const CopyClassSubjectsInput& input);

}  // namespace orv::lesson_copy
