#pragma once
// The generated medium school of the benchmarks behind the real command table, for tests
// that want realistic amounts of data in the answers (the test binary links the school
// generator).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/command_table.h"
#include "bench/large_school.h"
#include "support/app_fixture.h"

namespace orv::test {

// The medium school, with names that need escapes and one that is no UTF-8, answered
// through the command table.
class GeneratedSchoolApp {
 public:
  GeneratedSchoolApp() : dispatcher_(command_table()) {
    auto school = bench::generate_school(fx_.dir.path() / "data", bench::SchoolSize::medium());
    if (!school.ok()) {
      ADD_FAILURE() << to_diagnostic(school.error());
      return;
    }
    school_.emplace(std::move(school).value());
    fx_.app->manage(school_->db.pool);
    auto conn = pool().acquire();
    EXPECT_TRUE(conn.ok() && conn->connection()
                                 .exec_batch("UPDATE teachers SET name = 'A\"b\\\\c' || char(9) || 'd' WHERE id = 1;"
                                             "UPDATE teachers SET name = CAST(X'C3BC41FF42' AS TEXT) WHERE id = 2;"
                                             "UPDATE classes SET name = '9/\"Ç\"' WHERE id = 1;")
                                 .ok());
  }

  db::DbPool& pool() { return *school_->db.pool; }
  std::int64_t version() const { return school_->schedule_id; }

  std::string answer(const std::string& command, const std::string& args) {
    Answer a = call(dispatcher_, *fx_.app, command, args);
    EXPECT_EQ(a.kind, Answer::Resolved) << a.json.substr(0, 300);
    return a.json;
  }

 private:
  AppFixture fx_;
  dispatch::Dispatcher dispatcher_;
  std::optional<bench::GeneratedSchool> school_;
};

}  // namespace orv::test
