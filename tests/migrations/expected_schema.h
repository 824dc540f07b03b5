#pragma once
#include <string>
#include <vector>

namespace orv::testing {

// The schema after the last migration, written down by hand from the design of the
// tables, not from the migration texts: a slip in any migration shows as a difference.
//
// Column lines read "name TYPE [NOT NULL] [DEFAULT value] [PK[n]] [AUTOINCREMENT]".
// "STAMPS" stands for created_at and updated_at with the UTC millisecond stamp default,
// "DT_STAMPS" for the two with datetime('now'), "CREATED" for created_at alone.
// Foreign keys read "column -> table(column) ON DELETE action".
// Checks are the expressions inside CHECK (...); blanks are not significant.
// Uniques are the table-level UNIQUE constraints.
struct ExpectedTable {
  std::string name;
  std::vector<std::string> columns;
  std::vector<std::string> foreign_keys;
  std::vector<std::string> checks;
  std::vector<std::string> uniques;
};

// Named indexes: "[UNIQUE ]name (columns)[ WHERE condition]".
struct ExpectedIndexes {
  std::string table;
  std::vector<std::string> indexes;
};

// Every trigger keeps updated_at current: AFTER UPDATE ON table, setting the stamp on
// the row whose key equals NEW.key.
struct ExpectedTrigger {
  std::string name;
  std::string table;
  std::string key;
  std::string stamp;
};

const std::vector<ExpectedTable>& expected_tables();
const std::vector<ExpectedIndexes>& expected_indexes();
const std::vector<ExpectedTrigger>& expected_triggers();

inline const std::string kStamp = "strftime('%Y-%m-%dT%H:%M:%fZ','now')";
inline const std::string kDateTimeStamp = "datetime('now')";

}  // namespace orv::testing
