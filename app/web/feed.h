#pragma once
// What the display feeds of the API server share (the roadmap, the changelog, the
// training videos, the sign-up campaign): one GET with a short total limit and a size
// cap, and a cache file in the local data folder that is read with a cap and replaced
// atomically.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/app.h"

namespace orv::web {

inline constexpr std::chrono::milliseconds kFeedLimit{8'000};
// Far above any real feed page (a few kilobytes); a larger answer is cut off as it
// arrives and counts as a failed fetch, so a runaway server costs no memory.
inline constexpr std::size_t kFeedCap = std::size_t{4} << 20;

struct FeedFailure {
  std::string message;
};

// GET of the API base followed by `path` (no slash added or removed) with a fresh client
// whose total limit is `limit`: the body text of any answer outside 400..599, or the
// failure (transport error, time-out, a body above kFeedCap, status 400..599).
std::variant<std::string, FeedFailure> fetch_feed_text(std::string_view path,
                                                       std::chrono::milliseconds limit = kFeedLimit);

// The cache file's path in the local data folder, or none when it cannot be resolved.
std::optional<std::filesystem::path> cache_path(const App& app, std::string_view name);

// The file's text, or none when it is missing, unreadable or larger than kFeedCap.
std::optional<std::string> read_cache(const App& app, std::string_view name);

// Writes the text to "NAME.tmp" beside the file and renames it over the file, so that a
// reader sees the old text or the new one, never a part; every failure is ignored.
void write_cache(const App& app, std::string_view name, std::string_view text);

}  // namespace orv::web
