#pragma once
#include <string>
#include <string_view>

namespace orv {

// The bytes as UTF-8 text, each maximal ill-formed subsequence replaced by U+FFFD: how
// the output of a child process becomes text.
std::string utf8_lossy(std::string_view bytes);

// True when the bytes are well-formed UTF-8.
bool is_utf8(std::string_view bytes);

}  // namespace orv
