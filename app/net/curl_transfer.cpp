/*
 * Carries out one HTTP request on a curl handle made for that call alone. curl_send copies the
 * settings and the request into the handle, then blocks in curl_easy_perform, which calls
 * on_header, on_write and on_progress on the same thread. These share one Transfer: it gathers the
 * answer and notes why a callback ended the transfer, which kind_of needs to name the failure.
 * Everything must be set on the handle before the perform call.
 */
#include "app/net/curl_transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>

namespace orv::http {
namespace {

// Threads that send for the first time together wait here until curl's global set-up is done.
void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool has_header(const Headers& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return same_header_name(h.first, name); });
}

struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

// What the callbacks of one transfer share.
struct Transfer {
  // Borrowed from the caller of curl_send, which blocks until the transfer is over.
  const Request* request = nullptr;
  CURL* easy = nullptr;
  Response response;
  // Set when on_response or on_body answered false.
  bool body_refused = false;
  // Set when the body passed max_body or, for a collected error answer, kErrorBodyCap.
  bool body_too_large = false;
  bool response_announced = false;
  // Decided at the first chunk: the body goes to response.body although the request has an
  // on_body.
  bool collect_error = false;
  std::uint64_t body_received = 0;
};

// Any return value but n makes curl fail with CURLE_WRITE_ERROR. The cap is tested before the
// chunk is passed on, so the chunk that passes it is dropped whole: with max_body 10 and chunks of
// 6 and 5 bytes, the count reaches 11 and only the first 6 bytes are kept or streamed.
std::size_t on_write(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  t->body_received += n;
  if (t->request->max_body && t->body_received > *t->request->max_body) {
    t->body_too_large = true;
    return 0;  // makes curl end the transfer
  }
  if (!t->response_announced) {
    t->response_announced = true;
    long status = 0;
    // Asked of curl, because response.status is filled only after the transfer has ended.
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    t->collect_error = t->request->stream_only_success && (status < 200 || status > 299);
    if (t->request->on_response && !t->request->on_response(static_cast<int>(status), t->response.headers)) {
      t->body_refused = true;
      return 0;
    }
  }
  if (t->collect_error && t->body_received > kErrorBodyCap) {
    t->body_too_large = true;
    return 0;
  }
  if (t->request->on_body && !t->collect_error) {
    if (!t->request->on_body(std::string_view(data, n))) {
      t->body_refused = true;
      return 0;  // makes curl end the transfer
    }
  } else {
    t->response.body.append(data, n);
  }
  return n;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// curl calls this once for each header line, without a terminating zero. The split is at the first
// colon, so a value may hold colons itself; the blank line that ends the headers has none and is
// passed over.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  // A new status line starts the headers of the next answer (after a redirect or a
  // "100 Continue"): only the last answer's headers are kept.
  if (line.substr(0, 5) == "HTTP/") {
    t->response.headers.clear();
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    t->response.headers.emplace_back(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
  }
  return size * count;
}

int on_progress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  // curl calls this about once a second even when no data moves, so a stop request is seen on a
  // silent connection too. A nonzero answer ends the transfer with CURLE_ABORTED_BY_CALLBACK.
  if (t->request->stop.stop_requested()) return 1;
  // While connecting and sending, dlnow is 0 and nothing is reported.
  if (t->request->on_progress && dlnow > 0)
    t->request->on_progress(static_cast<std::uint64_t>(dlnow), static_cast<std::uint64_t>(std::max<curl_off_t>(dltotal, 0)));
  return 0;
}

TransportError::Kind kind_of(CURLcode code, const Transfer& t) {
  using K = TransportError::Kind;
  switch (code) {
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return K::InvalidUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return K::Connect;
    case CURLE_OPERATION_TIMEDOUT:
      return K::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return K::Tls;
    case CURLE_ABORTED_BY_CALLBACK:
      return K::Aborted;
    case CURLE_FILESIZE_EXCEEDED:
      return K::TooLarge;
    // curl gives this one code whenever on_write stops it, so the flags tell the cap from the
    // caller's refusal.
    case CURLE_WRITE_ERROR:
      if (t.body_too_large) return K::TooLarge;
      return t.body_refused ? K::Aborted : K::Other;
    default:
      return K::Other;
  }
}

// Loopback addresses never go through a proxy that the environment names.
std::string no_proxy_list() {
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* v = std::getenv(name); v && *v) {
      list = std::string(v) + "," + list;
      break;
    }
  }
  return list;
}

}  // namespace

Outcome curl_send(const ClientOptions& options, const Request& request) {
  init_curl_once();
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) return TransportError{TransportError::Kind::Other, "cannot create a transfer"};
  CURL* c = easy.get();
  Transfer t;
  t.request = &request;
  t.easy = c;
  // Zeroed, so that an empty text after a failure means curl gave no detail and its general text
  // for the code is used.
  char error_text[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for name look-ups
  std::string no_proxy = no_proxy_list();
  curl_easy_setopt(c, CURLOPT_NOPROXY, no_proxy.c_str());
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 asks that the certificate match the host name.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // A limit that cannot be set leaves the client with curl's defaults for it, as a client
  // of default settings would have.
  if (options.total) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options.total->count()));
  if (options.connect) curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect->count()));
  if (options.stall) {
    // Slower than 1 byte a second for the given time counts as stalled. curl takes whole seconds,
    // so the limit is rounded up: 1500 ms gives 2. At least 1 is passed, because 0 would switch
    // the check off.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME,
                     std::max(1L, static_cast<long>((options.stall->count() + 999) / 1000)));
  }
  // curl refuses at once an answer whose stated length passes the cap; one that states
  // none is cut off in on_write.
  if (request.max_body)
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<std::uint64_t>(
                         *request.max_body, static_cast<std::uint64_t>(std::numeric_limits<curl_off_t>::max()))));
  if (options.max_redirects > 0) {
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(options.max_redirects));
  }

  if (request.body) {
    // curl keeps only a pointer to the body, which the caller's request holds until the transfer
    // ends. The size is given apart, so the body may contain zero bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body->data());
    // POSTFIELDS has made this a POST; for a method such as PUT only the word in the request line
    // is replaced.
    if (request.method != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  } else if (request.method == "HEAD") {
    // Tells curl to expect no body; with the method's name alone it would wait for one.
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else if (request.method != "GET") {
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }

  curl_slist* list = nullptr;
  for (const auto& [name, value] : request.headers) list = curl_slist_append(list, (name + ": " + value).c_str());
  // curl's own headers are taken out again: "Name:" with nothing after removes one.
  if (!has_header(request.headers, "Accept")) list = curl_slist_append(list, "Accept:");
  // Otherwise curl may announce a larger body with "Expect: 100-continue" and wait for the server
  // before sending it.
  if (!has_header(request.headers, "Expect")) list = curl_slist_append(list, "Expect:");
  // Otherwise curl would label the body application/x-www-form-urlencoded.
  if (request.body && !has_header(request.headers, "Content-Type")) list = curl_slist_append(list, "Content-Type:");
  // curl does not copy the list, so its owner must live until the transfer is over.
  std::unique_ptr<curl_slist, SlistDeleter> header_list(list);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);

  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_write);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
  // Progress calls are off by default; without this neither on_progress nor the stop token would
  // work.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);

  // An HTTP error status such as 404 is still CURLE_OK here and is returned as a Response.
  CURLcode code = curl_easy_perform(c);
  if (code != CURLE_OK) {
    const TransportError::Kind kind = kind_of(code, t);
    std::string message = error_text[0] ? error_text : curl_easy_strerror(code);
    // curl's own text for a cut-off write says nothing of the cap.
    if (kind == TransportError::Kind::TooLarge)
      message = "the body passed " + std::to_string(*request.max_body) + " bytes";
    return TransportError{kind, std::move(message)};
  }
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  t.response.status = static_cast<int>(status);
  return std::move(t.response);
}

}  // namespace orv::http
