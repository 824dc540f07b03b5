#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "core/result.h"

namespace orv {
class App;
}

namespace orv::engine {

inline constexpr std::string_view kEngineFolderName = "engine";
inline constexpr std::string_view kEngineFileName = "scheduler.exe";

// The engine folder: the local data folder joined with "engine". On failure it writes the
// line "[engine] app_local_data_dir: {}". Nothing is created.
Result<std::filesystem::path> engine_dir(const App& app);

// The engine path of the installation, recorded once at start-up; later calls are ignored.
void set_installed_engine_path(std::string path);
std::optional<std::string> installed_engine_path();

// The engine executable as found now: SCHEDULER_EXE_PATH when set, else the recorded path.
std::optional<std::filesystem::path> resolved_engine_path();
bool engine_installed();

// The trimmed text of ".version" in the engine folder; nothing when the folder cannot be
// resolved or the file is missing, unreadable or blank.
std::optional<std::string> read_installed_engine_version(const App& app);

}  // namespace orv::engine
