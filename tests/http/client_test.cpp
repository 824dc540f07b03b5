// The HTTP client against the stand-in on loopback, and the two server addresses.
#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "app/http/client.h"
#include "app/http/servers.h"
#include "support/fake_servers.h"

namespace orv::http {
namespace {

using namespace std::chrono_literals;
using Kind = TransportError::Kind;

class ClientTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fake.running()); }
  // Nothing is put between the two parts, so the path must bring its own leading slash; it may
  // carry a query too.
  std::string url(const std::string& path) const { return fake.base() + path; }

  test::FakeServers fake;
};

std::set<std::string> header_names(const Json& request) {
  std::set<std::string> names;
  for (const auto& [name, value] : request["headers"].items()) names.insert(name);
  return names;
}

TEST_F(ClientTest, SendsOnlyTheHeadersItIsGiven) {
  struct Case {
    std::string what;
    Request request;
    std::set<std::string> headers;
  };
  Request put = post_json(url("/put"), R"({"a":1})");
  put.method = "PUT";
  Request del;
  del.method = "DELETE";
  del.url = url("/del");
  del.headers = {{"Authorization", "Bearer t0k"}};
  // For a body this size curl may add an Expect header by itself. The expected set has no
  // "expect", so the case fails if one goes out.
  Request big = post_json(url("/big"), std::string(100'000, 'x'));  // large enough for curl's Expect
  Request raw;
  raw.method = "POST";
  raw.url = url("/raw");
  raw.body = "plain";
  const Case cases[] = {
      {"get", get(url("/get")), {"host"}},
      {"json", post_json(url("/json"), R"({"b":2})"), {"host", "content-length", "content-type"}},
      {"put", put, {"host", "content-length", "content-type"}},
      {"delete", del, {"host", "authorization"}},
      {"big", big, {"host", "content-length", "content-type"}},
      {"raw body", raw, {"host", "content-length"}},
  };
  // One client sends all the cases in turn, so anything left over from an earlier request would
  // show: the delete follows two JSON bodies and must still carry no content-type.
  Client client;
  for (const auto& c : cases) {
    auto out = client.send(c.request);
    ASSERT_TRUE(std::holds_alternative<Response>(out)) << c.what;
    EXPECT_EQ(std::get<Response>(out).status, 404) << c.what;  // not scripted
  }
  Json got = fake.requests();
  // Fatal, because the loop below indexes the recorded requests by case number and relies on one
  // record per case, in sending order.
  ASSERT_EQ(got.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(header_names(got[i]), c.headers) << c.what;
    EXPECT_EQ(got[i]["method"], c.request.method) << c.what;
    EXPECT_EQ(got[i]["body"], c.request.body.value_or("")) << c.what;
  }
  // The indices 1 and 3 are the "json" and "delete" rows of the table; reordering the cases means
  // changing them.
  EXPECT_EQ(got[1]["headers"]["content-type"], "application/json");
  EXPECT_EQ(got[3]["headers"]["authorization"], "Bearer t0k");
}

TEST_F(ClientTest, AnswersWithStatusHeadersAndBody) {
  // A script key is the method and the path without the query: "/feed?page=2" is answered by "GET
  // /feed", and the query is recorded on its own.
  fake.script({{"GET /feed", {{"status", 203}, {"body", {{"items", {1, 2}}}}, {"headers", {{"X-Count", "2"}}}}},
               {"GET /gone", {{"status", 410}, {"body", "weg"}, {"content_type", "text/plain"}}}});
  Client client;
  // If the client returned a TransportError, std::get would throw and fail the test here.
  auto feed = std::get<Response>(client.send(get(url("/feed?page=2"))));
  EXPECT_EQ(feed.status, 203);
  EXPECT_EQ(feed.body, R"({"items":[1,2]})");
  EXPECT_EQ(feed.header("x-count"), "2");
  EXPECT_EQ(feed.header("content-type"), "application/json");
  EXPECT_EQ(feed.header("x-missing"), std::nullopt);
  EXPECT_EQ(fake.requests("/feed")[0]["query"], "page=2");
  auto gone = std::get<Response>(client.send(get(url("/gone"))));
  EXPECT_EQ(gone.status, 410);
  EXPECT_EQ(gone.body, "weg");
}

TEST_F(ClientTest, StreamsTheBodyToACallbackWhichMayStopIt) {
  // Larger than one of curl's default 16 KiB writes, so the callback has to append its chunks
  // rather than keep the last one.
  const std::string payload(300'000, 'z');
  fake.script({{"GET /engine.zip", {{"status", 200}, {"body", payload}, {"content_type", "application/zip"}}}});
  Client client;
  std::string taken;
  std::uint64_t last_received = 0, last_total = 0;
  Request r = get(url("/engine.zip"));
  r.on_body = [&](std::string_view chunk) {
    taken.append(chunk);
    return true;
  };
  r.on_progress = [&](std::uint64_t received, std::uint64_t total) {
    last_received = received;
    last_total = total;
  };
  auto out = std::get<Response>(client.send(r));
  EXPECT_EQ(out.status, 200);
  // A body handed to on_body is not collected as well.
  EXPECT_TRUE(out.body.empty());
  EXPECT_EQ(taken, payload);
  EXPECT_EQ(last_received, payload.size());
  EXPECT_EQ(last_total, payload.size());

  // The same request goes out again with only on_body replaced. Its on_progress still refers to
  // the local counters, which must therefore outlive this send.
  r.on_body = [](std::string_view) { return false; };
  auto refused = client.send(r);
  ASSERT_TRUE(std::holds_alternative<TransportError>(refused));
  EXPECT_EQ(std::get<TransportError>(refused).kind, Kind::Aborted);
}

// A capped body is taken up to its cap and no further, whether the answer states its
// length or not, and whether the body is collected or streamed.
TEST_F(ClientTest, ABodyBeyondItsCapIsCutOffAsItArrives) {
  // 1 << 20 is 1048576, the number the error text below must name; changing the cap means changing
  // that text.
  constexpr std::uint64_t cap = 1 << 20;
  struct Case {
    const char* what;
    std::uint64_t size;
    bool chunked;
    bool streamed;
  };
  const Case cases[] = {
      {"stated, collected", 64 << 20, false, false}, {"stated, streamed", 64 << 20, false, true},
      {"chunked, collected", 64 << 20, true, false}, {"chunked, streamed", 64 << 20, true, true},
      {"one byte over, chunked", cap + 1, true, false},
      {"exactly the cap, stated", cap, false, false},   {"exactly the cap, chunked", cap, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fake.script({{"GET /big", {{"body", "start"}, {"fill_to", c.size}, {"chunked", c.chunked}}}});
    Request r = get(url("/big"));
    r.max_body = cap;
    std::uint64_t streamed = 0;
    if (c.streamed) r.on_body = [&](std::string_view chunk) {
      streamed += chunk.size();
      return true;
    };
    auto out = Client().send(r);
    // This tells something only in the streamed cases; when the body is collected, the counter
    // stays 0.
    EXPECT_LE(streamed, cap) << "nothing past the cap reaches the caller";
    // The cap is inclusive: 1048576 bytes are a full answer, 1048577 are TooLarge.
    if (c.size <= cap) {
      ASSERT_TRUE(std::holds_alternative<Response>(out)) << describe(std::get<TransportError>(out));
      EXPECT_EQ(c.streamed ? streamed : std::get<Response>(out).body.size(), c.size);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<TransportError>(out));
    const auto& error = std::get<TransportError>(out);
    EXPECT_EQ(error.kind, Kind::TooLarge);
    EXPECT_EQ(describe(error), "answer too large: the body passed 1048576 bytes");
  }
}

TEST_F(ClientTest, FailuresWithoutAnAnswer) {
  fake.script({{"GET /slow", {{"status", 200}, {"delay_ms", 20000}}}});
  struct Case {
    std::string what;
    std::string url;
    ClientOptions options;
    Kind kind;
  };
  test::FakeServers closed;
  // The port must be read while the server still holds it. Once stopped, nothing should listen
  // there, which gives a refused connection without a hard-coded port number.
  int closed_port = closed.port();
  closed.stop();
  const Case cases[] = {
      {"total limit", url("/slow"), {300ms, std::nullopt, 0}, Kind::Timeout},
      {"closed port", "http://127.0.0.1:" + std::to_string(closed_port) + "/x", {2000ms, 1000ms, 0}, Kind::Connect},
      {"not an address", "not a url at all", {}, Kind::InvalidUrl},
      {"empty", "", {}, Kind::InvalidUrl},
      {"other scheme", "ftp://127.0.0.1/x", {}, Kind::InvalidUrl},
      {"file scheme", "file:///etc/passwd", {}, Kind::InvalidUrl},
  };
  for (const auto& c : cases) {
    // Each case needs its own client, since the limits belong to the client and not to the
    // request.
    auto out = Client(c.options).send(get(c.url));
    ASSERT_TRUE(std::holds_alternative<TransportError>(out)) << c.what;
    EXPECT_EQ(std::get<TransportError>(out).kind, c.kind) << c.what << ": " << describe(std::get<TransportError>(out));
  }
  fake.release();
}

TEST_F(ClientTest, AStopRequestEndsAWaitingRequest) {
  fake.script({{"POST /hang", {{"status", 200}, {"delay_ms", 60000}}}});
  std::stop_source stop;
  Request r = post_json(url("/hang"), "{}");
  r.stop = stop.get_token();
  std::thread stopper([&] {
    // Waiting until the request has arrived makes the stop hit a client that is already waiting
    // for its answer; an earlier stop would test a different path.
    fake.wait_for("/hang", 1);
    stop.request_stop();
  });
  auto out = Client().send(r);  // no limits: only the stop ends it
  // The join comes before the assertions because a fatal one returns from the test, and destroying
  // a joinable std::thread ends the whole program.
  stopper.join();
  ASSERT_TRUE(std::holds_alternative<TransportError>(out));
  EXPECT_EQ(std::get<TransportError>(out).kind, Kind::Aborted);
  fake.release();
}

TEST_F(ClientTest, RedirectsAreFollowedOnlyWhenAskedFor) {
  fake.script({{"GET /old", {{"status", 302}, {"headers", {{"Location", url("/new")}}}}},
               {"GET /new", {{"status", 200}, {"body", "here"}}}});
  // With default options the 302 itself is the answer, and its Location can be read by the caller.
  auto kept = std::get<Response>(Client().send(get(url("/old"))));
  EXPECT_EQ(kept.status, 302);
  EXPECT_EQ(kept.header("location"), url("/new"));
  // The third option is the number of redirects allowed; one of the three is used here.
  auto followed = std::get<Response>(Client(ClientOptions{std::nullopt, std::nullopt, 3}).send(get(url("/old"))));
  EXPECT_EQ(followed.status, 200);
  EXPECT_EQ(followed.body, "here");
  EXPECT_FALSE(followed.header("location"));  // the last answer's headers only
}

TEST(ServerAddresses, OverridesAndTheirEdges) {
  struct Case {
    // An empty optional leaves the variable unset, while "" sets it to an empty text; both must
    // lead to the default address.
    std::optional<std::string> api, web;
    std::string want_api, want_web;
  };
  const std::string api(default_api_server()), web(default_web_server());
  const Case cases[] = {
      {std::nullopt, std::nullopt, api, web},
      {"", "", api, web},
      {"   ", "\t\n", api, web},
      {"\u3000\u00a0", "\u2028", api, web},                        // Unicode white space only
      {"http://h\xff", "http://w\xc0\xaf", api, web},              // not valid UTF-8
      {"http://127.0.0.1:9/", "http://127.0.0.1:9///", "http://127.0.0.1:9/", "http://127.0.0.1:9"},
      {" http://a ", " http://b/ ", " http://a ", " http://b/ "},  // kept as set, untrimmed
      {"x", "/", "x", ""},
      {"http://ü.example", "////", "http://ü.example", ""},
  };
  for (const auto& c : cases) {
    test::ScopedEnv a("SCHEDULER_API_SERVER", c.api);
    test::ScopedEnv w("ORVANTA_WEB_SERVER", c.web);
    EXPECT_EQ(api_base_url(), c.want_api) << c.api.value_or("(unset)");
    EXPECT_EQ(web_server_base_url(), c.want_web) << c.web.value_or("(unset)");
  }
  // rfind with position 0 can match only at the start, so this asks whether the default begins
  // with https.
  EXPECT_EQ(api.rfind("https://", 0), 0u);
  EXPECT_EQ(web.rfind("https://", 0), 0u);
  {
    test::ScopedEnv a("SCHEDULER_API_SERVER", "http://127.0.0.1:7/");
    // Since the slash is kept, joining a path that starts with one gives a double slash.
    EXPECT_EQ(api_base_url() + "/api/v1/auth/login", "http://127.0.0.1:7//api/v1/auth/login");
  }
}

}  // namespace
}  // namespace orv::http
