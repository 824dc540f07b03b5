/*
 * Finds out whether the server offers a newer release of the program. build_updater joins and
 * checks the endpoint, fill_endpoint puts in the target, architecture and running version, and
 * check sends the request and reads the answer. The outcome is a release, a failure text, or
 * neither when there is nothing to install. Versions are parsed into numbers and pre-release
 * identifiers before they are compared, and one that does not parse counts as no update. The
 * address rule is shared with the install, which applies it to the package's address.
 */
#include "app/app_update/release.h"

#include <sys/utsname.h>

#include <cstdio>
#include <vector>

#include "app/engine/small_document.h"
#include "app/http/servers.h"
#include "app/http/url_parts.h"

namespace orv::app_update {
namespace {

bool loopback_host(std::string host) {
  if (host == "localhost" || host == "[::1]") return true;
  // 127.0.0.0/8, written as a dotted address.
  if (host.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') ++dots;
    else if (c < '0' || c > '9') return false;
  }
  return dots == 3;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so a value that itself contains the placeholder
  // cannot make this loop endless.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

AppError check_failed(const char* step, const std::string& what) {
  std::fprintf(stderr, "[app_update] %s: %s\n", step, what.c_str());
  return ErrorCode::UpdaterCheckFailed;
}

// The parts of a version: the dotted numbers and the pre-release identifiers.
struct VersionParts {
  std::vector<std::uint64_t> numbers;
  std::vector<std::string> pre;
};

std::optional<std::uint64_t> number(std::string_view s) {
  // Eighteen digits stay below 10^18 and fit 64 bits, so the sum cannot overflow. A longer run is
  // no number here: it makes a version core invalid, and as a pre-release identifier it is
  // compared as text.
  if (s.empty() || s.size() > 18) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}

// Yields at least one piece and keeps empty ones: "1..2" gives "1", "" and "2". The callers rely
// on this to reject empty parts.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  for (std::size_t start = 0;;) {
    std::size_t end = s.find(sep, start);
    out.push_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

std::optional<VersionParts> parse_version(std::string_view v) {
  // The build part goes first because it may contain a dash of its own. From "1.3.0-beta.2+7"
  // remain the numbers 1, 3, 0 and the identifiers "beta" and "2".
  if (auto plus = v.find('+'); plus != std::string_view::npos) v = v.substr(0, plus);
  VersionParts parts;
  std::string_view core = v;
  if (auto dash = v.find('-'); dash != std::string_view::npos) {
    core = v.substr(0, dash);
    for (auto id : split(v.substr(dash + 1), '.')) {
      if (id.empty()) return std::nullopt;
      parts.pre.emplace_back(id);
    }
  }
  auto numbers = split(core, '.');
  if (numbers.size() != 3) return std::nullopt;
  for (auto n : numbers) {
    auto value = number(n);
    if (!value) return std::nullopt;
    parts.numbers.push_back(*value);
  }
  return parts;
}

// <0, 0, >0 as a pre-release identifier list orders below, equal to or above another.
int compare_pre(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // An empty list stands for a full release, which orders above its pre-releases: 1.3.0 is above
  // 1.3.0-beta.
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : a.empty() ? 1 : -1;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    // Numbers are compared by value, so beta.2 is below beta.10, where a text comparison would
    // turn them round.
    auto na = number(a[i]), nb = number(b[i]);
    if (na && nb) {
      if (*na != *nb) return *na < *nb ? -1 : 1;
    } else if (na || nb) {
      return na ? -1 : 1;  // numeric identifiers order below text ones
    } else if (a[i] != b[i]) {
      return a[i] < b[i] ? -1 : 1;
    }
  }
  // When all shared identifiers are equal, the longer list is above: beta is below beta.1.
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

bool secure_address(std::string_view url, std::string& why) {
  const std::string text(url);
  auto parts = http::parse_url(text);
  if (!parts) {
    why = "not an absolute address: " + text;
    return false;
  }
  if (parts->scheme == "https") return true;
  if (parts->scheme == "http" && loopback_host(parts->host)) return true;
  why = "the scheme " + parts->scheme + " is not https: " + text;
  return false;
}

Result<Updater> build_updater(std::string current_version) {
  const std::string endpoint = http::api_base_url() + std::string(kEndpointPath);
  // Tested apart from secure_address, which would refuse it too, so that the log names the step
  // that failed.
  if (!http::parse_url(endpoint)) return check_failed("bad endpoint", "not an absolute address: " + endpoint);
  std::string why;
  if (!secure_address(endpoint, why)) return check_failed("endpoints", why);
  return Updater{endpoint, std::move(current_version)};
}

std::string architecture() {
  struct utsname name {};
  if (::uname(&name) != 0) return "unknown";
  return name.machine;
}

std::string fill_endpoint(const Updater& updater) {
  std::string url = updater.endpoint;
  const std::string arch = architecture();
  for (auto [key, value] : {std::pair<std::string_view, std::string_view>{"target", kTarget},
                            {"arch", arch},
                            {"current_version", updater.current_version}}) {
    replace_all(url, "{{" + std::string(key) + "}}", value);
    replace_all(url, "%7B%7B" + std::string(key) + "%7D%7D", value);
  }
  return url;
}

CheckOutcome check(const Updater& updater, const http::ClientOptions& options) {
  http::Request request = http::get(fill_endpoint(updater));
  request.max_body = engine::kSmallDocumentCap;
  http::Outcome got = http::Client(options).send(request);
  if (const auto* error = std::get_if<http::TransportError>(&got)) return {std::nullopt, http::describe(*error)};
  const auto& answer = std::get<http::Response>(got);
  // An empty outcome, with neither release nor failure, tells the caller that there is no update.
  if (answer.status == 204 || answer.status == 404) return {};
  if (answer.status < 200 || answer.status > 299) return {std::nullopt, "HTTP status " + std::to_string(answer.status)};
  auto release = codec::read_text<Release>(answer.body);
  if (!release.ok())
    return {std::nullopt, "release description: " + engine::log_excerpt(release.error())};
  // The server's offer is not taken at its word: the same or an older version is dropped here, so
  // an update cannot step back.
  if (!newer_version(release.value().version, updater.current_version)) return {};
  return {std::move(release).value(), std::nullopt};
}

bool newer_version(std::string_view candidate, std::string_view running) {
  auto a = parse_version(candidate), b = parse_version(running);
  if (!a || !b) return false;
  // Both lists hold three numbers, and vectors compare from the front by value: 1.10.0 is above
  // 1.9.3 because 10 exceeds 9.
  if (a->numbers != b->numbers) return a->numbers > b->numbers;
  return compare_pre(a->pre, b->pre) > 0;
}

}  // namespace orv::app_update
