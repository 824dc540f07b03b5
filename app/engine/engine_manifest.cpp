#include "app/engine/engine_manifest.h"

#include <cstdio>
#include <string>

#include "app/engine/small_document.h"
#include "app/http/servers.h"

namespace orv::engine {

AppError engine_io_error(std::string_view what) {
  std::fprintf(stderr, "[engine] io error: %.*s\n", static_cast<int>(what.size()), what.data());
  return ErrorCode::EngineDownloadFailed;
}

AppError engine_io_error(const std::error_code& ec) { return engine_io_error(ec.message()); }

AppError engine_net_error(std::string_view what) {
  std::fprintf(stderr, "[engine] net error: %.*s\n", static_cast<int>(what.size()), what.data());
  return ErrorCode::EngineDownloadFailed;
}

std::optional<std::string> request_failure(const http::Outcome& outcome) {
  if (const auto* error = std::get_if<http::TransportError>(&outcome)) return http::describe(*error);
  const auto& answer = std::get<http::Response>(outcome);
  if (answer.status >= 400 && answer.status <= 599) return "HTTP status " + std::to_string(answer.status);
  return std::nullopt;
}

Result<Manifest> fetch_manifest(const http::Client& client) {
  http::Request request = http::get(http::api_base_url() + std::string(kManifestPath));
  request.max_body = kSmallDocumentCap;
  http::Outcome got = client.send(request);
  if (auto failure = request_failure(got)) return engine_net_error(*failure);
  const std::string& body = std::get<http::Response>(got).body;
  auto manifest = codec::read_text<Manifest>(body);
  if (!manifest.ok()) {
    std::fprintf(stderr, "[engine] manifest parse: %s | raw=%s\n", log_excerpt(manifest.error()).c_str(),
                 log_excerpt(body).c_str());
    return ErrorCode::EngineDownloadFailed;
  }
  return std::move(manifest).value();
}

}  // namespace orv::engine
