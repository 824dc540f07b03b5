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
#include <unordered_map>
#include <vector>

#include "core/substitution/absence_hours.h"

namespace orv::substitution {

class DatedAbsenceIndex {
 public:
  // `dates`: those that will be asked about, in any order, repeats allowed. The absences'
  // texts must outlive the index.
  DatedAbsenceIndex(std::span<const DatedAbsence> absences, std::vector<std::string_view> dates) {
    // Dates usually come in order, their repeats side by side: dropped first, they leave
    // a month's few days to sort instead of every slot's.
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    by_teacher_date_.reserve(absences.size());
    for (const DatedAbsence& absence : absences)
      for (auto day = std::lower_bound(dates.begin(), dates.end(), absence.start_date);
           day != dates.end() && *day <= absence.end_date; ++day)
        by_teacher_date_[Key{absence.teacher_id, std::string(*day)}].push_back(absence);
  }

  // The absences of `teacher` whose days hold `date`, in the order given; none for a date
  // that was not named.
  std::span<const DatedAbsence> of(std::int64_t teacher, std::string_view date) const {
    auto found = by_teacher_date_.find(Key{teacher, std::string(date)});
    if (found == by_teacher_date_.end()) return {};
    return found->second;
  }

 private:
  struct Key {
    std::int64_t teacher = 0;
    std::string date;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept {
      return std::hash<std::string_view>{}(key.date) * 31 + std::hash<std::int64_t>{}(key.teacher);
    }
  };
  std::unordered_map<Key, std::vector<DatedAbsence>, KeyHash> by_teacher_date_;
};

}  // namespace orv::substitution
