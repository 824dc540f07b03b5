/*
 * Manages the list of duty locations that the rosters share. The create, bulk create and update
 * commands go through the master data templates, which take the SQL, the checks and the
 * transaction choices from the Rows struct; reads, deletes and reordering do without those
 * templates. Two list orders exist: the saved display order and plain id order.
 */
#include "core/commands/duty/duty_locations.h"

#include <fmt/core.h>

#include <string>

#include "core/commands/master_data/master_writes.h"
#include "core/commands/master_data/ordering.h"
#include "core/validation.h"

namespace orv::duty_locations {
namespace {

constexpr std::string_view kColumns = "id, name, code, sort_order, created_at, updated_at";

// The policy type the master templates are instantiated with: aliases, constants and static
// functions found by name, with no instance state, so a member cannot be renamed here alone.
struct Rows : master::NoGuard {
  using Input = DutyLocationInput;
  using Record = DutyLocation;
  static constexpr std::string_view kTable = "duty_locations";
  // The row is read back inside its own write, so the answer is the row written.
  static constexpr bool kWriteInTransaction = true;
  static constexpr bool kReadBackInWrite = true;
  static constexpr master::BulkChecks kBulkChecks = master::BulkChecks::BeforeTransaction;

  static Status validate(const Input& in) { return validation::validate_duty_location_input(in); }

  template <class Q>
  static Result<std::int64_t> insert(Q& q, const Input& in, const ordering::NewSortOrder& order) {
    // The formatted part is an SQL expression for the position with its own placeholders; they
    // come after name and code, so order.from_table and order.value are bound last and in that
    // order.
    static const std::string sql =
        fmt::format("INSERT INTO duty_locations (name, code, sort_order) VALUES (?, ?, {}) RETURNING id",
                    ordering::format_new_sort_order("duty_locations"));
    return master::insert_returning_id(q, sql, in.name, in.code, order.from_table, order.value);
  }

  template <class Q>
  static Status update(Q& q, std::int64_t id, const Input& in) {
    return master::expect_row(
        q.exec("UPDATE duty_locations SET name = ?, code = ? WHERE id = ?", in.name, in.code, id));
  }

  // Q may be the pool or a connection: get and the free fetch below both end here.
  template <class Q>
  static Result<Record> fetch(Q& q, std::int64_t id) {
    static const std::string sql = fmt::format("SELECT {} FROM duty_locations WHERE id = ?", kColumns);
    // The template keyword is required because the type of q depends on Q.
    return q.template query_one<DutyLocation>(sql, id);
  }
};

}  // namespace

Result<std::vector<DutyLocation>> list(db::DbPool& pool) {
  static const std::string sql =
      fmt::format("SELECT {} FROM duty_locations ORDER BY {}", kColumns, ordering::entity_order("duty_locations"));
  return pool.query_all<DutyLocation>(sql);
}

Result<std::vector<DutyLocation>> read_by_id(db::Connection& c) {
  static const std::string sql = fmt::format("SELECT {} FROM duty_locations ORDER BY id", kColumns);
  return c.query_all<DutyLocation>(sql);
}

Result<DutyLocation> fetch(db::Connection& c, std::int64_t id) { return Rows::fetch(c, id); }

Result<DutyLocation> get(db::DbPool& pool, std::int64_t id) { return Rows::fetch(pool, id); }

Result<DutyLocation> create(db::DbPool& pool, const DutyLocationInput& input) {
  return master::create<Rows>(pool, input);
}

Result<std::vector<DutyLocation>> create_bulk(db::DbPool& pool, const std::vector<DutyLocationInput>& inputs) {
  return master::create_bulk<Rows>(pool, inputs);
}

Result<DutyLocation> update(db::DbPool& pool, std::int64_t id, const DutyLocationInput& input) {
  return master::update<Rows>(pool, id, input);
}

Status remove(db::DbPool& pool, std::int64_t id) {
  return master::delete_row(pool, "DELETE FROM duty_locations WHERE id = ?", id);
}

Status set_order(db::DbPool& pool, const std::vector<std::int64_t>& ids) {
  return ordering::set_order(pool, "duty_locations", ids);
}

}  // namespace orv::duty_locations
