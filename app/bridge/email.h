#pragma once
#include <string>
#include <string_view>

namespace orv::bridge {

// The form in which an account's e-mail address is sent and stored: Unicode white space
// removed at both ends, "İ" made "i", then the Unicode default lower case (so "I" is "i",
// never the Turkish dotless "ı"). Ill-formed UTF-8 passes through ICU's replacement.
std::string normalize_email(std::string_view text);

// The text without Unicode white space at either end.
std::string trim_white_space(std::string_view text);

}  // namespace orv::bridge
