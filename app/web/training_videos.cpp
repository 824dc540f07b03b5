#include "app/web/training_videos.h"

#include <cstdio>
#include <cstdlib>

#include "app/engine/small_document.h"
#include "app/http/client.h"
#include "app/http/servers.h"
#include "app/web/feed.h"

namespace orv::training_videos {
namespace {

std::optional<std::vector<TrainingVideo>> decode(std::string_view text, std::string& why) {
  auto list = codec::read_text<std::vector<TrainingVideo>>(text);
  if (!list.ok()) {
    why = list.error();
    return std::nullopt;
  }
  for (const auto& v : list.value())
    if (!plain_video_id(v.youtube_id)) {
      why = "a video id that is not plain: " + engine::log_excerpt(v.youtube_id, 64);
      return std::nullopt;
    }
  return std::move(list).value();
}

std::string percent_encode(std::string_view s) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 0xF]);
    }
  }
  return out;
}

}  // namespace

bool plain_video_id(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

std::string oembed_base_url() {
  const char* v = std::getenv("ORVANTA_OEMBED_SERVER");
  return http::usable_override(v) ? std::string(v) : std::string("https://www.youtube.com");
}

std::vector<TrainingVideo> list_training_videos(App& app) {
  std::string why;
  auto got = web::fetch_feed_text("/api/v1/training-videos");
  if (auto* text = std::get_if<std::string>(&got)) {
    if (auto list = decode(*text, why)) {
      web::write_cache(app, kCacheFile, codec::to_compact(*list));
      return *list;
    }
  } else {
    why = std::get<web::FeedFailure>(got).message;
  }
  std::fprintf(stderr, "[training_videos] list fetch failed: %s -> cache\n", engine::log_excerpt(why).c_str());
  auto cached = web::read_cache(app, kCacheFile);
  if (!cached) return {};
  auto list = decode(*cached, why);
  return list ? *list : std::vector<TrainingVideo>{};
}

bool probe_youtube_video(std::string youtube_id) {
  if (!plain_video_id(youtube_id)) return false;
  const std::string video = std::string(kShortLinkBase) + "/" + youtube_id;
  http::Client client(http::ClientOptions{std::chrono::milliseconds(3000), std::nullopt, 0, std::nullopt});
  http::Request request = http::get(oembed_base_url() + "/oembed?url=" + percent_encode(video) + "&format=json");
  request.max_body = web::kFeedCap;
  http::Outcome got = client.send(request);
  const auto* answer = std::get_if<http::Response>(&got);
  if (!answer || answer->status < 200 || answer->status > 299) return false;
  auto body = codec::parse_value(answer->body);
  return body && body->is_object() && body->contains("title");
}

}  // namespace orv::training_videos
