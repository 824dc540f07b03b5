#pragma once
// The HTTP server of the loopback interface, with its own handling of each connection:
//  - a request must arrive whole within kReceiveLimit of its first byte, so a client that
//    trickles its headers cannot hold a worker for longer than that;
//  - a connection stays open for any number of calls while it is used (it closes after
//    kIdleLimit without a new request, or when the server stops);
//  - Nagle's algorithm is off, so an answer whose headers and body go out in two writes
//    is not held back until the client acknowledges the first.
#include <chrono>
#include <cstddef>
#include <functional>

#include <httplib.h>

namespace orv::headless {

inline constexpr std::chrono::seconds kReceiveLimit{10};
inline constexpr std::chrono::seconds kIdleLimit{5};
// Enough that a few stalled connections leave the interface's own calls free workers.
inline constexpr std::size_t kWorkers = 32;

class LoopbackHttp final : public httplib::Server {
 public:
  LoopbackHttp();

  // Requests that are answered before their body is read (a refusal ahead of routing):
  // their connection closes after the answer, since the unread body would be taken for
  // the next request.
  void close_after(std::function<bool(const httplib::Request&)> answered_unread) {
    answered_unread_ = std::move(answered_unread);
  }

 private:
  bool process_and_close_socket(socket_t sock) override;
  // Waits up to kIdleLimit for the next request's first byte; false when none comes or
  // the server stops meanwhile.
  bool next_request_arrives(socket_t sock) const;

  std::function<bool(const httplib::Request&)> answered_unread_;
};

}  // namespace orv::headless
