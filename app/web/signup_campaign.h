#pragma once
// get_signup_campaign: the sign-up campaign the maker's API server announces, if any. A
// display hint only: whatever goes wrong is a log line and no campaign, never an error.
#include <chrono>
#include <optional>
#include <string>

#include "core/codec/codec.h"

namespace orv::signup_campaign {

inline constexpr std::string_view kActivePath = "/api/v1/signup-campaigns/active";
inline constexpr std::chrono::milliseconds kLimit{6'000};

struct SignupCampaignInfo {
  std::string key;
  std::string name;
  std::string end_date;
};

// The server's answer: the active campaign, or null when there is none.
struct ActiveCampaignResponse {
  std::optional<SignupCampaignInfo> campaign;
};

// The active campaign, or none when there is none or it cannot be had within kLimit.
std::optional<SignupCampaignInfo> get_signup_campaign();

}  // namespace orv::signup_campaign

namespace orv {
ORV_RECORD(signup_campaign::SignupCampaignInfo, ORV_FIELD(key), ORV_FIELD(name), ORV_FIELD(end_date));
ORV_RECORD(signup_campaign::ActiveCampaignResponse, ORV_FIELD(campaign));
}
