#pragma once
// For comparing long texts: where two texts first part, without printing them whole.
#include <algorithm>
#include <string>

namespace orv::test {

// Empty when the texts are equal; else the offset where they first differ and some
// bytes of each from a little before it.
inline std::string text_difference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  const std::size_t at = std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first - a.begin();
  const std::size_t from = at < 40 ? 0 : at - 40;
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at " +
         std::to_string(at) + ":\n  " + a.substr(from, 120) + "\n  " + b.substr(from, 120);
}

}  // namespace orv::test
