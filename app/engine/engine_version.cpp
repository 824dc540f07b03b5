#include "app/engine/engine_version.h"

#include <cstdio>

#include "app/engine/engine_command.h"
#include "app/engine/engine_paths.h"
#include "app/engine/small_document.h"
#include "core/validation.h"

namespace orv::engine {
namespace {

// The answer is one small document; an engine that prints more is stopped at the cap.
Result<std::string> ask_version() { return run_engine_command({"--version"}, kSmallDocumentCap); }

}  // namespace

Result<std::optional<std::string>> probe_engine_version() {
  if (!engine_installed()) return std::optional<std::string>();
  auto output = ask_version();
  if (!output.ok()) return output.error();
  std::string_view text = validation::trim(*output);
  if (text.empty()) {
    std::fprintf(stderr, "[engine] --version produced no output\n");
    return ErrorCode::EngineNotRunnable;
  }
  auto doc = codec::read_text<EngineVersionOut>(text);
  if (doc.ok() && doc.value().engine_version) return std::optional<std::string>(*doc.value().engine_version);
  return std::optional<std::string>(std::string());
}

std::optional<std::string> engine_version() {
  auto output = ask_version();
  if (!output.ok()) return std::nullopt;
  auto doc = codec::read_text<EngineVersionOut>(validation::trim(*output));
  if (!doc.ok()) return std::nullopt;
  return doc.value().engine_version;
}

}  // namespace orv::engine
