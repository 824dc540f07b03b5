#include "app/headless/server.h"

#include "app/headless/asset_routes.h"
#include "app/headless/connections.h"
#include "app/platform/heap.h"
#include "core/codec/codec.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/socket.h>

#include <cerrno>
#include <system_error>

#include <charconv>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <fmt/core.h>
#include <httplib.h>

namespace orv::headless {
namespace {

constexpr const char* kJson = "application/json";
constexpr const char* kNotJson = "the request body is not JSON";
// The largest body whose memory the heap keeps for the next call, as it keeps what a
// command's work took: many times what the interface sends. Past it, the call gives the
// heap's free memory back when it ends.
constexpr std::size_t kKeptBody = 1u << 20;
// A body whose value cannot come to much of the heap however it is made: what the
// interface sends but for bulk imports. A larger one's decoding is watched (HeapScratch):
// some hundred KiB of small arrays decode to tens of MiB.
constexpr std::size_t kSmallBody = 16u << 10;

struct Outcome {
  enum Kind { Resolved, Rejected, Unanswered } kind = Unanswered;
  std::string text;  // the answer's JSON
};

std::string dump(const OJson& v) { return v.dump(-1, ' ', false, OJson::error_handler_t::replace); }

// One call's answer, as the HTTP thread that waits for it takes it. Most calls run on that
// thread itself and have answered when the dispatcher returns: their answer is taken
// without a wait.
class AnswerSlot {
 public:
  void settle(Outcome::Kind kind, std::string text) {
    {
      std::lock_guard lock(mu_);
      if (settled_) return;
      settled_ = true;
      outcome_ = Outcome{kind, std::move(text)};
    }
    settled_cv_.notify_all();
  }
  // Waits until the call has been answered or released.
  Outcome take() {
    std::unique_lock lock(mu_);
    settled_cv_.wait(lock, [this] { return settled_; });
    return std::move(outcome_);
  }

 private:
  std::mutex mu_;
  std::condition_variable settled_cv_;
  bool settled_ = false;
  Outcome outcome_;
};

// The call's answer channel, held by the dispatcher only: a call that is released
// unanswered (restart_app, or a task dropped at shutdown) wakes the waiter too.
class HttpAnswer final : public dispatch::Responder {
 public:
  explicit HttpAnswer(std::shared_ptr<AnswerSlot> slot) : slot_(std::move(slot)) {}
  void resolve(OJson value) override { slot_->settle(Outcome::Resolved, dump(value)); }
  void resolve_text(std::string text) override { slot_->settle(Outcome::Resolved, std::move(text)); }
  void reject(OJson error) override { slot_->settle(Outcome::Rejected, dump(error)); }
  ~HttpAnswer() override { slot_->settle(Outcome::Unanswered, {}); }

 private:
  std::shared_ptr<AnswerSlot> slot_;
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
// when there is no JSON text to read; the answer is set then. The library holds an
// announced length to kMaxCallBody; what a body decodes to is counted here, so that the
// limit holds for a chunked, unsized or compressed one too (413 past it).
std::optional<std::string> read_body(const httplib::Request& req, const httplib::ContentReader& reader,
                                     httplib::Response& res) {
  std::size_t taken = 0;
  bool too_large = false;
  auto take = [&](std::size_t n) {
    if (n > kMaxCallBody - taken) {
      too_large = true;
      return false;
    }
    taken += n;
    if (taken > kKeptBody) platform::give_back_when_work_ends();
    return true;
  };
  std::string body;
  bool whole = false;
  if (req.is_multipart_form_data()) {
    // Only the parts would come through: read them off the connection and refuse.
    whole = reader([](const httplib::MultipartFormData&) { return true; },
                   [&take](const char*, std::size_t n) { return take(n); });
    if (whole) send_json(res, 400, OJson(kNotJson));
  } else {
    // Read in one block, not in ever larger ones whose leftovers the heap keeps.
    body.reserve(std::min<std::size_t>(req.get_header_value<std::uint64_t>("Content-Length"), kMaxCallBody));
    whole = reader([&](const char* data, std::size_t n) {
      if (!take(n)) return false;
      body.append(data, n);
      return true;
    });
    if (whole) return body;
  }
  if (too_large) res.status = 413;
  // Left part-way, the rest of the body is still to come. The library reads past an
  // announced length it refuses (413 of its own).
  if (!whole && (too_large || res.status != 413)) LoopbackHttp::close_after_answer(req);
  return std::nullopt;
}

// A call's answer: its status and JSON text (none for 204).
std::pair<int, std::string> answer_call(App& app, const dispatch::Dispatcher& dispatcher, std::string name,
                                        std::string body) {
  Json args = Json::object();
  if (!body.empty()) {
    std::optional<platform::HeapScratch> decoding;
    if (body.size() > kSmallBody) decoding.emplace();
    std::optional<Json> parsed = codec::parse_value(body);
    if (!parsed) return {400, dump(OJson(kNotJson))};
    args = std::move(*parsed);
  }
  // Freed before the command, whose end gives the heap's free memory back when its work was
  // huge: the body was then still held, and stayed in the heap after its call. Assigning
  // an empty string would keep the buffer.
  std::string().swap(body);
  // A waiting row answers from a thread of its own, maybe half an hour later: meanwhile
  // this thread holds no work of its own.
  std::optional<platform::HeapWait> waiting;
  if (const dispatch::Command* command = dispatcher.find(name); command && command->mode() == dispatch::Mode::Waiting)
    waiting.emplace();
  auto slot = std::make_shared<AnswerSlot>();
  if (!dispatcher.invoke_here(app, dispatch::Call{name, std::move(args), std::make_shared<HttpAnswer>(slot)}))
    return {404, dump(OJson(dispatch::not_found_text(name)))};
  Outcome o = slot->take();
  switch (o.kind) {
    case Outcome::Resolved: return {200, std::move(o.text)};
    case Outcome::Rejected: return {400, std::move(o.text)};
    case Outcome::Unanswered: break;
  }
  return {204, {}};
}

constexpr std::string_view kCallPrefix = "/invoke/";
constexpr const char* kCallRoute = R"(/invoke/([^/]+))";

// A request with a body that no route of ours takes. The library reads the body of any
// method that may have one but a call's POST to the call route whole, to any size, before
// finding no route; and it reads none of a GET, HEAD or OPTIONS, whose body would then be
// taken for the next request on the connection, a call hidden in it included.
bool carries_unread_body(const httplib::Request& req) {
  const std::string_view path = req.path;
  const bool call_route = path.size() > kCallPrefix.size() && path.starts_with(kCallPrefix) &&
                          path.find('/', kCallPrefix.size()) == std::string_view::npos;
  if (req.method == "POST" && call_route) return false;
  if (req.method == "GET" || req.method == "HEAD" || req.method == "OPTIONS")
    return req.has_header("Transfer-Encoding") ||
           (req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0");
  return true;
}

// Compared in constant time, so that the answer's timing tells nothing of the token.
bool token_matches(std::string_view given, const std::string& token) {
  return given.size() == token.size() && sodium_memcmp(given.data(), token.data(), token.size()) == 0;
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
  // Asked of every request: compared in place, without making the two names.
  char digits[16];
  const auto written = std::to_chars(digits, digits + sizeof digits, port);
  const std::string_view suffix(digits, static_cast<std::size_t>(written.ptr - digits));
  for (std::string_view name : {std::string_view("127.0.0.1:"), std::string_view("localhost:")})
    if (host.size() == name.size() + suffix.size() && host.starts_with(name) && host.ends_with(suffix)) return true;
  return false;
}

Server::Server(App& app, const dispatch::Dispatcher& dispatcher, std::string token)
    : app_(app),
      dispatcher_(dispatcher),
      token_(std::move(token)),
      http_(std::make_unique<LoopbackHttp>()) {
  http_->set_payload_max_length(kMaxCallBody);

  // Every request passes here before any route: a wrong Host ends it with 403, and so does
  // a command without the run's token. The interface's files need no token.
  auto forbidden = [this](const httplib::Request& req) {
    const std::string given = req.get_header_value(std::string(kTokenHeader));
    const bool token_ok = token_matches(given, token_);
    bool needs_token = !(req.method == "GET" || req.method == "HEAD") || req.path.starts_with(kCallPrefix);
    // No Host header reads as an empty one, which is never allowed.
    return (needs_token && !token_ok) || !host_allowed(req.get_header_value("Host"), port_);
  };
  http_->set_pre_routing_handler([forbidden](const httplib::Request& req, httplib::Response& res) {
    if (forbidden(req)) {
      send_json(res, 403, OJson("forbidden"));
      LoopbackHttp::close_after_answer(req);  // its body stays unread
      return httplib::Server::HandlerResponse::Handled;
    }
    // Only a call has a body worth reading, and only a call's reader counts it: the library
    // would read any other request's body whole, to any size, before finding no route.
    if (carries_unread_body(req)) {
      res.status = 404;
      LoopbackHttp::close_after_answer(req);
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  http_->Post(kCallRoute, [this](const httplib::Request& req, httplib::Response& res,
                                            const httplib::ContentReader& reader) {
    std::optional<std::string> body = read_body(req, reader, res);
    if (!body) return;
    auto [status, text] = answer_call(app_, dispatcher_, req.matches[1], std::move(*body));
    if (status == 204) res.status = 204;
    else send_json_text(res, status, std::move(text));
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

Result<int> Server::adopt(int listen_fd) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  if (getsockname(listen_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || addr.sin_family != AF_INET)
    return AppError::io(std::error_code(errno, std::generic_category()), "taking over the listening socket");
  http_->adopt_listener(listen_fd);
  port_ = ntohs(addr.sin_port);
  return port_;
}

void Server::serve() {
  serving_ = true;
  if (!stopped_) http_->listen_after_bind();
  done_ = true;
}

void Server::stop_taking_calls() { http_->stop_taking_requests(); }

void Server::stop() {
  stopped_ = true;
  // The listener ignores a stop until it runs: wait for it to start, or for serve() to
  // have seen the stop and gone.
  while (serving_ && !done_ && !http_->is_running()) std::this_thread::yield();
  http_->drain_and_stop();
}

int Server::release() {
  stopped_ = true;
  while (serving_ && !done_ && !http_->is_running()) std::this_thread::yield();
  return http_->drain_and_release();
}

}  // namespace orv::headless

