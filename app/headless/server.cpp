#include "app/headless/server.h"

#include "app/headless/asset_routes.h"

#include <sodium.h>

#include <future>
#include <thread>
#include <mutex>

#include <fmt/core.h>
#include <httplib.h>

namespace orv::headless {
namespace {

constexpr const char* kJson = "application/json";
// Argument objects of bulk imports can be large; nothing the interface sends comes near.
constexpr std::size_t kMaxBody = 64u << 20;

struct Outcome {
  enum Kind { Resolved, Rejected, Unanswered } kind = Unanswered;
  OJson value;
};

// Carries one answer back to the HTTP thread that waits for it. A call that is released
// unanswered (restart_app, or a task dropped at shutdown) wakes the waiter too.
class HttpAnswer final : public dispatch::Responder {
 public:
  std::future<Outcome> outcome() { return promise_.get_future(); }
  void resolve(OJson value) override { settle(Outcome::Resolved, std::move(value)); }
  void reject(OJson error) override { settle(Outcome::Rejected, std::move(error)); }
  ~HttpAnswer() override { settle(Outcome::Unanswered, nullptr); }

 private:
  void settle(Outcome::Kind kind, OJson value) {
    std::lock_guard lock(mu_);
    if (settled_) return;
    settled_ = true;
    promise_.set_value(Outcome{kind, std::move(value)});
  }
  std::mutex mu_;
  bool settled_ = false;
  std::promise<Outcome> promise_;
};

std::string dump(const OJson& v) { return v.dump(-1, ' ', false, OJson::error_handler_t::replace); }

void send_json(httplib::Response& res, int status, const OJson& value) {
  res.status = status;
  res.set_content(dump(value), kJson);
}

}  // namespace

std::string new_token() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  char hex[2 * sizeof bytes + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

bool host_allowed(std::string_view host, int port) {
  std::string suffix = fmt::format(":{}", port);
  return host == "127.0.0.1" + suffix || host == "localhost" + suffix;
}

Server::Server(App& app, const dispatch::Dispatcher& dispatcher, std::string token)
    : app_(app), dispatcher_(dispatcher), token_(std::move(token)), http_(std::make_unique<httplib::Server>()) {
  http_->set_payload_max_length(kMaxBody);

  // Every request passes here before any route: a wrong Host ends it with 403, and so does
  // a command without the run's token. The interface's files need no token.
  http_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    const std::string given = req.get_header_value(std::string(kTokenHeader));
    bool token_ok = given.size() == token_.size() && sodium_memcmp(given.data(), token_.data(), token_.size()) == 0;
    bool needs_token = !(req.method == "GET" || req.method == "HEAD") || req.path.starts_with("/invoke/");
    if ((needs_token && !token_ok) || !req.has_header("Host") || !host_allowed(req.get_header_value("Host"), port_)) {
      send_json(res, 403, OJson("forbidden"));
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  http_->Post(R"(/invoke/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    std::string name = req.matches[1];
    Json args = Json::object();
    if (!req.body.empty()) {
      args = Json::parse(req.body, nullptr, /*allow_exceptions=*/false);
      if (args.is_discarded()) {
        send_json(res, 400, OJson("the request body is not JSON"));
        return;
      }
    }
    auto answer = std::make_shared<HttpAnswer>();
    auto outcome = answer->outcome();
    // Only the dispatcher keeps the channel, so a call released unanswered wakes us.
    if (!dispatcher_.invoke(app_, dispatch::Call{name, std::move(args), std::move(answer)})) {
      send_json(res, 404, OJson(dispatch::not_found_text(name)));
      return;
    }
    Outcome o = outcome.get();
    switch (o.kind) {
      case Outcome::Resolved: send_json(res, 200, o.value); break;
      case Outcome::Rejected: send_json(res, 400, o.value); break;
      case Outcome::Unanswered: res.status = 204; break;
    }
  });

  serve_assets(*http_);
}

Server::~Server() = default;

Result<int> Server::bind(int port) {
  int bound = port == 0 ? http_->bind_to_any_port("127.0.0.1") : (http_->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound < 0)
    return AppError::io(std::make_error_code(std::errc::address_in_use), fmt::format("binding 127.0.0.1:{}", port));
  port_ = bound;
  return bound;
}

void Server::serve() {
  serving_ = true;
  if (!stopped_) http_->listen_after_bind();
  done_ = true;
}

void Server::stop() {
  stopped_ = true;
  // The listener ignores a stop until it runs: wait for it to start, or for serve() to
  // have seen the stop and gone.
  while (serving_ && !done_ && !http_->is_running()) std::this_thread::yield();
  http_->stop();
}

}  // namespace orv::headless

