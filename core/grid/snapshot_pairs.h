#pragma once
// One flat (id, hour, id, hour, ...) list of a grid snapshot as a set of pairs.
#include <cstdint>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.h"

namespace orv::grid {

// Ordered by id, then hour; a pair given twice stands once.
using SnapshotPairs = std::set<std::pair<std::int64_t, std::int64_t>>;

// An odd length fails first, with VALIDATION_FAILED and the list's name as field; then
// the first pair whose hour lies outside 0..699 fails with HOUR_OUT_OF_RANGE, field
// "hour". Ids are not checked.
Result<SnapshotPairs> decode_snapshot_pairs(const std::vector<std::int64_t>& list, std::string_view name);

}  // namespace orv::grid
