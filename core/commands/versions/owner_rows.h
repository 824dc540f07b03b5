#pragma once
// The two write shapes that the rules of a timetable version share.
//
// Hour rows of one owner (blocked hours of a scope, locks of a class, teacher or
// classroom): the given lists become the owner's complete set of rows.
//   1. Every hour is checked (0..699) before the database is touched.
//   2. In one BEGIN IMMEDIATE transaction: the owner's rows are deleted, each distinct hour
//      is inserted once in the given order (a repeat, also across lists, is skipped, so the
//      first list that names an hour decides its kind), the rows are read back by hour.
//   3. The owner's key is bound with "IS ?" where a column may be null, so that rows of
//      another scope, which differ only in a null, are never touched.
//
// Settings row of an entity (teacher, subject, class and subject): looked up by its key
// inside the caller's transaction, updated by id or inserted with RETURNING id, read back
// by id. Every setting is written on each call, so a null clears a stored value.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/commands/master_data/master_writes.h"
#include "core/db/pool.h"
#include "core/validation.h"

namespace orv::owner_rows {

// One list of hours; `kind` is bound after the hour when the table has one.
struct HourList {
  const std::vector<std::int64_t>& hours;
  std::optional<std::int64_t> kind;
};

// Each binds the owner's key first; `insert` then takes the hour (and the kind).
struct HourStatements {
  std::string_view remove;
  std::string_view insert;
  std::string_view read_back;  // ordered by hour
};

inline Status check_hours(std::initializer_list<HourList> lists) {
  for (const HourList& list : lists)
    for (std::int64_t hour : list.hours) ORV_CHECK(validation::check_hour_code(hour));
  return {};
}

// `guard(tx)` runs inside the transaction before the delete (a check that needs the
// database); the key is a tuple of the values bound for the owner.
template <class Row, class Key, class Guard>
Result<std::vector<Row>> replace_hours(db::DbPool& pool, const HourStatements& sql, const Key& key,
                                       std::initializer_list<HourList> lists, Guard&& guard) {
  ORV_CHECK(check_hours(lists));
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_CHECK(guard(tx));
  ORV_CHECK(std::apply([&](const auto&... k) { return tx.exec(sql.remove, k...); }, key));
  std::set<std::int64_t> taken;
  for (const HourList& list : lists) {
    for (std::int64_t hour : list.hours) {
      if (!taken.insert(hour).second) continue;
      auto inserted = std::apply(
          [&](const auto&... k) {
            return list.kind ? tx.exec(sql.insert, k..., hour, *list.kind) : tx.exec(sql.insert, k..., hour);
          },
          key);
      ORV_CHECK(inserted);
    }
  }
  ORV_TRY(std::vector<Row> rows,
          std::apply([&](const auto&... k) { return tx.template query_all<Row>(sql.read_back, k...); }, key));
  ORV_CHECK(tx.commit());
  return rows;
}

template <class Row, class Key>
Result<std::vector<Row>> replace_hours(db::DbPool& pool, const HourStatements& sql, const Key& key,
                                       std::initializer_list<HourList> lists) {
  return replace_hours<Row>(pool, sql, key, lists, [](db::WriteTx&) { return Status{}; });
}

// `find` binds the key and answers the row's id; `update` binds the settings, then the id;
// `insert` binds the key, then the settings, and ends in RETURNING id; `read_back` binds
// the id.
struct SettingsStatements {
  std::string_view find;
  std::string_view update;
  std::string_view insert;
  std::string_view read_back;
};

template <class Row, class Key, class Settings>
Result<Row> upsert_settings(db::WriteTx& tx, const SettingsStatements& sql, const Key& key,
                            const Settings& settings) {
  ORV_TRY(std::optional<std::int64_t> found,
          std::apply([&](const auto&... k) { return tx.query_optional<std::int64_t>(sql.find, k...); }, key));
  std::int64_t id = 0;
  if (found) {
    id = *found;
    ORV_CHECK(std::apply([&](const auto&... s) { return tx.exec(sql.update, s..., id); }, settings));
  } else {
    ORV_TRY(id, std::apply(
                    [&](const auto&... all) { return master::insert_returning_id(tx, sql.insert, all...); },
                    std::tuple_cat(key, settings)));
  }
  return tx.query_one<Row>(sql.read_back, id);
}

// A delete of one settings row in autocommit; NOT_FOUND when there was none.
template <class... Ps>
Status delete_settings(db::DbPool& pool, std::string_view sql, const Ps&... key) {
  return master::expect_row(db::exec_write(pool, sql, key...));
}

}  // namespace orv::owner_rows
