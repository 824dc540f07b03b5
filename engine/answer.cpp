/*
 * Turns a search's block starts into the JSON document the engine answers with. Each lesson's
 * hours are first rebuilt from the blocks of its unit, and the same pass counts the totals that
 * later decide the status and fill the statistics. An incomplete search yields lessons only in
 * partial mode, after its starts have gone through drop_until_valid; in other modes it ends as a
 * timeout. Keys come out in the order they are written here, because ordered_json keeps insertion
 * order.
 */
#include "engine/answer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::ordered_json;

namespace {

// total, placed and moved_hours count hours, the rest lessons. A lesson is never both unplaced and
// incomplete, and the moved counts stay 0 outside compact mode.
struct Placed {
  ordered_json lessons = ordered_json::array();
  long total = 0, placed = 0, unplaced_lessons = 0, incomplete = 0, moved_hours = 0, moved_lessons = 0;
};

// `starts` is indexed by block and needs an entry for every one; a negative entry means the block
// is off the grid. Lessons that share a unit each report its blocks, so the hours add up per
// lesson, not per unit.
Placed placed_lessons(const Model& m, const std::vector<int>& starts) {
  Placed out;
  for (size_t i = 0; i < m.lessons.size(); ++i) {
    const Lesson& l = *m.lessons[i].lesson;
    const Unit& u = m.units[m.unit_of_lesson[i]];
    std::vector<std::pair<int, int>> blocks;
    int hours = 0;
    for (int b = u.first_block; b < u.first_block + u.block_count; ++b)
      if (starts[b] >= 0) {
        // Both ends are inclusive: a block of length 2 at 203 becomes [203, 204].
        blocks.push_back({starts[b], starts[b] + m.blocks[b].len - 1});
        hours += m.blocks[b].len;
      }
    std::sort(blocks.begin(), blocks.end());
    out.total += l.duration;
    out.placed += hours;
    // A lesson of 4 hours with 2 placed is incomplete, with 0 placed it is unplaced; one of
    // duration 0 is neither.
    if (l.duration > 0 && hours == 0) ++out.unplaced_lessons;
    else if (hours < l.duration) ++out.incomplete;
    // Only hours newly taken count as moved, not those given up: from 101, 102 to 102, 103 is one
    // moved hour.
    if (m.compact) {
      std::vector<int> now, before(l.current.begin(), l.current.end());
      before.insert(before.end(), l.assigned.begin(), l.assigned.end());
      for (auto [a, z] : blocks)
        for (int h = a; h <= z; ++h) now.push_back(h);
      // The binary search below needs this order.
      std::sort(before.begin(), before.end());
      long moved = 0;
      for (int h : now) moved += !std::binary_search(before.begin(), before.end(), h);
      out.moved_hours += moved;
      out.moved_lessons += moved > 0;
    }
    ordered_json lesson_hours = ordered_json::array();
    for (auto [a, z] : blocks) lesson_hours.push_back({a, z});
    ordered_json classroom = l.classroom_id ? ordered_json(*l.classroom_id) : ordered_json(nullptr);
    out.lessons.push_back({{"class_lesson_id", l.class_lesson_id},
                           {"class_id", m.lessons[i].class_id},
                           {"lesson_id", l.lesson_id},
                           {"teacher_id", l.teacher_id},
                           {"classroom_id", classroom},
                           {"teacher_ids", l.teachers()},
                           {"classroom_ids", l.classrooms()},
                           {"duration", l.duration},
                           {"lesson_hours", lesson_hours}});
  }
  return out;
}

ordered_json search_stats(const SearchResult& r, const SearchOptions& opt) {
  return {{"engine", "orvanta-ejection-chains"}, {"seed", opt.seed},     {"threads", opt.threads},
          {"rounds", r.rounds},              {"moves", r.moves},     {"stream", r.stream},
          {"seconds", r.seconds},            {"hard", r.hard},       {"soft", r.soft}};
}

}  // namespace

// Both texts must be valid UTF-8, since dump() throws on anything else.
std::string failure_answer(const std::string& status, const std::string& error_code) {
  return ordered_json{{"version", 1}, {"status", status}, {"error_code", error_code}}.dump();
}

// `r` is taken by value, so the starts can be changed here without touching the caller's result.
std::string search_answer(const Model& m, SearchResult r, const SearchOptions& opt) {
  const Mode mode = m.doc->mode;
  if (!r.complete && mode != Mode::Partial)
    return ordered_json{{"version", 1}, {"status", "timeout"}, {"error_code", "time_limit"},
                        {"search", search_stats(r, opt)}}
        .dump();
  // Must come before the counting, so that lessons and totals describe the same starts.
  if (!r.complete) drop_until_valid(m, r.starts);
  Placed p = placed_lessons(m, r.starts);
  // The status rests on hours alone: one hour short of the total makes it "partial". Only the
  // lessons are moved out of `p`; its counts are still read below.
  ordered_json doc = {{"version", 1}, {"status", p.placed == p.total ? "ok" : "partial"}, {"error_code", nullptr},
                      {"lessons", std::move(p.lessons)}};
  // With 40 hours in total, fewest_unplaced 2 and no proven optimum, bound_hours is written as
  // 38.0.
  if (mode == Mode::Partial)
    doc["stats"] = {{"total_hours", p.total},
                    {"placed_hours", p.placed},
                    {"unplaced_hours", p.total - p.placed},
                    {"unplaced_lessons", p.unplaced_lessons},
                    {"incomplete_lessons", p.incomplete},
                    {"dropped_lessons", p.unplaced_lessons},
                    {"optimal", r.optimal},
                    // The most hours a timetable can place, as far as the engine knows.
                    {"bound_hours", double(r.optimal ? p.placed : p.total - r.fewest_unplaced)}};
  if (mode == Mode::Compact)
    doc["stats"] = {{"mode", "compact"},        {"gaps_before", r.gaps_before},    {"gaps_after", r.gaps_after},
                    {"moved_hours", p.moved_hours}, {"moved_lessons", p.moved_lessons}, {"optimal", r.optimal},
                    {"gap_bound", 0},           {"stage2", false}};
  doc["search"] = search_stats(r, opt);
  return doc.dump();
}

}  // namespace engine
