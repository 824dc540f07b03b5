#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orv {
class App;
}

namespace orv::telemetry {

// The anonymous machine identifier: the 16-byte BLAKE2b digest (digest length set to 16,
// unkeyed) of the identity text without its trailing NULs, as 32 lower-case hex digits;
// nothing for an empty identity.
std::optional<std::string> hash_machine_identity(std::string_view identity);

// This installation's identifier, read anew at every call; nothing when the identity
// cannot be read.
std::optional<std::string> read_machine_id(const App& app);

}  // namespace orv::telemetry
