#pragma once
// Lessons as plain `class_subjects` rows: list, create under the same checks as a lesson
// save (without teachers, classrooms or partners), delete.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/db/pool.h"
#include "core/models/lessons.h"

namespace orv::class_subjects {

// The checks and the insert that a lesson save and `create` share, on the write's own
// transaction. VALIDATION_FAILED, field "group_id", unless the group (when given) belongs
// to a division of the class.
Status check_group_in_class(db::WriteTx& tx, std::optional<std::int64_t> group_id, std::int64_t class_id);
// The lesson row with its override as given (the pattern as compact JSON text); the new id.
Result<std::int64_t> insert_row(db::WriteTx& tx, std::int64_t class_id, std::int64_t subject_id,
                                std::optional<std::int64_t> group_id, std::optional<std::int64_t> weekly_hours,
                                const std::optional<std::vector<std::int64_t>>& pattern);

// Ascending by id; every lesson when no class is given.
Result<std::vector<ClassSubject>> list(db::DbPool& pool, std::optional<std::int64_t> class_id);
// Refused with CLASS_HOURS_EXCEEDED, as a lesson save is, when the class would no longer fit.
Result<ClassSubject> create(db::DbPool& pool, const ClassSubjectInput& input);
// Its links, memberships and placements go with it; links left with one member go too.
Status remove(db::DbPool& pool, std::int64_t id);

}  // namespace orv::class_subjects
