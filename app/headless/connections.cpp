#include "app/headless/connections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace orv::headless {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kStepTimeout{5000};  // one read or write without progress
constexpr milliseconds kStopCheck{50};      // how soon an idle connection sees a stop
constexpr std::size_t kAdvertisedCalls = 1000000;

// Polls one socket, retrying on EINTR: true when it became ready in time.
bool wait_for(socket_t sock, short events, milliseconds timeout) {
  pollfd p{sock, events, 0};
  for (;;) {
    int n = ::poll(&p, 1, static_cast<int>(std::max<milliseconds::rep>(timeout.count(), 0)));
    if (n >= 0) return n > 0;
    if (errno != EINTR) return false;
  }
}

void address_of(const sockaddr_storage& addr, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    const auto& a = reinterpret_cast<const sockaddr_in&>(addr);
    inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    port = ntohs(a.sin_port);
  } else if (addr.ss_family == AF_INET6) {
    const auto& a = reinterpret_cast<const sockaddr_in6&>(addr);
    inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
    port = ntohs(a.sin6_port);
  }
  ip = text;
}

// The socket of one connection, with the reads of a request bounded by its deadline.
class BoundedStream final : public httplib::Stream {
 public:
  explicit BoundedStream(socket_t sock) : sock_(sock) {}

  void start_request() { deadline_ = Clock::now() + kReceiveLimit; }
  // A read ran out of time. The library answers a request cut short with 400 and would
  // read on: the connection must end instead.
  bool timed_out() const { return timed_out_; }

  bool is_readable() const override { return wait_for(sock_, POLLIN, read_timeout()); }
  bool is_writable() const override { return wait_for(sock_, POLLOUT, kStepTimeout); }

  ssize_t read(char* ptr, size_t size) override {
    if (!is_readable()) {
      timed_out_ = true;
      return -1;
    }
    for (;;) {
      ssize_t n = ::recv(sock_, ptr, size, 0);
      if (n >= 0 || errno != EINTR) return n;
    }
  }
  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    for (;;) {
      ssize_t n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
      if (n >= 0 || errno != EINTR) return n;
    }
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) address_of(addr, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) address_of(addr, ip, port);
  }
  socket_t socket() const override { return sock_; }

 private:
  // The time a read may wait: the step timeout, cut short by the request's deadline.
  milliseconds read_timeout() const {
    auto left = std::chrono::duration_cast<milliseconds>(deadline_ - Clock::now());
    return std::clamp(left, milliseconds(0), kStepTimeout);
  }

  socket_t sock_;
  bool timed_out_ = false;
  Clock::time_point deadline_ = Clock::now() + kReceiveLimit;
};

}  // namespace

LoopbackHttp::LoopbackHttp() {
  new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  set_tcp_nodelay(true);
  // Only what the answers' Keep-Alive header tells the client: the loop below counts no
  // calls, and waits kIdleLimit for the next.
  set_keep_alive_max_count(kAdvertisedCalls);
  set_keep_alive_timeout(kIdleLimit.count());
}

bool LoopbackHttp::next_request_arrives(socket_t sock) const {
  const auto until = Clock::now() + kIdleLimit;
  while (svr_sock_ != INVALID_SOCKET && !draining()) {
    auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
    if (left <= milliseconds(0)) return false;
    if (wait_for(sock, POLLIN, std::min(left, kStopCheck))) return true;
  }
  return false;
}

bool LoopbackHttp::process_and_close_socket(socket_t sock) {
  int on = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  BoundedStream stream(sock);
  bool ok = false;
  while (next_request_arrives(sock)) {
    if (!begin_request()) break;
    stream.start_request();
    bool closed = false;
    bool unread = false;
    ok = process_request(stream, /*close_connection=*/false, closed, [&](httplib::Request& req) {
      if (answered_unread_ && answered_unread_(req)) {
        unread = true;
        req.set_header("Connection", "close");  // said in the answer's headers too
      }
    });
    end_request();
    if (!ok || closed || unread || stream.timed_out()) break;
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}

bool LoopbackHttp::begin_request() {
  std::lock_guard lock(mu_);
  if (draining_) return false;
  ++in_progress_;
  return true;
}

void LoopbackHttp::end_request() {
  {
    std::lock_guard lock(mu_);
    --in_progress_;
  }
  idle_.notify_all();
}

bool LoopbackHttp::draining() const {
  std::lock_guard lock(mu_);
  return draining_;
}

void LoopbackHttp::drain_and_stop() {
  {
    std::unique_lock lock(mu_);
    draining_ = true;
    idle_.wait_for(lock, kDrainLimit, [this] { return in_progress_ == 0; });
  }
  stop();
}

}  // namespace orv::headless
