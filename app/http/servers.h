#pragma once
// The base addresses of the maker's two servers. A request address is the base followed
// by a path that begins with "/", joined as they are: no slash added or removed.
#include <string>
#include <string_view>

namespace orv::http {

// The built-in addresses, settings of the build.
std::string_view default_api_server();
std::string_view default_web_server();

// SCHEDULER_API_SERVER exactly as set when it is valid UTF-8 and not blank (Unicode white
// space counts as blank); otherwise the built-in address. Read anew at every call.
std::string api_base_url();

// ORVANTA_WEB_SERVER by the same rule, with every trailing "/" removed (so a value of
// slashes only gives ""); otherwise the built-in address.
std::string web_server_base_url();

// The rule behind both, for a value that may be absent.
bool usable_override(const char* value);

}  // namespace orv::http
