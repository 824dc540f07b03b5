#pragma once
// The interface's files, carried in the executable as one read-only table (built from the
// interface's build output at compile time). Every file is one Brotli stream; lookup is by
// exact path, and nothing is ever read from disk.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/result.h"

namespace orv::assets {

struct Asset {
  std::string_view path;          // the URL path inside the origin: "/index.html", "/assets/..."
  std::string_view content_type;  // as sent in Content-Type
  std::string_view brotli;        // the stored bytes: one Brotli stream
  std::size_t plain_size;         // the size after decompression
};

// Every file, sorted by path. Defined by the generated table.
std::span<const Asset> asset_table();

// The file at exactly this path; a query ("?v=1") or fragment is ignored. Null when the
// table holds no such file.
const Asset* find_asset(std::string_view path);

// What a request for this path is answered with: the file itself, or the entry page for
// an address of the interface's router ("/", "/teachers", "/schedules/5"). Null for a path
// that looks like a file ("/x.js", anything under "/assets/") that the table lacks.
const Asset* resolve_request(std::string_view path);

// The file's plain bytes.
Result<std::string> decompress(const Asset& asset);

// True when an Accept-Encoding header value allows "br" (not with q=0).
bool accepts_brotli(std::string_view accept_encoding);

// Cache-Control for a file: names under /assets/ carry a content tag and never change.
std::string_view cache_control(const Asset& asset);

}  // namespace orv::assets
