#pragma once
// Records of the maker's web services read from server answers and caches.
#include <optional>
#include <string>

#include "core/codec/codec.h"

namespace orv {

struct SignupCampaignInfo {
  std::string key;
  std::string name;
  std::string end_date;
};
ORV_RECORD(SignupCampaignInfo, ORV_FIELD(key), ORV_FIELD(name), ORV_FIELD(end_date));

// The server's answer about the active sign-up campaign; none when there is none.
struct ActiveCampaignResponse {
  std::optional<SignupCampaignInfo> campaign;
};
ORV_RECORD(ActiveCampaignResponse, ORV_FIELD(campaign));

// The server spells the video id in two ways; a video that carries both is refused as a
// repeated field rather than one of them silently winning.
struct TrainingVideo {
  std::string key;
  std::string youtube_id;
  std::string title;
  std::optional<std::string> description;
};
ORV_RECORD(TrainingVideo,
           ORV_FIELD(key),
           ORV_FIELD(youtube_id).alias("youtubeId"),
           ORV_FIELD(title),
           ORV_FIELD(description));

}  // namespace orv
