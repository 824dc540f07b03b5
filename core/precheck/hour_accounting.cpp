/*
 * Adds up lesson hours per class and per teacher and compares them with the hours open to them.
 * For a class, lessons of parallel groups overlap, so a division costs its largest group or its
 * busiest teacher or classroom rather than the sum. For teachers, the repeats found by
 * build_input_lookup_maps are passed to build_resource_hours, so that a joint lesson adds to the
 * load once. The room search works on prepared lesson entries and looks for a set whose needed
 * hours outnumber the union of its open hours.
 */
#include "core/precheck/hour_accounting.h"

#include <algorithm>
#include <bit>
#include <set>
#include <tuple>

#include "core/precheck/input_helpers.h"

namespace orv::precheck {

using solver::SolverClass;
using solver::SolverInput;
using solver::SolverLesson;

namespace {

using Key = std::pair<std::int64_t, std::int64_t>;  // (division, resource or group)

// The ids name only the lessons whose duration was added, so they explain the sum exactly.
struct ResourceHours {
  std::int64_t hours = 0;
  Ids class_lesson_ids;
};

// Hours given by one resource to a division's group lessons, a lesson group counted once.
void add_resource(std::map<Key, ResourceHours>& hours, std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t>>& seen,
                  std::int64_t division, std::int64_t unit, std::int64_t resource, const SolverLesson& l) {
  // A second lesson with the same unit, division and resource adds neither hours nor its id; the
  // first one met supplies the duration.
  if (!seen.emplace(division, unit, resource).second) return;
  ResourceHours& r = hours[{division, resource}];
  r.hours += l.duration;
  r.class_lesson_ids.push_back(l.class_lesson_id);
}

// The entries of one class that the room search tries: whole-class lessons in order, then
// one lesson per division (the one with the most blocks), by division.
std::vector<const LessonEntry*> room_search_entries(const std::vector<LessonEntry>& entries) {
  std::vector<const LessonEntry*> kept;
  const bool divided = std::any_of(entries.begin(), entries.end(),
                                   [](const LessonEntry& e) { return e.lesson->student_group_id.has_value(); });
  if (!divided) {
    for (const auto& e : entries) kept.push_back(&e);
    return kept;
  }
  // Groups of one division can run at the same time, so adding up their hours would report a
  // shortage that is not there. One lesson therefore stands for the division, and the ordered map
  // keeps the result independent of hashing.
  std::map<std::int64_t, const LessonEntry*> by_division;
  for (const auto& e : entries) {
    const SolverLesson& l = *e.lesson;
    if (!l.division_id || !l.student_group_id) {
      kept.push_back(&e);
      continue;
    }
    auto [it, fresh] = by_division.try_emplace(*l.division_id, &e);
    // Strictly more blocks are needed to replace the current choice, so on a tie the earlier
    // lesson stays.
    if (!fresh && l.pattern.size() > it->second->lesson->pattern.size()) it->second = &e;
  }
  for (const auto& [division, e] : by_division) kept.push_back(e);
  return kept;
}

// The open hours of each entry as a bit row over the distinct hours of all entries, so
// that the union of a subset is an OR and its size a popcount.
class HourBits {
 public:
  explicit HourBits(const std::vector<const LessonEntry*>& entries) {
    std::vector<std::int64_t> all;
    for (const auto* e : entries) all.insert(all.end(), e->open_hours.begin(), e->open_hours.end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    // Rounds up to whole 64-bit words: 65 distinct hours need 2 words, and the hour at index 64
    // becomes bit 0 of word 1.
    words_ = (all.size() + 63) / 64;
    for (const auto* e : entries) {
      std::vector<std::uint64_t> row(words_, 0);
      for (std::int64_t h : e->open_hours) {
        const auto i = static_cast<std::size_t>(std::lower_bound(all.begin(), all.end(), h) - all.begin());
        row[i / 64] |= std::uint64_t{1} << (i % 64);
      }
      rows_.push_back(std::move(row));
    }
  }

  // The number of distinct hours open to the entries of the mask.
  std::int64_t union_size(std::uint32_t mask) const {
    // Bit i of the mask selects row i, so there may be at most 32 entries; the caller stops at 12.
    std::int64_t count = 0;
    for (std::size_t w = 0; w < words_; ++w) {
      std::uint64_t word = 0;
      for (std::size_t i = 0; i < rows_.size(); ++i)
        if (mask & (1u << i)) word |= rows_[i][w];
      count += std::popcount(word);
    }
    return count;
  }

 private:
  std::size_t words_ = 0;
  std::vector<std::vector<std::uint64_t>> rows_;
};

// Needing exactly as many hours as are open still fits, and an empty list gives 0 against 0, so
// neither yields a result.
std::optional<LessonSetWithoutRoom> set_without_room(const std::vector<const LessonEntry*>& entries) {
  std::int64_t required = 0;
  HourSet open;
  for (const auto* e : entries) {
    required += e->hours;
    open.insert(e->open_hours.begin(), e->open_hours.end());
  }
  const auto available = static_cast<std::int64_t>(open.size());
  if (required <= available) return std::nullopt;
  LessonSetWithoutRoom out{{}, required, available};
  for (const auto* e : entries) out.subject_ids.push_back(e->lesson->lesson_id);
  return out;
}

}  // namespace

// Example: whole-class lessons take 20 hours, and a division has groups of 4 and 3 hours. With
// separate teachers it needs 4, in total 24. If one teacher gives both groups in separate lessons,
// that teacher needs 7 hours, so the total is 27 and the teacher is the culprit with an excess of
// 3.
ClassDemand class_week_demand(const SolverInput& input, const SolverClass& cls) {
  std::int64_t base = 0;
  std::map<Key, std::int64_t> group_hours;
  std::map<Key, ResourceHours> teacher_hours, classroom_hours;
  std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t>> teacher_seen, classroom_seen;
  for (const auto& l : cls.lessons) {
    if (!l.student_group_id) {
      base += l.duration;
      continue;
    }
    if (!l.division_id) continue;
    const std::int64_t division = *l.division_id;
    group_hours[{division, *l.student_group_id}] += l.duration;
    const std::int64_t unit = occupant_key(input, cls.class_id, l);
    for (std::int64_t t : solver::lesson_teacher_ids(l)) add_resource(teacher_hours, teacher_seen, division, unit, t, l);
    for (std::int64_t r : solver::lesson_classroom_ids(l))
      add_resource(classroom_hours, classroom_seen, division, unit, r, l);
  }

  std::map<std::int64_t, std::int64_t> group_max, need;  // per division
  for (const auto& [key, hours] : group_hours) group_max[key.first] = std::max(group_max[key.first], hours);
  need = group_max;
  ClassDemand demand;
  std::int64_t best_excess = 0;
  auto visit = [&](const std::map<Key, ResourceHours>& resources, bool teacher) {
    for (const auto& [key, r] : resources) {
      // The entry always exists, because group_hours was filled for the same division before any
      // resource was added.
      const std::int64_t largest_group = group_max[key.first];
      need[key.first] = std::max(need[key.first], r.hours);
      // best_excess carries over from teachers to classrooms, so a classroom must exceed the worst
      // teacher strictly to replace it.
      if (r.hours > largest_group && r.hours - largest_group > best_excess) {
        best_excess = r.hours - largest_group;
        ClassCapacityCulprit c;
        (teacher ? c.teacher_id : c.classroom_id) = key.second;
        c.hours = r.hours;
        c.class_lesson_ids = r.class_lesson_ids;
        demand.culprit = std::move(c);
      }
    }
  };
  visit(teacher_hours, true);
  visit(classroom_hours, false);
  demand.required = base;
  for (const auto& [division, n] : need) demand.required += n;
  return demand;
}

// Members are gathered in input order, which decides who counts as first. If lessons 11 and 12
// form a group and both have teacher 5, only (12, 5) is recorded, and lesson 11 carries the load.
JointRepeats build_input_lookup_maps(const SolverInput& input) {
  JointRepeats repeats;
  for (const auto& g : input.lesson_groups) {
    std::vector<const SolverLesson*> members;
    for (const auto& c : input.classes)
      for (const auto& l : c.lessons)
        if (list_contains_entry(g, c.class_id, l.class_lesson_id, l.lesson_id)) members.push_back(&l);
    if (members.size() < 2) continue;
    std::unordered_set<std::int64_t> teachers_met, classrooms_met;
    for (const SolverLesson* m : members) {
      const Ids teachers = solver::lesson_teacher_ids(*m), classrooms = solver::lesson_classroom_ids(*m);
      for (std::int64_t t : teachers)
        if (teachers_met.contains(t)) repeats.teachers.emplace(m->class_lesson_id, t);
      for (std::int64_t r : classrooms)
        if (classrooms_met.contains(r)) repeats.classrooms.emplace(m->class_lesson_id, r);
      // Added only after both checks, so a lesson is compared with earlier members and never with
      // itself.
      teachers_met.insert(teachers.begin(), teachers.end());
      classrooms_met.insert(classrooms.begin(), classrooms.end());
    }
  }
  return repeats;
}

std::map<std::int64_t, TeacherHours> build_resource_hours(const std::vector<SolverClass>& classes,
                                                          const PrecheckIndex& index,
                                                          const IdPairSet& teacher_repeats) {
  std::map<std::int64_t, TeacherHours> out;
  for (const auto& c : classes)
    for (const auto& l : c.lessons) {
      const HourSet open = lesson_free_hours(index, c, l);
      for (std::int64_t t : solver::lesson_teacher_ids(l)) {
        TeacherHours& th = out[t];
        // Only the load skips a repeat. Its open hours still join the union below, and a teacher
        // whose lessons have no open hour keeps an entry with an empty set.
        if (!teacher_repeats.contains({l.class_lesson_id, t})) th.load += l.duration;
        th.hours.insert(open.begin(), open.end());
      }
    }
  return out;
}

// Takes the entries as they are, without reducing divisions to one lesson, so the caller decides
// which lessons have to be held one after another.
std::optional<LessonSetWithoutRoom> lesson_set_without_room(const std::vector<LessonEntry>& entries) {
  std::vector<const LessonEntry*> all;
  for (const auto& e : entries) all.push_back(&e);
  return set_without_room(all);
}

std::optional<LessonSetWithoutRoom> smallest_lesson_set_without_room(const std::vector<LessonEntry>& entries) {
  const std::vector<const LessonEntry*> kept = room_search_entries(entries);
  if (kept.size() < 2) return std::nullopt;
  auto of_mask = [&](std::uint32_t mask, std::int64_t available) {
    LessonSetWithoutRoom out{{}, 0, available};
    for (std::size_t i = 0; i < kept.size(); ++i)
      if (mask & (1u << i)) {
        out.required += kept[i]->hours;
        out.subject_ids.push_back(kept[i]->lesson->lesson_id);
      }
    return out;
  };
  // The search doubles with each entry: 12 entries mean 4095 masks. Beyond that only the full list
  // is tested, so a smaller failing subset can go unreported.
  if (kept.size() >= 13) return set_without_room(kept);
  const HourBits bits(kept);
  std::optional<LessonSetWithoutRoom> best;
  // One more than the full size, so that the complete set can still be accepted.
  int best_size = static_cast<int>(kept.size()) + 1;
  const std::uint32_t masks = 1u << kept.size();
  for (std::uint32_t mask = 1; mask < masks; ++mask) {
    const int size = std::popcount(mask);
    // Sets as large as the best one are skipped, so a later mask wins only by being smaller. Two
    // lessons of 3 and 2 hours that share 4 open hours fail with 5 against 4, and after that no
    // other pair is tried.
    if (size < 2 || size >= best_size) continue;
    std::int64_t required = 0;
    for (std::size_t i = 0; i < kept.size(); ++i)
      if (mask & (1u << i)) required += kept[i]->hours;
    const std::int64_t available = bits.union_size(mask);
    if (required > available) {
      best = of_mask(mask, available);
      best_size = size;
    }
  }
  return best;
}

}  // namespace orv::precheck
