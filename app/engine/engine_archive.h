#pragma once
// Unpacking a verified engine package: the shared package extraction, with the engine as
// the file that must be at the archive's top.
#include <filesystem>
#include <string>

#include "app/engine/engine_paths.h"
#include "app/package/archive.h"
#include "core/result.h"

namespace orv::engine {

using package::ArchiveLimits;

// package::extract_archive with "scheduler.exe" as the executable; a refusal is
// ENGINE_DOWNLOAD_FAILED with the reason in `reason`.
inline Result<void> extract_engine_archive(const std::filesystem::path& zip, const std::filesystem::path& dest,
                                           const ArchiveLimits& limits, std::string& reason) {
  if (!package::extract_archive(zip, dest, limits, kEngineFileName, reason)) return ErrorCode::EngineDownloadFailed;
  return {};
}

}  // namespace orv::engine
