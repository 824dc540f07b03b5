/*
 * Chooses each server's base address: the value of an environment variable when usable_override
 * accepts it, otherwise the text compiled in. The check decodes the value as strict UTF-8, then
 * looks for one code point that is not white space.
 */
#include "app/http/servers.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#ifndef ORVANTA_API_SERVER
#define ORVANTA_API_SERVER "https://api.brenu-orvanta.example"
#endif
#ifndef ORVANTA_WEB_SERVER
#define ORVANTA_WEB_SERVER "https://app.brenu-orvanta.example"
#endif

namespace orv::http {
namespace {

// The code points of a strictly well-formed UTF-8 text; nothing for any ill-formed
// sequence (overlong forms, surrogates, beyond U+10FFFF, cut short).
std::optional<std::vector<std::uint32_t>> decode_utf8(std::string_view s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0x41 is 1, 0xC3 is 2, 0xE2 is 3, 0xF0 is 4.
    // A stray continuation byte such as 0x80 gives 0 and is refused.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) return std::nullopt;
    std::uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
      auto cont = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cont & 0xC0) != 0x80) return std::nullopt;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (cont & 0x3F);
    }
    // The smallest code point that needs each length, indexed by len. The bytes C0 80 decode to 0
    // with len 2, which is below 0x80, so they are refused as overlong.
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

// The Unicode White_Space property.
bool is_white_space(std::uint32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

}  // namespace

std::string_view default_api_server() { return ORVANTA_API_SERVER; }
std::string_view default_web_server() { return ORVANTA_WEB_SERVER; }

bool usable_override(const char* value) {
  if (!value) return false;
  auto cps = decode_utf8(value);
  if (!cps) return false;
  // An empty value has no code points, so it ends as blank too.
  for (auto cp : *cps)
    if (!is_white_space(cp)) return true;
  return false;
}

std::string api_base_url() {
  const char* v = std::getenv("SCHEDULER_API_SERVER");
  return usable_override(v) ? std::string(v) : std::string(default_api_server());
}

std::string web_server_base_url() {
  const char* v = std::getenv("ORVANTA_WEB_SERVER");
  if (!usable_override(v)) return std::string(default_web_server());
  std::string base(v);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

}  // namespace orv::http
