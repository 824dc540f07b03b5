/*
 * Turns a parsed document into the model the search works on, and throws NoSolution as soon as
 * simple counting shows that no timetable can exist. Lessons that must run together are joined
 * into units, each unit is cut into blocks, and each block gets the list of hours it may start at.
 * Hours are numbered day * 100 + period throughout, so 203 is period 3 of day 2. The order
 * matters: teacher limits need the dense teacher indices, blocks need the finished units, and the
 * load proofs need the blocks. A partial solve skips the spacing, load and day proofs, since it
 * may leave blocks unplaced.
 */
#include "engine/model.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "engine/bounds.h"
#include "engine/spaced_days.h"

namespace engine {
namespace {

// Checked separately for teachers and for classrooms, not for their sum.
constexpr size_t kMaxResources = 5000;

// Disjoint sets of lesson indices. The root's number carries no meaning and can change with each
// join, so roots are read only after the last join.
struct UnionFind {
  std::vector<int> parent;
  explicit UnionFind(int n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
  int find(int x) { return parent[x] == x ? x : parent[x] = find(parent[x]); }
  void join(int a, int b) { parent[find(a)] = find(b); }
};

// Gives a new key the next dense index and a known key its old one. Callers detect a new key by
// comparing the result with the size of a vector that grows in step with the map.
template <class Map>
int index_of(Map& map, typename Map::key_type key) {
  auto [it, added] = map.emplace(key, int(map.size()));
  return it->second;
}

// The lesson's own switch wins, then its configuration entry, then the global setting; with none
// of them the answer is no.
bool in_force_split_two(const Document& d, const Lesson& l) {
  if (l.split_two_hour_blocks) return *l.split_two_hour_blocks;
  for (const LessonConfig& c : d.lesson_config)
    if (c.lesson_id == l.lesson_id) {
      if (c.split_two_hour_blocks) return *c.split_two_hour_blocks;
      // Only the first entry for the lesson counts; if it leaves the switch unset, the global
      // setting decides, not a later entry.
      break;
    }
  return d.global && d.global->split_two_hour_blocks;
}

// Same precedence as the split switch: lesson, first matching entry, global. An empty result means
// no gap was set anywhere.
std::optional<int> effective_min_gap(const Document& d, const Lesson& l) {
  if (l.pattern_min_gap) return l.pattern_min_gap;
  std::optional<int> global = d.global ? d.global->pattern_min_gap : std::nullopt;
  for (const LessonConfig& c : d.lesson_config)
    if (c.lesson_id == l.lesson_id) return c.pattern_min_gap ? c.pattern_min_gap : global;
  return global;
}

// The first matching entry wins. The pointer leads into the document and is valid only as long as
// that is; null means the teacher has no rules of its own.
const TeacherRules* override_of(const Document& d, int64_t teacher) {
  for (const TeacherConfig& c : d.teacher_config)
    if (c.teacher_id == teacher) return &c.rules;
  return nullptr;
}

// Decides field by field, so a teacher who overrides one rule still inherits the others from the
// global settings.
template <class T>
std::optional<T> resolve(const Document& d, const TeacherRules* own, std::optional<T> TeacherRules::*field) {
  if (own && (own->*field)) return own->*field;
  if (d.global) return (*d.global).*field;
  return std::nullopt;
}

// Maximal runs of consecutive hours of one day, as (first, length).
std::vector<std::pair<int, int>> runs_of(std::vector<int> hours) {
  std::sort(hours.begin(), hours.end());
  hours.erase(std::unique(hours.begin(), hours.end()), hours.end());
  std::vector<std::pair<int, int>> runs;
  // The test on h % 100 stops a run at midnight: hours 99 and 100 are neighbours as numbers but
  // lie on different days. For example, 101, 102, 104 gives (101, 2) and (104, 1).
  for (int h : hours) {
    if (!runs.empty() && runs.back().first + runs.back().second == h && h % 100 != 0)
      ++runs.back().second;
    else
      runs.push_back({h, 1});
  }
  return runs;
}

// A nosplit hour n forbids a block from holding both n and n + 1. With n = 203 a two-hour block
// may not start at 203, but may start at 202 or 204 as far as this rule goes.
bool valid_start(int s, int len, const HourSet& allowed, const std::vector<int>& nosplit) {
  // Comes first so that the hours tested below all lie on the day of s.
  if (s % 100 + len > 100) return false;
  for (int k = 0; k < len; ++k)
    if (!allowed[s + k]) return false;
  for (int n : nosplit)
    if (s <= n && n + 1 <= s + len - 1) return false;
  return true;
}

// Lists the starts in ascending order, which set_initial relies on for its binary search. With a
// cover, only starts whose block contains the whole run remain: length 3 over the run (204, 2)
// leaves 203 and 204 as candidates.
std::vector<int> domain(int len, const HourSet& allowed, const std::vector<int>& nosplit, int cover_from,
                        int cover_len) {
  std::vector<int> out;
  // A run that fills the block fixes it outright, without asking whether the hours are allowed or
  // cross a nosplit mark: kept hours outrank both.
  if (cover_len == len) return {cover_from};
  // Only an allowed hour can start a block: most of the week's hours are not a school's.
  for (size_t at = allowed._Find_first(); at < allowed.size(); at = allowed._Find_next(at)) {
    const int s = int(at);
    if (cover_len > 0 && !(s <= cover_from && s + len >= cover_from + cover_len)) continue;
    if (valid_start(s, len, allowed, nosplit)) out.push_back(s);
  }
  return out;
}

// What the members of one unit demand together, gathered by build_model before the unit is cut
// into blocks. split_two starts true because each member can only withdraw it.
struct UnitDraft {
  HourSet allowed;
  std::vector<int> nosplit, kept, current;
  std::vector<int> pattern;
  bool split_two = true;
};

// Cuts a unit into blocks and gives each its domain. Kept hours fix or narrow blocks:
// each run of kept hours goes to the smallest free block that can hold it.
void make_blocks(Model& m, Unit& u, UnitDraft& draft, int duration) {
  std::vector<int> lens = draft.pattern;
  int sum = std::accumulate(lens.begin(), lens.end(), 0);
  // A pattern that is missing or does not add up to the duration is dropped: the unit becomes
  // single hours with no rule on their days, and kept hours are then matched one by one, not as
  // runs.
  u.free_days = lens.empty() || sum != duration;
  if (u.free_days) lens.assign(duration, 1);
  auto kept_runs = runs_of(draft.kept);
  if (u.free_days) {
    kept_runs.clear();
    for (int h : draft.kept) kept_runs.push_back({h, 1});
    std::sort(kept_runs.begin(), kept_runs.end());
    kept_runs.erase(std::unique(kept_runs.begin(), kept_runs.end()), kept_runs.end());
  }
  // The second pass exists only for a pattern of one two-hour block. Kept hours 101 and 303 form
  // two runs, which one block cannot hold, but after the change to 1+1 each gets its own block.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::vector<Block> made;
    std::vector<int> order(lens.size());
    std::iota(order.begin(), order.end(), 0);
    // Blocks are tried from the shortest and runs taken from the longest. With pattern 2+1 and
    // kept hours 101, 102, 204, the run at 101 takes the two-hour block and 204 the single one.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lens[a] < lens[b]; });
    std::vector<std::pair<int, int>> cover(lens.size(), {0, 0});
    std::vector<bool> used(lens.size(), false);
    auto runs = kept_runs;
    std::stable_sort(runs.begin(), runs.end(), [](auto& a, auto& b) { return a.second > b.second; });
    bool fits = true;
    for (auto run : runs) {
      bool placed = false;
      for (int i : order)
        if (!used[i] && lens[i] >= run.second) {
          used[i] = placed = true;
          cover[i] = run;
          break;
        }
      if (!placed) fits = false;
    }
    // Kept hours that a block of another length could hold as well are not tied to the
    // block chosen here: the search may put them in any block, a broken rule until one
    // covers them (the choice here only gives the search its first placement).
    bool flexible = false;
    // Take pattern 2+1 with only 204 kept: the run goes to the single block, yet the two-hour
    // block could hold it too, so the unit is flexible. Blocks of equal length do not count, as
    // swapping them changes nothing.
    if (fits && !u.free_days && !m.partial)
      for (size_t i = 0; i < lens.size(); ++i)
        for (size_t j = 0; j < lens.size(); ++j)
          if (cover[i].second > 0 && lens[j] != lens[i] && lens[j] >= cover[i].second) flexible = true;
    bool empty_domain = false;
    // The blocks of one length that cover no kept hour share their starts.
    std::map<int, std::vector<int>> free_domain;
    // The reference returned stays valid while other lengths are added, because a std::map does
    // not move its elements.
    auto uncovered_domain = [&](int len) -> const std::vector<int>& {
      auto it = free_domain.find(len);
      if (it == free_domain.end()) it = free_domain.emplace(len, domain(len, draft.allowed, draft.nosplit, 0, 0)).first;
      return it->second;
    };
    if (fits)
      for (size_t i = 0; i < lens.size(); ++i) {
        Block b;
        b.len = lens[i];
        b.starts = cover[i].second > 0 ? domain(lens[i], draft.allowed, draft.nosplit, cover[i].first, cover[i].second)
                                       : uncovered_domain(lens[i]);
        // The covering start survives only as a hint; the block gets the full list of starts, and
        // u.kept carries the duty to cover the kept hours instead.
        if (flexible) {
          if (!b.starts.empty() && cover[i].second > 0) b.hint = b.starts[0];
          b.starts = uncovered_domain(lens[i]);
        }
        if (b.starts.empty()) empty_domain = true;
        made.push_back(std::move(b));
      }
    if (flexible) u.kept = draft.kept;
    // A partial solve places what it can: a block without hours simply stays off the grid.
    if (fits && (!empty_domain || m.partial)) {
      // A unit's blocks lie side by side in m.blocks, so first_block and block_count describe them
      // fully. This holds because each unit appends all its blocks in one go.
      u.first_block = int(m.blocks.size());
      u.block_count = int(made.size());
      for (Block& b : made) {
        // The unit's index comes from its address, so u must be an element of m.units and not a
        // copy.
        b.unit = int(&u - m.units.data());
        m.blocks.push_back(std::move(b));
      }
      return;
    }
    // A two-hour lesson that may be split gets its second chance as 1+1.
    if (attempt == 0 && draft.split_two && lens == std::vector<int>{2}) {
      // free_days stays false here, so the two halves still count as pattern blocks and must go on
      // different days.
      lens = {1, 1};
      continue;
    }
    throw NoSolution(fits ? "no_hours_for_lesson" : "kept_hours_do_not_fit_pattern");
  }
}

// The blocks of a unit go on different days, any two more than min_gap apart: a start on
// a day that no such spacing gives its block is dropped, since no timetable can hold it,
// and a unit with no spacing at all has no timetable.
void narrow_to_spaced_days(Model& m, const Unit& u) {
  // Single hours without a pattern may share a day, and one block has nothing to keep its distance
  // from.
  if (u.free_days || u.block_count < 2) return;
  std::vector<DaySet> usable(size_t(u.block_count));
  for (int i = 0; i < u.block_count; ++i) {
    usable[size_t(i)].fill(false);
    for (int s : m.blocks[u.first_block + i].starts) usable[size_t(i)][size_t(s / 100)] = true;
  }
  const auto days = spaced_days(usable, u.min_gap);
  if (!days) throw NoSolution("pattern_days_exceeded");
  for (int i = 0; i < u.block_count; ++i)
    std::erase_if(m.blocks[u.first_block + i].starts, [&](int s) { return !(*days)[size_t(i)][size_t(s / 100)]; });
}

// Every kept hour needs a block whose starts can still cover it.
void prove_kept_coverable(const Model& m, const Unit& u) {
  // u.kept is filled only for flexible units; elsewhere the domains already enforce the cover.
  // Each hour is tested on its own, so passing does not prove that all can be covered at once. It
  // has to follow the narrowing, which may remove the last start that covers an hour.
  for (int h : u.kept) {
    bool coverable = false;
    for (int b = u.first_block; b < u.first_block + u.block_count && !coverable; ++b)
      for (int s : m.blocks[b].starts) coverable = coverable || (s <= h && h < s + m.blocks[b].len);
    if (!coverable) throw NoSolution("pattern_days_exceeded");
  }
}

// Seeds blocks from the current timetable where a run has exactly the block's length and its first
// hour is still a legal start. Nothing is cut or merged: current hours 101, 102, 103 form one run
// of three and seed no block of a 2+1 pattern. Unmatched blocks just keep no initial hour.
void set_initial(Model& m, const Unit& u, const std::vector<int>& current) {
  if (current.empty()) return;
  auto runs = u.free_days ? std::vector<std::pair<int, int>>{} : runs_of(current);
  if (u.free_days)
    for (int h : current) runs.push_back({h, 1});
  std::vector<bool> taken(runs.size(), false);
  for (int b = u.first_block; b < u.first_block + u.block_count; ++b) {
    Block& blk = m.blocks[b];
    for (size_t r = 0; r < runs.size(); ++r) {
      if (taken[r] || runs[r].second != blk.len) continue;
      if (!std::binary_search(blk.starts.begin(), blk.starts.end(), runs[r].first)) continue;
      blk.initial = runs[r].first;
      taken[r] = true;
      break;
    }
  }
}

// Appends one entry per teacher in the order of teacher_ids, so both vectors share an index. A
// value outside the accepted range leaves the limit at its default. Some such values could not
// bind anyway: a daily minimum of 1 is met by any teaching day, and a free-hour limit as large as
// the school week is never exceeded.
void resolve_teacher_limits(Model& m, const Document& d) {
  int school = int(d.school_hours.size());
  for (int64_t t : m.teacher_ids) {
    const TeacherRules* own = override_of(d, t);
    TeacherLimits lim;
    auto v = [&](std::optional<int> TeacherRules::*f) { return resolve(d, own, f); };
    if (auto x = v(&TeacherRules::daily_max); x && *x >= 0) lim.daily_max = *x;
    if (auto x = v(&TeacherRules::max_gap); x && *x >= 0 && *x <= 3) lim.max_gap = *x;
    if (auto x = v(&TeacherRules::weekly_max_free); x && *x >= 0 && *x < school) lim.weekly_max_free = *x;
    if (auto x = v(&TeacherRules::min_days); x && *x >= 2) lim.min_days = *x;
    if (auto x = v(&TeacherRules::daily_min); x && *x >= 2) lim.daily_min = *x;
    if (auto x = v(&TeacherRules::max_days); x && *x >= 1) lim.max_days = *x;
    lim.no_consecutive_days = resolve(d, own, &TeacherRules::no_consecutive_days).value_or(false);
    m.teacher_limits.push_back(lim);
  }
}

// True when two lessons belong to different groups of one division, so that they may run side by
// side. Both need a division and a group; a whole-class lesson is compatible with nothing.
bool compatible(const Lesson& a, const Lesson& b) {
  return a.division_id && b.division_id && *a.division_id == *b.division_id && a.student_group_id &&
         b.student_group_id && *a.student_group_id != *b.student_group_id;
}

// Pairs of units of one class that should not share a day: different subjects of one
// teacher whose split switch is on, and different subjects with one subject group name.
// The search weighs them as soft rules: real schools switch them on where a week cannot
// keep them all.
void find_split_pairs(Model& m, const Document& d) {
  std::map<int64_t, bool> split_of_teacher;
  for (size_t t = 0; t < m.teacher_ids.size(); ++t) {
    const TeacherRules* own = override_of(d, m.teacher_ids[t]);
    split_of_teacher[m.teacher_ids[t]] = resolve(d, own, &TeacherRules::split_same_teacher).value_or(false);
  }
  bool groups_on = d.global && d.global->split_lesson_groups;
  // The set records a pair of units once even if several of their lessons, or several classes,
  // lead to it; putting the smaller index first makes both directions equal.
  std::set<std::pair<int, int>> pairs;
  std::vector<std::vector<int>> by_class(m.classes);
  for (size_t i = 0; i < m.lessons.size(); ++i) by_class[m.lessons[i].cls].push_back(int(i));
  for (const auto& ls : by_class)
    for (size_t x = 0; x < ls.size(); ++x)
      for (size_t y = x + 1; y < ls.size(); ++y) {
        const Lesson& a = *m.lessons[ls[x]].lesson;
        const Lesson& b = *m.lessons[ls[y]].lesson;
        int ua = m.unit_of_lesson[ls[x]], ub = m.unit_of_lesson[ls[y]];
        // Lessons of one unit run together by definition, and two lessons of the same subject are
        // not meant to be kept apart here.
        if (ua == ub || a.lesson_id == b.lesson_id || compatible(a, b)) continue;
        bool split = false;
        for (int64_t t : a.teachers()) {
          auto tb = b.teachers();
          if (split_of_teacher[t] && std::find(tb.begin(), tb.end(), t) != tb.end()) split = true;
        }
        if (groups_on && a.lesson_group && b.lesson_group && *a.lesson_group == *b.lesson_group) split = true;
        if (split) pairs.insert({std::min(ua, ub), std::max(ua, ub)});
      }
  for (auto p : pairs) {
    // Each unit stores the index the pair is about to get, so these two lines must run before the
    // pair itself is appended.
    m.units[p.first].split_pairs.push_back(int(m.split_pairs.size()));
    m.units[p.second].split_pairs.push_back(int(m.split_pairs.size()));
    m.split_pairs.push_back(p);
  }
}

// Compares loads with the hours that could hold them. The tests are necessary conditions only:
// passing them does not show that a timetable exists.
void prove_loads(const Model& m, const std::vector<HourSet>& allowed, const std::vector<HourSet>& class_hours) {
  std::vector<int> load(m.teacher_ids.size(), 0);
  std::vector<int> blocks(m.teacher_ids.size(), 0);
  std::vector<HourSet> avail(m.teacher_ids.size());
  for (size_t u = 0; u < m.units.size(); ++u) {
    // The members of a unit run at the same time and have equal durations, so the first one's
    // duration is the load of the whole unit, counted once per teacher.
    int dur = m.lessons[m.units[u].members[0]].lesson->duration;
    for (int t : m.units[u].teachers) {
      load[t] += dur;
      blocks[t] += m.units[u].block_count;
      avail[t] |= allowed[u];
    }
  }
  for (size_t t = 0; t < load.size(); ++t) {
    const TeacherLimits& lim = m.teacher_limits[t];
    // Each day contributes its available hours, cut to the daily maximum. With 6 hours free on
    // each of two days and a maximum of 4, cap is 8, and a load of 9 is refused.
    int cap = 0, days = 0;
    for (int day = 0; day < kDays; ++day) {
      int n = 0;
      for (int p = 0; p < 100; ++p) n += avail[t][day * 100 + p];
      if (n) ++days;
      cap += lim.daily_max >= 0 ? std::min(n, lim.daily_max) : n;
    }
    if (load[t] > cap) throw NoSolution("teacher_overloaded");
    // Day rules a teacher cannot meet with the lessons it has.
    if (lim.daily_min >= 0 && load[t] > 0 && load[t] < lim.daily_min) throw NoSolution("teacher_day_minimum");
    // A block lies within one day, so a teacher can appear on no more days than it has blocks, nor
    // on more than have an available hour.
    if (lim.min_days >= 0 && load[t] > 0 && std::min(blocks[t], days) < lim.min_days)
      throw NoSolution("teacher_day_minimum");
    if (lim.max_days >= 0 && lim.daily_max >= 0 && load[t] > lim.max_days * lim.daily_max)
      throw NoSolution("teacher_overloaded");
  }
  std::vector<int> room_load(m.room_ids.size(), 0);
  std::vector<HourSet> room_avail(m.room_ids.size());
  for (size_t u = 0; u < m.units.size(); ++u)
    for (int r : m.units[u].rooms) {
      room_load[r] += m.lessons[m.units[u].members[0]].lesson->duration;
      room_avail[r] |= allowed[u];
    }
  for (size_t r = 0; r < room_load.size(); ++r)
    if (room_load[r] > int(room_avail[r].count())) throw NoSolution("classroom_overloaded");
  // A class holds its whole-class lessons one after the other and, beside them, each
  // division for as long as its heaviest group needs.
  std::vector<int> whole(m.classes, 0);
  std::map<std::pair<int, int>, int> group_load;
  std::map<int, std::pair<int, int>> division_of_group;
  for (const Unit& u : m.units) {
    int dur = m.lessons[u.members[0]].lesson->duration;
    std::set<int> classes_seen;
    for (const Seat& s : u.seats) {
      // Several seats of one class in a unit take the class's time only once.
      if (s.group < 0) {
        if (classes_seen.insert(s.cls).second) whole[s.cls] += dur;
      } else {
        group_load[{s.division, s.group}] += dur;
        division_of_group[s.group] = {s.cls, s.division};
      }
    }
  }
  // Groups of one division can run in parallel, so only the longest counts. Groups with 4 and 6
  // hours add 6; beside 24 whole-class hours the class needs 30.
  std::map<int, int> heaviest;  // division -> load
  std::map<int, int> class_of_division;
  for (auto& [key, l] : group_load) {
    heaviest[key.first] = std::max(heaviest[key.first], l);
    class_of_division[key.first] = division_of_group[key.second].first;
  }
  for (auto& [div, l] : heaviest) whole[class_of_division[div]] += l;
  for (int c = 0; c < m.classes; ++c)
    if (whole[c] > int(class_hours[c].count())) throw NoSolution("class_overloaded");
}

}  // namespace

// The model keeps pointers to the document and to its lessons, so the document must outlive the
// model and must not change meanwhile.
Model build_model(const Document& d) {
  Model m;
  m.doc = &d;
  m.soft_pass = d.mode == Mode::Soft;
  m.compact = d.mode == Mode::Compact;
  m.partial = d.mode == Mode::Partial;
  HourSet school;
  for (int h : d.school_hours) {
    school.set(h);
    // Each day's school hours are also kept as two 64-bit masks, periods 0 to 63 in the first and
    // the rest in the second. Hour 270 sets bit 6 of school_hi[2].
    int p = h % 100;
    (p < 64 ? m.school_lo[h / 100] : m.school_hi[h / 100]) |= uint64_t(1) << (p % 64);
  }
  std::map<int64_t, int> class_index, teacher_index, room_index;
  std::map<std::pair<int, int64_t>, int> division_index, group_index;
  std::vector<HourSet> class_hours;
  for (const SchoolClass& c : d.classes) {
    int ci = index_of(class_index, c.class_id);
    // A class listed twice keeps one index, and its hours and lessons are merged.
    if (ci == int(class_hours.size())) class_hours.emplace_back();
    for (int h : c.lesson_hours)
      if (school[h]) class_hours[ci].set(h);
    for (const Lesson& l : c.lessons) m.lessons.push_back({ci, c.class_id, &l});
  }
  m.classes = int(class_hours.size());
  int n = int(m.lessons.size());
  // Co-taught groups and parallel links join lessons into units.
  UnionFind uf(n);
  std::vector<int> group_of_lesson(n, -1);
  std::map<int64_t, int> first_with_sync;
  for (int i = 0; i < n; ++i) {
    const Lesson& l = *m.lessons[i].lesson;
    if (l.sync_id) {
      auto [it, added] = first_with_sync.emplace(*l.sync_id, i);
      if (!added) uf.join(i, it->second);
    }
  }
  for (size_t g = 0; g < d.lesson_groups.size(); ++g) {
    const LessonGroup& grp = d.lesson_groups[g];
    int first = -1;
    for (int i = 0; i < n; ++i) {
      const Lesson& l = *m.lessons[i].lesson;
      bool in = false;
      // Explicit class-lesson ids take precedence; only a group without them is matched by subject
      // and class.
      if (!grp.class_lesson_ids.empty())
        in = std::find(grp.class_lesson_ids.begin(), grp.class_lesson_ids.end(), l.class_lesson_id) !=
             grp.class_lesson_ids.end();
      else if (grp.lesson_id == l.lesson_id)
        for (auto& [id, ci] : class_index)
          if (ci == m.lessons[i].cls && std::find(grp.classes.begin(), grp.classes.end(), id) != grp.classes.end())
            in = true;
      if (!in) continue;
      // A lesson named by several groups is joined with all of them but remembers only the first,
      // which is the one the sharing test below compares.
      if (group_of_lesson[i] < 0) group_of_lesson[i] = int(g);
      if (first < 0) first = i; else uf.join(i, first);
    }
  }
  std::map<int, int> unit_of_root;
  m.unit_of_lesson.assign(n, -1);
  for (int i = 0; i < n; ++i) {
    // Units are numbered in the order of their first lesson, which keeps the numbering independent
    // of which lesson became the root.
    int u = index_of(unit_of_root, uf.find(i));
    if (u == int(m.units.size())) m.units.emplace_back();
    m.units[u].members.push_back(i);
    m.unit_of_lesson[i] = u;
  }
  for (const LessonRef& r : m.lessons) {
    for (int64_t t : r.lesson->teachers()) index_of(teacher_index, t);
    for (int64_t c : r.lesson->classrooms()) index_of(room_index, c);
  }
  // Each search keeps an hour table per teacher and classroom.
  if (teacher_index.size() > kMaxResources || room_index.size() > kMaxResources)
    throw InvalidInput("too many teachers or classrooms");
  m.teacher_ids.resize(teacher_index.size());
  for (auto& [id, i] : teacher_index) m.teacher_ids[i] = id;
  m.room_ids.resize(room_index.size());
  for (auto& [id, i] : room_index) m.room_ids[i] = id;
  resolve_teacher_limits(m, d);

  std::vector<HourSet> allowed_of_unit(m.units.size());
  m.blocks.reserve(size_t(n) * 4);
  for (size_t ui = 0; ui < m.units.size(); ++ui) {
    Unit& u = m.units[ui];
    UnitDraft draft;
    draft.allowed = school;
    const Lesson& first = *m.lessons[u.members[0]].lesson;
    draft.pattern = first.pattern;
    std::map<int, int> teacher_owner, room_owner;  // resource -> member that brought it
    for (int i : u.members) {
      const Lesson& l = *m.lessons[i].lesson;
      int ci = m.lessons[i].cls;
      // One cut into blocks serves all members, so they must agree on length and pattern. The
      // other demands are merged to the strictest: common hours, every blocked hour, the largest
      // gap, splitting only if all permit it.
      if (l.duration != first.duration || l.pattern != first.pattern) throw NoSolution("linked_lessons_differ");
      draft.allowed &= class_hours[ci];
      for (int h : l.blocked) draft.allowed.reset(h);
      draft.kept.insert(draft.kept.end(), l.assigned.begin(), l.assigned.end());
      draft.current.insert(draft.current.end(), l.current.begin(), l.current.end());
      draft.nosplit.insert(draft.nosplit.end(), l.nosplit.begin(), l.nosplit.end());
      draft.split_two = draft.split_two && in_force_split_two(d, l);
      if (auto g = effective_min_gap(d, l); g && *g >= 1) u.min_gap = std::max(u.min_gap, *g);
      if (m.soft_pass)
        for (int h : l.soft_blocked) u.soft.set(h);
      // Members of one co-taught group share their teachers and rooms; any other
      // sharing inside a unit would put one person in two places.
      auto share = [&](std::map<int, int>& owner, int res, std::vector<int>& list) {
        auto [it, added] = owner.emplace(res, i);
        if (added) { list.push_back(res); return; }
        // A lesson that names the same teacher or room twice is not in conflict with itself.
        if (it->second == i) return;
        // The test for a negative group is needed because two ungrouped lessons both hold -1 and
        // would otherwise pass as members of one group.
        if (group_of_lesson[it->second] < 0 || group_of_lesson[it->second] != group_of_lesson[i])
          throw NoSolution("linked_lessons_share_resource");
      };
      for (int64_t t : l.teachers()) share(teacher_owner, teacher_index[t], u.teachers);
      for (int64_t r : l.classrooms()) share(room_owner, room_index[r], u.rooms);
      Seat seat{ci, -1, -1};
      if (l.division_id && l.student_group_id) {
        seat.division = index_of(division_index, std::pair<int, int64_t>{ci, *l.division_id});
        seat.group = index_of(group_index, std::pair<int, int64_t>{ci, *l.student_group_id});
      }
      // Two members from one class are accepted only as different groups of the same division; a
      // whole-class lesson or another division could put a pupil in two lessons at once.
      for (const Seat& s : u.seats)
        if (s.cls == seat.cls && !(s.division >= 0 && s.division == seat.division && s.group != seat.group))
          throw NoSolution("linked_lessons_share_class");
      u.seats.push_back(seat);
    }
    // Done after all members are merged, since a later member's blocked or missing class hours
    // would take a kept hour out again.
    for (int h : draft.kept) draft.allowed.set(h);
    std::sort(draft.kept.begin(), draft.kept.end());
    draft.kept.erase(std::unique(draft.kept.begin(), draft.kept.end()), draft.kept.end());
    // Duplicates are gone by now, so an hour kept by several linked members counts once against
    // the duration.
    if (int(draft.kept.size()) > first.duration) throw NoSolution("kept_hours_exceed_duration");
    for (int h : draft.kept) u.soft.reset(h);
    allowed_of_unit[ui] = draft.allowed;
    make_blocks(m, u, draft, first.duration);
    if (!m.partial) {
      narrow_to_spaced_days(m, u);
      prove_kept_coverable(m, u);
    }
    // Runs after the narrowing, so that a block is not seeded with a start that was just dropped.
    set_initial(m, u, draft.current);
  }
  m.divisions = int(division_index.size());
  m.groups = int(group_index.size());
  find_split_pairs(m, d);
  if (!m.partial) {
    prove_loads(m, allowed_of_unit, class_hours);
    prove_day_bounds(m);
  }
  return m;
}

}  // namespace engine
