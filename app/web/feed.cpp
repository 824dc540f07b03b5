#include "app/web/feed.h"

#include <fstream>

#include "app/engine/small_document.h"
#include "app/http/client.h"
#include "app/http/servers.h"

namespace orv::web {

std::variant<std::string, FeedFailure> fetch_feed_text(std::string_view path, std::chrono::milliseconds limit) {
  http::Client client(http::ClientOptions{limit, std::nullopt, 0, std::nullopt});
  http::Request request = http::get(http::api_base_url() + std::string(path));
  request.max_body = kFeedCap;
  http::Outcome got = client.send(request);
  if (const auto* error = std::get_if<http::TransportError>(&got)) return FeedFailure{http::describe(*error)};
  auto& answer = std::get<http::Response>(got);
  if (answer.status >= 400 && answer.status <= 599) return FeedFailure{"HTTP status " + std::to_string(answer.status)};
  return std::move(answer.body);
}

std::optional<std::filesystem::path> cache_path(const App& app, std::string_view name) {
  auto local = app.local_data_dir();
  if (!local.ok()) return std::nullopt;
  return *local / std::string(name);
}

std::optional<std::string> read_cache(const App& app, std::string_view name) {
  auto path = cache_path(app, name);
  if (!path) return std::nullopt;
  return engine::read_small_file(*path, kFeedCap);
}

void write_cache(const App& app, std::string_view name, std::string_view text) {
  auto path = cache_path(app, name);
  if (!path) return;
  std::error_code ec;
  std::filesystem::create_directories(path->parent_path(), ec);
  std::filesystem::path tmp = *path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
      std::filesystem::remove(tmp, ec);
      return;
    }
  }
  std::filesystem::rename(tmp, *path, ec);
  if (ec) std::filesystem::remove(tmp, ec);
}

}  // namespace orv::web
