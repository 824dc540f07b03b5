#include "core/commands/master_data/teachers.h"

#include <fmt/core.h>

#include <optional>
#include <string>
#include <tuple>

#include "core/commands/master_data/master_writes.h"
#include "core/commands/master_data/ordering.h"
#include "core/validation.h"

namespace orv::teachers {
namespace {

constexpr std::string_view kColumns =
    "id, name, code, homeroom_class_id, social_club, branch, sort_order, created_at, updated_at";

// The class must exist and belong to no other teacher. The partial unique index would
// refuse a second homeroom teacher too, but as a bare DUPLICATE that names no field; it
// stays as the last guard. On update the teacher's own id is excluded, so a teacher may
// keep its class ("id IS NOT NULL" counts every teacher on create).
template <class Q>
Status check_homeroom_class(Q& q, std::optional<std::int64_t> class_id, std::optional<std::int64_t> excluded) {
  if (!class_id) return {};
  ORV_TRY(auto found, (q.template query_one<std::tuple<bool, bool>>(
                          "SELECT EXISTS(SELECT 1 FROM classes WHERE id = ?),\n"
                          "EXISTS(SELECT 1 FROM teachers WHERE homeroom_class_id = ? AND id IS NOT ?)",
                          *class_id, *class_id, excluded)));
  const auto [exists, taken] = found;
  if (!exists) return AppError::coded(ErrorCode::FkViolation, "homeroom_class_id");
  if (taken) return AppError::coded(ErrorCode::ClassAlreadyHasHomeroomTeacher, "homeroom_class_id");
  return {};
}

struct Rows {
  using Input = TeacherInput;
  using Record = Teacher;
  static constexpr std::string_view kTable = "teachers";
  static constexpr bool kWriteInTransaction = true;
  static constexpr master::BulkChecks kBulkChecks = master::BulkChecks::BeforeTransaction;

  static Status validate(const Input& in) { return validation::validate_teacher_input(in); }

  template <class Q>
  static Status guard(Q& q, const Input& in) {
    return check_homeroom_class(q, in.homeroom_class_id, std::nullopt);
  }

  template <class Q>
  static Result<std::int64_t> insert(Q& q, const Input& in, const ordering::NewSortOrder& order) {
    static const std::string sql = fmt::format(
        "INSERT INTO teachers (name, code, homeroom_class_id, social_club, branch, sort_order)\n"
        "VALUES (?, ?, ?, ?, ?, {}) RETURNING id",
        ordering::format_new_sort_order("teachers"));
    return master::insert_returning_id(q, sql, in.name, in.code, in.homeroom_class_id,
                                       validation::trim_optional(in.social_club),
                                       validation::trim_optional(in.branch), order.from_table, order.value);
  }

  // The homeroom check comes before the existence test, as on create.
  template <class Q>
  static Status update(Q& q, std::int64_t id, const Input& in) {
    ORV_CHECK(check_homeroom_class(q, in.homeroom_class_id, id));
    return master::expect_row(
        q.exec("UPDATE teachers SET name = ?, code = ?, homeroom_class_id = ?, social_club = ?, branch = ?\n"
               "WHERE id = ?",
               in.name, in.code, in.homeroom_class_id, validation::trim_optional(in.social_club),
               validation::trim_optional(in.branch), id));
  }

  static Result<Record> fetch(db::DbPool& pool, std::int64_t id) {
    static const std::string sql = fmt::format("SELECT {} FROM teachers WHERE id = ?", kColumns);
    return pool.query_one<Teacher>(sql, id);
  }
};

}  // namespace

Result<std::vector<Teacher>> list(db::DbPool& pool) {
  static const std::string sql =
      fmt::format("SELECT {} FROM teachers ORDER BY {}", kColumns, ordering::entity_order("teachers"));
  return pool.query_all<Teacher>(sql);
}

Result<Teacher> get(db::DbPool& pool, std::int64_t id) { return Rows::fetch(pool, id); }

Result<Teacher> create(db::DbPool& pool, const TeacherInput& input) { return master::create<Rows>(pool, input); }

Result<std::vector<Teacher>> create_bulk(db::DbPool& pool, const std::vector<TeacherInput>& inputs) {
  return master::create_bulk<Rows>(pool, inputs);
}

Result<Teacher> update(db::DbPool& pool, std::int64_t id, const TeacherInput& input) {
  return master::update<Rows>(pool, id, input);
}

Status remove(db::DbPool& pool, std::int64_t id) {
  return master::delete_row(pool, "DELETE FROM teachers WHERE id = ?", id);
}

Status set_order(db::DbPool& pool, const std::vector<std::int64_t>& ids) {
  return ordering::set_order(pool, "teachers", ids);
}

}  // namespace orv::teachers
