/*
 * Stores each class as a row in classes and its hours as rows in class_hours, and reads the two
 * back as one SchoolClass. Creates and updates run through the templates of master_writes.h, which
 * call the static members of Rows, while deleting and reordering go straight to shared helpers. A
 * single write validates its input, opens a write transaction, checks the hours against the school
 * hours, writes the class row and then its hours. The answer is read after the commit.
 */
#include "core/commands/master_data/classes.h"

#include <fmt/core.h>

#include <string>

#include "core/commands/master_data/class_hours.h"
#include "core/commands/master_data/master_writes.h"
#include "core/commands/master_data/ordering.h"
#include "core/validation.h"

namespace orv::classes {
namespace {

constexpr std::string_view kColumns = "id, name, sort_order, created_at, updated_at";

// Moves the texts out of the row once the hours have been read. A class without hours gets an
// empty list, not an error.
template <class Q>
Result<SchoolClass> with_hours(Q& q, SchoolClassRow row) {
  ORV_TRY(std::vector<std::int64_t> hours, class_hours::fetch(q, row.id));
  return SchoolClass{row.id,         std::move(row.name),       std::move(hours),
                     row.sort_order, std::move(row.created_at), std::move(row.updated_at)};
}

struct Rows {
  using Input = ClassInput;
  using Record = SchoolClass;
  static constexpr std::string_view kTable = "classes";
  // A class write spans several statements, the row and then one insert per hour, so even a single
  // create needs a transaction to be stored whole or not at all.
  static constexpr bool kWriteInTransaction = true;
  // The school-hour check of an input reads the database, and the checks of one input
  // all come before those of the next.
  static constexpr master::BulkChecks kBulkChecks = master::BulkChecks::BeforeInserts;

  // Every hour is tested for its range before the list is tested against the school hours.
  static Status validate(const Input& in) {
    // The name comes first, so an input with both a bad name and a bad hour answers the name
    // error.
    ORV_CHECK(validation::validate_class_name_length(in.name));
    for (std::int64_t h : in.hours) ORV_CHECK(validation::check_hour_code(h));
    return {};
  }

  // On the write's own connection, so the school week cannot change before the hours are
  // written.
  template <class Q>
  static Status guard(Q& q, const Input& in) {
    return validation::check_hours_exist(q.handle(), in.hours);
  }

  template <class Q>
  static Result<std::int64_t> insert(Q& q, const Input& in, const ordering::NewSortOrder& order) {
    // The placeholders are the name, then from_table and value of the new sort order. If the
    // highest saved position is 4, a single create stores 5; while no class has a position it
    // stores NULL, which leaves the class in name order.
    static const std::string sql = fmt::format("INSERT INTO classes (name, sort_order) VALUES (?, {}) RETURNING id",
                                               ordering::format_new_sort_order("classes"));
    ORV_TRY(std::int64_t id, master::insert_returning_id(q, sql, in.name, order.from_table, order.value));
    // The hours can only follow the row, because they are stored under the id it was just given.
    ORV_CHECK(class_hours::replace(q, id, in.hours));
    return id;
  }

  template <class Q>
  static Status update(Q& q, std::int64_t id, const Input& in) {
    // master::update calls only validate and this method, so the school-hour check has to be made
    // here. It precedes the UPDATE, so bad hours for a missing class answer the hours error, not
    // NOT_FOUND.
    ORV_CHECK(guard(q, in));
    // SQLite counts matched rows, so saving an unchanged name still counts as 1. For a missing id
    // the count is 0, and the write ends before any hours are touched.
    ORV_CHECK(master::expect_row(q.exec("UPDATE classes SET name = ? WHERE id = ?", in.name, id)));
    return class_hours::replace(q, id, in.hours);
  }

  static Result<Record> fetch(db::DbPool& pool, std::int64_t id) {
    static const std::string sql = fmt::format("SELECT {} FROM classes WHERE id = ?", kColumns);
    ORV_TRY(SchoolClassRow row, pool.query_one<SchoolClassRow>(sql, id));
    return with_hours(pool, std::move(row));
  }
};

}  // namespace

Result<SchoolClass> attach_class_hours(db::DbPool& pool, SchoolClassRow row) {
  return with_hours(pool, std::move(row));
}

Result<std::vector<SchoolClass>> list(db::DbPool& pool) {
  static const std::string sql =
      fmt::format("SELECT {} FROM classes ORDER BY {}", kColumns, ordering::entity_order("classes"));
  // The classes and all their hours on one connection in one read transaction, so the
  // hours belong to the same state of the database as the list.
  ORV_TRY(db::PooledConn conn, pool.acquire());
  ORV_CHECK(conn.exec("BEGIN"));
  // Both results are kept unchecked until after the COMMIT. Returning early on a failed query
  // would hand the connection back with its transaction still open.
  auto rows = conn.query_all<SchoolClassRow>(sql);
  auto hours = class_hours::fetch_all(conn);
  ORV_CHECK(conn.exec("COMMIT"));
  if (!rows.ok()) return std::move(rows).error();
  if (!hours.ok()) return std::move(hours).error();
  std::vector<SchoolClass> out;
  out.reserve(rows->size());
  for (SchoolClassRow& row : *rows) {
    auto found = hours->find(row.id);
    // Moving the hours out of the map is fine because class ids are unique, so no later row looks
    // up the same entry.
    std::vector<std::int64_t> class_hours = found == hours->end() ? std::vector<std::int64_t>{} : std::move(found->second);
    out.push_back(SchoolClass{row.id, std::move(row.name), std::move(class_hours), row.sort_order,
                              std::move(row.created_at), std::move(row.updated_at)});
  }
  return out;
}

Result<SchoolClass> get(db::DbPool& pool, std::int64_t id) { return Rows::fetch(pool, id); }

Result<SchoolClass> create(db::DbPool& pool, const ClassInput& input) { return master::create<Rows>(pool, input); }

Result<std::vector<SchoolClass>> create_bulk(db::DbPool& pool, const std::vector<ClassInput>& inputs) {
  return master::create_bulk<Rows>(pool, inputs);
}

Result<SchoolClass> update(db::DbPool& pool, std::int64_t id, const ClassInput& input) {
  return master::update<Rows>(pool, id, input);
}

Status remove(db::DbPool& pool, std::int64_t id) {
  return master::delete_row(pool, "DELETE FROM classes WHERE id = ?", id);
}

Status set_order(db::DbPool& pool, const std::vector<std::int64_t>& ids) {
  return ordering::set_order(pool, "classes", ids);
}

}  // namespace orv::classes
