/*
 * Looks up the interface's built-in files by request path and prepares what is needed to serve
 * them. resolve_request maps a path to a table entry, falling back to the index page for addresses
 * that the interface routes itself. The entries hold Brotli data; accepts_brotli tells from a
 * request header whether the client takes that coding, and decompress yields the plain bytes.
 */
#include "app/assets/asset_table.h"

#include <brotli/decode.h>

#include <algorithm>
#include <cctype>

namespace orv::assets {

namespace {

std::string_view path_part(std::string_view path) {
  const auto cut = path.find_first_of("?#");
  return cut == std::string_view::npos ? path : path.substr(0, cut);
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: tolower is undefined for a negative char, which a byte above 127
           // can be.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

const Asset* find_asset(std::string_view path) {
  const std::string_view key = path_part(path);
  const auto table = asset_table();
  // Binary search, so the table must be sorted by path in byte order. lower_bound gives the first
  // entry not below the key, hence the equality test after it.
  const auto it = std::lower_bound(table.begin(), table.end(), key, [](const Asset& a, std::string_view k) { return a.path < k; });
  return it != table.end() && it->path == key ? &*it : nullptr;
}

const Asset* resolve_request(std::string_view path) {
  const std::string_view key = path_part(path);
  if (key.empty() || key.front() != '/') return nullptr;
  if (key == "/") return find_asset("/index.html");
  if (const Asset* a = find_asset(key)) return a;
  // Router addresses are plain words; a last segment with a dot names a file.
  if (key.starts_with("/assets/")) return nullptr;
  // The key starts with a slash, so rfind finds one. "/settings/profile" gets the index page,
  // while a missing "/logo.png" gets null instead of a page in place of an image.
  const std::string_view last = key.substr(key.rfind('/') + 1);
  if (last.find('.') != std::string_view::npos) return nullptr;
  return find_asset("/index.html");
}

Result<std::string> decompress(const Asset& asset) {
  std::string out(asset.plain_size, '\0');
  // Goes in as the buffer's capacity and comes back as the bytes written; a result shorter than
  // plain_size is an error too.
  std::size_t size = out.size();
  const auto rc = BrotliDecoderDecompress(asset.brotli.size(), reinterpret_cast<const uint8_t*>(asset.brotli.data()), &size,
                                          reinterpret_cast<uint8_t*>(out.data()));
  if (rc != BROTLI_DECODER_RESULT_SUCCESS || size != asset.plain_size) {
    return AppError(CodedError{ErrorCode::InternalError, std::nullopt, Json{{"asset", std::string(asset.path)}}});
  }
  return out;
}

bool accepts_brotli(std::string_view header) {
  while (!header.empty()) {
    const auto comma = header.find(',');
    std::string_view item = trim(header.substr(0, comma));
    // The rest is cut off before the item is judged, so the continue below still moves forward.
    header = comma == std::string_view::npos ? std::string_view{} : header.substr(comma + 1);
    const auto semi = item.find(';');
    const std::string_view coding = trim(item.substr(0, semi));
    if (!iequals(coding, "br")) continue;
    if (semi == std::string_view::npos) return true;
    std::string_view param = trim(item.substr(semi + 1));
    if (param.size() >= 2 && (param[0] == 'q' || param[0] == 'Q') && param[1] == '=') {
      // Only zeros and dots mean a weight of zero: "br;q=0.0" is refused, while in "br;q=0.5" the
      // 5 is found and allows it.
      const std::string_view q = trim(param.substr(2));
      // q=0, q=0.0, q=0.000: refused; any other weight allows it.
      return q.find_first_not_of("0.") != std::string_view::npos;
    }
    return true;
  }
  return false;
}

std::string_view cache_control(const Asset& asset) {
  // Clients may keep an entry under /assets/ for 365 days without asking again, so changed content
  // there needs a new name. Other paths, the index page among them, are revalidated before reuse.
  return asset.path.starts_with("/assets/") ? "public, max-age=31536000, immutable" : "no-cache";
}

}  // namespace orv::assets
