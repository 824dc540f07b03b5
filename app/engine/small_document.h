#pragma once
// The small documents of engine management: the manifest from the API server, ".version"
// beside the engine and the engine's answer to "--version". Each is read only up to a
// cap, and a log line quotes only its start, so that a server or a file far larger than
// any such document can neither take the program's memory nor flood its log.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orv::engine {

// Far above any real manifest, version file or version answer (a few hundred bytes).
inline constexpr std::size_t kSmallDocumentCap = std::size_t{1} << 20;  // 1 MiB
inline constexpr std::size_t kLogExcerptBytes = 256;

// The whole file, or none when it cannot be read or holds more than `cap` bytes; the
// reading stops just past the cap.
std::optional<std::string> read_small_file(const std::filesystem::path& file, std::size_t cap = kSmallDocumentCap);

// The text for a log line: whole when it has at most `max` bytes; else its first `max`
// bytes (fewer, so as not to split a UTF-8 sequence) and "… ({size} bytes)".
std::string log_excerpt(std::string_view text, std::size_t max = kLogExcerptBytes);

}  // namespace orv::engine
