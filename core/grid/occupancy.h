#pragma once
// Who stands at each (entity, hour) of a timetable: the class subjects recorded there, in
// recording order.
//
// Kept per entity (a class, a teacher, a classroom) as its occupied hours ascending, with
// the lesson beside each: an entity holds a few dozen entries at most, so a lookup is one
// hash of the entity and a short binary search, a recording is an append or an insert
// into a short list, and loading a whole school costs a few allocations per entity rather
// than a map node and a list per (entity, hour).
#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orv::grid {

// (entity id, HourCode): the key of occupancy, locks and placements.
using IdHour = std::pair<std::int64_t, std::int64_t>;

class Occupancy {
 public:
  // Records the lesson at the key, after every lesson already there.
  void add(const IdHour& key, std::int64_t lesson);

  // The lessons at the key in recording order; empty when none.
  std::span<const std::int64_t> lessons_at(const IdHour& key) const;
  bool contains(const IdHour& key) const { return !lessons_at(key).empty(); }
  bool empty() const { return weeks_.empty(); }
  void clear() { weeks_.clear(); }
  // Room for this many entities, so that a load does not rehash as it grows.
  void reserve(std::size_t entities) { weeks_.reserve(entities); }

  // Calls f(key, lessons) for every occupied key, keys ascending.
  template <class F>
  void for_each(F&& f) const {
    std::vector<std::int64_t> ids;
    ids.reserve(weeks_.size());
    for (const auto& [id, week] : weeks_) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (std::int64_t id : ids) {
      const Week& week = weeks_.at(id);
      for (std::size_t first = 0; first < week.hours.size();) {
        std::size_t end = first + 1;
        while (end < week.hours.size() && week.hours[end] == week.hours[first]) ++end;
        f(IdHour{id, week.hours[first]}, std::span<const std::int64_t>(week.lessons).subspan(first, end - first));
        first = end;
      }
    }
  }

 private:
  struct Week {
    std::vector<std::int64_t> hours;    // ascending; an hour once for each lesson there
    std::vector<std::int64_t> lessons;  // the lesson of each entry of `hours`
  };
  std::unordered_map<std::int64_t, Week> weeks_;
};

}  // namespace orv::grid
