#pragma once
// The key of a member of an object keyed by integers (the hour codes of a page or of a
// lesson's checks) in compact text, as the map's own writer gives it.
#include <charconv>
#include <cstdint>
#include <string>

namespace orv::codec {

// `"key":`, after a comma unless it is the object's first member, in one append.
inline void append_integer_key(std::int64_t key, bool first, std::string& out) {
  char buf[32];
  char* p = buf;
  if (!first) *p++ = ',';
  *p++ = '"';
  p = std::to_chars(p, buf + sizeof buf - 2, key).ptr;
  *p++ = '"';
  *p++ = ':';
  out.append(buf, static_cast<std::size_t>(p - buf));
}

}  // namespace orv::codec
