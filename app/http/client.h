#pragma once
// The program's one HTTP client, over libcurl. Every request to the maker's servers (the
// telemetry, the web account, feedback, the feeds, updates, engine downloads) goes
// through it.
//
//   http::Client client({.total = std::chrono::seconds(8), .connect = std::chrono::seconds(3)});
//   http::Outcome got = client.send(http::post_json(url, body));
//   if (auto* answer = std::get_if<http::Response>(&got)) ... answer->status ...
//
// A request carries only the headers its caller gives it (and what HTTP itself needs:
// Host, Content-Length): no User-Agent, no Accept, no Expect. Only http and https
// addresses are taken; certificates and host names are always checked; redirects are
// followed only when asked for.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace orv::http {

using Headers = std::vector<std::pair<std::string, std::string>>;

// Header names compare without regard to case (ASCII only, as HTTP's are).
inline bool same_header_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The most of an error answer's body that a streaming request collects.
inline constexpr std::uint64_t kErrorBodyCap = 256 * 1024;

// The settings of one client. An unset limit (one left out of the braces too) is no limit.
struct ClientOptions {
  std::optional<std::chrono::milliseconds> total = std::nullopt;    // from connecting to the end of the answer
  std::optional<std::chrono::milliseconds> connect = std::nullopt;  // until the connection (and TLS) is up
  int max_redirects = 0;                                            // 0: a redirect answer is returned as it is
  // Ends the transfer (TransportError::Timeout) when not one byte arrives for this long,
  // so that a stalled server fails a long download well before its total limit.
  std::optional<std::chrono::milliseconds> stall = std::nullopt;
};

struct Request {
  std::string method = "GET";
  std::string url;
  Headers headers;                  // sent as given, in this order
  std::optional<std::string> body;  // none: no body at all
  // Called with each chunk of the answer's body as it arrives, instead of collecting it
  // in Response::body; answering false aborts the transfer (TransportError::Aborted).
  std::function<bool(std::string_view)> on_body;
  // With on_body: only the body of a 2xx answer goes to on_body; any other answer's body
  // is collected in Response::body (at most kErrorBodyCap bytes, else TooLarge), so that
  // an error answer can be read while a success streams.
  bool stream_only_success = false;
  // Called once, before the first chunk reaches on_body, with the answer's status and
  // headers, so that a streaming caller can refuse an error answer before it keeps any
  // of its body; answering false aborts the transfer (TransportError::Aborted). An answer
  // without a body never calls it: the caller then reads the Response.
  std::function<bool(int status, const Headers& headers)> on_response;
  // Called as the answer arrives: bytes received so far, and the announced total (0 when
  // the server announced none).
  std::function<void(std::uint64_t received, std::uint64_t total)> on_progress;
  // A stop request aborts the transfer within about a second (TransportError::Aborted).
  std::stop_token stop;
  // The most body bytes taken, collected or streamed (none: no cap). An answer that
  // states a longer length is refused before any of its body is read; one that sends
  // more is cut off at the chunk that passes the cap, so a runaway answer costs neither
  // memory nor time (TransportError::TooLarge).
  std::optional<std::uint64_t> max_body;
};

struct Response {
  int status = 0;
  Headers headers;   // names as the server wrote them
  std::string body;  // empty when on_body took the body

  // The first header of this name, compared without regard to case.
  std::optional<std::string> header(std::string_view name) const;
};

// No answer: the request could not be sent or the answer did not arrive in full.
struct TransportError {
  enum class Kind {
    InvalidUrl,  // not an http or https address that can be parsed
    Connect,     // name resolution or the connection failed
    Timeout,     // a time limit ran out
    Tls,         // the TLS handshake or the certificate check failed
    Aborted,     // the stop token or the body callback ended it
    TooLarge,    // the body passed the request's max_body
    Other,
  };
  Kind kind = Kind::Other;
  std::string message;
};

using Outcome = std::variant<Response, TransportError>;

// Holds only settings: each send uses a connection of its own, so a client may be used
// from several threads at once and costs nothing to keep.
class Client {
 public:
  Client() = default;  // default settings: no limits
  explicit Client(ClientOptions options) : options_(options) {}

  const ClientOptions& options() const { return options_; }
  Outcome send(const Request& request) const;

 private:
  ClientOptions options_;
};

// A request with a JSON body: Content-Type "application/json", the text sent as given.
Request post_json(std::string url, std::string json_text);
Request get(std::string url);

// For diagnostics: "timed out: ...", "cannot connect: ..." and so on.
std::string describe(const TransportError& error);

}  // namespace orv::http
