// The event record's text forms, identifiers, time stamps and the machine identifier.
#include <gtest/gtest.h>

#include "app/platform/system.h"
#include "app/telemetry/event_id.h"
#include "app/telemetry/machine_id.h"
#include "app/telemetry/queued_event.h"
#include "support/app_fixture.h"

namespace orv::telemetry {
namespace {

QueuedEvent full_event() {
  QueuedEvent e;
  e.event_id = "17-3";
  e.machine_id = "m";
  e.type = "export";
  e.status = "ok";
  e.duration_ms = 12;
  e.occurred_at = "2026-01-02T03:04:05.006Z";
  e.session_id = "17-0";
  e.name = "teachers.csv";
  e.context = "/teachers";
  e.error_code = "E1";
  e.meta = Json{{"z", 1}, {"a", Json{{"y", true}, {"b", nullptr}}}};
  return e;
}

TEST(QueuedEvent, TheLineKeepsTheRecordOrderTheValueSortsItsKeys) {
  EXPECT_EQ(write_event_line(full_event()),
            R"({"event_id":"17-3","machine_id":"m","type":"export","status":"ok","duration_ms":12,)"
            R"("occurred_at":"2026-01-02T03:04:05.006Z","session_id":"17-0","name":"teachers.csv",)"
            R"("context":"/teachers","error_code":"E1","meta":{"a":{"b":null,"y":true},"z":1}})");
  EXPECT_EQ(codec::compact(codec::write(event_to_value(full_event()))),
            R"({"context":"/teachers","duration_ms":12,"error_code":"E1","event_id":"17-3","machine_id":"m",)"
            R"("meta":{"a":{"b":null,"y":true},"z":1},"name":"teachers.csv",)"
            R"("occurred_at":"2026-01-02T03:04:05.006Z","session_id":"17-0","status":"ok","type":"export"})");
  QueuedEvent bare;
  bare.event_id = "1-1";
  bare.machine_id = "m";
  bare.type = "app_open";
  bare.occurred_at = "t";
  EXPECT_EQ(write_event_line(bare), R"({"event_id":"1-1","machine_id":"m","type":"app_open","occurred_at":"t"})");
}

TEST(QueuedEvent, ReadingBack) {
  EXPECT_EQ(read_event_line(write_event_line(full_event())), full_event());
  struct Case {
    std::string line;
    bool readable;
  };
  const Case cases[] = {
      {R"({"type":"a","occurred_at":"t","machine_id":"m","event_id":"e"})", true},
      {R"({"type":"a","occurred_at":"t","machine_id":"m","event_id":"e","other":[1],"status":null,"duration_ms":null})",
       true},
      {R"({"type":"a","occurred_at":"t","machine_id":"m"})", false},
      {R"({"type":"a","occurred_at":"t","machine_id":"m","event_id":"e","type":"b"})", false},
      {R"({"type":"a","occurred_at":"t","machine_id":"m","event_id":5})", false},
      {R"({"type":"a","occurred_at":"t","machine_id":"m","event_id":"e","duration_ms":1.5})", false},
      {R"({"type":"a","occurred_at":"t","machine_id":"m","event_id":"e","name":3})", false},
      {R"({"type":"a","occurred_at":"t",)", false},
  };
  for (const auto& c : cases) EXPECT_EQ(read_event_line(c.line).has_value(), c.readable) << c.line;
  auto e = read_event_line(R"({"type":"a","occurred_at":"t","machine_id":"m","event_id":"e","status":null,"meta":null})");
  ASSERT_TRUE(e);
  EXPECT_FALSE(e->status);
  EXPECT_FALSE(e->meta);
}

TEST(EventId, TimeThenTheNextCounterValue) {
  std::string a = new_event_id(), b = new_event_id();
  auto dash_a = a.find('-'), dash_b = b.find('-');
  ASSERT_NE(dash_a, std::string::npos);
  ASSERT_NE(dash_b, std::string::npos);
  EXPECT_GT(std::stoull(a.substr(0, dash_a)), 1'700'000'000'000'000'000ull);
  EXPECT_EQ(std::stoull(b.substr(dash_b + 1)), std::stoull(a.substr(dash_a + 1)) + 1);
}

TEST(EventTimestamp, UtcWithMilliseconds) {
  using namespace std::chrono;
  struct Case {
    std::int64_t ms;
    std::string text;
  };
  const Case cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {-1500, "1970-01-01T00:00:00.000Z"},
      {951782399999, "2000-02-28T23:59:59.999Z"},
      {951868800007, "2000-03-01T00:00:00.007Z"},
      {1709251199123, "2024-02-29T23:59:59.123Z"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(format_event_timestamp(system_clock::time_point(milliseconds(c.ms))), c.text) << c.ms;
}

TEST(MachineId, SixteenByteBlake2bAsHex) {
  // A 16-byte digest is its own hash, not the head of the 64-byte one (ba80a53f...).
  EXPECT_EQ(hash_machine_identity("abc"), "cf4ab791c62b8d2b2109c90275287816");
  EXPECT_EQ(hash_machine_identity(std::string("abc\0\0", 5)), "cf4ab791c62b8d2b2109c90275287816");
  EXPECT_EQ(hash_machine_identity(""), std::nullopt);
  EXPECT_EQ(hash_machine_identity(std::string("\0", 1)), std::nullopt);
}

TEST(MachineId, TheFirstReadableIdentityFileWins) {
  test::TempDir dir;
  auto a = dir.path() / "a", b = dir.path() / "b", missing = dir.path() / "none";
  test::write_file(b, "abc\n");
  EXPECT_EQ(platform::read_machine_identity({missing, b}), "abc");
  test::write_file(a, "\n");
  EXPECT_EQ(platform::read_machine_identity({a, b}), "abc");  // a blank file does not count
  test::write_file(a, "xyz");
  EXPECT_EQ(platform::read_machine_identity({a, b}), "xyz");
  EXPECT_EQ(platform::read_machine_identity({missing}), std::nullopt);

  // The same installation gives the same identifier on every call.
  test::AppFixture fx;
  auto id = read_machine_id(*fx.app);
  ASSERT_TRUE(id);
  EXPECT_EQ(id->size(), 32u);
  EXPECT_EQ(id->find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(read_machine_id(*fx.app), id);
}

}  // namespace
}  // namespace orv::telemetry
