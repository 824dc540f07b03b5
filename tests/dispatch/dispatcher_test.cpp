// The real dispatcher on a table of test commands: JSON in, JSON out.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <condition_variable>
#include <fstream>
#include <new>
#include <stdexcept>
#include <thread>

#include "support/address_space_bound.h"
#include "support/app_fixture.h"

namespace orv {
namespace probe {

// Runs small command functions through the dispatcher and compares each answer's kind and exact
// JSON text with what is expected. A table row gives a command its name, the way it runs (Sync,
// Async or Waiting), its parameters and its body, and the fixture builds a dispatcher over that
// table. Bodies that have to prove something beyond their answer leave a trace, in the injected
// Counter or in the globals for threads and meetings, and the tests read it once the answer is in.
// Later tests make bodies throw, keep every worker busy or stop threads from starting, to see that
// a call is still answered.
struct Pair {
  std::string name;
  std::string code;
};

// A state that rows inject; `calls` shows the body saw the registered object itself.
struct Counter {
  // Atomic because the count row is Async, so its body adds on a worker while the test reads the
  // value from its own thread.
  std::atomic<int> calls{0};
};
// No test hands one of these to the app, so the row asking for it is refused. The case for it also
// leaves out the required id, yet expects the state message: the state is the earlier parameter.
struct NeverRegistered {};

std::int64_t echo_id(std::int64_t id) { return id; }
// Gives back what it was given, so an absent value shows up as null in the answer and 7 as 7.
std::optional<std::int64_t> maybe(std::optional<std::int64_t> class_id) { return class_id; }
// Weighs the two ids differently so that a swap would show: 2 and 3 give 2003, the other way round
// 3002.
Result<std::int64_t> two_ids(std::int64_t duty_schedule_id, std::int64_t teacher_id) {
  return duty_schedule_id * 1000 + teacher_id;
}
Result<Pair> pair(Pair p) { return p; }
Result<std::int64_t> not_found() { return AppError::coded(ErrorCode::NotFound, "id"); }
Status nothing() { return {}; }
void void_body() {}
// Answers the new total, not the amount added. Without `add` it counts 1; an `add` of 0 reads the
// total and leaves it as it was.
Result<std::int64_t> count(Counter& c, std::optional<std::int64_t> add) { return c.calls += static_cast<int>(add.value_or(1)); }
Result<std::int64_t> never(NeverRegistered&, std::int64_t id) { return id; }
std::string which_app(App& a) { return a.version(); }
// Both messages are sent before the return, so a test can require them ahead of the answer and in
// this order.
Status progress_twice(dispatch::Channel ch) {
  ch.send(OJson{{"phase", "download"}});
  ch.send(OJson{{"phase", "verify"}});
  return {};
}

// Meets the other call of the same command: neither answers before both have started,
// so the two calls can only both succeed when they run at the same time.
struct Meeting {
  std::mutex mu;
  std::condition_variable cv;
  // Guarded by `mu` and counted for the life of the process, not per test; the wait below asks for
  // two or more, so it is the first two calls that have to overlap.
  int arrived = 0;
};
Meeting meeting;
Result<std::int64_t> meet(std::int64_t n) {
  // A unique_lock, since the wait has to let go of the mutex; otherwise the second call could
  // never get in to be counted.
  std::unique_lock lock(meeting.mu);
  ++meeting.arrived;
  meeting.cv.notify_all();
  // The condition is tested before any waiting: the first call finds 1 and sleeps, the second
  // finds 2 and goes straight on, its notify having woken the first. A call left by itself gives
  // up after the hang guard with an error, so the test fails instead of hanging.
  if (!meeting.cv.wait_for(lock, test::kHangGuard, [] { return meeting.arrived >= 2; }))
    return AppError::coded(ErrorCode::InternalError, "alone");
  return n;
}

// Guards `ran_on`, which is written from whichever thread the dispatcher picked for the body.
std::mutex thread_mu;
std::thread::id ran_on;
Status note_thread() {
  std::lock_guard lock(thread_mu);
  ran_on = std::this_thread::get_id();
  return {};
}

// Bodies that throw, as a failed allocation does: they report nothing as a value.
Result<std::int64_t> runs_out_of_memory() { throw std::bad_alloc(); }
// The text comes back in the diagnostic line the exception test looks for, while the answer
// carries only the error code.
Status throws_text() { throw std::runtime_error("a fault of the body"); }

}  // namespace probe

// The cases read a Pair from an object and also from an array, where [“A”,“B”] gives name A and
// code B.
ORV_RECORD(probe::Pair, ORV_FIELD(name), ORV_FIELD(code));

namespace {

using namespace dispatch;
using test::Answer;

// Built on the first call and kept until the process ends, so every fixture shares the one table
// by reference.
const std::vector<Command>& probe_table() {
  static const State<probe::Counter> counter{"pool"};
  // The text "st" is what the refusal names, so the expected message in the cases has to change
  // along with it.
  static const State<probe::NeverRegistered> unregistered{"st"};
  // note_thread stands in three rows and runs_out_of_memory in three, each time with another way
  // of running, so a difference between their results comes from that column alone. The quoted
  // parameter names are the keys looked up in the JSON: `classId` is read, while `class_id` counts
  // as an unknown key and is ignored.
  static const std::vector<Command> table = {
      {"echo_id",       Async, params(req<std::int64_t>("id")),                               probe::echo_id},
      {"maybe_class",   Async, params(opt<std::int64_t>("classId")),                          probe::maybe},
      {"two_ids",       Async, params(req<std::int64_t>("dutyScheduleId"), req<std::int64_t>("teacherId")),
                                                                                             probe::two_ids},
      {"pair_input",    Async, params(req<probe::Pair>("input")),                             probe::pair},
      {"fails",         Async, params(),                                                      probe::not_found},
      {"nothing",       Sync,  params(),                                                      probe::nothing},
      {"void_body",     Sync,  params(),                                                      probe::void_body},
      {"count",         Async, params(counter, opt<std::int64_t>("add")),                     probe::count},
      {"never",         Async, params(unregistered, req<std::int64_t>("id")),                 probe::never},
      {"which_app",     Sync,  params(app),                                                   probe::which_app},
      {"with_progress", Async, params(on_progress),                                           probe::progress_twice},
      {"meet",          Async, params(req<std::int64_t>("n")),                                probe::meet},
      {"sync_thread",   Sync,  params(),                                                      probe::note_thread},
      {"async_thread",  Async, params(),                                                      probe::note_thread},
      {"waiting_thread", Waiting, params(),                                                   probe::note_thread},
      {"alloc_sync",    Sync,  params(),                                                      probe::runs_out_of_memory},
      {"alloc_async",   Async, params(),                                                      probe::runs_out_of_memory},
      {"alloc_waiting", Waiting, params(),                                                    probe::runs_out_of_memory},
      {"throws_async",  Async, params(),                                                      probe::throws_text},
  };
  return table;
}

class DispatcherTest : public testing::Test {
 protected:
  // A new fixture is built for each test, so the Counter starts at 0 every time and no test sees
  // another's calls.
  DispatcherTest() : dispatcher(probe_table()) { fx.app->manage(std::make_shared<probe::Counter>()); }
  Answer call(const std::string& name, const std::string& args) { return test::call(dispatcher, *fx.app, name, args); }

  // Declared before the dispatcher, so the app is built first and destroyed last.
  test::AppFixture fx;
  Dispatcher dispatcher;
};

struct Case {
  std::string command;
  std::string args;
  Answer::Kind kind;
  // Compared as text, so key order, spacing and escapes count too; a string answer keeps its
  // quotes.
  std::string json;
};

TEST_F(DispatcherTest, AnswersAndRefusals) {
  // All cases share one fixture. The count case can expect 0 only because no other case here
  // touches the Counter, so a further count case would have to allow for the total so far.
  const Case cases[] = {
      // Matching is exact.
      {"echo_id", R"({"id":5})", Answer::Resolved, "5"},
      {"Echo_id", R"({"id":5})", Answer::NotFound, R"("Command Echo_id not found")"},
      {"echo_id ", R"({"id":5})", Answer::NotFound, R"("Command echo_id  not found")"},
      {"echo", R"({"id":5})", Answer::NotFound, R"("Command echo not found")"},
      // Required values: absent, null, of another shape; extra keys ignored.
      {"echo_id", R"({})", Answer::Rejected,
       R"("invalid args `id` for command `echo_id`: command echo_id missing required key id")"},
      {"echo_id", R"({"id":null})", Answer::Rejected,
       R"("invalid args `id` for command `echo_id`: invalid type: null, expected i64")"},
      {"echo_id", R"({"id":"5"})", Answer::Rejected,
       R"("invalid args `id` for command `echo_id`: invalid type: string \"5\", expected i64")"},
      {"echo_id", R"({"id":1.5})", Answer::Rejected,
       R"("invalid args `id` for command `echo_id`: invalid type: floating point `1.5`, expected i64")"},
      {"echo_id", R"({"id":5,"extra":true})", Answer::Resolved, "5"},
      {"echo_id", R"({"ID":5})", Answer::Rejected,
       R"("invalid args `id` for command `echo_id`: command echo_id missing required key id")"},
      // An array in place of the object has no members: required values are absent,
      // optional ones none.
      {"echo_id", R"([5])", Answer::Rejected,
       R"("invalid args `id` for command `echo_id`: command echo_id missing required key id")"},
      {"maybe_class", R"([5])", Answer::Resolved, "null"},
      {"maybe_class", R"("text")", Answer::Resolved, "null"},
      // Optional values: absent or null give none; others are read as the type.
      {"maybe_class", R"({})", Answer::Resolved, "null"},
      {"maybe_class", R"({"classId":null})", Answer::Resolved, "null"},
      {"maybe_class", R"({"classId":7})", Answer::Resolved, "7"},
      {"maybe_class", R"({"class_id":7})", Answer::Resolved, "null"},
      {"maybe_class", R"({"classId":true})", Answer::Rejected,
       R"("invalid args `classId` for command `maybe_class`: invalid type: boolean `true`, expected i64")"},
      // Only the first failing parameter is reported.
      {"two_ids", R"({})", Answer::Rejected,
       R"("invalid args `dutyScheduleId` for command `two_ids`: command two_ids missing required key dutyScheduleId")"},
      {"two_ids", R"({"dutyScheduleId":2})", Answer::Rejected,
       R"("invalid args `teacherId` for command `two_ids`: command two_ids missing required key teacherId")"},
      {"two_ids", R"({"teacherId":3,"dutyScheduleId":2})", Answer::Resolved, "2003"},
      // Records decode by their own rules; the argument's keys are visited in byte order,
      // so of two wrong fields the one whose key sorts first is reported.
      {"pair_input", R"({"input":{"name":"A","code":"B","note":[1]}})", Answer::Resolved, R"({"name":"A","code":"B"})"},
      {"pair_input", R"({"input":["A","B"]})", Answer::Resolved, R"({"name":"A","code":"B"})"},
      {"pair_input", R"({"input":{"name":5,"code":6}})", Answer::Rejected,
       R"("invalid args `input` for command `pair_input`: invalid type: integer `6`, expected a string")"},
      {"pair_input", R"({"input":{"name":"A"}})", Answer::Rejected,
       R"("invalid args `input` for command `pair_input`: missing field `code`")"},
      // A body's failure is its AppError object; no result is null.
      {"fails", R"({})", Answer::Rejected, R"({"error_code":"NOT_FOUND","field":"id"})"},
      {"nothing", R"({"anything":[1,2]})", Answer::Resolved, "null"},
      {"void_body", R"(null)", Answer::Resolved, "null"},
      // Injected states and the application handle are never read from the arguments.
      {"count", R"({"pool":"ignored","add":0})", Answer::Resolved, "0"},
      {"never", R"({})", Answer::Rejected,
       R"("state `st` of command `never` is not managed: the shell registers it during start-up")"},
      {"which_app", R"({"app":1})", Answer::Resolved, R"("0.1.0")"},
      // The progress channel.
      {"with_progress", R"({})", Answer::Rejected,
       R"("invalid args `onProgress` for command `with_progress`: command with_progress missing required key onProgress")"},
      {"with_progress", R"({"onProgress":5})", Answer::Rejected,
       R"("invalid args `onProgress` for command `with_progress`: invalid type: integer `5`, expected a string")"},
      {"with_progress", R"({"onProgress":"7"})", Answer::Rejected,
       R"("invalid channel value `7`, expected a string in the `__CHANNEL__:ID` format")"},
      {"with_progress", R"({"onProgress":"__CHANNEL__:"})", Answer::Rejected,
       R"("invalid channel value `__CHANNEL__:`, expected a string in the `__CHANNEL__:ID` format")"},
      {"with_progress", R"({"onProgress":"__CHANNEL__:7x"})", Answer::Rejected,
       R"("invalid channel value `__CHANNEL__:7x`, expected a string in the `__CHANNEL__:ID` format")"},
      {"with_progress", R"({"onProgress":"__CHANNEL__:7"})", Answer::Resolved, "null"},
  };
  // The checks are EXPECTs, so one wrong case does not hide those after it; each failure prints
  // the command and its arguments.
  for (const Case& c : cases) {
    Answer a = call(c.command, c.args);
    EXPECT_EQ(a.kind, c.kind) << c.command << " " << c.args << " -> " << a;
    EXPECT_EQ(a.json, c.json) << c.command << " " << c.args;
  }
}

TEST_F(DispatcherTest, ARefusedCallDoesNotRunTheBody) {
  // The same object the body is given, so its count tells whether the body ran. The text "x" is no
  // integer, so the call is refused and the count stays 0; the next call has no `add` and brings
  // it to 1.
  auto counter = fx.app->try_state<probe::Counter>();
  EXPECT_EQ(call("count", R"({"add":"x"})").kind, Answer::Rejected);
  EXPECT_EQ(counter->calls, 0);
  EXPECT_EQ(call("count", R"({})").json, "1");
  EXPECT_EQ(counter->calls, 1);
}

TEST_F(DispatcherTest, ProgressMessagesComeBeforeTheAnswerInTheOrderSent) {
  // The 42 after the prefix is the channel's id, and each recorded message starts with it.
  Answer a = call("with_progress", R"({"onProgress":"__CHANNEL__:42"})");
  EXPECT_EQ(a.progress, (std::vector<std::string>{R"(42:{"phase":"download"})", R"(42:{"phase":"verify"})"}));
}

TEST_F(DispatcherTest, TwoCallsOfOneCommandRunAtTheSameTime) {
  // Both calls have to be started before either answer is awaited. Waiting for the first one here
  // would leave it alone in the meeting until it timed out.
  auto first = test::start_call(dispatcher, *fx.app, "meet", R"({"n":1})");
  auto second = test::start_call(dispatcher, *fx.app, "meet", R"({"n":2})");
  EXPECT_EQ(first.get().json, "1");
  EXPECT_EQ(second.get().json, "2");
}

TEST_F(DispatcherTest, SyncRunsOnTheDeliveringThreadAsyncOnAWorker) {
  ASSERT_EQ(call("sync_thread", "{}").kind, Answer::Resolved);
  EXPECT_EQ(probe::ran_on, std::this_thread::get_id());
  // `ran_on` still holds this thread's id from the sync call, so the inequality below proves that
  // the async body ran and wrote another.
  ASSERT_EQ(call("async_thread", "{}").kind, Answer::Resolved);
  EXPECT_NE(probe::ran_on, std::this_thread::get_id());
}

TEST_F(DispatcherTest, AWaitingCommandRunsWhileEveryWorkerIsBusy) {
  std::promise<void> release;
  // Shared, so that every blocking job can wait on the one promise; each job holds its own copy
  // and does not depend on this local variable.
  auto released = release.get_future().share();
  // One blocking job for each worker, so none is left to take further work.
  for (std::size_t i = 0; i < fx.app->runtime().worker_count(); ++i)
    fx.app->runtime().spawn([released] { released.wait(); });
  // Called while the jobs still block. If the command needed a worker, no answer could come before
  // the release on the next line.
  Answer waiting = call("waiting_thread", "{}");
  // Released ahead of the checks, so the workers are free again whatever the checks find.
  release.set_value();
  EXPECT_EQ(waiting.kind, Answer::Resolved);
  EXPECT_NE(probe::ran_on, std::this_thread::get_id());
}

// However the row runs, and on the loopback server's own thread too, an exception of the
// body is answered INTERNAL_ERROR with a diagnostic line, and the next call is served.
TEST_F(DispatcherTest, AnExceptionOfABodyIsAnsweredAsAnInternalError) {
  struct ThrowCase {
    std::string command;
    bool here;  // through invoke_here, as the loopback server calls
    std::string line;
  };
  // alloc_async comes twice, once the usual way and once through invoke_here, so the same body is
  // seen to fail under both.
  const ThrowCase cases[] = {
      {"alloc_sync", false, "[command] alloc_sync threw: std::bad_alloc"},
      {"alloc_async", false, "[command] alloc_async threw: std::bad_alloc"},
      {"alloc_async", true, "[command] alloc_async threw: std::bad_alloc"},
      {"alloc_waiting", false, "[command] alloc_waiting threw: std::bad_alloc"},
      {"throws_async", true, "[command] throws_async threw: a fault of the body"},
  };
  for (const ThrowCase& c : cases) {
    testing::internal::CaptureStderr();
    Answer a;
    if (c.here) {
      auto answer = std::make_shared<test::RecordingAnswer>();
      // The future has to be taken first, because the answer object is moved into the call below.
      auto future = answer->answer();
      ASSERT_TRUE(dispatcher.invoke_here(*fx.app, Call{c.command, Json::object(), std::move(answer)}));
      // A bounded wait: an answer that never comes fails the test instead of hanging it.
      ASSERT_EQ(future.wait_for(test::kHangGuard), std::future_status::ready);
      a = future.get();
    } else {
      a = call(c.command, "{}");
    }
    // Read as soon as the answer is in, so the check on the line holds only if the diagnostic is
    // written before the answer is given.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(a.kind, Answer::Rejected) << c.command << " -> " << a;
    EXPECT_EQ(a.json, R"({"error_code":"INTERNAL_ERROR"})") << c.command;
    EXPECT_NE(err.find(c.line + "\n"), std::string::npos) << err;
    EXPECT_EQ(call("echo_id", R"({"id":5})").json, "5") << "after " << c.command;
  }
}

// In the window's way, a call whose thread cannot start (no worker yet, no memory for
// one) is answered INTERNAL_ERROR, and once threads can start again the next calls are
// served. In a process of its own, which holds no stack of an ended thread to reuse.
TEST_F(DispatcherTest, ACallThatNoThreadCanTakeIsAnsweredAsAnInternalError) {
  // In this style the child process starts the test program afresh and runs only this test up to
  // the statement, instead of going on from a fork of the current process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in the child, and the parent sees only its exit code and error stream. The
  // results are therefore printed as 1 or 0 and matched by the pattern, after the two diagnostic
  // lines in the order of the calls.
  EXPECT_EXIT(
      {
        bool as_errors = fx.app->runtime().workers_started() == 0;
        for (const char* command : {"async_thread", "waiting_thread"}) {
          Answer a;
          {
            // Holds only to the end of this block, so the comparison, the printing and the later
            // calls run without it. `as_errors` also requires that the bound took effect and that
            // no worker had started before, since a running worker could take the call without a
            // new thread.
            test::AddressSpaceBound bound;
            as_errors = as_errors && bound.bound();
            a = call(command, "{}");
          }
          // Once false it stays false, so a single wrong step among the two commands prints 0 and
          // the pattern does not match.
          as_errors = as_errors && a.kind == Answer::Rejected && a.json == R"({"error_code":"INTERNAL_ERROR"})";
        }
        const bool served = call("echo_id", R"({"id":5})").json == "5" &&
                            call("waiting_thread", "{}").kind == Answer::Resolved;
        std::fprintf(stderr, "answered as errors: %d, then served: %d\n", as_errors, served);
        std::exit(0);
      },
      testing::ExitedWithCode(0),
      "\\[command\\] async_thread could not start: .*\n"
      "\\[command\\] waiting_thread could not start: .*\n"
      "answered as errors: 1, then served: 1");
}

TEST(DispatcherTable, ARepeatedNameStopsTheProcess) {
  // The rows differ in how they run, so the name alone makes them clash.
  static const std::vector<Command> twice = {
      {"nothing", Sync, params(), probe::nothing},
      {"nothing", Async, params(), probe::nothing},
  };
  // Building the dispatcher is enough to stop the process, before any call; the message names the
  // repeated command.
  EXPECT_DEATH(Dispatcher{twice}, "`nothing` is in two rows");
}

}  // namespace
}  // namespace orv
