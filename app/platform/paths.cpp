#include "app/platform/paths.h"

#include "core/db/paths.h"

namespace orv::platform {

Result<std::filesystem::path> app_data_dir() { return db::resolve_data_dir(); }

Result<std::filesystem::path> app_local_data_dir() { return db::resolve_data_dir(); }

}  // namespace orv::platform
