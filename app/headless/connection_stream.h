#pragma once
// One connection of the loopback server, as the library reads its requests and writes its
// answers, and as it passes between a worker and the watcher (see arrivals.h):
//  - what comes is read into a buffer, so that a head can be seen whole before a worker
//    takes it, and a request costs one receive instead of the library's byte-at-a-time
//    reads of its head; the buffers of all connections come to kMaxReadBuffers at most,
//    past which a connection whose head needs more is answered 503 and closed, and what
//    a buffer gives up counts towards the heap's give-back (see count_freed in heap.h);
//  - a head's lines are checked as they come, each whole, by the framing (framing.h), and
//    the library's byte-at-a-time reads of the head only take what was checked;
//  - a request is read within kReceiveLimit of its head's first byte, up to
//    kMaxRequestHead bytes of head, and only up to its end as its framing says;
//  - an answer's head and body come as separate writes: they are held while small and go
//    out together, in one send, when the next write would pass kHoldLimit or the answer is
//    complete. What the client does not take at once is held too, for the watcher to send
//    as the client takes it, up to kMaxHeldAnswers over all connections; past that a
//    write waits on the socket, as long as it makes progress within a step.
// The connection's socket is closed with it.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <httplib.h>

#include "app/headless/framing.h"

namespace orv::headless {

class ConnectionStream final : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ConnectionStream(socket_t sock);
  ~ConnectionStream() override;
  ConnectionStream(const ConnectionStream&) = delete;
  ConnectionStream& operator=(const ConnectionStream&) = delete;

  // --- Waiting for a request ---
  // After an answer: the connection waits up to kIdleLimit for its next head from now on,
  // and what came with the last request counts as the start of the next.
  void await_request();
  // Reads what has come, without waiting.
  void receive_available();
  // The head has come whole (or up to a fault in its framing, or more than its bound, or
  // the client ended it part-way): a worker can read it without waiting.
  bool head_arrived();
  // The client has gone, with nothing of a next request sent.
  bool ended() const { return closed_ && in_pos_ == in_.size(); }
  // Until when the connection may wait for its head: the idle limit, or the receive
  // limit once the head has begun to come.
  Clock::time_point wait_limit() const;
  // Waits up to `timeout` for something to read.
  bool wait_readable(std::chrono::milliseconds timeout) const;

  // --- One request ---
  void start_request();
  // A read ran out of time. The library answers a request cut short with 400 and would
  // read on: the connection must end instead.
  bool timed_out() const { return timed_out_; }
  // The request was read to its end: only then may the connection go on to another.
  bool request_over() const { return framing_.over() && head_unread_ == 0; }
  // The head was longer than kMaxRequestHead (answered 431), or the request's framing is
  // at fault (answered 400): the connection ends after that answer, which takes the place
  // of whatever the library answered (nothing of that went out).
  bool refused() const { return !refusal_.empty(); }
  // The library stopped reading the head part-way and answered: it does so only to
  // refuse the head (a line it cannot read, a request line it does not take) with 400,
  // and would offer to keep the connection, reading the rest as a further request.
  bool head_cut_short() const { return wrote_ && !(head_ == Head::Whole && head_unread_ == 0); }
  // Answers a refusal, or a head cut short, in place of the library's answer.
  void answer_refusal();

  // --- The answer's end ---
  enum class Sent { Whole, Held, Failed };
  // Sends what is held of the answer: Held when the client takes no more now and the rest
  // waits for it.
  Sent finish_answer();
  // For an answer held: called once it is all out, or the connection ends first.
  void when_answer_out(std::function<void()> out) { answer_out_ = std::move(out); }
  // Whether the connection goes on to a next request once its held answer is out.
  void set_goes_on(bool goes_on) { goes_on_ = goes_on; }
  bool goes_on() const { return goes_on_; }
  bool answer_held() const { return holding_; }
  // The memory the held answer takes.
  std::size_t held_size() const { return held_.capacity(); }
  // Sends what the client takes now of a held answer (Held: more is left).
  Sent send_held();
  // Sends the rest of a held answer, waiting on the socket (where it cannot be watched).
  bool send_held_waiting();
  // Until when the client must take more of a held answer.
  Clock::time_point send_limit() const { return send_until_; }

  // --- httplib::Stream ---
  bool is_readable() const override;
  // Each write waits (up to its step timeout) for the socket itself.
  bool is_writable() const override { return !write_failed_; }
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return sock_; }

 private:
  using Address = std::pair<std::string, int>;
  Address address(int (*lookup)(int, sockaddr*, socklen_t*)) const;

  // What the checks of the head's lines found so far.
  enum class Head { Partial, Whole, Fault, TooLarge };
  // A new request's head begins with the next byte.
  void begin_head();
  // Checks the lines of the head that came whole since the last check.
  void check_head();
  ssize_t give_head(char* ptr, std::size_t size);
  ssize_t read_head(char* ptr, std::size_t size);
  ssize_t refuse(std::string_view answer);
  ssize_t read_buffered(char* ptr, std::size_t size);
  ssize_t receive(char* ptr, std::size_t size);
  // Makes room in the buffer for `more` bytes besides those it holds: false when the
  // buffers of all connections would pass kMaxReadBuffers.
  bool make_room(std::size_t more);
  // Counts what the buffer holds now towards kMaxReadBuffers; what it gave up towards the
  // heap's give-back.
  void count_buffer();
  // Answers 503 and ends the connection: its head would take more than the buffers have.
  void turn_away();
  std::chrono::milliseconds read_timeout() const;

  std::string_view unsent() const { return std::string_view(held_).substr(held_from_); }
  void mark_sent(std::size_t n);
  ssize_t send_once(std::string_view first, std::string_view second);
  bool wait_writable();
  // Holds `more` bytes besides what is held already, for the watcher to send: false past
  // kMaxHeldAnswers.
  bool hold(std::size_t more);
  void release_held();

  socket_t sock_;
  bool closed_ = false;  // by the client, or failed
  bool timed_out_ = false;
  bool write_failed_ = false;
  std::string_view refusal_;
  bool wrote_ = false;  // of the answer to the request being read
  RequestFraming framing_;
  Head head_ = Head::Partial;
  // Of the head's bytes checked, those the library has not read: the first of them at
  // in_pos_, and the next line to check right after them.
  std::size_t head_unread_ = 0;
  std::size_t head_checked_ = 0;  // of the head's bytes, in all
  std::size_t head_scanned_ = 0;  // of the bytes after those checked, found to end no line
  Clock::time_point idle_since_, head_started_, deadline_;
  std::string in_;
  std::size_t in_pos_ = 0;
  std::size_t in_counted_ = 0;  // towards kMaxReadBuffers
  std::string held_;
  std::size_t held_from_ = 0;  // what of held_ went out
  bool holding_ = false;       // the rest of the answer waits for the client
  std::size_t counted_ = 0;    // towards kMaxHeldAnswers
  Clock::time_point send_until_;
  bool goes_on_ = false;
  std::function<void()> answer_out_;
  mutable std::optional<Address> remote_, local_;
};

}  // namespace orv::headless
