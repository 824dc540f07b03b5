#pragma once
// The dated absences of a range, found by teacher and date. A reader of many slots over
// a month asks each slot about its substitute's absences of its date only: the month of a
// busy school holds hundreds of absences and thousands of given slots, and looking at
// every absence for every slot grew with their product.
//
// Only the dates that will be asked about are kept, and an absence is filed under each of
// them that its days hold, compared as texts as the rule itself compares them, so that
// the rule given a teacher's absences of a date decides as it did given all of them.
//
// Defined here in full: a source file of its own would move every later file of the core
// into another unit of the unity build and change how the compiler inlines them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/substitution/absence_hours.h"

namespace orv::substitution {

class DatedAbsenceIndex {
 public:
  // `dates`: those that will be asked about, in any order, repeats allowed. The absences'
  // texts and the dates' texts must outlive the index.
  DatedAbsenceIndex(std::span<const DatedAbsence> absences, std::vector<std::string_view> dates) {
    // Dates usually come in order, their repeats side by side: dropped first, they leave
    // a month's few days to sort instead of every slot's.
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    // Each absence under each of its days, then those of one teacher and day side by
    // side in the order given: one list for all, so that filing a busy month's absences
    // makes no list of its own for each of them.
    std::vector<std::tuple<std::int64_t, std::string_view, std::size_t>> filed;
    for (std::size_t i = 0; i < absences.size(); ++i)
      for (auto day = std::lower_bound(dates.begin(), dates.end(), absences[i].start_date);
           day != dates.end() && *day <= absences[i].end_date; ++day)
        filed.emplace_back(absences[i].teacher_id, *day, i);
    std::sort(filed.begin(), filed.end());
    absences_.reserve(filed.size());
    ranges_.reserve(filed.size());
    for (const auto& [teacher, day, i] : filed) {
      ++ranges_.try_emplace(Key{teacher, day}, absences_.size(), absences_.size()).first->second.second;
      absences_.push_back(absences[i]);
    }
  }

  // The absences of `teacher` whose days hold `date`, in the order given; none for a date
  // that was not named.
  std::span<const DatedAbsence> of(std::int64_t teacher, std::string_view date) const {
    auto found = ranges_.find(Key{teacher, date});
    if (found == ranges_.end()) return {};
    return std::span<const DatedAbsence>(absences_).subspan(found->second.first,
                                                            found->second.second - found->second.first);
  }

 private:
  struct Key {
    std::int64_t teacher = 0;
    std::string_view date;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept {
      return std::hash<std::string_view>{}(key.date) * 31 + std::hash<std::int64_t>{}(key.teacher);
    }
  };
  std::vector<DatedAbsence> absences_;
  // (teacher, date) -> where its absences are in `absences_`, from and to
  std::unordered_map<Key, std::pair<std::size_t, std::size_t>, KeyHash> ranges_;
};

}  // namespace orv::substitution
