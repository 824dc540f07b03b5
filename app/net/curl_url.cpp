/*
 * Reads the scheme and host of an address with curl's own URL parser. The whole text is set on a
 * handle first, which checks it, and part_of then copies out each part.
 */
#include "app/net/curl_url.h"

#include <curl/curl.h>

#include <memory>

namespace orv::http {
namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

std::optional<std::string> part_of(CURLU* u, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(u, part, &text, 0) != CURLUE_OK || !text) return std::nullopt;
  std::string out(text);
  // The text belongs to curl's allocator, so it is copied and then given back with curl_free.
  curl_free(text);
  return out;
}

}  // namespace

std::optional<UrlParts> curl_parse_url(std::string_view url) {
  std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
  // With no flags set, curl refuses a text without a scheme instead of guessing one.
  if (!u || curl_url_set(u.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) return std::nullopt;
  auto scheme = part_of(u.get(), CURLUPART_SCHEME);
  auto host = part_of(u.get(), CURLUPART_HOST);
  if (!scheme || !host) return std::nullopt;
  return UrlParts{std::move(*scheme), std::move(*host)};
}

}  // namespace orv::http
