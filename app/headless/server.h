#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/dispatch/dispatcher.h"
#include "core/result.h"

namespace orv::headless {

class LoopbackHttp;

// The header that carries the run's token on every call.
inline constexpr std::string_view kTokenHeader = "X-Orvanta-Token";

// A fresh secret for one run: 32 random bytes as 64 lower-case hex digits.
std::string new_token();

// True when a request's Host header names this server: "127.0.0.1:PORT" or
// "localhost:PORT". Anything else may be a page of another site that reached the loopback
// port through a name it controls.
bool host_allowed(std::string_view host, int port);

// The command interface over HTTP on the loopback interface only:
// POST /invoke/NAME with the argument JSON as the body and the token header.
//   200 the result JSON; 400 the error value (an AppError object or a refusal text);
//   404 "Command NAME not found"; 204 for a command that gives no answer (restart_app);
//   403 before anything runs when the token or the Host header is wrong.
class Server {
 public:
  Server(App& app, const dispatch::Dispatcher& dispatcher, std::string token);
  ~Server();

  // Binds 127.0.0.1:port (0: any free port) and answers the bound port.
  Result<int> bind(int port);
  // Instead of bind: serves on a socket that listens on 127.0.0.1 already; answers its port.
  Result<int> adopt(int listen_fd);
  // Serves until stop() or release(); call after bind or adopt.
  void serve();
  // From now on no call is taken (they are refused by closing their connection); the
  // calls in progress go on. For the end of the run, before stop or release.
  void stop_taking_calls();
  // Ends serve(): no new connection is taken, calls in progress finish first.
  void stop();
  // Ends serve() as stop() does, but keeps the listening socket open and answers it, for
  // the next run to serve on: connections that come meanwhile wait in its queue.
  int release();

  const std::string& token() const { return token_; }
  int port() const { return port_; }

 private:
  App& app_;
  const dispatch::Dispatcher& dispatcher_;
  std::string token_;
  int port_ = 0;
  std::unique_ptr<LoopbackHttp> http_;
  // A stop that comes before serve() has begun to listen must still end it.
  std::atomic<bool> serving_{false}, stopped_{false}, done_{false};
};

}  // namespace orv::headless
