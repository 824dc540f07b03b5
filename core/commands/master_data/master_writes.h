#pragma once
// The write path that teachers, classes, subjects and classrooms share: create one row,
// create a list of rows, update a row, delete a row, and read written rows back.
//
// An entity describes itself with a struct of static members:
//
//   struct Rows : master::NoGuard {
//     using Input = ...;   using Record = ...;
//     static constexpr bool kWriteInTransaction;    // single create and update in BEGIN IMMEDIATE
//     static constexpr master::BulkChecks kBulkChecks;
//     static Status validate(const Input&);                          // no database
//     template <class Q> static Status guard(Q&, const Input&);      // database checks of a create
//     static constexpr std::string_view kTable;                     // its saved order
//     template <class Q> static Result<std::int64_t> insert(Q&, const Input&,
//                                                           const ordering::NewSortOrder&);  // the new id
//     template <class Q> static Status update(Q&, std::int64_t id, const Input&);
//     static Result<Record> fetch(db::DbPool&, std::int64_t id);
//     static constexpr bool kReadBackInWrite;       // optional; see invariant 3
//   };
//
// Invariants the functions below keep:
// 1. `guard` runs on the connection of the write it guards, inside its transaction when
//    there is one, so no other writer can change what it checked before the write.
// 2. Nothing of a failed command is stored: a transaction that is left without commit()
//    rolls back, and a write outside a transaction is one statement.
// 3. The answer is read after the commit, on any pooled connection; a failure of that read
//    is answered although the write stands. An entity with kReadBackInWrite (it must also
//    write in a transaction, and its `fetch` take any query handle) reads its rows back
//    inside the write transaction instead, so that a create or update never answers
//    NOT_FOUND for a row that a concurrent delete took between the commit and the read.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/commands/master_data/ordering.h"
#include "core/db/pool.h"
#include "core/result.h"

namespace orv::master {

// Where the checks of each input of a bulk create run.
enum class BulkChecks {
  // Every input is validated before the transaction opens; each guard runs just before its
  // own insert, so it sees the rows inserted before it (teachers, classrooms).
  BeforeTransaction,
  // Inside the transaction, every input is validated and guarded, one input after the
  // other, before the first insert (classes).
  BeforeInserts,
  // Inside the transaction, each input is validated and guarded just before its insert;
  // inputs after a failing insert are not looked at (subjects).
  WithEachInsert,
};

template <class E>
constexpr bool reads_back_in_write() {
  if constexpr (requires { E::kReadBackInWrite; }) {
    static_assert(!E::kReadBackInWrite || E::kWriteInTransaction, "a read-back inside the write needs a transaction");
    return E::kReadBackInWrite;
  } else {
    return false;
  }
}

// For entities whose create checks nothing in the database.
struct NoGuard {
  template <class Q, class Input>
  static Status guard(Q&, const Input&) {
    return {};
  }
};

// Runs an INSERT ... RETURNING id to its end, so that a failure that SQLite reports only
// when the statement finishes is not lost, and answers the id.
template <class Q, class... Ps>
Result<std::int64_t> insert_returning_id(Q& q, std::string_view sql, const Ps&... ps) {
  ORV_TRY(std::vector<std::int64_t> ids, q.template query_all<std::int64_t>(sql, ps...));
  if (ids.size() != 1) return DbError::other("INSERT ... RETURNING id returned no single id");
  return ids.front();
}

// NOT_FOUND, without field, when a statement that addresses one row by id changed none.
inline Status expect_row(Result<std::int64_t> changed) {
  if (!changed.ok()) return std::move(changed).error();
  if (*changed == 0) return AppError::coded(ErrorCode::NotFound);
  return {};
}

// One DELETE by id in autocommit; the foreign keys delete or detach the referring rows
// within the same statement.
inline Status delete_row(db::DbPool& pool, std::string_view sql, std::int64_t id) {
  return expect_row(db::exec_write(pool, sql, id));
}

// Runs `write` on a write transaction and commits it, or on a writer's connection in
// autocommit, as the entity says.
template <class E, class F>
auto run_write(db::DbPool& pool, F&& write) -> decltype(write(std::declval<db::WriteConn&>())) {
  if constexpr (E::kWriteInTransaction) {
    ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
    auto done = write(tx);
    if (!done.ok()) return done;
    ORV_CHECK(tx.commit());
    return done;
  } else {
    ORV_TRY(db::WriteConn conn, db::acquire_for_write(pool));
    return write(conn);
  }
}

template <class E, class Q>
Result<std::vector<typename E::Record>> read_back(Q& q, const std::vector<std::int64_t>& ids) {
  std::vector<typename E::Record> out;
  out.reserve(ids.size());
  for (std::int64_t id : ids) {
    ORV_TRY(typename E::Record record, E::fetch(q, id));
    out.push_back(std::move(record));
  }
  return out;
}

template <class E>
Result<typename E::Record> create(db::DbPool& pool, const typename E::Input& input) {
  ORV_CHECK(E::validate(input));
  if constexpr (reads_back_in_write<E>()) {
    return run_write<E>(pool, [&](auto& q) -> Result<typename E::Record> {
      ORV_CHECK(E::guard(q, input));
      ORV_TRY(std::int64_t id, E::insert(q, input, ordering::NewSortOrder{}));
      return E::fetch(q, id);
    });
  }
  ORV_TRY(std::int64_t id, run_write<E>(pool, [&](auto& q) -> Result<std::int64_t> {
            ORV_CHECK(E::guard(q, input));
            return E::insert(q, input, ordering::NewSortOrder{});
          }));
  return E::fetch(pool, id);
}

// The new rows in input order; none is stored when one input fails, and the answer does
// not say which one did.
template <class E>
Result<std::vector<typename E::Record>> create_bulk(db::DbPool& pool, const std::vector<typename E::Input>& inputs) {
  constexpr BulkChecks checks = E::kBulkChecks;
  if constexpr (checks == BulkChecks::BeforeTransaction)
    for (const auto& input : inputs) ORV_CHECK(E::validate(input));

  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  if constexpr (checks == BulkChecks::BeforeInserts) {
    for (const auto& input : inputs) {
      ORV_CHECK(E::validate(input));
      ORV_CHECK(E::guard(tx, input));
    }
  }
  std::vector<std::int64_t> ids;
  ids.reserve(inputs.size());
  ORV_TRY(ordering::NewSortOrder order, ordering::bulk_sort_order(tx, E::kTable));
  for (const auto& input : inputs) {
    if constexpr (checks == BulkChecks::WithEachInsert) ORV_CHECK(E::validate(input));
    if constexpr (checks != BulkChecks::BeforeInserts) ORV_CHECK(E::guard(tx, input));
    ORV_TRY(std::int64_t id, E::insert(tx, input, order));
    ids.push_back(id);
    order.advance();
  }
  if constexpr (reads_back_in_write<E>()) {
    ORV_TRY(auto rows, read_back<E>(tx, ids));
    ORV_CHECK(tx.commit());
    return rows;
  }
  ORV_CHECK(tx.commit());
  return read_back<E>(pool, ids);
}

// The input is validated before the id is looked at: an invalid input for a missing id
// answers the validation error.
template <class E>
Result<typename E::Record> update(db::DbPool& pool, std::int64_t id, const typename E::Input& input) {
  ORV_CHECK(E::validate(input));
  if constexpr (reads_back_in_write<E>()) {
    return run_write<E>(pool, [&](auto& q) -> Result<typename E::Record> {
      ORV_CHECK(E::update(q, id, input));
      return E::fetch(q, id);
    });
  }
  ORV_CHECK(run_write<E>(pool, [&](auto& q) { return E::update(q, id, input); }));
  return E::fetch(pool, id);
}

}  // namespace orv::master
