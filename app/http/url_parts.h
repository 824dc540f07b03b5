#pragma once
// The scheme and host of an absolute address, read by the same parser as the transfers',
// so that what a caller checks is what a request would be sent to.
#include <optional>
#include <string>
#include <string_view>

namespace orv::http {

struct UrlParts {
  std::string scheme;  // lower case, as the parser gives it
  std::string host;    // an IPv6 address keeps its brackets: "[::1]"
};

// None when the text is not an absolute address with a host.
std::optional<UrlParts> parse_url(std::string_view url);

}  // namespace orv::http
