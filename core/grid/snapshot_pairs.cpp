#include "core/grid/snapshot_pairs.h"

#include <string>

namespace orv::grid {

Result<SnapshotPairs> decode_snapshot_pairs(const std::vector<std::int64_t>& list, std::string_view name) {
  if (list.size() % 2 != 0) return AppError::coded(ErrorCode::ValidationFailed, std::string(name));
  SnapshotPairs pairs;
  for (std::size_t i = 0; i < list.size(); i += 2) {
    const std::int64_t id = list[i], hour = list[i + 1];
    if (hour < 0 || hour > 699) return AppError::coded(ErrorCode::HourOutOfRange, "hour");
    pairs.emplace(id, hour);
  }
  return pairs;
}

}  // namespace orv::grid
