#include "app/engine/engine_status.h"

#include "app/engine/engine_manifest.h"
#include "app/engine/engine_paths.h"
#include "core/validation.h"

namespace orv::engine {

EngineStatus engine_status(App& app) {
  if (!engine_installed()) return EngineStatus{false, std::nullopt};
  return EngineStatus{true, read_installed_engine_version(app)};
}

Result<EngineUpdateInfo> check_engine_update(App& app) {
  if (!engine_installed()) return EngineUpdateInfo{false, std::nullopt, std::nullopt, false};
  auto current = read_installed_engine_version(app);
  http::Client client(http::ClientOptions{kManifestTotalLimit, kManifestConnectLimit, 0});
  auto manifest = fetch_manifest(client);
  if (!manifest.ok()) return manifest.error();
  const bool newer = !current || validation::compare_versions(manifest->version, *current) > 0;
  return EngineUpdateInfo{true, current, manifest->version, newer};
}

}  // namespace orv::engine
