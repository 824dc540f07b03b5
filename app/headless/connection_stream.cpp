#include "app/headless/connection_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "app/headless/connections.h"
#include "app/platform/heap.h"

namespace orv::headless {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kStepTimeout{5000};  // one read or write without progress
constexpr std::size_t kReadBuffer = 4096;
constexpr std::size_t kHoldLimit = 16384;
constexpr ssize_t kWouldWait = -2;
// Said in place of the library's own answer to a head it stopped reading: a plain 400
// would let the client think it sent something malformed.
constexpr std::string_view kHeadTooLarge =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
// Said in place of the library's answer to a request whose framing is at fault: the
// library's would offer to keep the connection.
constexpr std::string_view kBadFraming = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
// Said to a connection whose head would take more than the read buffers have left.
constexpr std::string_view kBusy =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// What the answers held for their clients come to, over all connections.
std::atomic<std::size_t> g_held{0};
// What the connections' read buffers come to, over all connections.
std::atomic<std::size_t> g_buffered{0};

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

}  // namespace

ConnectionStream::ConnectionStream(socket_t sock) : sock_(sock), idle_since_(Clock::now()) {}

ConnectionStream::~ConnectionStream() {
  release_held();
  std::string().swap(in_);
  count_buffer();
  ::shutdown(sock_, SHUT_RDWR);
  ::close(sock_);
}

// --- Waiting for a request ---

void ConnectionStream::await_request() {
  in_.erase(0, in_pos_);
  in_pos_ = 0;
  // A head that grew the buffer is over; what came after it fits the usual size.
  if (in_.capacity() > kReadBuffer && in_.size() <= kReadBuffer) {
    in_.shrink_to_fit();
    count_buffer();
  }
  begin_head();
  idle_since_ = Clock::now();
  if (!in_.empty()) head_started_ = idle_since_;
}

// Received into a block of its own and then buffered, so that the buffer takes only what
// came: a connection that sent a byte holds no more.
void ConnectionStream::receive_available() {
  char block[kReadBuffer];
  while (!closed_ && in_.size() - in_pos_ < kMaxRequestHead) {
    const ssize_t n = ::recv(sock_, block, sizeof block, MSG_DONTWAIT);
    if (n > 0) {
      if (!make_room(static_cast<std::size_t>(n))) return turn_away();
      if (in_.size() == in_pos_) head_started_ = Clock::now();
      in_.append(block, static_cast<std::size_t>(n));
      if (static_cast<std::size_t>(n) < kReadBuffer) return;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;
    } else {
      closed_ = true;
    }
  }
}

bool ConnectionStream::make_room(std::size_t more) {
  const std::size_t had = in_.capacity();
  const std::size_t needed = in_.size() + more;
  if (needed <= had) return true;
  const std::size_t grown = std::max(needed, std::min(2 * had, kMaxRequestHead + kReadBuffer));
  if (g_buffered.load() + (grown - had) > kMaxReadBuffers) return false;
  in_.reserve(grown);
  count_buffer();
  return true;
}

void ConnectionStream::count_buffer() {
  const std::size_t now = in_.capacity();
  if (now == in_counted_) return;
  if (now > in_counted_) {
    g_buffered.fetch_add(now - in_counted_);
  } else {
    g_buffered.fetch_sub(in_counted_ - now);
    platform::count_freed(in_counted_ - now);
  }
  in_counted_ = now;
}

// The client may take the answer or not: the connection ends either way, its buffer freed
// at once.
void ConnectionStream::turn_away() {
  (void)!::send(sock_, kBusy.data(), kBusy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  ::shutdown(sock_, SHUT_RDWR);
  std::string().swap(in_);
  in_pos_ = 0;
  count_buffer();
  begin_head();
  closed_ = true;
}

bool ConnectionStream::head_arrived() {
  if (in_pos_ == in_.size()) return false;
  check_head();
  return head_ != Head::Partial || closed_;
}

void ConnectionStream::begin_head() {
  framing_.start();
  head_ = Head::Partial;
  head_unread_ = head_checked_ = head_scanned_ = 0;
}

// Each line is found with one search of the bytes that came since the last, and taken by
// the framing whole.
void ConnectionStream::check_head() {
  while (head_ == Head::Partial) {
    const std::size_t room = kMaxRequestHead - head_checked_;
    const std::string_view rest = std::string_view(in_).substr(in_pos_ + head_unread_, room);
    const std::size_t end = rest.find('\n', head_scanned_);
    if (end == std::string_view::npos) {
      head_scanned_ = rest.size();
      if (rest.size() == room) head_ = Head::TooLarge;
      return;
    }
    if (!framing_.take_head_line(rest.substr(0, end + 1))) {
      head_ = Head::Fault;
      return;
    }
    head_unread_ += end + 1;
    head_checked_ += end + 1;
    head_scanned_ = 0;
    if (framing_.head_over()) head_ = Head::Whole;
  }
}

ConnectionStream::Clock::time_point ConnectionStream::wait_limit() const {
  return in_pos_ < in_.size() ? head_started_ + kReceiveLimit : idle_since_ + kIdleLimit;
}

bool ConnectionStream::wait_readable(milliseconds timeout) const { return wait_for(sock_, POLLIN, timeout); }

// --- One request ---

void ConnectionStream::start_request() {
  deadline_ = (in_pos_ < in_.size() ? head_started_ : Clock::now()) + kReceiveLimit;
  wrote_ = false;
  refusal_ = {};
}

void ConnectionStream::answer_refusal() {
  held_.assign(refused() ? refusal_ : kBadFraming);
  held_from_ = 0;
}

bool ConnectionStream::is_readable() const {
  return in_pos_ < in_.size() || wait_for(sock_, POLLIN, read_timeout());
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
  if (head_unread_ > 0) return give_head(ptr, size);  // the library reads a head a byte at a time
  if (refused()) return -1;
  if (head_ != Head::Whole) return read_head(ptr, size);
  const std::size_t room = framing_.body_room(size);
  if (room == 0) return 0;  // the body is over
  const ssize_t n = read_buffered(ptr, room);
  if (n > 0 && !framing_.take_body(ptr, static_cast<std::size_t>(n))) return refuse(kBadFraming);
  return n;
}

ssize_t ConnectionStream::give_head(char* ptr, std::size_t size) {
  const std::size_t n = std::min(size, head_unread_);
  std::memcpy(ptr, in_.data() + in_pos_, n);
  in_pos_ += n;
  head_unread_ -= n;
  return static_cast<ssize_t>(n);
}

// The checked lines are read: the head is at fault or past its bound, or it was taken
// before it came whole (its client ended it part-way), and what else comes is checked here.
ssize_t ConnectionStream::read_head(char* ptr, std::size_t size) {
  for (;;) {
    if (head_ == Head::Fault) return refuse(kBadFraming);
    if (head_ == Head::TooLarge) return refuse(kHeadTooLarge);
    const std::size_t had = in_.size();
    in_.resize(had + kReadBuffer);
    const ssize_t n = receive(in_.data() + had, kReadBuffer);
    in_.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    count_buffer();
    if (n <= 0) return n;
    check_head();
    if (head_unread_ > 0) return give_head(ptr, size);
  }
}

// Nothing more of the request is read, and `answer` is its answer.
ssize_t ConnectionStream::refuse(std::string_view answer) {
  refusal_ = answer;
  return -1;
}

ssize_t ConnectionStream::read_buffered(char* ptr, std::size_t size) {
  if (size == 1 && in_pos_ < in_.size()) {  // how the library reads a chunked body's framing
    *ptr = in_[in_pos_++];
    return 1;
  }
  if (in_pos_ == in_.size()) {
    in_.clear();
    in_pos_ = 0;
    if (size >= kReadBuffer) return receive(ptr, size);
    in_.resize(kReadBuffer);
    const ssize_t n = receive(in_.data(), kReadBuffer);
    in_.resize(static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    count_buffer();
    if (n <= 0) return n;
  }
  const std::size_t n = std::min(size, in_.size() - in_pos_);
  std::memcpy(ptr, in_.data() + in_pos_, n);
  in_pos_ += n;
  return static_cast<ssize_t>(n);
}

// The time a read may wait: the step timeout, cut short by the request's deadline.
milliseconds ConnectionStream::read_timeout() const {
  auto left = std::chrono::duration_cast<milliseconds>(deadline_ - Clock::now());
  return std::clamp(left, milliseconds(0), kStepTimeout);
}

// One receive, waiting only when nothing has arrived yet. The request's deadline holds
// even where no read waits, its bytes coming steadily: a body's framing, or a coding
// that decodes to nothing, would otherwise be read for as long as it is sent.
ssize_t ConnectionStream::receive(char* ptr, std::size_t size) {
  if (Clock::now() >= deadline_) {
    timed_out_ = true;
    return -1;
  }
  for (;;) {
    ssize_t n = ::recv(sock_, ptr, size, MSG_DONTWAIT);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    if (!wait_for(sock_, POLLIN, read_timeout())) {
      timed_out_ = true;
      return -1;
    }
  }
}

// --- Writing ---

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
  if (refused()) return static_cast<ssize_t>(size);  // answer_refusal() answers instead
  wrote_ = true;
  if (write_failed_) return -1;
  if (holding_ || unsent().size() + size <= kHoldLimit) {
    if (!holding_ || hold(size)) {
      held_.append(ptr, size);
      return static_cast<ssize_t>(size);
    }
    if (!send_held_waiting()) return -1;
  }
  // What is held goes first, in the same send as the start of this write.
  const std::string_view piece(ptr, size);
  for (;;) {
    const std::size_t before = unsent().size();
    const ssize_t n = send_once(unsent(), piece);
    if (n == kWouldWait) {
      if (hold(before + size)) {
        holding_ = true;
        held_.append(ptr, size);
        return static_cast<ssize_t>(size);
      }
      if (!wait_writable()) return -1;
      continue;
    }
    if (n < 0) return -1;
    const auto sent = static_cast<std::size_t>(n);
    mark_sent(std::min(sent, before));
    if (sent > before) return static_cast<ssize_t>(sent - before);
  }
}

ConnectionStream::Sent ConnectionStream::finish_answer() {
  while (!unsent().empty()) {
    if (holding_) return Sent::Held;
    const ssize_t n = send_once(unsent(), {});
    if (n == kWouldWait) {
      if (hold(unsent().size())) {
        holding_ = true;
        return Sent::Held;
      }
      if (!wait_writable()) return Sent::Failed;
      continue;
    }
    if (n < 0) return Sent::Failed;
    mark_sent(static_cast<std::size_t>(n));
  }
  return write_failed_ ? Sent::Failed : Sent::Whole;
}

ConnectionStream::Sent ConnectionStream::send_held() {
  while (!unsent().empty()) {
    const ssize_t n = send_once(unsent(), {});
    if (n == kWouldWait) return Sent::Held;
    if (n < 0) return Sent::Failed;
    mark_sent(static_cast<std::size_t>(n));
  }
  release_held();
  return Sent::Whole;
}

bool ConnectionStream::send_held_waiting() {
  while (!unsent().empty()) {
    const ssize_t n = send_once(unsent(), {});
    if (n == kWouldWait) {
      if (!wait_writable()) return false;
      continue;
    }
    if (n < 0) return false;
    mark_sent(static_cast<std::size_t>(n));
  }
  release_held();
  return true;
}

void ConnectionStream::mark_sent(std::size_t n) {
  held_from_ += n;
  if (held_from_ == held_.size()) {
    held_.clear();
    held_from_ = 0;
  }
  if (n > 0) send_until_ = Clock::now() + kStepTimeout;
}

// One send of the two parts, without waiting: the bytes sent, kWouldWait while the
// socket's buffer is full, or -1 once the connection failed.
ssize_t ConnectionStream::send_once(std::string_view first, std::string_view second) {
  iovec parts[2] = {{const_cast<char*>(first.data()), first.size()}, {const_cast<char*>(second.data()), second.size()}};
  msghdr message{};
  message.msg_iov = first.empty() ? parts + 1 : parts;
  message.msg_iovlen = first.empty() || second.empty() ? 1 : 2;
  for (;;) {
    const ssize_t n = ::sendmsg(sock_, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return kWouldWait;
    write_failed_ = true;
    return -1;
  }
}

bool ConnectionStream::wait_writable() {
  if (wait_for(sock_, POLLOUT, kStepTimeout)) return true;
  write_failed_ = true;
  return false;
}

bool ConnectionStream::hold(std::size_t more) {
  if (g_held.fetch_add(more) + more > kMaxHeldAnswers) {
    g_held.fetch_sub(more);
    return false;
  }
  counted_ += more;
  send_until_ = Clock::now() + kStepTimeout;
  return true;
}

// The answer is out, or given up with the connection: what it held is freed first, so
// that the end of its work (answer_out_) finds it in the heap's free memory.
void ConnectionStream::release_held() {
  if (counted_ > 0 || holding_) std::string().swap(held_);
  held_from_ = 0;
  g_held.fetch_sub(counted_);
  counted_ = 0;
  holding_ = false;
  if (answer_out_) std::exchange(answer_out_, nullptr)();
}

// A connection's addresses do not change: asked for on every request, they are looked
// up once.
void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  if (!remote_) remote_ = address(::getpeername);
  ip = remote_->first;
  port = remote_->second;
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
  if (!local_) local_ = address(::getsockname);
  ip = local_->first;
  port = local_->second;
}

ConnectionStream::Address ConnectionStream::address(int (*lookup)(int, sockaddr*, socklen_t*)) const {
  Address out{std::string(), 0};
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  if (lookup(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) address_of(addr, out.first, out.second);
  return out;
}

}  // namespace orv::headless
