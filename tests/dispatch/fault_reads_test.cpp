// How often a call asks the kernel for its thread's page faults (the count behind the
// heap's give-back): once per call, in process, in the window's way and over loopback
// HTTP alike. The kernel's answers are counted here, on their way to the program.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <optional>

#include "support/app_fixture.h"
#include "support/served_dispatcher.h"

namespace {
std::atomic<int> resource_usage_asks{0};
}  // namespace

// Takes the place of the C library's function for the whole of this test binary.
extern "C" int getrusage(int who, struct rusage* usage) {
  resource_usage_asks.fetch_add(1);
  return static_cast<int>(::syscall(SYS_getrusage, who, usage));
}

namespace orv {
namespace {

std::int64_t echo(std::int64_t id) { return id; }

const std::vector<dispatch::Command>& echo_table() {
  using namespace dispatch;
  static const std::vector<Command> table = {
      {"echo_sync", Sync, params(req<std::int64_t>("id")), echo},
      {"echo_async", Async, params(req<std::int64_t>("id")), echo},
  };
  return table;
}

TEST(FaultReads, EachCallAsksTheKernelOnce) {
  constexpr int kCalls = 5;
  struct Case {
    std::string name;
    std::string command;
    enum Way { InProcess, Window, Http } way;
  };
  const Case cases[] = {
      {"in process, a sync row", "echo_sync", Case::InProcess},
      {"in process, an async row", "echo_async", Case::InProcess},
      {"in the window's way, a sync row", "echo_sync", Case::Window},
      {"in the window's way, an async row", "echo_async", Case::Window},
      {"over loopback HTTP", "echo_async", Case::Http},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::AppFixture fx;
    dispatch::Dispatcher dispatcher(echo_table());
    int asks = 0;
    if (c.way == Case::Http) {
      std::optional<test::ServedDispatcher> served(std::in_place, *fx.app, dispatcher);
      resource_usage_asks = 0;
      for (int i = 0; i < kCalls; ++i) EXPECT_EQ(served->post(c.command, R"({"id":1})").first, 200);
      served.reset();  // the server's threads end their calls after the answers are out
      asks = resource_usage_asks.exchange(0);
    } else {
      resource_usage_asks = 0;
      for (int i = 0; i < kCalls; ++i) {
        if (c.way == Case::Window) {
          EXPECT_EQ(test::call(dispatcher, *fx.app, c.command, R"({"id":1})").json, "1");
        } else {
          auto answer = std::make_shared<test::RecordingAnswer>();
          auto future = answer->answer();
          ASSERT_TRUE(dispatcher.invoke_here(*fx.app, dispatch::Call{c.command, Json::parse(R"({"id":1})"), answer}));
          EXPECT_EQ(future.get().json, "1");
        }
      }
      fx.app->runtime().shutdown();  // the workers end their calls after the answers
      asks = resource_usage_asks.exchange(0);
    }
    EXPECT_EQ(asks, kCalls);
  }
}

}  // namespace
}  // namespace orv
