#pragma once
// install_engine: fetch the manifest, download the package while hashing it, check its
// length, digest and signature, unpack it into "engine.tmp" and put that folder in place
// of the engine folder.
//
// What holds at each stage (the files are in the local data folder):
//   before the checks pass   the old engine, its folder and ".version" are untouched;
//                            "engine.download.zip" is the only file written
//   a check fails            the package file is removed; the old engine still works
//   unpacking                only "engine.tmp" is written; a failure leaves the
//                            package file for inspection, the old engine still works
//   any failure              "engine.tmp" is removed, with what an earlier install that
//                            was killed left in it
//   replacing                "engine" is renamed to "engine.old", "engine.tmp" to
//                            "engine"; when the second rename fails the first is undone,
//                            so there is always a whole engine folder, old or new
//   done                     ".version" holds the manifest's version, the package file
//                            and "engine.old" are gone
//
// One install at a time, and none while a solve runs the engine: the install holds the
// install lease of SolveControl's EngineUse throughout.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/app.h"
#include "app/dispatch/call.h"
#include "app/engine/engine_archive.h"
#include "app/state/solve_control.h"
#include "core/codec/codec.h"
#include "core/result.h"

namespace orv::engine {

inline constexpr std::string_view kPackageFileName = "engine.download.zip";
inline constexpr std::string_view kScratchFolderName = "engine.tmp";
inline constexpr std::string_view kAsideFolderName = "engine.old";
inline constexpr std::uint64_t kProgressStep = 262144;

// One message on the progress channel.
struct DownloadProgress {
  std::string phase;  // "download" or "extract"
  std::uint64_t downloaded = 0;
  std::uint64_t total = 0;
};

// The answer of install_engine and engine_status.
struct EngineStatus {
  bool installed = false;
  std::optional<std::string> version;
};

struct InstallLimits {
  std::chrono::milliseconds connect{10'000};
  std::chrono::milliseconds manifest_total{30'000};
  std::chrono::milliseconds download_total{15 * 60'000};
  // A manifest that announces a larger package is refused before anything is fetched;
  // the download itself is cut off as soon as it passes the manifest's size.
  std::uint64_t max_package = std::uint64_t{512} << 20;
  ArchiveLimits archive;
};

using ProgressSink = std::function<void(const DownloadProgress&)>;

// The install with its limits and its progress sink; the command uses the defaults.
Result<EngineStatus> install_engine_with(App& app, SolveControl& control, const ProgressSink& progress,
                                         const InstallLimits& limits);

// Puts `scratch` in place of `engine` so that a whole engine folder exists at every
// moment a rename can fail: a stale `aside` is removed, the old folder is renamed to
// `aside`, `scratch` to `engine`, and the old folder renamed back when that fails.
// A failure is engine_io_error.
Result<void> replace_engine_folder(const std::filesystem::path& scratch, const std::filesystem::path& engine,
                                   const std::filesystem::path& aside);

// The command. A second install while one runs, or an install while a solve runs,
// answers ENGINE_DOWNLOAD_FAILED with details {"reason": "install_running"} or
// {"reason": "solve_running"} and touches nothing.
Result<EngineStatus> install_engine(App& app, SolveControl& control, dispatch::Channel on_progress);

}  // namespace orv::engine

namespace orv {
ORV_RECORD(engine::DownloadProgress, ORV_FIELD(phase), ORV_FIELD(downloaded), ORV_FIELD(total));
ORV_RECORD(engine::EngineStatus, ORV_FIELD(installed), ORV_FIELD(version));
}
