#pragma once
// Single teacher and classroom links of a lesson. The two sides are one family: the
// classroom side is the teacher side with another table and column. The database's
// foreign keys and pair uniqueness keep the tables sound. A teacher or classroom in
// lessons of several groups of one division makes the division need more hours, so add
// and set end with the class-hours check of the lesson's class, as a lesson save does.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/db/pool.h"
#include "core/models/lessons.h"

namespace orv::lesson_links {

// Links filtered by whichever ids are given, in the order the database yields them.
Result<std::vector<TeacherClassSubject>> list_teacher(db::DbPool& pool, std::optional<std::int64_t> teacher_id,
                                                      std::optional<std::int64_t> class_subject_id);
// Idempotent: an existing pair answers its own link unchanged.
Result<TeacherClassSubject> add_teacher(db::DbPool& pool, std::int64_t teacher_id, std::int64_t class_subject_id);
// Makes the teacher the lesson's only teacher, always with a new link.
Result<TeacherClassSubject> set_teacher(db::DbPool& pool, std::int64_t teacher_id, std::int64_t class_subject_id);
Status delete_teacher(db::DbPool& pool, std::int64_t id);

Result<std::vector<ClassroomClassSubject>> list_classroom(db::DbPool& pool, std::optional<std::int64_t> classroom_id,
                                                          std::optional<std::int64_t> class_subject_id);
Result<ClassroomClassSubject> add_classroom(db::DbPool& pool, std::int64_t classroom_id,
                                            std::int64_t class_subject_id);
Result<ClassroomClassSubject> set_classroom(db::DbPool& pool, std::int64_t classroom_id,
                                            std::int64_t class_subject_id);
Status delete_classroom(db::DbPool& pool, std::int64_t id);

}  // namespace orv::lesson_links
