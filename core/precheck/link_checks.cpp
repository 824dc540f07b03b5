/*
 * Looks for contradictions between lessons that depend on each other and appends them to
 * run.issues. It compares the room loads first, then takes each lesson group through a chain of
 * tests that stops at the first failure, and last compares the lessons of each parallel link with
 * the first lesson of that link. For a group, the free hours of each member and the fixed hours
 * that conflict with it in its class are gathered once and shared by the tests. The room loads,
 * the index and the lock mismatch keys are only read, so they must be filled before.
 */
#include "core/precheck/link_checks.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "core/precheck/input_helpers.h"
#include "core/solver/input_helpers.h"

namespace orv::precheck {

namespace {

using solver::SolverClass;
using solver::SolverLesson;

// One lesson of a group with the hours that matter to it. The pointers lead into run.input.
struct GroupMember {
  const SolverClass* cls;
  const SolverLesson* lesson;
  HourSet free;      // lesson_free_hours
  HourSet occupied;  // fixed hours of the class's lessons that cannot share an hour with it
};

// Whether two lessons of one class may sit at the same hour: the same lesson, or two
// groups of one division.
bool shares_hours(const SolverLesson& member, const SolverLesson& other) {
  if (other.class_lesson_id == member.class_lesson_id) return true;
  // A lesson without a division or group conflicts with every other lesson of its class, so a
  // missing value on either side gives false.
  return member.division_id && member.student_group_id && other.division_id == member.division_id &&
         other.student_group_id && other.student_group_id != member.student_group_id;
}

HourList sorted(HourList hours) {
  std::sort(hours.begin(), hours.end());
  return hours;
}

// Per day of the hours, last - first + 1, largest first (ties by day).
HourList day_spans(const std::set<std::int64_t>& hours) {
  std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> bounds;
  // The set is ascending, so the first hour seen on a day is its lowest and each later one
  // replaces the end. Hours 101, 103 and 201 give a span of 3 for day 1 and 1 for day 2.
  for (std::int64_t h : hours) {
    auto [it, fresh] = bounds.try_emplace(h / 100, h, h);
    if (!fresh) it->second.second = h;
  }
  std::vector<std::pair<std::int64_t, std::int64_t>> spans;  // (-span, day)
  // The negated span lets a plain ascending sort put the largest span first and the lower day
  // first on ties.
  for (const auto& [day, b] : bounds) spans.push_back({-(b.second - b.first + 1), day});
  std::sort(spans.begin(), spans.end());
  HourList out;
  for (const auto& s : spans) out.push_back(-s.first);
  return out;
}

// Pairs the largest block with the largest span and so on down; if this pairing fails, no other
// can succeed. Spare blocks are fine: {2, 1} covers spans {2}, but neither {3} nor {1, 1, 1}.
bool variant_fits(HourList blocks, const HourList& spans) {
  if (blocks.size() < spans.size()) return false;
  std::sort(blocks.begin(), blocks.end(), std::greater<>());
  for (std::size_t i = 0; i < spans.size(); ++i)
    if (blocks[i] < spans[i]) return false;
  return true;
}

void check_classrooms(PrecheckRun& run) {
  // A demand equal to the number of hours still fits; 6 hours against 5 is reported.
  for (const auto& [room, load] : run.classroom_loads)
    if (static_cast<std::int64_t>(load.first.size()) < load.second)
      run.issues.emplace_back(ClassroomCapacity{room, load.second, static_cast<std::int64_t>(load.first.size())});
}

// Collects the members in input order, which decides the lesson that the later comparisons and
// issues take as the first.
std::vector<GroupMember> group_members(const PrecheckRun& run, const solver::SolverLessonGroup& group) {
  std::vector<GroupMember> members;
  for (const auto& c : run.input.classes)
    for (const auto& l : c.lessons) {
      if (!list_contains_entry(group, c.class_id, l.class_lesson_id, l.lesson_id)) continue;
      GroupMember m{&c, &l, lesson_free_hours(run.index, c, l), {}};
      // The lesson itself is skipped by shares_hours, so its own fixed hours do not count against
      // it.
      for (const auto& other : c.lessons)
        if (!shares_hours(l, other)) m.occupied.insert(other.assigned_lesson_hours.begin(), other.assigned_lesson_hours.end());
      members.push_back(std::move(m));
    }
  return members;
}

// The first issue of one group, if any.
std::optional<PrecheckIssue> check_group(const PrecheckRun& run, const solver::SolverLessonGroup& group, std::int64_t key) {
  const std::vector<GroupMember> members = group_members(run, group);
  // A group with fewer than two matching lessons has nothing to agree on.
  if (members.size() < 2) return std::nullopt;
  Ids class_ids;
  std::set<std::int64_t> pinned_union;
  std::vector<std::pair<std::int64_t, HourList>> pinned;
  bool from_placement = false;
  std::int64_t longest = 0;
  for (const GroupMember& m : members) {
    class_ids.push_back(m.cls->class_id);
    // Sorted copies make fixed hours listed in a different order compare equal.
    if (!m.lesson->assigned_lesson_hours.empty()) pinned.push_back({m.cls->class_id, sorted(m.lesson->assigned_lesson_hours)});
    pinned_union.insert(m.lesson->assigned_lesson_hours.begin(), m.lesson->assigned_lesson_hours.end());
    from_placement = from_placement || m.lesson->assigned_from_placement;
    longest = std::max(longest, m.lesson->duration);
  }
  const SolverLesson& first = *members.front().lesson;
  // Comparing with the first member is enough, since equality carries over to the rest.
  for (std::size_t i = 1; i < members.size(); ++i)
    if (members[i].lesson->duration != first.duration || members[i].lesson->pattern != first.pattern)
      return LessonGroupInconsistent{group.lesson_id, class_ids, members.front().cls->class_id, members[i].cls->class_id};
  // A key already listed skips only this test; the tests below still run for the group.
  if (!run.lock_pattern_mismatch_keys.contains(key) && pinned.size() >= 2) {
    auto differs = std::find_if(pinned.begin() + 1, pinned.end(), [&](const auto& p) { return p.second != pinned.front().second; });
    if (differs != pinned.end()) {
      const HourList spans = day_spans(pinned_union);
      const bool some_member_cannot = std::any_of(members.begin(), members.end(), [&](const GroupMember& m) {
        const std::vector<HourList> variants = build_day_lists(run.input, *m.lesson);
        return std::none_of(variants.begin(), variants.end(), [&](const HourList& v) { return variant_fits(v, spans); });
      });
      // Different fixed hours are accepted when they can be parts of one shared placement. Hours
      // 101 and 102 fixed in two lessons of duration 2 with a block variant {2} form one span of 2
      // and pass. A union longer than the longest lesson, or one that some member's variants
      // cannot cover, is a mismatch.
      if (longest < static_cast<std::int64_t>(pinned_union.size()) || some_member_cannot)
        return GroupLockMismatch{group.lesson_id, class_ids, pinned.front().first, pinned.front().second,
                                 differs->first, differs->second, from_placement};
    }
  }
  // A member that did not fix the hour itself must be able to join there. Hours go in ascending
  // order, so the lowest blocked hour is reported, with the first member that it fails for.
  for (std::int64_t h : pinned_union)
    for (const GroupMember& m : members) {
      const auto& own = m.lesson->assigned_lesson_hours;
      if (std::find(own.begin(), own.end(), h) != own.end()) continue;
      if (!m.free.contains(h) || m.occupied.contains(h))
        return GroupPinBlockedHour{group.lesson_id, class_ids, m.cls->class_id, h, from_placement};
    }
  std::optional<HourSet> common;
  for (const GroupMember& m : members) {
    HourSet usable;
    for (std::int64_t h : m.free)
      if (!m.occupied.contains(h)) usable.insert(h);
    // A member's own fixed hours stay usable even when they are not free or are occupied.
    usable.insert(m.lesson->assigned_lesson_hours.begin(), m.lesson->assigned_lesson_hours.end());
    // The first member seeds the set and each further one removes what it cannot use.
    if (!common) common = std::move(usable);
    else std::erase_if(*common, [&](std::int64_t h) { return !usable.contains(h); });
  }
  const auto available = static_cast<std::int64_t>(common->size());
  // Only the number of shared hours is compared with the longest duration, not whether the blocks
  // fit into them.
  if (available < longest) return GroupNoCommonSlot{group.lesson_id, class_ids, longest, available};
  return std::nullopt;
}

bool split_mode(const solver::SolverInput& input, const SolverLesson& l) {
  return effective_split_two_hour_blocks(input, l) && l.pattern == HourList{2};
}

// Why two linked lessons cannot run side by side, if they cannot.
std::optional<ParallelLinkReason> link_fault(const solver::SolverInput& input, const SolverLesson& a, const SolverLesson& b) {
  const bool groups_of_one_division = a.division_id && a.student_group_id && b.division_id && b.student_group_id &&
                                      *a.division_id == *b.division_id && *a.student_group_id != *b.student_group_id;
  // The tests run in a fixed order and only the first reason that holds is returned.
  if (!groups_of_one_division) return ParallelLinkReason::Incompatible;
  if (a.duration != b.duration || a.pattern != b.pattern) return ParallelLinkReason::Pattern;
  // Equal patterns are not enough: if only one of the two may split its two-hour block, they could
  // end up with different blocks.
  if (split_mode(input, a) != split_mode(input, b)) return ParallelLinkReason::Split;
  const HourList teachers = solver::lesson_teacher_ids(b);
  // Lessons side by side would need a shared teacher or room twice in the same hour.
  if (std::any_of(teachers.begin(), teachers.end(), [&](std::int64_t t) { return solver::lesson_has_teacher(a, t); }))
    return ParallelLinkReason::Resource;
  const HourList rooms_a = solver::lesson_classroom_ids(a), rooms_b = solver::lesson_classroom_ids(b);
  if (std::any_of(rooms_b.begin(), rooms_b.end(), [&](std::int64_t r) { return std::find(rooms_a.begin(), rooms_a.end(), r) != rooms_a.end(); }))
    return ParallelLinkReason::Resource;
  // Compared only when both are fixed; if one is, the other can still follow it.
  if (!a.assigned_lesson_hours.empty() && !b.assigned_lesson_hours.empty() &&
      sorted(a.assigned_lesson_hours) != sorted(b.assigned_lesson_hours))
    return ParallelLinkReason::PinnedApart;
  return std::nullopt;
}

void check_parallel_links(PrecheckRun& run) {
  // Links are collected over all classes, and the ordered map yields them by ascending sync id.
  std::map<std::int64_t, std::vector<std::pair<std::int64_t, const SolverLesson*>>> links;
  for (const auto& c : run.input.classes)
    for (const auto& l : c.lessons)
      if (l.sync_id) links[*l.sync_id].push_back({c.class_id, &l});
  for (const auto& [sync, lessons] : links) {
    if (lessons.size() < 2) continue;
    const auto& [class_id, a] = lessons.front();
    for (std::size_t i = 1; i < lessons.size(); ++i)
      if (auto reason = link_fault(run.input, *a, *lessons[i].second)) {
        run.issues.emplace_back(ParallelLinkInconsistent{class_id, a->lesson_id, lessons[i].second->lesson_id, *reason});
        // One issue per link is enough, so the remaining lessons are not compared.
        break;
      }
  }
}

}  // namespace

void check_lesson_links(PrecheckRun& run) {
  check_classrooms(run);
  // Group k is looked up under -(k + 1), so the first group has key -1. This must match the way
  // the keys in lock_pattern_mismatch_keys are formed.
  for (std::size_t k = 0; k < run.input.lesson_groups.size(); ++k)
    if (auto issue = check_group(run, run.input.lesson_groups[k], -static_cast<std::int64_t>(k + 1)))
      run.issues.emplace_back(std::move(*issue));
  check_parallel_links(run);
}

}  // namespace orv::precheck
