#pragma once
// Lesson groups: lessons of one subject taught together, at the same hours, to several
// classes or groups. Most groups are made by saving a lesson with its co-taught partners
// (lessons.h); these are the direct commands and the agreement rule both paths apply.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/db/pool.h"
#include "core/models/lessons.h"

namespace orv::lesson_groups {

// LESSON_GROUP_HOURS_MISMATCH unless every listed lesson has the same effective weekly
// hours and effective pattern (a pattern text that is no list counts as the empty list).
// Fewer than two ids pass without a query; ids that name no lesson are not reported.
Status check_lesson_group_hours(db::WriteTx& tx, const std::vector<std::int64_t>& class_subject_ids);

// CLASS_SUBJECT_NOT_FOUND unless every listed id is a distinct lesson of the subject;
// then the agreement rule. Memberships of other groups are left to the UNIQUE constraint.
Status validate_lesson_group_members(db::WriteTx& tx, std::int64_t subject_id,
                                     const std::vector<std::int64_t>& class_subject_ids);

// Deletes the group when it has no member left; none does nothing.
Status drop_emptied_lesson_group(db::WriteTx& tx, std::optional<std::int64_t> lesson_group_id);

// NOT_FOUND when no group has the id. Members come ascending by id.
Result<LessonGroup> fetch_lesson_group(db::DbPool& pool, std::int64_t id);

Result<std::vector<LessonGroup>> list(db::DbPool& pool);
Result<LessonGroup> get(db::DbPool& pool, std::int64_t id);
Result<LessonGroup> create(db::DbPool& pool, const LessonGroupInput& input);
// Replaces subject, name and the whole member list; the member checks come before the id
// is looked at. The classes of the lessons that leave the group are checked against their
// class hours, as a lesson save checks its class; so are they when the group is removed.
Result<LessonGroup> update(db::DbPool& pool, std::int64_t id, const LessonGroupInput& input);
Status remove(db::DbPool& pool, std::int64_t id);

}  // namespace orv::lesson_groups
