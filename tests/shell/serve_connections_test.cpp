// The headless server's connections under clients that misbehave or ask much of it:
// deeply nested bodies, slow senders, silent connections, long keep-alive use, bodies of
// any content type.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/headless/connections.h"
#include "app/headless/server.h"
#include "support/app_fixture.h"
#include "support/raw_http.h"
#include "support/served_program.h"

namespace orv {
namespace {

using test::compressed;
using test::Endpoint;
using test::RawConnection;
using test::Reply;
using test::ServedProgram;
using test::request;
using namespace std::chrono_literals;

Reply post(const Endpoint& at, const std::string& command, const std::string& body,
           const std::string& content_type = "application/json") {
  httplib::Client client("127.0.0.1", at.port);
  client.set_read_timeout(60, 0);
  httplib::Headers headers{{std::string(headless::kTokenHeader), at.token}};
  auto res = client.Post(("/invoke/" + command).c_str(), headers, body, content_type.c_str());
  if (!res) return {};
  return {res->status, res->body};
}

class ServeConnectionsTest : public testing::Test {
 protected:
  void SetUp() override {
    auto found = program.endpoint();
    ASSERT_TRUE(found);
    at = *found;
  }
  test::TempDir xdg;
  ServedProgram program{xdg.path()};
  Endpoint at;
};

TEST_F(ServeConnectionsTest, AValueNestedTooDeeplyIsRefusedAndTheProgramLives) {
  auto nested = [](std::size_t levels) {
    std::string meta;
    for (std::size_t i = 0; i < levels; ++i) meta += R"({"a":)";
    meta += "1" + std::string(levels, '}');
    return R"({"eventType":"export","meta":)" + meta + "}";
  };
  // Far past what a recursive copy or dump of the value survives.
  Reply deep = post(at, "report_telemetry_event", nested(200000));
  EXPECT_EQ(deep.status, 400);
  EXPECT_EQ(deep.body, R"("the request body is not JSON")");
  EXPECT_EQ(post(at, "report_telemetry_event", nested(127)).status, 400) << "the body's own level counts too";
  EXPECT_EQ(post(at, "report_telemetry_event", nested(126)).status, 200);
  EXPECT_EQ(post(at, "machine_info", "{}").status, 200);
}

TEST_F(ServeConnectionsTest, OneConnectionCarriesManyCalls) {
  RawConnection c(at.port);
  ASSERT_TRUE(c.connected());
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(c.send(request(at, "machine_info", "{}"))) << "call " << i;
    auto [head, body] = c.read_answer();
    ASSERT_EQ(head.rfind("HTTP/1.1 200", 0), 0u) << "call " << i << ": " << head;
    EXPECT_EQ(head.find("Connection: close"), std::string::npos) << "call " << i;
  }
}

// Requests that arrive together: whatever of the next one came with a request is taken
// from the connection's buffer, bodies of any length among them, and each answer comes
// out whole and in turn.
TEST_F(ServeConnectionsTest, CallsSentTogetherAreAnsweredInTurn) {
  RawConnection c(at.port);
  ASSERT_TRUE(c.connected());
  const std::string big = R"({"eventType":"export","meta":{"note":")" + std::string(20000, 'x') + R"("}})";
  const std::string page = "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(at.port) + "\r\n\r\n";
  ASSERT_TRUE(c.send(request(at, "machine_info", "{}") + request(at, "report_telemetry_event", big) +
                     request(at, "no_such_command", "{}") + page + request(at, "machine_info", "")));
  const char* expected[] = {"HTTP/1.1 200", "HTTP/1.1 200", "HTTP/1.1 404", "HTTP/1.1 200", "HTTP/1.1 200"};
  std::vector<std::string> bodies;
  for (const char* status : expected) {
    auto [head, body] = c.read_answer();
    ASSERT_EQ(head.rfind(status, 0), 0u) << "answer " << bodies.size() << ": " << head;
    bodies.push_back(body);
  }
  EXPECT_EQ(bodies[0].rfind(R"({"cpu_cores":)", 0), 0u) << bodies[0];
  EXPECT_EQ(bodies[1], "null");
  EXPECT_EQ(bodies[2], R"("Command no_such_command not found")");
  EXPECT_NE(bodies[3].find("<html"), std::string::npos);
  EXPECT_EQ(bodies[4].rfind(R"({"cpu_cores":)", 0), 0u) << bodies[4];
}

// Its body is never read, so the connection cannot carry on to a next request.
TEST_F(ServeConnectionsTest, ARefusedCallEndsItsConnection) {
  RawConnection c(at.port);
  ASSERT_TRUE(c.connected());
  Endpoint wrong = at;
  wrong.token = std::string(64, '0');
  ASSERT_TRUE(c.send(request(wrong, "machine_info", R"({"some":"body"})")));
  auto [head, body] = c.read_answer();
  EXPECT_EQ(head.rfind("HTTP/1.1 403", 0), 0u) << head;
  EXPECT_NE(head.find("Connection: close"), std::string::npos) << head;
  EXPECT_TRUE(c.closed_by_server(30000ms));
  EXPECT_EQ(post(at, "machine_info", "{}").status, 200);
}

// Calls in every form (a chunked body, an encoded name, a header the library acts on)
// get the same answers as plain ones; a plain call that asks to close gets its answer,
// and then the close.
TEST_F(ServeConnectionsTest, CallsInEveryFormGetTheSameAnswers) {
  const std::string port = std::to_string(at.port);
  const std::string who = "Host: 127.0.0.1:" + port + "\r\nX-Orvanta-Token: " + at.token + "\r\n";
  const std::string line = "POST /invoke/get_consent HTTP/1.1\r\n";
  struct Case {
    const char* form;
    std::string bytes;
  };
  const Case cases[] = {
      {"plain", request(at, "get_consent", "{}")},
      {"names in lower case", line + "host: 127.0.0.1:" + port + "\r\nx-orvanta-token: " + at.token +
                                  "\r\ncontent-length: 2\r\n\r\n{}"},
      {"blanks around values", line + "Host:  127.0.0.1:" + port + " \r\nX-Orvanta-Token:\t" + at.token +
                                   "\r\nContent-Length: 2 \r\n\r\n{}"},
      {"chunked body", line + who + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n"},
      {"encoded name", "POST /invoke/get%5Fconsent HTTP/1.1\r\n" + who + "Content-Length: 2\r\n\r\n{}"},
      {"a query", "POST /invoke/get_consent?x=1 HTTP/1.1\r\n" + who + "Content-Length: 2\r\n\r\n{}"},
      {"Expect", line + who + "Content-Length: 2\r\nExpect: 100-continue\r\n\r\n{}"},
  };
  for (const auto& c : cases) {
    RawConnection raw(at.port);
    ASSERT_TRUE(raw.connected());
    ASSERT_TRUE(raw.send(c.bytes)) << c.form;
    auto [head, body] = raw.read_answer();
    if (head.rfind("HTTP/1.1 100", 0) == 0) std::tie(head, body) = raw.read_answer();
    EXPECT_EQ(head.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << c.form << ": " << head;
    EXPECT_NE(head.find("Content-Type: application/json\r\n"), std::string::npos) << c.form << ": " << head;
    EXPECT_EQ(body, R"("unanswered")") << c.form;
  }

  RawConnection closing(at.port);
  ASSERT_TRUE(closing.connected());
  ASSERT_TRUE(closing.send(request(at, "get_consent", "{}", "Connection: close\r\n")));
  auto [head, body] = closing.read_answer();
  EXPECT_EQ(head.rfind("HTTP/1.1 200", 0), 0u) << head;
  EXPECT_NE(head.find("Connection: close"), std::string::npos) << head;
  EXPECT_EQ(body, R"("unanswered")");
  EXPECT_TRUE(closing.closed_by_server(30000ms));
}

// The status line and the body of the first answer to `bytes` on a new connection, sent
// whole or a byte at a time; empty when none came.
std::string first_answer(int port, const std::string& bytes, bool in_pieces) {
  RawConnection c(port);
  if (!c.connected() || !(in_pieces ? c.send_in_pieces(bytes) : c.send(bytes))) return {};
  auto [head, body] = c.read_answer();
  return head.substr(0, head.find("\r\n")) + " " + body;
}

// One reader reads every request: the same bytes get the same answer whether their head
// arrives whole or in pieces. A head line that ends in a bare line feed is refused with 400
// at once, so that it hides nothing in the line after it and a head whose every line ends
// so is answered, not left waiting for an end the reader never sees.
TEST_F(ServeConnectionsTest, TheSameBytesGetTheSameAnswerWholeOrInPieces) {
  const std::string port = std::to_string(at.port);
  const std::string who = "Host: 127.0.0.1:" + port + "\r\nX-Orvanta-Token: " + at.token + "\r\n";
  const std::string teacher = R"({"input":{"name":"Öğretmen","code":"GIZLI"}})";
  const std::string chunked = "2\r\n{}\r\n0\r\n\r\n";
  struct Case {
    const char* form;
    std::string bytes;
    std::string answer;
  };
  const Case cases[] = {
      {"a hidden Host before the real one",
       "POST /invoke/create_teacher HTTP/1.1\r\nX-A: a\nHost: evil.example\r\n" + who +
           "Content-Length: " + std::to_string(teacher.size()) + "\r\n\r\n" + teacher,
       "HTTP/1.1 400 Bad Request "},
      {"a call whose every line ends in a bare line feed",
       "POST /invoke/create_teacher HTTP/1.1\nHost: 127.0.0.1:" + port + "\nX-Orvanta-Token: " + at.token +
           "\nContent-Length: " + std::to_string(teacher.size()) + "\n\n" + teacher,
       "HTTP/1.1 400 Bad Request "},
      {"a page whose every line ends in a bare line feed", "GET / HTTP/1.1\nHost: 127.0.0.1:" + port + "\n\n",
       "HTTP/1.1 400 Bad Request "},
      {"a request line ending in a bare line feed", "GET / HTTP/1.1\n" + who + "\r\n",
       "HTTP/1.1 400 Bad Request "},
      {"a bare line feed ending the head", "POST /invoke/list_teachers HTTP/1.1\r\n" + who +
           "Content-Length: 2\r\n\n{}",
       "HTTP/1.1 400 Bad Request "},
      {"a hidden chunked coding",
       "POST /invoke/get_consent HTTP/1.1\r\nX-A: a\nTransfer-Encoding: chunked\r\n" + who +
           "Content-Length: " + std::to_string(chunked.size()) + "\r\n\r\n" + chunked,
       "HTTP/1.1 400 Bad Request "},
      {"a hidden length before the real one",
       "POST /invoke/machine_info HTTP/1.1\r\nX-A: a\nContent-Length: 0\r\n" + who +
           "Content-Length: 9\r\n\r\n{not json",
       "HTTP/1.1 400 Bad Request "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_answer(at.port, c.bytes, /*in_pieces=*/false), c.answer) << c.form << ", whole";
    EXPECT_EQ(first_answer(at.port, c.bytes, /*in_pieces=*/true), c.answer) << c.form << ", in pieces";
  }
  EXPECT_EQ(post(at, "list_teachers", "{}").body, "[]") << "a refused call ran";
}

// The connection ends before the body is whole: the call is refused, and nothing runs.
TEST_F(ServeConnectionsTest, ABodyShorterThanItsLengthIsRefused) {
  const std::string teacher = R"({"input":{"name":"Öğretmen","code":"KISA"}})";
  RawConnection c(at.port);
  ASSERT_TRUE(c.connected());
  std::string bytes = request(at, "create_teacher", teacher + std::string(10, ' '));
  bytes.resize(bytes.size() - 10);
  ASSERT_TRUE(c.send(bytes));
  c.end_sending();
  auto [head, body] = c.read_answer();
  EXPECT_EQ(head.rfind("HTTP/1.1 400", 0), 0u) << head;
  EXPECT_EQ(post(at, "list_teachers", "{}").body, "[]");
}

// A compressed body is read as what it decodes to; a body that does not decode as its
// header says is refused before anything runs.
TEST_F(ServeConnectionsTest, ACompressedBodyIsDecodedAndOneThatDoesNotDecodeIsRefused) {
  const std::string granted = R"({"state":"granted"})", denied = R"({"state":"denied"})";
  struct Case {
    const char* form;
    std::string bytes;
    const char* encoding;
    int status;
  };
  const Case cases[] = {
      {"gzip", compressed(granted, true), "gzip", 200},
      {"deflate", compressed(granted, false), "deflate", 200},
      {"plain, said to be gzip", denied, "gzip", 400},
      {"plain, said to be deflate", denied, "deflate", 400},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.bytes.empty()) << c.form;
    RawConnection raw(at.port);
    ASSERT_TRUE(raw.connected());
    ASSERT_TRUE(raw.send(request(at, "set_consent", c.bytes, std::string("Content-Encoding: ") + c.encoding + "\r\n")));
    auto [head, answer] = raw.read_answer();
    EXPECT_EQ(head.rfind("HTTP/1.1 " + std::to_string(c.status), 0), 0u) << c.form << ": " << head;
    if (c.status == 200) { EXPECT_EQ(answer, "null") << c.form; }
  }
  EXPECT_EQ(post(at, "get_consent", "{}").body, R"("granted")");
}

TEST_F(ServeConnectionsTest, AnswersAreNotCompressedButTheInterfaceFilesStayAsStored) {
  RawConnection c(at.port);
  ASSERT_TRUE(c.connected());
  ASSERT_TRUE(c.send(request(at, "machine_info", "{}", "Accept-Encoding: br, gzip\r\n")));
  auto [head, body] = c.read_answer();
  EXPECT_EQ(head.find("Content-Encoding"), std::string::npos) << head;
  EXPECT_EQ(body.rfind(R"({"cpu_cores":)", 0), 0u) << body;

  httplib::Client client("127.0.0.1", at.port);
  client.set_decompress(false);
  auto page = client.Get("/", {{"Accept-Encoding", "br"}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Encoding"), "br");
}

TEST_F(ServeConnectionsTest, ABodyIsReadAsJsonWhateverItsContentType) {
  // Past the library's 8 KiB cap on form bodies: what `curl -d` sends without -H.
  std::string big = R"({"eventType":"export","meta":{"note":")" + std::string(20000, 'x') + R"("}})";
  for (const char* type : {"application/x-www-form-urlencoded", "text/plain", "application/octet-stream"}) {
    Reply r = post(at, "report_telemetry_event", big, type);
    EXPECT_EQ(r.status, 200) << type;
    EXPECT_EQ(r.body, "null") << type;
  }
  EXPECT_EQ(post(at, "machine_info", "{not json", "application/x-www-form-urlencoded").status, 400);
}

// A burst of new connections, more than the workers: every call is answered, the writes
// among them included (a connection reset before its answer leaves the caller unable to
// tell whether its write ran).
TEST_F(ServeConnectionsTest, ABurstOfNewConnectionsIsAnsweredWhole) {
  constexpr int kClients = 64, kCalls = 6;
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::future<std::vector<std::string>>> clients;
  for (int k = 0; k < kClients; ++k) {
    clients.push_back(std::async(std::launch::async, [&, k] {
      ++ready;
      while (!go) std::this_thread::yield();
      std::vector<std::string> failures;
      for (int i = 0; i < kCalls; ++i) {
        // Each call on a connection of its own, the even ones writes.
        const std::string code = "B" + std::to_string(k) + "-" + std::to_string(i);
        const Reply r = i % 2 == 0 ? post(at, "create_teacher", R"({"input":{"name":"Öğretmen","code":")" + code + R"("}})")
                                   : post(at, "list_teachers", "{}");
        if (r.status != 200) failures.push_back(code + ": " + std::to_string(r.status) + " " + r.body);
      }
      return failures;
    }));
  }
  while (ready < kClients) std::this_thread::yield();
  go = true;
  std::vector<std::string> failures;
  for (auto& c : clients)
    for (std::string& f : c.get()) failures.push_back(std::move(f));
  EXPECT_EQ(failures, std::vector<std::string>{});
  const Reply teachers = post(at, "list_teachers", "{}");
  ASSERT_EQ(teachers.status, 200);
  EXPECT_EQ(Json::parse(teachers.body).size(), static_cast<std::size_t>(kClients * ((kCalls + 1) / 2)));
}

// The length of the listen queue of the socket listening on `port` in this process, as
// the kernel reports it for a listening socket; -1 when none is found.
int listen_queue_of(int port) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::atoi(entry.path().filename().c_str());
    int listening = 0;
    socklen_t size = sizeof listening;
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || addr.sin_family != AF_INET ||
        ntohs(addr.sin_port) != port)
      continue;
    tcp_info info{};
    socklen_t info_size = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &info_size) == 0) return static_cast<int>(info.tcpi_sacked);
  }
  return -1;
}

// The queue in front of the workers holds a burst of connections many times their number
// (as far as the system allows), whichever bind made the socket.
TEST(LoopbackListen, TheListenQueueHoldsABurstOfConnections) {
  const int system_cap = std::stoi(test::read_file("/proc/sys/net/core/somaxconn"));
  const int expected = std::min(system_cap, headless::kListenBacklog);
  ASSERT_GE(expected, 4 * static_cast<int>(headless::kWorkers)) << "the system allows no queue for a burst";
  {
    headless::LoopbackHttp http;
    const int port = http.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    EXPECT_EQ(listen_queue_of(port), expected);
  }
  {
    headless::LoopbackHttp probe;
    const int port = probe.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    probe.stop();
    headless::LoopbackHttp http;
    if (!http.bind_to_port("127.0.0.1", port)) GTEST_SKIP() << "the port was taken meanwhile";
    EXPECT_EQ(listen_queue_of(port), expected);
  }
}

// Connections that send their request a line at a time, never finishing it.
class Trickle {
 public:
  Trickle(const Endpoint& at, int count) {
    for (int i = 0; i < count; ++i) {
      auto c = std::make_unique<RawConnection>(at.port);
      if (c->connected() && c->send("POST /invoke/machine_info HTTP/1.1\r\n")) open_.push_back(std::move(c));
    }
  }
  std::size_t size() const { return open_.size(); }
  // One more header line on every connection still open; answers how many are.
  std::size_t step() {
    std::size_t still_open = 0;
    for (auto& c : open_) {
      if (!c) continue;
      if (c->closed_by_server(0ms) || !c->send("X-Slow: 1\r\n"))
        c.reset();
      else
        ++still_open;
    }
    return still_open;
  }

 private:
  std::vector<std::unique_ptr<RawConnection>> open_;
};

TEST_F(ServeConnectionsTest, SlowClientsNeitherBlockOtherCallsNorHoldTheirConnection) {
  Trickle slow(at, 12);  // more than a pool of 8 workers
  ASSERT_EQ(slow.size(), 12u);
  slow.step();
  std::future<Reply> call = std::async(std::launch::async, [&] { return post(at, "machine_info", "{}"); });
  // The slow clients keep sending while the call runs: it must not wait for them.
  while (call.wait_for(500ms) != std::future_status::ready) slow.step();
  EXPECT_EQ(call.get().status, 200);

  // And the server ends each of them although it keeps receiving bytes.
  const auto give_up = std::chrono::steady_clock::now() + test::kHangGuard;
  std::size_t open = slow.size();
  while (open > 0 && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(500ms);
    open = slow.step();
  }
  EXPECT_EQ(open, 0u);
}

// Connections that send nothing hold no worker: with twice as many of them open as there
// are workers, a call on a connection of its own is answered while each of them is still
// open (before, each held a worker until its idle limit, and the call waited for them).
// A silent connection that then sends a call is answered, and the others are closed once
// their limit has passed.
TEST_F(ServeConnectionsTest, SilentConnectionsLeaveTheWorkersToCallsThatCome) {
  std::vector<std::unique_ptr<RawConnection>> silent;
  for (std::size_t i = 0; i < 2 * headless::kWorkers; ++i) {
    silent.push_back(std::make_unique<RawConnection>(at.port));
    ASSERT_TRUE(silent.back()->connected()) << i;
  }
  EXPECT_EQ(post(at, "machine_info", "{}").status, 200);
  std::size_t closed = 0;
  for (auto& c : silent) closed += c->closed_by_server(0ms) ? 1 : 0;
  EXPECT_EQ(closed, 0u) << "the call was answered only once silent connections had been closed";

  RawConnection& late = *silent.front();
  ASSERT_TRUE(late.send(request(at, "machine_info", "{}")));
  EXPECT_EQ(late.read_answer().first.rfind("HTTP/1.1 200", 0), 0u);
  for (std::size_t i = 1; i < silent.size(); ++i) EXPECT_TRUE(silent[i]->closed_by_server(30000ms)) << i;
}

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The address of the interface's script, the largest file it serves.
std::string script_address(const Endpoint& at) {
  httplib::Client client("127.0.0.1", at.port);
  auto page = client.Get("/");
  std::smatch m;
  static const std::regex script(R"re(src="(/assets/[^"]+\.js)")re");
  return page && std::regex_search(page->body, m, script) ? m[1].str() : std::string();
}

// Connections that stall hold no worker: with more of them open than there are workers, a
// call on a connection of its own is answered while each of them is still open (before,
// each held a worker until its limit, and the call waited for them). They stall after a
// byte of their head, before the end of their head, or by taking none of the answers to
// the script, asked for three times at once: more than the sockets' buffers hold. None
// needs the token.
TEST_F(ServeConnectionsTest, StalledConnectionsLeaveTheWorkersToCallsThatCome) {
  const std::string host = "Host: 127.0.0.1:" + std::to_string(at.port) + "\r\n";
  const std::string script = script_address(at);
  ASSERT_FALSE(script.empty());
  struct Case {
    const char* form;
    std::string sent;
    int receive_buffer;
  };
  const Case cases[] = {
      {"a byte of a head", "P", 0},
      {"a head but its end", "POST /invoke/machine_info HTTP/1.1\r\n" + host + "X-Slow: 1\r\n", 0},
      {"answers not taken", repeated("GET " + script + " HTTP/1.1\r\n" + host + "\r\n", 3), 4096},
  };
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<RawConnection>> stalled;
    for (std::size_t i = 0; i < headless::kWorkers + 4; ++i) {
      stalled.push_back(std::make_unique<RawConnection>(at.port, c.receive_buffer));
      ASSERT_TRUE(stalled.back()->connected() && stalled.back()->send(c.sent)) << c.form << " " << i;
    }
    EXPECT_EQ(post(at, "machine_info", "{}").status, 200) << c.form;
    std::size_t closed = 0;
    for (auto& s : stalled) closed += s->still_open() ? 0 : 1;
    EXPECT_EQ(closed, 0u) << c.form << ": the call was answered only once stalled connections had been closed";
  }
}

// A stop that comes while an answer is being made: the answer still goes out whole (the
// library would cut its body short once the listener is closed).
TEST(LoopbackStop, AnAnswerInProgressIsWrittenWholeBeforeTheListenerCloses) {
  headless::LoopbackHttp http;
  std::promise<void> entered;
  std::atomic<bool> stopping{false};
  const std::size_t size = 4u << 20;  // many writes
  http.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    entered.set_value();
    while (!stopping) std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(100ms);  // the stop has begun by now
    auto text = std::make_shared<const std::string>(size, 'x');
    res.set_content_provider(text->size(), "text/plain",
                             [text](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               return sink.write(text->data() + offset, length);
                             });
  });
  const int port = http.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { http.listen_after_bind(); });
  while (!http.is_running()) std::this_thread::sleep_for(1ms);

  auto received = std::async(std::launch::async, [port] {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(60, 0);
    auto res = client.Get("/slow");
    return res ? res->body.size() : std::size_t{0};
  });
  entered.get_future().wait();
  stopping = true;
  http.drain_and_stop();
  serving.join();
  EXPECT_EQ(received.get(), size);

  // Nothing is taken once the server has stopped.
  httplib::Client late("127.0.0.1", port);
  EXPECT_FALSE(late.Get("/slow"));
}

}  // namespace
}  // namespace orv
