#pragma once
// The desktop's secret store through libsecret; lives in the network part.
#include <optional>
#include <string>

namespace orv::bridge {

bool secret_service_store(const char* key, const std::string& secret);
std::optional<std::string> secret_service_lookup(const char* key);
void secret_service_clear(const char* key);

}  // namespace orv::bridge
