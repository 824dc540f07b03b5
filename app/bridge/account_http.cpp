#include "app/bridge/account_http.h"

#include "app/http/servers.h"
#include "app/http/url_parts.h"

namespace orv::bridge {

http::Client account_client() { return http::Client({.total = kAccountLimit}); }

bool may_carry_secrets(std::string_view url) {
  auto parts = http::parse_url(url);
  if (!parts) return false;
  if (parts->scheme == "https") return true;
  return parts->scheme == "http" && (parts->host == "127.0.0.1" || parts->host == "[::1]" || parts->host == "localhost");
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
