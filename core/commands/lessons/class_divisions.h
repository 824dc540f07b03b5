#pragma once
// Divisions of a class into named groups, single groups, the parallel links that hold
// group lessons of one division at the same hours, and the copy of a division to other
// classes. Names are stored trimmed and compared byte for byte (no collation).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/db/pool.h"
#include "core/models/lessons.h"

namespace orv::class_divisions {

// The groups of a division, ascending by id.
Result<std::vector<ClassGroup>> load_division_groups(db::Connection& conn, std::int64_t division_id);
// NOT_FOUND when no division has the id.
Result<ClassDivision> load_class_division(db::Connection& conn, std::int64_t division_id);

// Deletes every parallel link, in the whole table, that fewer than two lessons point to;
// the one member left loses its link. Run inside the transaction of the change that
// took members away.
Status prune_parallel_links(db::WriteTx& tx);
// One DELETE by id (NOT_FOUND when it deletes nothing) and the prune, in one transaction.
Status delete_and_prune(db::DbPool& pool, std::string_view delete_sql, std::int64_t id);

// Divisions ascending by class id, then id; all classes when none is given.
Result<std::vector<ClassDivision>> list(db::DbPool& pool, std::optional<std::int64_t> class_id);
Result<ClassDivision> get(db::DbPool& pool, std::int64_t id);
// The division with one group per name, in the order given.
Result<ClassDivision> create(db::DbPool& pool, const ClassDivisionInput& input);
// Renames only: the class and the groups stay.
Result<ClassDivision> update(db::DbPool& pool, std::int64_t id, const ClassDivisionInput& input);
// With its groups, their lessons and its parallel links.
Status remove(db::DbPool& pool, std::int64_t id);

Result<ClassGroup> create_group(db::DbPool& pool, const ClassGroupInput& input);
// Renames only: the group never moves to another division.
Result<ClassGroup> update_group(db::DbPool& pool, std::int64_t id, const ClassGroupInput& input);
// With its lessons; links left with fewer than two members go too.
Status remove_group(db::DbPool& pool, std::int64_t id);

// Links the lessons (group lessons of different groups of one division, equal effective
// hours and pattern, no shared teacher or classroom) and answers the new link's id.
Result<std::int64_t> set_parallel_link(db::DbPool& pool, const ParallelLinkInput& input);
Status clear_parallel_link(db::DbPool& pool, std::int64_t link_id);

// The division's name and groups (no lessons) to every listed class without a division
// of that name.
Result<CopyResult> copy_division_to_classes(db::DbPool& pool, const CopyDivisionInput& input);

}  // namespace orv::class_divisions
