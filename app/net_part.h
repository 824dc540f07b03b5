#pragma once
// The network and the desktop's secret store live in a part of their own,
// "brenu-orvanta-net.so" beside the executable, the only piece linked with libcurl and
// libsecret. Their libraries (TLS, HTTP/2, Kerberos, LDAP, GLib's and more: about 35 of
// them) cost most of a headless start's loading time and memory, while a run that never
// reaches a server or the store never needs them: the part is loaded at the first request.
// Programs that link the part's objects themselves (the tests, the tools) use those.
#include <optional>
#include <string>
#include <string_view>

#include "app/http/client.h"
#include "app/http/url_parts.h"

namespace orv {

inline constexpr const char* kNetPartFile = "brenu-orvanta-net.so";
inline constexpr const char* kNetPartEntry = "orv_net_part";

struct NetPart {
  http::Outcome (*send)(const http::ClientOptions& options, const http::Request& request);
  std::optional<http::UrlParts> (*parse_url)(std::string_view url);
  bool (*store_secret)(const char* key, const std::string& secret);
  std::optional<std::string> (*lookup_secret)(const char* key);
  void (*clear_secret)(const char* key);
};
using NetPartEntry = const NetPart* (*)();

// The part, loaded on the first call. A part that cannot be loaded is reported once on
// standard error; its stand-in then fails every request and finds no secret.
const NetPart& net_part();

}  // namespace orv
