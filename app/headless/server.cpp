#include "app/headless/server.h"

#include "app/headless/asset_routes.h"
#include "app/headless/connections.h"
#include "core/codec/codec.h"

#include <sodium.h>

#include <future>
#include <thread>
#include <mutex>

#include <fmt/core.h>
#include <httplib.h>

namespace orv::headless {
namespace {

constexpr const char* kJson = "application/json";
constexpr const char* kNotJson = "the request body is not JSON";
// Argument objects of bulk imports can be large; nothing the interface sends comes near.
constexpr std::size_t kMaxBody = 64u << 20;

struct Outcome {
  enum Kind { Resolved, Rejected, Unanswered } kind = Unanswered;
  std::string text;  // the answer's JSON
};

std::string dump(const OJson& v) { return v.dump(-1, ' ', false, OJson::error_handler_t::replace); }

// Carries one answer back to the HTTP thread that waits for it. A call that is released
// unanswered (restart_app, or a task dropped at shutdown) wakes the waiter too.
class HttpAnswer final : public dispatch::Responder {
 public:
  std::future<Outcome> outcome() { return promise_.get_future(); }
  void resolve(OJson value) override { settle(Outcome::Resolved, dump(value)); }
  void resolve_text(std::string text) override { settle(Outcome::Resolved, std::move(text)); }
  void reject(OJson error) override { settle(Outcome::Rejected, dump(error)); }
  ~HttpAnswer() override { settle(Outcome::Unanswered, {}); }

 private:
  void settle(Outcome::Kind kind, std::string text) {
    std::lock_guard lock(mu_);
    if (settled_) return;
    settled_ = true;
    promise_.set_value(Outcome{kind, std::move(text)});
  }
  std::mutex mu_;
  bool settled_ = false;
  std::promise<Outcome> promise_;
};

// Answers go out uncompressed: on loopback compressing them costs far more time than the
// bytes it saves. The library compresses a body set as content whenever the client
// accepts it, but never one given by a provider of known length.
void send_json_text(httplib::Response& res, int status, std::string json) {
  res.status = status;
  auto text = std::make_shared<const std::string>(std::move(json));
  res.set_content_provider(text->size(), kJson,
                           [text](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             return sink.write(text->data() + offset, length);
                           });
}

void send_json(httplib::Response& res, int status, const OJson& value) { send_json_text(res, status, dump(value)); }

// The whole body of a call, whatever its content type: JSON sent with curl's form type
// is still JSON, and a form type must not bring the library's 8 KiB cap on forms. None
// when there is no JSON text to read; the answer is set then (413 above kMaxBody).
std::optional<std::string> read_body(const httplib::Request& req, const httplib::ContentReader& reader,
                                     httplib::Response& res) {
  if (req.is_multipart_form_data()) {
    // Only the parts would come through: read them off the connection and refuse.
    if (reader([](const httplib::MultipartFormData&) { return true; }, [](const char*, std::size_t) { return true; }))
      send_json(res, 400, OJson(kNotJson));
    return std::nullopt;
  }
  std::string body;
  // Read in one block, not in ever larger ones whose leftovers the heap keeps.
  if (req.has_header("Content-Length"))
    body.reserve(std::min<std::size_t>(req.get_header_value<std::uint64_t>("Content-Length"), kMaxBody));
  if (!reader([&body](const char* data, std::size_t n) {
        body.append(data, n);
        return true;
      }))
    return std::nullopt;
  return body;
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
    : app_(app), dispatcher_(dispatcher), token_(std::move(token)), http_(std::make_unique<LoopbackHttp>()) {
  http_->set_payload_max_length(kMaxBody);

  // Every request passes here before any route: a wrong Host ends it with 403, and so does
  // a command without the run's token. The interface's files need no token.
  auto forbidden = [this](const httplib::Request& req) {
    const std::string given = req.get_header_value(std::string(kTokenHeader));
    bool token_ok = given.size() == token_.size() && sodium_memcmp(given.data(), token_.data(), token_.size()) == 0;
    bool needs_token = !(req.method == "GET" || req.method == "HEAD") || req.path.starts_with("/invoke/");
    return (needs_token && !token_ok) || !req.has_header("Host") || !host_allowed(req.get_header_value("Host"), port_);
  };
  http_->close_after(forbidden);
  http_->set_pre_routing_handler([forbidden](const httplib::Request& req, httplib::Response& res) {
    if (!forbidden(req)) return httplib::Server::HandlerResponse::Unhandled;
    send_json(res, 403, OJson("forbidden"));
    return httplib::Server::HandlerResponse::Handled;
  });

  http_->Post(R"(/invoke/([^/]+))", [this](const httplib::Request& req, httplib::Response& res,
                                            const httplib::ContentReader& reader) {
    std::string name = req.matches[1];
    std::optional<std::string> body = read_body(req, reader, res);
    if (!body) return;
    Json args = Json::object();
    if (!body->empty()) {
      std::optional<Json> parsed = codec::parse_value(*body);
      if (!parsed) {
        send_json(res, 400, OJson(kNotJson));
        return;
      }
      args = std::move(*parsed);
    }
    body.reset();  // before the command: what it does may be huge, and its end gives memory back
    auto answer = std::make_shared<HttpAnswer>();
    auto outcome = answer->outcome();
    // Only the dispatcher keeps the channel, so a call released unanswered wakes us. This
    // thread waits for the answer in any case: the command runs on it.
    if (!dispatcher_.invoke_here(app_, dispatch::Call{name, std::move(args), std::move(answer)})) {
      send_json(res, 404, OJson(dispatch::not_found_text(name)));
      return;
    }
    Outcome o = outcome.get();
    switch (o.kind) {
      case Outcome::Resolved: send_json_text(res, 200, std::move(o.text)); break;
      case Outcome::Rejected: send_json_text(res, 400, std::move(o.text)); break;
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
  http_->drain_and_stop();
}

}  // namespace orv::headless

