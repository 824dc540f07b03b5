/*
 * Formats the refusal strings that parameter decoding and the shells answer with, so wording stays
 * in one place.
 */
#include "app/dispatch/texts.h"

#include <fmt/core.h>

namespace orv::dispatch {

std::string not_found_text(std::string_view command) { return fmt::format("Command {} not found", command); }

std::string invalid_args_text(std::string_view key, std::string_view command, std::string_view reason) {
  return fmt::format("invalid args `{}` for command `{}`: {}", key, command, reason);
}

// Becomes the `reason` of invalid_args_text, which takes key before command; both are string
// views, so swapped arguments still compile.
std::string missing_key_text(std::string_view command, std::string_view key) {
  return fmt::format("command {} missing required key {}", command, key);
}

std::string invalid_channel_text(std::string_view received) {
  // The prefix comes from the constant the decoder matches, giving `__CHANNEL__:ID`.
  return fmt::format("invalid channel value `{}`, expected a string in the `{}ID` format", received, kChannelPrefix);
}

std::string state_not_managed_text(std::string_view key, std::string_view command) {
  return fmt::format("state `{}` of command `{}` is not managed: the shell registers it during start-up", key,
                     command);
}

}  // namespace orv::dispatch
