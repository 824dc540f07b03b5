#include "app/web/signup_campaign.h"

#include <cstdio>

#include "app/engine/small_document.h"
#include "app/web/feed.h"

namespace orv::signup_campaign {

std::optional<SignupCampaignInfo> get_signup_campaign() {
  std::string why;
  auto got = web::fetch_feed_text(kActivePath, kLimit);
  if (auto* text = std::get_if<std::string>(&got)) {
    auto answer = codec::read_text<ActiveCampaignResponse>(*text);
    if (answer.ok()) return std::move(answer).value().campaign;
    why = answer.error();
  } else {
    why = std::get<web::FeedFailure>(got).message;
  }
  std::fprintf(stderr, "[campaign] active fetch failed: %s\n", engine::log_excerpt(why).c_str());
  return std::nullopt;
}

}  // namespace orv::signup_campaign
