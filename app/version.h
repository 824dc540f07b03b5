#pragma once
#include <string_view>

namespace orv {
constexpr std::string_view kAppVersion = ORVANTA_VERSION;
}
