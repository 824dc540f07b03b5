/*
 * Escapes text for a path segment or a form query one byte at a time, so a character of several
 * UTF-8 bytes becomes several escapes. A space is "%20" from path_segment but "+" from form_query.
 */
#include "app/http/url_text.h"

namespace orv::http {
namespace {

bool is_alnum(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

void append_escaped(unsigned char c, std::string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  // High four bits first: "/" is 0x2F and gives "%2F".
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}

std::string form_text(std::string_view text) {
  std::string out;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (is_alnum(c) || c == '*' || c == '-' || c == '.' || c == '_') out += ch;
    else if (c == ' ') out += '+';
    else append_escaped(c, out);
  }
  return out;
}

}  // namespace

std::string path_segment(std::string_view text) {
  // "." and ".." would be taken as steps of the path, not as a segment.
  const bool only_dots = text.find_first_not_of('.') == std::string_view::npos;
  std::string out;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    // ".." comes out as "%2E%2E", while "a.b" keeps its dot.
    if (is_alnum(c) || c == '-' || (c == '.' && !only_dots) || c == '_' || c == '~') out += ch;
    else append_escaped(c, out);
  }
  return out;
}

std::string form_query(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [name, value] : pairs) {
    // Every pair adds at least "=", so out is empty here only before the first pair.
    if (!out.empty()) out += '&';
    out += form_text(name) + "=" + form_text(value);
  }
  return out;
}

}  // namespace orv::http
