#pragma once
// The engine manifest on the API server and the failures shared by the install and the
// update check.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "app/http/client.h"
#include "core/codec/codec.h"
#include "core/result.h"

namespace orv::engine {

inline constexpr std::string_view kManifestPath = "/api/v1/engine/manifest";
inline constexpr std::string_view kDownloadPath = "/api/v1/engine/download";

// The manifest of the current engine package.
struct Manifest {
  std::string version;
  std::string filename;  // read and not used further
  std::string sha256;    // hexadecimal digest of the package; also the signed message
  std::optional<std::string> signature;  // base64 of the Ed25519 signature of sha256
  std::uint64_t size = 0;                // the package's length in bytes
};

// The manifest request gives up after these, as the program's other short requests do,
// so that an unreachable or silent server cannot hold a command forever.
inline constexpr std::chrono::milliseconds kManifestConnectLimit{10'000};
inline constexpr std::chrono::milliseconds kManifestTotalLimit{30'000};

// "[engine] io error: {}" and ENGINE_DOWNLOAD_FAILED.
AppError engine_io_error(std::string_view what);
AppError engine_io_error(const std::error_code& ec);
// "[engine] net error: {}" and ENGINE_DOWNLOAD_FAILED.
AppError engine_net_error(std::string_view what);
// The text of a failed request, or of an answer with a status from 400 to 599; none for
// an answer that can be used.
std::optional<std::string> request_failure(const http::Outcome& outcome);

// GET of the API server's base followed by kManifestPath, read as a Manifest. A failed
// request, a 400-599 answer or a body beyond kSmallDocumentCap (cut off as it arrives)
// goes through engine_net_error; a body that is no Manifest writes
// "[engine] manifest parse: {} | raw={}" with only the start of the body; both are
// ENGINE_DOWNLOAD_FAILED.
Result<Manifest> fetch_manifest(const http::Client& client);

}  // namespace orv::engine

namespace orv {
ORV_RECORD(engine::Manifest, ORV_FIELD(version), ORV_FIELD(filename), ORV_FIELD(sha256), ORV_FIELD(signature),
           ORV_FIELD(size));
}
