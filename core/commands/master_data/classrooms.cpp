/*
 * Stores classrooms, each a single row with a name and a code, through the shared write path of
 * master_writes.h. Creates and updates hand Rows to the templates there, which validate the input,
 * run its SQL and read the stored row back through fetch. Lists, deletes and reorderings need no
 * input checks from Rows and use the pool or the shared helpers directly.
 */
#include "core/commands/master_data/classrooms.h"

#include <fmt/core.h>

#include <string>

#include "core/commands/master_data/master_writes.h"
#include "core/commands/master_data/ordering.h"
#include "core/validation.h"

namespace orv::classrooms {
namespace {

// Shared by fetch and list, so a classroom read alone and one read in the list are built from the
// same columns.
constexpr std::string_view kColumns = "id, name, code, sort_order, created_at, updated_at";

struct Rows : master::NoGuard {
  using Input = ClassroomInput;
  using Record = Classroom;
  // A single create or update is one statement, atomic on its own.
  static constexpr std::string_view kTable = "classrooms";
  static constexpr bool kWriteInTransaction = false;
  // Validation needs no database here, so one invalid input refuses the whole list before the
  // write lock is taken.
  static constexpr master::BulkChecks kBulkChecks = master::BulkChecks::BeforeTransaction;

  static Status validate(const Input& in) { return validation::validate_classroom_input(in); }

  template <class Q>
  static Result<std::int64_t> insert(Q& q, const Input& in, const ordering::NewSortOrder& order) {
    static const std::string sql =
        fmt::format("INSERT INTO classrooms (name, code, sort_order) VALUES (?, ?, {}) RETURNING id",
                    ordering::format_new_sort_order("classrooms"));
    // The arguments follow the placeholders: name, code, then the two of the sort order. In a bulk
    // create the caller advances the order after each insert, so three new rows after position 6
    // get 7, 8 and 9.
    return master::insert_returning_id(q, sql, in.name, in.code, order.from_table, order.value);
  }

  template <class Q>
  static Status update(Q& q, std::int64_t id, const Input& in) {
    // A missing id changes no row, which expect_row turns into NOT_FOUND.
    return master::expect_row(q.exec("UPDATE classrooms SET name = ?, code = ? WHERE id = ?", in.name, in.code, id));
  }

  static Result<Record> fetch(db::DbPool& pool, std::int64_t id) {
    static const std::string sql = fmt::format("SELECT {} FROM classrooms WHERE id = ?", kColumns);
    return pool.query_one<Classroom>(sql, id);
  }
};

}  // namespace

Result<std::vector<Classroom>> list(db::DbPool& pool) {
  static const std::string sql =
      fmt::format("SELECT {} FROM classrooms ORDER BY {}", kColumns, ordering::entity_order("classrooms"));
  return pool.query_all<Classroom>(sql);
}

Result<Classroom> get(db::DbPool& pool, std::int64_t id) { return Rows::fetch(pool, id); }

Result<Classroom> create(db::DbPool& pool, const ClassroomInput& input) { return master::create<Rows>(pool, input); }

Result<std::vector<Classroom>> create_bulk(db::DbPool& pool, const std::vector<ClassroomInput>& inputs) {
  return master::create_bulk<Rows>(pool, inputs);
}

Result<Classroom> update(db::DbPool& pool, std::int64_t id, const ClassroomInput& input) {
  return master::update<Rows>(pool, id, input);
}

Status remove(db::DbPool& pool, std::int64_t id) {
  return master::delete_row(pool, "DELETE FROM classrooms WHERE id = ?", id);
}

Status set_order(db::DbPool& pool, const std::vector<std::int64_t>& ids) {
  return ordering::set_order(pool, "classrooms", ids);
}

}  // namespace orv::classrooms
