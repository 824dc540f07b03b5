/*
 * Learns the engine's version by running it once and reading what it prints as a small JSON
 * record. The output is trimmed before it is tested for emptiness and only then given to the
 * codec.
 */
#include "app/solve/engine_probe.h"

#include <cstdio>

#include "app/engine/engine_command.h"
#include "app/engine/engine_paths.h"
#include "core/codec/codec.h"

namespace orv {
namespace {

// What the engine prints for "--version".
struct EngineVersionOut {
  std::optional<std::string> engine_version;
};

}  // namespace

ORV_RECORD(EngineVersionOut, ORV_FIELD(engine_version));

namespace solve {
namespace {

// Compares with fixed characters, so unlike std::isspace it does not depend on the locale and
// accepts negative char values.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string trimmed(const std::string& text) {
  // For "\n1.0\n" b stops at 1 and e at 4, which leaves "1.0"; for blanks only, b reaches e and
  // the result is empty.
  std::size_t b = 0, e = text.size();
  while (b < e && is_blank(text[b])) ++b;
  while (e > b && is_blank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

}  // namespace

Result<std::optional<std::string>> probe_engine_version() {
  if (!engine::engine_installed()) return std::optional<std::string>();
  ORV_TRY(std::string output, engine::run_engine_command({"--version"}));
  const std::string text = trimmed(output);
  if (text.empty()) {
    std::fprintf(stderr, "[engine] --version produced no output\n");
    return ErrorCode::EngineNotRunnable;
  }
  auto read = codec::read_text<EngineVersionOut>(text);
  if (!read.ok() || !read.value().engine_version) return std::optional<std::string>(std::string());
  return std::optional<std::string>(*read.value().engine_version);
}

}  // namespace solve
}  // namespace orv
