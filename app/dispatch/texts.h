#pragma once
#include <string>
#include <string_view>

namespace orv::dispatch {

// The refusal texts of the command interface; each is answered as one JSON string.
std::string not_found_text(std::string_view command);
std::string invalid_args_text(std::string_view key, std::string_view command, std::string_view reason);
std::string missing_key_text(std::string_view command, std::string_view key);
std::string invalid_channel_text(std::string_view received);
std::string state_not_managed_text(std::string_view key, std::string_view command);

// The prefix of a progress channel's text; the channel's number follows it.
inline constexpr std::string_view kChannelPrefix = "__CHANNEL__:";

}  // namespace orv::dispatch
