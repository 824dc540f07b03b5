/*
 * Builds requests, sends them through the network part with the client's settings, and puts
 * failures into words. What post_json or get makes goes to Client::send, whose Outcome holds
 * either a Response, searched with header(), or a TransportError, which describe() turns into
 * text.
 */
#include "app/http/client.h"

#include "app/net_part.h"

namespace orv::http {

std::optional<std::string> Response::header(std::string_view name) const {
  for (const auto& [n, v] : headers)
    if (same_header_name(n, name)) return v;
  return std::nullopt;
}

Outcome Client::send(const Request& request) const { return net_part().send(options_, request); }

Request post_json(std::string url, std::string json_text) {
  Request r;
  r.method = "POST";
  r.url = std::move(url);
  r.headers.emplace_back("Content-Type", "application/json");
  r.body = std::move(json_text);
  return r;
}

Request get(std::string url) {
  Request r;
  r.url = std::move(url);
  return r;
}

std::string describe(const TransportError& error) {
  using K = TransportError::Kind;
  const char* what = "request failed";
  switch (error.kind) {
    case K::InvalidUrl: what = "invalid address"; break;
    case K::Connect: what = "cannot connect"; break;
    case K::Timeout: what = "timed out"; break;
    case K::Tls: what = "TLS failed"; break;
    case K::Aborted: what = "aborted"; break;
    case K::TooLarge: what = "answer too large"; break;
    case K::Other: break;
  }
  // A Timeout with the message "x" gives "timed out: x"; with an empty message the fixed words
  // stand alone.
  return error.message.empty() ? what : std::string(what) + ": " + error.message;
}

}  // namespace orv::http
