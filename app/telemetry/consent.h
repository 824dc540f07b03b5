#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/codec/codec.h"

namespace orv {
class App;
}

namespace orv::telemetry {

// The user's answer whether usage data may be shared.
enum class ConsentState { Unanswered, Granted, Denied };

// The content of "consent.json".
struct ConsentFile {
  ConsentState usage_data = ConsentState::Unanswered;
};

inline constexpr std::string_view kConsentFileName = "consent.json";

// "consent.json" in the local data folder; nothing when that folder cannot be resolved.
std::optional<std::filesystem::path> consent_file_path(const App& app);

// The pretty layout of the file: "{", a line with the member, "}" and no line break after.
std::string serialize_consent_file(ConsentState state);
// The state a file's text holds: a JSON object with usage_data (other keys ignored);
// anything else reads as unanswered.
ConsentState parse_consent_file(std::string_view text);

// The stored answer, read anew each time; unanswered when there is none or it is damaged.
ConsentState read_consent(const App& app);
// Replaces the file as a whole (a reader never meets a torn file); a failure is dropped.
void write_consent(const App& app, ConsentState state);
// True exactly when the stored answer is granted.
bool telemetry_consent(const App& app);

}  // namespace orv::telemetry

namespace orv {
ORV_ENUM(telemetry::ConsentState, "unanswered", "granted", "denied");
ORV_RECORD(telemetry::ConsentFile, ORV_FIELD(usage_data));
}  // namespace orv
