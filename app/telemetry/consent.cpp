/*
 * Stores the consent answer as a small JSON file and reads it back. No folder, no file or a text
 * that does not parse all end as unanswered, so telemetry_consent needs a stored grant to say yes.
 * Nothing is cached, so a successful write counts from the next question on.
 */
#include "app/telemetry/consent.h"

#include <fstream>
#include <iterator>

#include "app/app.h"
#include "app/platform/files.h"

namespace orv::telemetry {

std::optional<std::filesystem::path> consent_file_path(const App& app) {
  auto dir = app.local_data_dir();
  if (!dir.ok()) return std::nullopt;
  return *dir / kConsentFileName;
}

std::string serialize_consent_file(ConsentState state) { return codec::to_pretty(ConsentFile{state}); }

ConsentState parse_consent_file(std::string_view text) {
  codec::Document doc = codec::Document::parse(text);
  // Valid JSON of another kind, such as an array, stops here before the record is read.
  if (!doc.ok() || doc.root().kind() != codec::Value::Kind::Object) return ConsentState::Unanswered;
  auto file = codec::read<ConsentFile>(doc.root());
  return file.ok() ? file.value().usage_data : ConsentState::Unanswered;
}

ConsentState read_consent(const App& app) {
  auto path = consent_file_path(app);
  if (!path) return ConsentState::Unanswered;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return ConsentState::Unanswered;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return ConsentState::Unanswered;
  return parse_consent_file(text);
}

void write_consent(const App& app, ConsentState state) {
  auto path = consent_file_path(app);
  // Without a folder the answer is dropped, and later reads stay unanswered.
  if (!path) return;
  (void)platform::write_file_atomically(*path, serialize_consent_file(state));
}

bool telemetry_consent(const App& app) { return read_consent(app) == ConsentState::Granted; }

}  // namespace orv::telemetry
