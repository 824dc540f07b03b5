/*
 * Finds which lessons must be placed together and answers questions about those sets.
 * build_lesson_ties joins lessons that share a lesson group or a parallel link, using a union-find
 * over ParentMap, and files the results in the context. The query functions then only read that
 * context, so the ties must be built before they are called.
 */
#include "core/grid/co_move.h"

#include <algorithm>
#include <map>

#include "core/grid/passes.h"

namespace orv::grid {

// An id without an entry is its own root. The second loop points every id on the path straight at
// the root: with 1 -> 2 -> 3, asking for 1 returns 3 and leaves 1 -> 3.
std::int64_t find_lesson_root(ParentMap& parents, std::int64_t id) {
  std::int64_t root = id;
  for (auto it = parents.find(root); it != parents.end() && it->second != root; it = parents.find(root))
    root = it->second;
  for (std::int64_t at = id; at != root;) {
    auto it = parents.find(at);
    std::int64_t next = it->second;
    it->second = root;
    at = next;
  }
  return root;
}

void union_lessons(ParentMap& parents, std::int64_t a, std::int64_t b) {
  const std::int64_t ra = find_lesson_root(parents, a), rb = find_lesson_root(parents, b);
  // Entries are made only when two different sets join, so an empty map means that no lessons are
  // tied.
  if (ra != rb) parents[ra] = rb;
}

// Needs lessons and co_groups filled in beforehand. Run it once per context, since group_members
// is appended to.
void build_lesson_ties(PlacementContext& ctx) {
  std::vector<std::int64_t> ids;
  ids.reserve(ctx.lessons.size());
  for (const auto& [id, lesson] : ctx.lessons) ids.push_back(id);
  std::sort(ids.begin(), ids.end());

  for (std::int64_t id : ids)
    if (auto g = ctx.co_groups.find(id); g != ctx.co_groups.end()) ctx.group_members[g->second].push_back(id);

  // A tie is (kind, id): a lesson group and a parallel link with equal ids differ.
  enum class Tie { LessonGroup, ParallelLink };
  // Each tie remembers its first lesson, and later holders are joined to that one. If 4 and 7
  // share a group and 7 and 9 share a link, all three end in one set, though 4 and 9 share nothing
  // directly.
  std::map<std::pair<Tie, std::int64_t>, std::int64_t> first_holder;
  ParentMap parents;
  auto tie = [&](Tie kind, std::int64_t tie_id, std::int64_t lesson) {
    auto [it, first] = first_holder.emplace(std::pair{kind, tie_id}, lesson);
    if (!first) union_lessons(parents, lesson, it->second);
  };
  for (std::int64_t id : ids) {
    if (auto g = ctx.co_groups.find(id); g != ctx.co_groups.end()) tie(Tie::LessonGroup, g->second, id);
    if (const auto& link = ctx.lessons.at(id).parallel_link_id) tie(Tie::ParallelLink, *link, id);
  }
  if (parents.empty()) return;

  // Sorted by (root, lesson): each set stands together with its lessons ascending, as
  // they are filed.
  std::vector<std::pair<std::int64_t, std::int64_t>> by_root;
  by_root.reserve(ids.size());
  for (std::int64_t id : ids) by_root.emplace_back(find_lesson_root(parents, id), id);
  std::sort(by_root.begin(), by_root.end());
  for (auto first = by_root.begin(); first != by_root.end();) {
    const auto last =
        std::find_if(first, by_root.end(), [root = first->first](const auto& entry) { return entry.first != root; });
    // A lesson tied to no other gets no entry; the queries below read a missing set as the lesson
    // alone.
    if (last - first >= 2) {
      std::vector<std::int64_t> members;
      members.reserve(static_cast<std::size_t>(last - first));
      for (auto it = first; it != last; ++it) members.push_back(it->second);
      for (std::int64_t m : members) ctx.co_move_sets[m] = members;
    }
    first = last;
  }
}

Result<PlacementLesson> get_placement_lesson(const PlacementContext& ctx, std::int64_t class_subject_id) {
  auto it = ctx.lessons.find(class_subject_id);
  if (it == ctx.lessons.end()) return AppError::coded(ErrorCode::ClassSubjectNotFound);
  return it->second;
}

// Lists the tied partners still to be placed at this hour. It skips the lesson itself, partners
// already there and those whose weekly hours are used up: with 2 weekly hours, a partner with 1
// placed is pending and one with 2 is not.
std::vector<std::pair<std::int64_t, PlacementLesson>> pending_co_move_lessons(const PlacementContext& ctx,
                                                                              std::int64_t class_subject_id,
                                                                              std::int64_t hour) {
  std::vector<std::pair<std::int64_t, PlacementLesson>> pending;
  auto set = ctx.co_move_sets.find(class_subject_id);
  if (set == ctx.co_move_sets.end()) return pending;
  for (std::int64_t m : set->second) {
    if (m == class_subject_id || is_placed(ctx, m, hour)) continue;
    auto lesson = ctx.lessons.find(m);
    if (lesson == ctx.lessons.end()) continue;
    auto hours = ctx.placed_hours.find(m);
    const std::size_t placed = hours == ctx.placed_hours.end() ? 0 : hours->second.size();
    if (static_cast<std::int64_t>(placed) < lesson->second.weekly_hours) pending.emplace_back(m, lesson->second);
  }
  return pending;
}

std::vector<std::int64_t> collect_co_placed_lessons(const PlacementContext& ctx, std::int64_t class_subject_id,
                                                    std::int64_t hour) {
  std::vector<std::int64_t> ids{class_subject_id};
  for (const auto& [m, lesson] : pending_co_move_lessons(ctx, class_subject_id, hour)) ids.push_back(m);
  // The lesson was put first whatever its id, so the list needs sorting to be ascending.
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Returns the whole tied set, whatever is already placed.
std::vector<std::int64_t> co_group_members(const PlacementContext& ctx, std::int64_t class_subject_id) {
  auto set = ctx.co_move_sets.find(class_subject_id);
  if (set == ctx.co_move_sets.end()) return {class_subject_id};
  return set->second;
}

// Covers the lesson group only; lessons tied through a parallel link alone are not members here.
std::optional<LessonGroupRef> get_lesson_group_ref(const PlacementContext& ctx, std::int64_t class_subject_id) {
  auto group = ctx.co_groups.find(class_subject_id);
  if (group == ctx.co_groups.end()) return std::nullopt;
  auto members = ctx.group_members.find(group->second);
  if (members == ctx.group_members.end()) return std::nullopt;
  return LessonGroupRef{group->second, members->second, collect_ids_in_map(ctx, members->second)};
}

}  // namespace orv::grid
