#pragma once
// The HTTP server of the loopback interface, with its own handling of each connection:
//  - a request must arrive whole within kReceiveLimit of its first byte, its body included
//    and even while its bytes keep coming, so a client that trickles its headers or sends
//    an endless body cannot hold its connection for longer than that;
//  - a request's head (its line and header lines) is read up to kMaxRequestHead bytes and
//    within kReceiveLimit even while its bytes keep coming: the library keeps every header
//    line it reads, with no bound on their number; a head past the size is answered 431
//    and its connection closed; what the heads that wait for their end hold comes to
//    kMaxReadBuffers over all connections;
//  - a request is read only up to its end as its framing says (see framing.h): a fault in
//    the framing is answered 400, and the connection goes on to a next request only when
//    the one before was read to its end;
//  - a connection stays open for any number of calls while it is used (it closes after
//    kIdleLimit without a new request, or when the server stops);
//  - a stop lets the requests in progress write their answers first: the library cuts
//    short an answer's body once its listener is closed;
//  - reads are buffered, and an answer's head and body go out in one send where they fit
//    (see connection_stream.h);
//  - Nagle's algorithm is off, so the last part of a large answer is not held back until
//    the client acknowledges the ones before;
//  - the listen queue takes a burst of new connections (the library's queue of 5 in front
//    of kWorkers workers overflowed, and the kernel reset connections whose request may
//    already have been sent: a caller could not tell whether a write ran);
//  - a new connection that finds no worker free takes one only once its whole head has
//    come, and one waiting on a worker for its head (a new one, or a kept-alive one
//    between calls) gives the worker up while other connections wait for one; an answer
//    that its client does not take at once is sent on from the watcher as the client
//    takes it, the worker free meanwhile (see arrivals.h): connections that send nothing,
//    trickle their head or read no answer hold no worker while others wait;
//  - a connection that no worker can take, since the system lets no thread start, waits
//    for the workers that run; with none running it is closed unread, and the listener
//    goes on.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include <sys/socket.h>

#include <httplib.h>

#include "app/headless/framing.h"

namespace orv::headless {

inline constexpr std::chrono::seconds kReceiveLimit{10};
inline constexpr std::chrono::seconds kIdleLimit{5};
// Many times what a browser sends (the library refuses a single line past 8 KiB anyway).
inline constexpr std::size_t kMaxRequestHead = 64u << 10;
// Enough that a few stalled connections leave the interface's own calls free workers.
inline constexpr std::size_t kWorkers = 32;
// The system's largest listen queue (the kernel caps it at net.core.somaxconn).
inline constexpr int kListenBacklog = SOMAXCONN;
// How long a stop waits for the answers in progress: a write makes progress or fails
// within its own step timeout.
inline constexpr std::chrono::seconds kDrainLimit{10};
// How soon the listener sees that its socket was released (a restart keeps the socket
// open, so that it cannot be woken by closing it): it waits this long for a connection at
// a time, and takes none once released.
inline constexpr std::chrono::milliseconds kListenCheck{200};

// The largest body of a call: argument objects of bulk imports can be large; nothing the
// interface sends comes near.
inline constexpr std::size_t kMaxCallBody = 64u << 20;
// The most that the answers held for clients slower to take them may come to, over all
// connections: several of the largest answers at once. Past it a worker sends its answer
// itself, as its client takes it.
inline constexpr std::size_t kMaxHeldAnswers = 256u << 20;
// The most that the connections' read buffers may come to, over all connections: hundreds
// of heads of the largest size at once, or thousands of ordinary ones. Past it a
// connection whose head needs more is answered 503 and closed, so that heads that never
// end hold no more of the program than this.
inline constexpr std::size_t kMaxReadBuffers = 32u << 20;

class ConnectionQueue;
class ConnectionStream;

class LoopbackHttp final : public httplib::Server {
 public:
  LoopbackHttp();

  // Called by a handler that leaves the body of `req`, the request this thread answers,
  // unread (a refusal ahead of it, or part-way): the connection closes after the answer,
  // since the rest would be taken for the next request. Said in the answer's headers too.
  static void close_after_answer(const httplib::Request& req);

  // The library's binds, each followed by widening the listen queue to kListenBacklog.
  int bind_to_any_port(const std::string& host, int socket_flags = 0);
  bool bind_to_port(const std::string& host, int port, int socket_flags = 0);

  // Serves on a socket that already listens (one a restarted run took over).
  void adopt_listener(int fd);

  // Takes no new request from now on; those in progress go on.
  void stop_taking_requests();

  // Takes no new request, waits (up to kDrainLimit) for those in progress to be answered,
  // then stops the listener.
  void drain_and_stop();

  // As drain_and_stop, but the listening socket stays open, still queueing connections,
  // and is answered: the listener ends without taking another connection.
  int drain_and_release();

 private:
  friend class ConnectionQueue;

  bool process_and_close_socket(socket_t sock) override;
  void widen_listen_queue();
  // Serves the connection on the calling thread until it ends, or until it waits in the
  // watcher.
  void serve_connection(std::shared_ptr<ConnectionStream> c);
  enum class NextRequest { Arrived, None, Elsewhere };
  // Waits for the next request's head to have come whole (at once when it came with the
  // last request), up to the connection's limit: None when it does not come or the
  // server stops meanwhile; Elsewhere when the connection went to wait in the watcher,
  // its worker being needed by connections that wait for one.
  NextRequest next_request(const std::shared_ptr<ConnectionStream>& c) const;
  // Neither stopped nor draining.
  bool taking_requests() const;
  // Counts a request in; false once the server drains.
  bool begin_request();
  void end_request();
  bool draining() const;
  void wait_for_idle();

  ConnectionQueue* queue_ = nullptr;  // the listener's, made by the library as it starts
  mutable std::mutex mu_;
  std::condition_variable idle_;
  bool draining_ = false;
  int in_progress_ = 0;
};

}  // namespace orv::headless
