#pragma once
// Text placed into a request address, byte by byte over its UTF-8.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::http {

// One path segment (RFC 3986): letters, digits and "-._~" as they are, every other byte
// as "%" and two upper-case hex digits, so that "/", "?" or "#" in the text stay inside
// the segment.
std::string path_segment(std::string_view text);

// A query of name=value pairs by the application/x-www-form-urlencoded rules: letters,
// digits and "*-._" as they are, space as "+", every other byte as "%XX".
std::string form_query(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace orv::http
