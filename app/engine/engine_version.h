#pragma once
// Asking the installed engine for its version: the probe that every solve runs before it
// starts the engine, and the command with which the interface shows the version. Both
// start the engine with the single argument "--version" (through the bounded runner of
// engine_command.h, so a hung engine cannot hang either) and read one small document.
//
// What each makes of the same engine behaviour:
//   no engine at the resolved path        probe: none            command: null
//   start or read fails, or no answer     probe: the error       command: null
//     within the time limit
//   empty or white-space output           probe: ENGINE_NOT_RUNNABLE   command: null
//   output that is not the document,      probe: ""              command: null
//     or one without engine_version
//   {"engine_version": v}                 probe: v               command: v
#include <optional>
#include <string>

#include "core/codec/codec.h"
#include "core/result.h"

namespace orv::engine {

// What the engine prints for "--version".
struct EngineVersionOut {
  std::optional<std::string> engine_version;
};

// None when no engine is installed (nothing is started). The empty text stands for an
// engine whose answer could not be read: it compares as 0.0.0, older than every gate.
Result<std::optional<std::string>> probe_engine_version();

// The command: the engine's version, or null whenever it cannot be had. Never fails.
std::optional<std::string> engine_version();

}  // namespace orv::engine

namespace orv {
ORV_RECORD(engine::EngineVersionOut, ORV_FIELD(engine_version));
}
