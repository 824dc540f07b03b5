#pragma once
// The teacher register: names, codes, homeroom classes, social clubs, branches and the
// list order.
#include <cstdint>
#include <vector>

#include "core/db/pool.h"
#include "core/models/master_data.h"
#include "core/models/master_rows.h"

namespace orv::teachers {

// In list order: saved positions first, then Turkish name order, then id.
Result<std::vector<Teacher>> list(db::DbPool& pool);
// NOT_FOUND when there is no such teacher.
Result<Teacher> get(db::DbPool& pool, std::int64_t id);
// The homeroom class, when given, must exist (FK_VIOLATION) and have no homeroom teacher
// yet (CLASS_ALREADY_HAS_HOMEROOM_TEACHER), both with field "homeroom_class_id".
Result<Teacher> create(db::DbPool& pool, const TeacherInput& input);
Result<std::vector<Teacher>> create_bulk(db::DbPool& pool, const std::vector<TeacherInput>& inputs);
// Replaces all five fields; absent optional fields clear the stored values.
Result<Teacher> update(db::DbPool& pool, std::int64_t id, const TeacherInput& input);
Status remove(db::DbPool& pool, std::int64_t id);
Status set_order(db::DbPool& pool, const std::vector<std::int64_t>& ids);

}  // namespace orv::teachers
