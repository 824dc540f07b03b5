// The real executable with --serve, its address space bounded a little above what it
// holds: whatever fails for want of memory (a command's work, the thread of a solve, the
// start of the work that waits for the first answer) is answered as a JSON error, and once the bound is lifted the next call is
// served. The answers' statuses and bodies are compared, never a time or a size.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/resource.h>

#include <fstream>
#include <string>

#include "app/headless/server.h"
#include "core/db/connection.h"
#include "support/address_space_bound.h"
#include "support/app_fixture.h"
#include "support/served_program.h"

namespace orv {
namespace {


TEST(ServeOutOfMemory, EveryFailureForWantOfMemoryIsAnsweredAsAJsonError) {
  struct Case {
    std::string name;
    std::string command;
    std::string args;
    bool many_locations = false;  // 100,000 duty locations, whose list takes megabytes
  };
  const Case cases[] = {
      {"a command's work, the run's first answer", "list_duty_locations", "{}", true},
      {"the thread of a solve", "solve_schedule", R"({"scheduleId":1})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir xdg;
    test::ServedProgram program{xdg.path(), xdg.path() / "errors"};
    auto at = program.endpoint();
    ASSERT_TRUE(at);
    if (c.many_locations) {
      auto db = db::Connection::open(xdg.path() / "brenu-orvanta" / "brenu-orvanta.db");
      ASSERT_TRUE(db.ok());
      ASSERT_TRUE(db->exec_batch("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)\n"
                                 "INSERT INTO duty_locations (name, code) SELECT 'Location ' || i, 'L' || i FROM n")
                      .ok());
    }
    // One kept-alive connection, so that its thread is there before the bound: an unknown
    // command first, which no command answers.
    httplib::Client client("127.0.0.1", at->port);
    client.set_keep_alive(true);
    client.set_read_timeout(120, 0);
    const httplib::Headers token{{std::string(headless::kTokenHeader), at->token}};
    auto unknown = client.Post("/invoke/no_such_command", token, "{}", "application/json");
    ASSERT_TRUE(unknown);
    ASSERT_EQ(unknown->status, 404);

    // Room for the small blocks of an ordinary answer, far too little for a thread's stack
    // or for the work of any case.
    test::AddressSpaceBound bound(program.pid());
    ASSERT_TRUE(bound.bound());
    auto failed = client.Post("/invoke/" + c.command, token, c.args, "application/json");
    ASSERT_TRUE(bound.lift());
    ASSERT_TRUE(failed) << test::read_file(xdg.path() / "errors");
    EXPECT_EQ(failed->status, 400) << failed->body << "\n" << test::read_file(xdg.path() / "errors");
    const Json error = Json::parse(failed->body, nullptr, false);
    EXPECT_TRUE(error.is_object() && error.contains("error_code")) << failed->body;

    const test::Reply next = test::invoke(*at, "machine_info");
    EXPECT_EQ(next.status, 200) << next.body;
  }
}

}  // namespace
}  // namespace orv
