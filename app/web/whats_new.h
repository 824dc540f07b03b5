#pragma once
// get_roadmap and list_changelog: the maker's feeds passed on unchanged (as compact JSON,
// object members in byte order), with the last good copy kept in a cache file that
// records the API base address it came from, so that the screen has content offline and
// never shows a copy fetched from another server.
#include <cstdint>
#include <optional>
#include <string>

#include "app/app.h"
#include "core/json.h"
#include "core/result.h"

namespace orv::whats_new {

inline constexpr std::string_view kRoadmapCache = "roadmap_cache.json";
inline constexpr std::string_view kChangelogCache = "changelog_cache.json";

// Never an error: the fetched roadmap, else the cached one, else three empty lists.
Json get_roadmap(App& app);

// One page of the changelog; the first page (no cursor) falls back to its cache. A
// cursor longer than 64 bytes or holding anything but A-Z, a-z, 0-9 and "-" is
// VALIDATION_FAILED before any request; a failed fetch without a cache is
// BRIDGE_UNREACHABLE.
Result<Json> list_changelog(std::optional<std::string> cursor, std::optional<std::uint64_t> limit, App& app);

// The page size asked for: 10 without a limit, else the limit held to 1..50.
std::uint64_t page_size(std::optional<std::uint64_t> limit);

}  // namespace orv::whats_new
