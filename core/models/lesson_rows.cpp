#include "core/models/lesson_rows.h"

#include "core/models/pattern.h"

namespace orv {

ClassSubject class_subject_from_row(ClassSubjectRow row) {
  std::optional<std::vector<std::int64_t>> pattern;
  if (row.pattern) pattern = parse_pattern(*row.pattern);
  return ClassSubject{row.id,           row.class_id,     row.subject_id,
                      row.group_id,     row.parallel_link_id, row.weekly_hours,
                      std::move(pattern), std::move(row.created_at), std::move(row.updated_at)};
}

}  // namespace orv
