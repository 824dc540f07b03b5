#pragma once
// The school's subjects: weekly hours, block pattern, subject group and list order.
#include <cstdint>
#include <vector>

#include "core/db/pool.h"
#include "core/models/master_data.h"
#include "core/models/master_rows.h"

namespace orv::subjects {

// In list order: saved positions first, then Turkish name order, then id.
Result<std::vector<Subject>> list(db::DbPool& pool);
// NOT_FOUND when there is no such subject. A stored pattern that is no list of integers
// reads as an empty pattern.
Result<Subject> get(db::DbPool& pool, std::int64_t id);
Result<Subject> create(db::DbPool& pool, const SubjectInput& input);
Result<std::vector<Subject>> create_bulk(db::DbPool& pool, const std::vector<SubjectInput>& inputs);
Result<Subject> update(db::DbPool& pool, std::int64_t id, const SubjectInput& input);
// SUBJECT_HAS_CLASS_LESSONS while a lesson of a class uses the subject; FK_VIOLATION while
// a co-taught lesson group names it. The subject's timetable settings go with it.
Status remove(db::DbPool& pool, std::int64_t id);
Status set_order(db::DbPool& pool, const std::vector<std::int64_t>& ids);

}  // namespace orv::subjects
