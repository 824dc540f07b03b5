#include "core/grid/occupancy.h"

namespace orv::grid {
namespace {

// A class fills most of the school's week and a teacher or room a good part of it: room
// for this many entries from the first spares the lists most of their regrowth.
constexpr std::size_t kFirstEntries = 32;

}  // namespace

void Occupancy::add(const IdHour& key, std::int64_t lesson) {
  auto [entry, fresh] = weeks_.try_emplace(key.first);
  Week& week = entry->second;
  if (fresh) {
    week.hours.reserve(kFirstEntries);
    week.lessons.reserve(kFirstEntries);
  }
  // After the last entry of an equal hour, so that a key's lessons keep recording order.
  const auto at = std::upper_bound(week.hours.begin(), week.hours.end(), key.second);
  const auto index = at - week.hours.begin();
  week.hours.insert(at, key.second);
  week.lessons.insert(week.lessons.begin() + index, lesson);
}

std::span<const std::int64_t> Occupancy::lessons_at(const IdHour& key) const {
  auto entry = weeks_.find(key.first);
  if (entry == weeks_.end()) return {};
  const Week& week = entry->second;
  const auto [first, last] = std::equal_range(week.hours.begin(), week.hours.end(), key.second);
  return std::span<const std::int64_t>(week.lessons)
      .subspan(static_cast<std::size_t>(first - week.hours.begin()), static_cast<std::size_t>(last - first));
}

}  // namespace orv::grid
