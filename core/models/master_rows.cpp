/*
 * Converts a stored subject row, taken by value so its strings can be moved out.
 */
#include "core/models/master_rows.h"

namespace orv {

Subject subject_from_row(SubjectRow row) {
  // Filled by position in Subject's field order; swapping name and code would still compile.
  return Subject{row.id,
                 std::move(row.name),
                 std::move(row.code),
                 row.weekly_hours,
                 parse_pattern(row.pattern).value_or(std::vector<std::int64_t>{}),
                 std::move(row.group_name),
                 row.sort_order,
                 std::move(row.created_at),
                 std::move(row.updated_at)};
}

}  // namespace orv
