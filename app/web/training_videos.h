#pragma once
// list_training_videos and probe_youtube_video: the maker's list of training videos, with
// its last good copy cached, and the check that a video can be reached before the
// interface embeds it.
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/codec/codec.h"

namespace orv::training_videos {

inline constexpr std::string_view kCacheFile = "training_videos_cache.json";

struct TrainingVideo {
  std::string key;
  std::string youtube_id;
  std::string title;
  std::optional<std::string> description;
};

// The id the embedded player may load: letters, digits, "-" and "_" only, 1 to 64 of
// them. Anything else could change the player's address (a "/" or "?" in it), so a list
// element with another id makes the whole list unreadable.
bool plain_video_id(std::string_view id);

// Never an error: the fetched list, else the cached one, else an empty list.
std::vector<TrainingVideo> list_training_videos(App& app);

// True when the platform's oEmbed endpoint answers 200..299 with an object holding
// "title"; false for everything else, within a 3-second limit. An id that is not plain
// is false without a request.
bool probe_youtube_video(std::string youtube_id);

// The oEmbed base address: ORVANTA_OEMBED_SERVER when set (tests point it at their
// stand-in), else the platform's; and the short-link host the probe asks about.
std::string oembed_base_url();
inline constexpr std::string_view kShortLinkBase = "https://youtu.be";

}  // namespace orv::training_videos

namespace orv {
ORV_RECORD(training_videos::TrainingVideo, ORV_FIELD(key), ORV_FIELD(youtube_id).alias("youtubeId"),
           ORV_FIELD(title), ORV_FIELD(description));
}
