#pragma once
// The school's classrooms and their list order.
#include <cstdint>
#include <vector>

#include "core/db/pool.h"
#include "core/models/master_data.h"
#include "core/models/master_rows.h"

namespace orv::classrooms {

// In list order: saved positions first, then Turkish name order, then id.
Result<std::vector<Classroom>> list(db::DbPool& pool);
// NOT_FOUND when there is no such classroom.
Result<Classroom> get(db::DbPool& pool, std::int64_t id);
Result<Classroom> create(db::DbPool& pool, const ClassroomInput& input);
Result<std::vector<Classroom>> create_bulk(db::DbPool& pool, const std::vector<ClassroomInput>& inputs);
Result<Classroom> update(db::DbPool& pool, std::int64_t id, const ClassroomInput& input);
// Takes the classroom's lesson links and locked hours with it; the lessons stay.
Status remove(db::DbPool& pool, std::int64_t id);
Status set_order(db::DbPool& pool, const std::vector<std::int64_t>& ids);

}  // namespace orv::classrooms
