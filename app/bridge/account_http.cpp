#include "app/bridge/account_http.h"

#include <curl/curl.h>

#include <memory>

#include "app/http/servers.h"

namespace orv::bridge {
namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

std::optional<std::string> url_part(CURLU* u, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(u, part, &text, 0) != CURLUE_OK || !text) return std::nullopt;
  std::string out(text);
  curl_free(text);
  return out;
}

}  // namespace

http::Client account_client() { return http::Client({.total = kAccountLimit}); }

bool may_carry_secrets(std::string_view url) {
  std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
  if (!u) return false;
  // The same parser as the transfer's, so that what is checked is what would be sent to.
  if (curl_url_set(u.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) return false;
  auto scheme = url_part(u.get(), CURLUPART_SCHEME);
  auto host = url_part(u.get(), CURLUPART_HOST);
  if (!scheme || !host) return false;
  if (*scheme == "https") return true;
  return *scheme == "http" && (*host == "127.0.0.1" || *host == "[::1]" || *host == "localhost");
}

Result<http::Response> send_account_request(const http::Client& client, http::Request request) {
  if (!may_carry_secrets(request.url)) return ErrorCode::BridgeUnreachable;
  if (!request.max_body) request.max_body = kAnswerCap;
  http::Outcome got = client.send(request);
  if (auto* error = std::get_if<http::TransportError>(&got))
    return error->kind == http::TransportError::Kind::TooLarge ? ErrorCode::InternalError : ErrorCode::BridgeUnreachable;
  return std::get<http::Response>(std::move(got));
}

Result<http::Response> post_to_api(const http::Client& client, std::string_view path, const Json& body) {
  return send_account_request(client, http::post_json(http::api_base_url() + std::string(path), body.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

bool succeeded(const http::Response& answer) { return answer.status >= 200 && answer.status <= 299; }

}  // namespace orv::bridge
