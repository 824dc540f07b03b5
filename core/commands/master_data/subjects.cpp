#include "core/commands/master_data/subjects.h"

#include <fmt/core.h>

#include <string>

#include "core/commands/master_data/master_writes.h"
#include "core/commands/master_data/ordering.h"
#include "core/models/pattern.h"
#include "core/validation.h"

namespace orv::subjects {
namespace {

constexpr std::string_view kColumns =
    "id, name, code, weekly_hours, pattern, group_name, sort_order, created_at, updated_at";

struct Rows : master::NoGuard {
  using Input = SubjectInput;
  using Record = Subject;
  // A single create or update is one statement, atomic on its own.
  static constexpr std::string_view kTable = "subjects";
  static constexpr bool kWriteInTransaction = false;
  static constexpr master::BulkChecks kBulkChecks = master::BulkChecks::WithEachInsert;

  static Status validate(const Input& in) { return validation::validate_subject_input(in); }

  template <class Q>
  static Result<std::int64_t> insert(Q& q, const Input& in, const ordering::NewSortOrder& order) {
    static const std::string sql = fmt::format(
        "INSERT INTO subjects (name, code, weekly_hours, pattern, group_name, sort_order)\n"
        "VALUES (?, ?, ?, ?, ?, {}) RETURNING id",
        ordering::format_new_sort_order("subjects"));
    return master::insert_returning_id(q, sql, in.name, in.code, in.weekly_hours, pattern_to_json(in.pattern),
                                       validation::trim_optional(in.group_name), order.from_table, order.value);
  }

  template <class Q>
  static Status update(Q& q, std::int64_t id, const Input& in) {
    return master::expect_row(
        q.exec("UPDATE subjects SET name = ?, code = ?, weekly_hours = ?, pattern = ?, group_name = ? WHERE id = ?",
               in.name, in.code, in.weekly_hours, pattern_to_json(in.pattern),
               validation::trim_optional(in.group_name), id));
  }

  static Result<Record> fetch(db::DbPool& pool, std::int64_t id) {
    static const std::string sql = fmt::format("SELECT {}\nFROM subjects WHERE id = ?", kColumns);
    ORV_TRY(SubjectRow row, pool.query_one<SubjectRow>(sql, id));
    return subject_from_row(std::move(row));
  }
};

}  // namespace

Result<std::vector<Subject>> list(db::DbPool& pool) {
  static const std::string sql =
      fmt::format("SELECT {}\nFROM subjects ORDER BY {}", kColumns, ordering::entity_order("subjects"));
  ORV_TRY(std::vector<SubjectRow> rows, pool.query_all<SubjectRow>(sql));
  std::vector<Subject> out;
  out.reserve(rows.size());
  for (SubjectRow& row : rows) out.push_back(subject_from_row(std::move(row)));
  return out;
}

Result<Subject> get(db::DbPool& pool, std::int64_t id) { return Rows::fetch(pool, id); }

Result<Subject> create(db::DbPool& pool, const SubjectInput& input) { return master::create<Rows>(pool, input); }

Result<std::vector<Subject>> create_bulk(db::DbPool& pool, const std::vector<SubjectInput>& inputs) {
  return master::create_bulk<Rows>(pool, inputs);
}

Result<Subject> update(db::DbPool& pool, std::int64_t id, const SubjectInput& input) {
  return master::update<Rows>(pool, id, input);
}

// The check and the DELETE are two statements outside a transaction: a lesson added in
// between makes the DELETE fail on its RESTRICT reference (FK_VIOLATION), and the subject
// stays.
Status remove(db::DbPool& pool, std::int64_t id) {
  ORV_TRY(auto used, pool.query_optional<std::int64_t>("SELECT 1 FROM class_subjects WHERE subject_id = ? LIMIT 1", id));
  if (used) return AppError::coded(ErrorCode::SubjectHasClassLessons);
  return master::delete_row(pool, "DELETE FROM subjects WHERE id = ?", id);
}

Status set_order(db::DbPool& pool, const std::vector<std::int64_t>& ids) {
  return ordering::set_order(pool, "subjects", ids);
}

}  // namespace orv::subjects
