#pragma once
// The program's updater, its second half: putting a release in place on Linux.
//
// What holds at each stage (P is the program's folder, the executable's own):
//   before anything      P must take a new file (a folder that the system's package
//                        manager owns, under /usr, counts as not writable even for root):
//                        otherwise nothing is downloaded and the user is told to update
//                        through the package manager
//   download             only "app-update.download.zip" in the local data folder is
//                        written, within the time limits, the stall limit and the size cap
//   checks               the package's minisign signature (prehashed, with the key built
//                        into the program); a failure removes the package file
//   unpacking            only "P/.brenu-orvanta-update" is written, by the safe
//                        extraction; the archive must hold the executable at its top
//   replacing            each file of the package: the old one renamed to "NAME.old",
//                        the new one renamed in; when a rename fails every step is undone
//                        in reverse, so P always holds one whole program, old or new
//   done                 the ".old" files and the package file are gone; the restart runs
//                        the executable's path anew, which is now the new program
// One install at a time in the process: a second one is refused while the first runs.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "app/app.h"
#include "app/app_update/release.h"
#include "app/engine/engine_install.h"
#include "app/package/archive.h"
#include "core/result.h"

namespace orv::app_update {

inline constexpr std::string_view kPackageFileName = "app-update.download.zip";
inline constexpr std::string_view kScratchFolderName = ".brenu-orvanta-update";
inline constexpr std::string_view kAsideSuffix = ".old";

struct UpdateLimits {
  std::chrono::milliseconds connect{10'000};
  std::chrono::milliseconds check_total{30'000};
  std::chrono::milliseconds download_total{30 * 60'000};
  std::chrono::milliseconds stall{30'000};
  std::uint64_t max_package = std::uint64_t{512} << 20;
  package::ArchiveLimits archive;
};

using ProgressSink = std::function<void(const engine::DownloadProgress&)>;

// Whether the program's folder can take the new files: a probe file can be created in it
// and it is not a folder of the system's package manager (below /usr, but not
// /usr/local). `why` says what stands against it.
bool program_folder_writable(const std::filesystem::path& program, std::string& why);

// Download, check, unpack and put the release in place (see above). A failure is
// UPDATER_DOWNLOAD_FAILED after "[app_update] download_and_install: {}", with details
// {"reason": "read_only"} for a folder that cannot be written and {"reason":
// "install_running"} while another install runs.
Result<void> install_release(App& app, const Release& release, const UpdateLimits& limits,
                             const ProgressSink& progress);

// Puts every entry of `scratch` into `folder` as described above.
Result<void> swap_in(const std::filesystem::path& scratch, const std::filesystem::path& folder);

// The minisign public key of the program's packages: base64 of the key file's text, a
// setting of the build (ORVANTA_APP_UPDATE_PUBLIC_KEY). Empty: every package is refused.
std::string_view app_update_public_key();

}  // namespace orv::app_update
