#include "app/web/whats_new.h"

#include <cstdio>

#include "app/engine/small_document.h"
#include "app/http/servers.h"
#include "app/web/feed.h"
#include "core/codec/codec.h"

namespace orv::whats_new {
namespace {

std::variant<Json, std::string> fetch_feed(const std::string& path) {
  auto got = web::fetch_feed_text(path);
  if (auto* failure = std::get_if<web::FeedFailure>(&got)) return failure->message;
  auto doc = codec::parse_value(std::get<std::string>(got));
  if (!doc) return std::string("the answer is not JSON, or nests too deep");
  return std::move(*doc);
}

void write_feed_cache(const App& app, std::string_view name, const Json& doc) {
  // nlohmann's objects keep their members in byte order: "data" before "server".
  Json cached = {{"data", doc}, {"server", http::api_base_url()}};
  web::write_cache(app, name, cached.dump());
}

std::optional<Json> read_feed_cache(const App& app, std::string_view name) {
  auto text = web::read_cache(app, name);
  if (!text) return std::nullopt;
  // The file wraps the document in one object more: a document at the nesting limit, as a
  // fetch may answer and cache it, must read back. One written before the answers were
  // held to the limit may nest deeper: that is no cache.
  auto cached = codec::parse_value(*text, codec::kMaxNesting + 1);
  if (!cached || !cached->is_object() || !cached->contains("data")) return std::nullopt;
  auto server = cached->find("server");
  if (server == cached->end() || !server->is_string() || server->get<std::string>() != http::api_base_url())
    return std::nullopt;
  return std::move((*cached)["data"]);
}

bool valid_cursor(const std::string& cursor) {
  if (cursor.size() > 64) return false;
  for (char c : cursor)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

}  // namespace

Json get_roadmap(App& app) {
  auto got = fetch_feed("/api/v1/roadmap");
  if (auto* doc = std::get_if<Json>(&got)) {
    write_feed_cache(app, kRoadmapCache, *doc);
    return *doc;
  }
  std::fprintf(stderr, "[whats_new] roadmap fetch failed: %s -> cache\n",
               engine::log_excerpt(std::get<std::string>(got)).c_str());
  if (auto cached = read_feed_cache(app, kRoadmapCache)) return *cached;
  return Json{{"in_progress", Json::array()}, {"planned", Json::array()}, {"known_bug", Json::array()}};
}

std::uint64_t page_size(std::optional<std::uint64_t> limit) {
  if (!limit) return 10;
  if (*limit == 0) return 1;
  return *limit > 50 ? 50 : *limit;
}

Result<Json> list_changelog(std::optional<std::string> cursor, std::optional<std::uint64_t> limit, App& app) {
  std::string path = "/api/v1/changelog?limit=" + std::to_string(page_size(limit));
  if (cursor) {
    if (!valid_cursor(*cursor)) return ErrorCode::ValidationFailed;
    path += "&cursor=" + *cursor;
  }
  auto got = fetch_feed(path);
  if (auto* doc = std::get_if<Json>(&got)) {
    if (!cursor) write_feed_cache(app, kChangelogCache, *doc);
    return *doc;
  }
  std::fprintf(stderr, "[whats_new] changelog fetch failed: %s\n", engine::log_excerpt(std::get<std::string>(got)).c_str());
  if (!cursor)
    if (auto cached = read_feed_cache(app, kChangelogCache)) return *cached;
  return ErrorCode::BridgeUnreachable;
}

}  // namespace orv::whats_new
