// The memory of the real executable with --serve across calls: the heap an ordinary call
// took stays for the next one, a huge call gives its memory back when it ends, its body's
// included, as does a burst of concurrent calls that are huge only together, and a body's
// announced length takes none.
// Heads that never end hold no more than the read buffers' bound, and give their memory
// back as their connections go.
// Only resident sizes are compared, so a busy machine does not change the outcome.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/connections.h"
#include "core/db/connection.h"
#include "support/app_fixture.h"
#include "support/hang_guard.h"
#include "support/served_program.h"

namespace orv {
namespace {

using test::status_figure;

// Arguments with a list of `n` one-element lists besides the id: the decoded value is
// made of small blocks, as a large answer's is.
std::string arguments_of_small_blocks(std::size_t n) {
  std::string text = R"({"id":1,"unused":[)";
  text.reserve(text.size() + 4 * n + 2);
  for (std::size_t i = 0; i < n; ++i) text += i ? ",[1]" : "[1]";
  return text + "]}";
}

TEST(ServeMemory, AnOrdinaryCallKeepsItsHeapAndAHugeOneGivesItsMemoryBack) {
  test::TempDir xdg;
  test::ServedProgram program{xdg.path()};
  auto at = program.endpoint();
  ASSERT_TRUE(at);
  ASSERT_EQ(test::invoke(*at, "get_teacher", R"({"id":1})").status, 400);  // no such teacher
  {
    auto db = db::Connection::open(xdg.path() / "brenu-orvanta" / "brenu-orvanta.db");
    ASSERT_TRUE(db.ok());
    ASSERT_TRUE(db->exec_batch("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000)\n"
                               "INSERT INTO duty_locations (name, code) SELECT 'Location ' || i, 'L' || i FROM n")
                    .ok());
  }
  const long idle = status_figure(program.pid(), "VmRSS");
  ASSERT_GT(idle, 0);

  // An answer of some MiB, its rows and text freed when the call ends.
  ASSERT_EQ(test::invoke(*at, "list_duty_locations").status, 200);
  const long after_ordinary = status_figure(program.pid(), "VmRSS");
  EXPECT_GE(after_ordinary - idle, 4 * 1024) << "the heap of an ordinary call is kept for the next one";

  // Hundreds of MiB of small blocks.
  ASSERT_NE(test::invoke(*at, "get_teacher", arguments_of_small_blocks(4'000'000)).status, 0);
  const long peak = status_figure(program.pid(), "VmHWM");
  const long after_huge = status_figure(program.pid(), "VmRSS");
  ASSERT_GE(peak - after_ordinary, 200 * 1024) << "the call was not huge";
  EXPECT_LE(after_huge - after_ordinary, 8 * 1024) << "a huge call gives its memory back; peak " << peak << " KiB";
}

// A large body makes the call huge, whatever the command does with it: the command ends
// with the body's memory given back, whether it ran or refused its input, also where the
// body and its decoding made less resident than a huge call does (the work after them
// reuses their pages), and where a body of some hundred KiB decoded to tens of MiB.
TEST(ServeMemory, ACallWithALargeBodyGivesItsMemoryBack) {
  test::TempDir xdg;
  test::ServedProgram program{xdg.path()};
  auto at = program.endpoint();
  ASSERT_TRUE(at);
  struct Case {
    const char* form;
    std::string command;
    std::string body;
    int status;
  };
  const Case cases[] = {
      {"2 MiB of small blocks", "get_teacher", arguments_of_small_blocks(500'000), 400},
      {"256 KiB of small blocks", "get_teacher", arguments_of_small_blocks(64'000), 400},
      {"900 KiB of small blocks", "get_teacher", arguments_of_small_blocks(225'000), 400},
      {"an unused argument of 4 MiB", "list_teachers", R"({"unused":")" + std::string(4u << 20, 'a') + R"("})", 200},
      {"an unused argument of 10 MiB", "list_teachers", R"({"unused":")" + std::string(10u << 20, 'a') + R"("})", 200},
      {"an unused argument", "list_teachers", R"({"unused":")" + std::string(30u << 20, 'a') + R"("})", 200},
      {"a name refused as too long", "create_teacher",
       R"({"input":{"name":")" + std::string(20u << 20, 'a') + R"(","code":"UZUN"}})", 400},
  };
  for (const Case& c : cases) {
    ASSERT_NE(test::invoke(*at, c.command, "{}").status, 0) << c.form;  // the command's own heap, taken
    const long before = status_figure(program.pid(), "VmRSS");
    ASSERT_GT(before, 0);
    ASSERT_EQ(test::invoke(*at, c.command, c.body).status, c.status) << c.form;
    const long peak = status_figure(program.pid(), "VmHWM");
    const long after = status_figure(program.pid(), "VmRSS");
    ASSERT_GE(peak - before, static_cast<long>(c.body.size() / 1024)) << c.form << ": the body never came";
    EXPECT_LE(after - before, 8 * 1024) << c.form << ": KiB kept of a body of " << (c.body.size() >> 10)
                                        << " KiB; peak " << peak << " KiB";
  }
}

// A call on a raw loopback connection whose answer is read in two steps: its first bytes,
// then the rest. Between the two the program holds the answer, blocked on the socket.
class HeldCall {
 public:
  HeldCall(const test::Endpoint& at, const std::string& name) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // A small window, so that the program's writes stop long before the answer's end.
    const int window = 64 << 10;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    const timeval guard{static_cast<time_t>(test::kHangGuard.count()), 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(at.port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) return;
    const std::string request = "POST /invoke/" + name + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(at.port) +
                                "\r\n" + std::string(headless::kTokenHeader) + ": " + at.token +
                                "\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
    sent_ = ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
  }
  ~HeldCall() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldCall(const HeldCall&) = delete;
  HeldCall& operator=(const HeldCall&) = delete;

  // True once the answer's first bytes came, within `wait`: the program has written the
  // answer and holds it.
  bool started(std::chrono::milliseconds wait) {
    if (received_ > 0) return true;
    pollfd p{fd_, POLLIN, 0};
    return sent_ && ::poll(&p, 1, static_cast<int>(wait.count())) == 1 && receive(0) > 0;
  }
  // Takes what has come so far, a little, so that the program's write goes on, as slowly
  // as a client on a poor line, and it still holds most of the answer.
  void nibble() { receive(MSG_DONTWAIT); }
  // Reads the rest up to the end of the connection; the bytes received in all.
  std::size_t finish() {
    while (receive(0) > 0) {
    }
    return received_;
  }

 private:
  ssize_t receive(int flags) {
    char buffer[1 << 16];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, flags);
    if (n > 0) received_ += static_cast<std::size_t>(n);
    return n;
  }

  int fd_ = -1;
  bool sent_ = false;
  std::size_t received_ = 0;
};

// Concurrent calls of some megabytes each: none makes kHugeWork resident on its own
// thread, together they make several times as much, and once the last has sent its
// answer the heap gives that memory back.
TEST(ServeMemory, ABurstOfConcurrentCallsGivesItsMemoryBackOnceTheLastHasAnswered) {
  constexpr int kCalls = 8;
  test::TempDir xdg;
  test::ServedProgram program{xdg.path()};
  auto at = program.endpoint();
  ASSERT_TRUE(at);
  ASSERT_EQ(test::invoke(*at, "list_duty_locations").body, "[]");
  {
    auto db = db::Connection::open(xdg.path() / "brenu-orvanta" / "brenu-orvanta.db");
    ASSERT_TRUE(db.ok());
    ASSERT_TRUE(db->exec_batch("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)\n"
                               "INSERT INTO duty_locations (name, code) SELECT 'Location ' || i, 'L' || i FROM n")
                    .ok());
  }
  // One call alone first: the heap it leaves is the one an ordinary call keeps.
  const std::size_t answer = test::invoke(*at, "list_duty_locations").body.size();
  ASSERT_GT(answer, 12u << 20) << "each answer must outgrow the sockets' buffers";
  const long idle = status_figure(program.pid(), "VmRSS");
  ASSERT_GT(idle, 0);

  std::vector<std::unique_ptr<HeldCall>> calls;
  for (int i = 0; i < kCalls; ++i) calls.push_back(std::make_unique<HeldCall>(*at, "list_duty_locations"));
  // While one call is still being answered, the others are read a little every half
  // second: the program gives up a write that makes no progress for seconds.
  for (std::size_t i = 0; i < calls.size(); ++i) {
    int waits = 0;
    while (!calls[i]->started(std::chrono::milliseconds(500))) {
      ASSERT_LT(++waits, 2 * test::kHangGuard.count()) << "call " << i << " had no answer";
      for (auto& call : calls) call->nibble();
    }
  }
  const long held = status_figure(program.pid(), "VmRSS");
  for (auto& call : calls) EXPECT_GT(call->finish(), answer);
  calls.clear();
  const long after = status_figure(program.pid(), "VmRSS");

  ASSERT_GE(held - idle, static_cast<long>(kCalls / 2 * answer / 1024)) << "the calls were not held together";
  EXPECT_LE(after - idle, 32 * 1024) << "resident while idle: " << idle << " KiB before the burst, " << held
                                     << " KiB during it, " << after << " KiB after it";
}

// The program's sockets on `port` holding bytes it has not read: those of connections it
// took, and of those still in its listen queue.
int sockets_with_unread_bytes(int port) {
  std::ifstream in("/proc/net/tcp");
  std::string line;
  std::getline(in, line);  // the titles
  int unread = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues;
    fields >> slot >> local >> remote >> state >> queues;
    const auto colon = local.find(':'), queue_colon = queues.find(':');
    if (colon == std::string::npos || queue_colon == std::string::npos || state == "0A") continue;  // listening
    if (std::stoi(local.substr(colon + 1), nullptr, 16) != port) continue;
    unread += std::stoul(queues.substr(queue_colon + 1), nullptr, 16) > 0;
  }
  return unread;
}

std::size_t open_descriptors(pid_t pid) {
  std::error_code ec;
  std::size_t n = 0;
  for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++n;
  return n;
}

// Many connections each send most of a head's bound and never end it (no token needed):
// while they wait, what the program holds of them stays within kMaxReadBuffers, past which
// it turns them away, and once they have gone the heap has given that memory back.
TEST(ServeMemory, HeadsThatNeverEndHoldNoMoreThanTheBuffersBoundAndGiveItBack) {
  constexpr int kConnections = 1500;
  constexpr std::size_t kHeadBytes = 60u << 10;
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  if (::setrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur < 2 * kConnections)
    GTEST_SKIP() << "too few descriptors allowed: " << files.rlim_cur;
  test::TempDir xdg;
  test::ServedProgram program{xdg.path()};
  auto at = program.endpoint();
  ASSERT_TRUE(at);
  ASSERT_EQ(test::invoke(*at, "list_teachers").status, 200);
  const std::size_t descriptors = open_descriptors(program.pid());

  std::string head = "POST /invoke/list_teachers HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(at->port) + "\r\n";
  while (head.size() < kHeadBytes) head += "X-Waiting: a header of a head that never ends\r\n";
  // `n` connections send the head, and once the program has read what it takes of them
  // they end: what the program held meanwhile.
  auto waiting_heads = [&](int n) {
    std::vector<int> open;
    for (int i = 0; i < n; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_port = htons(static_cast<std::uint16_t>(at->port));
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ADD_FAILURE() << "connection " << i;
      open.push_back(fd);
      (void)::send(fd, head.data(), head.size(), MSG_NOSIGNAL);  // turned away part-way, or not
    }
    EXPECT_TRUE(test::eventually([&] { return sockets_with_unread_bytes(at->port) == 0; })) << "the program read not all";
    const long held = status_figure(program.pid(), "VmRSS");
    for (int fd : open) ::close(fd);
    EXPECT_TRUE(test::eventually([&] { return open_descriptors(program.pid()) <= descriptors; })) << "connections stayed";
    return held;
  };
  // A few first: the program's workers, each taking one as it ends, have all started.
  waiting_heads(2 * static_cast<int>(headless::kWorkers));
  const long idle = status_figure(program.pid(), "VmRSS");
  ASSERT_GT(idle, 0);
  const long held = waiting_heads(kConnections);
  const long after = status_figure(program.pid(), "VmRSS");

  EXPECT_LE(held - idle, static_cast<long>(headless::kMaxReadBuffers / 1024 + 16 * 1024))
      << "KiB held by " << kConnections << " heads of " << (kHeadBytes >> 10) << " KiB";
  EXPECT_LE(after - idle, 8 * 1024) << "KiB kept once they went: " << idle << " KiB before, " << held
                                    << " KiB while they waited";
  EXPECT_EQ(test::invoke(*at, "list_teachers").status, 200);
}

// A connection that announces a body of the largest size a call may have, sends its first
// byte and nothing more.
class AnnouncedBody {
 public:
  explicit AnnouncedBody(const test::Endpoint& at) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(at.port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::string head = "POST /invoke/machine_info HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(at.port) +
                             "\r\n" + std::string(headless::kTokenHeader) + ": " + at.token +
                             "\r\nContent-Length: " + std::to_string(headless::kMaxCallBody) + "\r\n\r\n{";
    sent_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::send(fd_, head.data(), head.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(head.size());
  }
  ~AnnouncedBody() { ::close(fd_); }
  bool sent() const { return sent_; }
  // Ends the sending; the answer's status line once it came.
  std::string end() {
    ::shutdown(fd_, SHUT_WR);
    std::string answer;
    char chunk[4096];
    for (pollfd p{fd_, POLLIN, 0}; ::poll(&p, 1, 60000) > 0;) {
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      answer.append(chunk, static_cast<std::size_t>(n));
    }
    return answer.substr(0, answer.find("\r\n"));
  }

 private:
  int fd_;
  bool sent_ = false;
};

// What a body's length announces takes no memory before the body comes: connections that
// announce the largest body and send a byte leave the program's peak where it was (the
// peak, not the resident size, so that no moment has to be caught), and each is refused
// once it ends short.
TEST(ServeMemory, AnAnnouncedBodyTakesNoMemoryBeforeItComes) {
  test::TempDir xdg;
  test::ServedProgram program{xdg.path()};
  auto at = program.endpoint();
  ASSERT_TRUE(at);
  ASSERT_EQ(test::invoke(*at, "machine_info").status, 200);
  const long peak_before = status_figure(program.pid(), "VmHWM");
  ASSERT_GT(peak_before, 0);

  std::vector<std::unique_ptr<AnnouncedBody>> open;
  for (int i = 0; i < 4; ++i) {
    open.push_back(std::make_unique<AnnouncedBody>(*at));
    ASSERT_TRUE(open.back()->sent()) << i;
  }
  for (auto& c : open) EXPECT_EQ(c->end(), "HTTP/1.1 400 Bad Request");
  const long peak_after = status_figure(program.pid(), "VmHWM");
  EXPECT_LT(peak_after - peak_before, 16 * 1024) << "KiB; each announced " << (headless::kMaxCallBody >> 10) << " KiB";
}

}  // namespace
}  // namespace orv
