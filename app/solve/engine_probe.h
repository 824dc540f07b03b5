#pragma once
// The engine version that every solve command learns before it runs the engine.
#include <optional>
#include <string>

#include "core/result.h"

namespace orv::solve {

// None when no engine is at the resolved path (nothing is started). Otherwise the engine
// is run with "--version": a failed start is spawn_error_code of the path, an answer of
// white space only ENGINE_NOT_RUNNABLE after "[engine] --version produced no output", and
// an answer that is not {"engine_version": text} the empty text, which every version gate
// refuses as too old.
Result<std::optional<std::string>> probe_engine_version();

}  // namespace orv::solve
