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

// The engine installed with the program, in its lib/brenu-orvanta (the package's);
// empty when the program's path is unknown.
std::filesystem::path program_engine_path();

// The engine executable as found now: SCHEDULER_EXE_PATH when it is set and valid UTF-8
// (unchanged, even when empty, and not checked); else the first that exists of the
// recorded installation and the program's own engine; when neither does, the first of
// them (the recorded one, where an installed engine would be).
std::string resolve_engine_path();
// True when the resolved path names something that exists (a file or a folder).
bool engine_installed();

// The path as it reads from the program's working folder now, made absolute: the engine
// runs in a folder of its own, from where a relative path would name something else. As
// given when the working folder cannot be read.
std::filesystem::path from_program_folder(const std::filesystem::path& path);

// Where a run's files go when the engine's own folder cannot be written (an engine that
// the system's package manager installed): "solver" in the program's data folder, which
// is created when missing. The engine then runs in that folder too.
inline constexpr std::string_view kRunFolderName = "solver";
Result<std::filesystem::path> writable_run_dir();

// The code of a failed start at this path: ENGINE_NOT_RUNNABLE when it names an existing
// file that is not a folder, SOLVER_EXE_NOT_FOUND otherwise.
ErrorCode spawn_error_code(const std::filesystem::path& path);

// The trimmed text of ".version" in the engine folder; nothing when the folder cannot be
// resolved or the file is missing, unreadable, blank or beyond kSmallDocumentCap.
std::optional<std::string> read_installed_engine_version(const App& app);

}  // namespace orv::engine
