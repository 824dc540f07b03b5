// The managed states the real start-up registers, injected into rows by name.
#include <gtest/gtest.h>

#include "app/dispatch/states.h"
#include "app/startup/database.h"
#include "support/app_fixture.h"

namespace orv {
namespace {

using namespace dispatch;
using test::Answer;

Result<std::int64_t> count_school_hours(db::DbPool& p) {
  return p.query_scalar<std::int64_t>("SELECT COUNT(*) FROM school_hours");
}
// Writes through the injected reference, so the test can look at the object it fetched itself and
// see that the command was given that one and not a copy.
Status cancel(SolveControl& c) {
  c.cancel_requested = true;
  return {};
}
// True needs both the flag and an injected address equal to the one try_state hands out. The test
// changes just the flag between its two calls, so the turn from false to true also shows that the
// addresses match.
Result<bool> bridge_file_read(BridgeState& s, App& a) {
  std::lock_guard lock(s.mu);
  return s.guarded.bridge_file_read && a.try_state<BridgeState>().get() == &s;
}

const std::vector<Command>& state_table() {
  static const std::vector<Command> table = {
      {"count_school_hours", Async, params(pool),     count_school_hours},
      {"cancel_probe",       Async, params(control),  cancel},
      {"bridge_probe",       Async, params(st, app),  bridge_file_read},
  };
  return table;
}

TEST(InjectedStates, RefusedBeforeStartUpAndTheRegisteredObjectsAfter) {
  test::AppFixture fx;
  Dispatcher d(state_table());
  EXPECT_EQ(test::call(d, *fx.app, "count_school_hours", "{}").json,
            R"("state `pool` of command `count_school_hours` is not managed: the shell registers it during start-up")");
  EXPECT_EQ(test::call(d, *fx.app, "cancel_probe", "{}").json,
            R"("state `control` of command `cancel_probe` is not managed: the shell registers it during start-up")");

  EXPECT_TRUE(startup::init_database(*fx.app));  // a new database
  // A `pool` key in the arguments does not displace the injected state: null is sent, yet the
  // query runs and counts the new database's 40 hours.
  EXPECT_EQ(test::call(d, *fx.app, "count_school_hours", R"({"pool":null})").json, "40");

  auto control_state = fx.app->try_state<SolveControl>();
  EXPECT_FALSE(control_state->cancel_requested);
  EXPECT_EQ(test::call(d, *fx.app, "cancel_probe", "{}").kind, Answer::Resolved);
  EXPECT_TRUE(control_state->cancel_requested);

  EXPECT_EQ(test::call(d, *fx.app, "bridge_probe", "{}").json, "false");
  {
    // The guard has to end with this block, because the command locks the same mutex and the next
    // call would otherwise wait on it.
    auto bridge = fx.app->try_state<BridgeState>();
    std::lock_guard lock(bridge->mu);
    bridge->guarded.bridge_file_read = true;
  }
  EXPECT_EQ(test::call(d, *fx.app, "bridge_probe", "{}").json, "true");
}

}  // namespace
}  // namespace orv
