// Sample findings for every pre-check and audit kind, several per kind where the fields
// choose between forms, and the small school whose names they use.
import type { AuditFinding, AuditKind, PrecheckIssue, PrecheckKind } from "@/lib/findings/kinds";
import type { NameBook } from "@/lib/findings/wording";

export const book: NameBook = {
  teachers: new Map([
    [1, "Ayşe Yılmaz"],
    [2, "Mehmet Demir"],
    [3, "Zeynep Kaya"],
  ]),
  classes: new Map([
    [10, "5-A"],
    [11, "5-B"],
    [12, "6-A"],
    [13, "6-B"],
    [14, "7-A"],
    [15, "7-B"],
  ]),
  classrooms: new Map([[30, "Lab"]]),
  subjects: new Map([
    [20, "Matematik"],
    [21, "Türkçe"],
    [22, "Fen"],
    [23, "Müzik"],
    [24, "Resim"],
    [25, "Beden"],
  ]),
  lessons: new Map([
    [100, { class_id: 10, subject_id: 20, group: null }],
    [101, { class_id: 10, subject_id: 21, group: null }],
    [102, { class_id: 11, subject_id: 20, group: null }],
    [103, { class_id: 10, subject_id: 22, group: "Grup 1" }],
    [104, { class_id: 12, subject_id: 23, group: null }],
    [105, { class_id: 13, subject_id: 24, group: null }],
  ]),
};

const rule = (source: string, min_gap: number | null = 2) => ({ source, min_gap, subject_id: 20, class_id: 10 });
const lockItem = (id: number, hours: number[], from_placement = false) => ({
  class_id: 10,
  subject_id: 20,
  class_lesson_id: id,
  hours,
  from_placement,
});

type Sample<T> = Record<string, unknown> & { kind: T };
const P = <K extends PrecheckKind>(kind: K, fields: Record<string, unknown> = {}) =>
  ({ kind, ...fields }) as Sample<K> as PrecheckIssue;

// Every kind must have at least one sample: a new kind without one is a type error here.
export const PRECHECK_SAMPLES: Record<PrecheckKind, PrecheckIssue[]> = {
  no_lessons: [P("no_lessons")],
  teacher_lessons_no_room: [
    P("teacher_lessons_no_room", {
      teacher_id: 1,
      lessons: [
        { class_id: 10, subject_id: 20, class_lesson_id: 100 },
        { class_id: 11, subject_id: 21, class_lesson_id: 999 },
      ],
      required: 8,
      available: 6,
    }),
    P("teacher_lessons_no_room", {
      teacher_id: 1,
      lessons: [100, 101, 102, 103, 104, 105].map((id) => ({ class_id: 10, subject_id: 20, class_lesson_id: id })),
      required: 20,
      available: 12,
    }),
  ],
  class_day_fill: [
    P("class_day_fill", { class_id: 10, capacity: 30, demand: 30, slack: 0, days: [{ day: 0, hours: 6, fillable: 5, subject_ids: [20, 21] }] }),
    P("class_day_fill", { class_id: 10, capacity: 30, demand: 30, slack: 0, days: [{ day: 0, hours: 6, fillable: 0, subject_ids: [] }] }),
    P("class_day_fill", {
      class_id: 10,
      capacity: 32,
      demand: 30,
      slack: 2,
      days: [{ day: 1, hours: 7, fillable: 4, subject_ids: [20, 21, 22, 23, 24, 25] }],
    }),
    P("class_day_fill", { class_id: 10, capacity: 32, demand: 30, slack: 2, days: [{ day: 1, hours: 7, fillable: 0, subject_ids: [] }] }),
    P("class_day_fill", {
      class_id: 10,
      capacity: 30,
      demand: 30,
      slack: 0,
      days: [
        { day: 0, hours: 6, fillable: 5, subject_ids: [20] },
        { day: 2, hours: 6, fillable: 4, subject_ids: [21] },
      ],
    }),
    P("class_day_fill", {
      class_id: 10,
      capacity: 32,
      demand: 30,
      slack: 1,
      days: [
        { day: 0, hours: 6, fillable: 5, subject_ids: [20] },
        { day: 2, hours: 6, fillable: 4, subject_ids: [21] },
      ],
    }),
  ],
  class_lessons_no_room: [
    P("class_lessons_no_room", { class_id: 10, subject_ids: [20], required: 5, available: 3 }),
    P("class_lessons_no_room", { class_id: 10, subject_ids: [20, 21], required: 9, available: 7 }),
    P("class_lessons_no_room", { class_id: 10, subject_ids: [20, 21, 22, 23, 24, 25], required: 20, available: 15 }),
  ],
  class_odd_day_blocks: [
    P("class_odd_day_blocks", { class_id: 10, capacity: 30, demand: 30, slack: 0, odd_days: [0], odd_day_hours: [7], coverable: 0, unreachable_days: [0] }),
    P("class_odd_day_blocks", {
      class_id: 10,
      capacity: 32,
      demand: 30,
      slack: 1,
      odd_days: [0, 2, 4],
      odd_day_hours: [7, 5, 5],
      coverable: 1,
      unreachable_days: [2, 4],
    }),
    P("class_odd_day_blocks", { class_id: 10, capacity: 30, demand: 30, slack: 0, odd_days: [0, 2], odd_day_hours: [7, 5], coverable: 0, unreachable_days: [] }),
  ],
  teacher_supply_shortage: [
    P("teacher_supply_shortage", { days: [], whole_week: true, class_ids: [], need: 40, avail: 36 }),
    P("teacher_supply_shortage", { days: [0], whole_week: false, class_ids: [10], need: 6, avail: 5 }),
    P("teacher_supply_shortage", { days: [0, 1], whole_week: false, class_ids: [10, 11], need: 12, avail: 10 }),
    P("teacher_supply_shortage", { days: [0], whole_week: false, class_ids: [10, 11, 12, 13, 14, 15], need: 36, avail: 30 }),
    P("teacher_supply_shortage", { days: [0], whole_week: false, class_ids: [10, 11, 12, 13, 14, 15, 99], need: 42, avail: 30 }),
  ],
  teacher_day_load_infeasible: [
    P("teacher_day_load_infeasible", { teacher_id: 1, required: 20, cause: "weekly_free", available: null, days: [], daily_max: null, min_days: null, max_days: null, no_consecutive: false, daily_min: null, max_free: 2, forced_free: 4, free_days: [{ day: 0, free: 2 }, { day: 3, free: 2 }] }),
    P("teacher_day_load_infeasible", { teacher_id: 1, required: 20, cause: "weekly_free", available: null, days: [], daily_max: null, min_days: 4, max_days: null, no_consecutive: false, daily_min: null, max_free: 2, forced_free: 4, free_days: [] }),
    P("teacher_day_load_infeasible", { teacher_id: 1, required: 20, cause: "weekly_free", available: null, days: [], daily_max: null, min_days: 4, max_days: 5, no_consecutive: true, daily_min: 3, max_free: 2, forced_free: 4, free_days: [] }),
    P("teacher_day_load_infeasible", { teacher_id: 1, required: 20, cause: "work_days", available: 16, days: [], daily_max: null, min_days: null, max_days: 3, no_consecutive: false, daily_min: null, max_free: null, forced_free: null, free_days: [] }),
    P("teacher_day_load_infeasible", { teacher_id: 1, required: 20, cause: "work_days", available: null, days: [], daily_max: null, min_days: null, max_days: 3, no_consecutive: false, daily_min: null, max_free: null, forced_free: null, free_days: [] }),
    P("teacher_day_load_infeasible", { teacher_id: 1, required: 20, cause: "work_days", available: 16, days: [], daily_max: null, min_days: 2, max_days: 3, no_consecutive: false, daily_min: null, max_free: null, forced_free: null, free_days: [] }),
    P("teacher_day_load_infeasible", { teacher_id: 1, required: 20, cause: "work_days", available: null, days: [], daily_max: null, min_days: 2, max_days: 3, no_consecutive: false, daily_min: null, max_free: null, forced_free: null, free_days: [] }),
    P("teacher_day_load_infeasible", { teacher_id: 1, required: 20, cause: "daily_min", available: null, days: [], daily_max: null, min_days: null, max_days: null, no_consecutive: false, daily_min: 4, max_free: null, forced_free: null, free_days: [] }),
    P("teacher_day_load_infeasible", { teacher_id: 1, required: 10, cause: "daily_min", available: 8, days: [{ day: 0, max_load: 3 }, { day: 1, max_load: 3 }], daily_max: 5, min_days: null, max_days: null, no_consecutive: false, daily_min: 4, max_free: null, forced_free: null, free_days: [] }),
    P("teacher_day_load_infeasible", { teacher_id: 1, required: 10, cause: "daily_min", available: 8, days: [{ day: 0, max_load: 3 }, { day: 1, max_load: 2 }], daily_max: null, min_days: 3, max_days: null, no_consecutive: false, daily_min: 4, max_free: null, forced_free: null, free_days: [] }),
    P("teacher_day_load_infeasible", { teacher_id: 1, required: 10, cause: "blocks", available: 0, days: [], daily_max: null, min_days: null, max_days: null, no_consecutive: false, daily_min: null, max_free: null, forced_free: null, free_days: [] }),
    P("teacher_day_load_infeasible", { teacher_id: 1, required: 10, cause: "blocks", available: 9, days: [{ day: 0, max_load: 6 }, { day: 1, max_load: 6 }], daily_max: null, min_days: null, max_days: null, no_consecutive: false, daily_min: null, max_free: null, forced_free: null, free_days: [] }),
    P("teacher_day_load_infeasible", { teacher_id: 1, required: 10, cause: "blocks", available: 8, days: [{ day: 0, max_load: 4 }, { day: 1, max_load: 4 }], daily_max: null, min_days: null, max_days: null, no_consecutive: false, daily_min: null, max_free: null, forced_free: null, free_days: [] }),
    P("teacher_day_load_infeasible", { teacher_id: 1, required: 10, cause: "blocks", available: 8, days: [{ day: 0, max_load: 4 }, { day: 1, max_load: 4 }], daily_max: 4, min_days: null, max_days: null, no_consecutive: false, daily_min: null, max_free: null, forced_free: null, free_days: [] }),
    P("teacher_day_load_infeasible", { teacher_id: 1, required: 10, cause: "blocks", available: 7, days: [{ day: 0, max_load: 4 }, { day: 1, max_load: 3 }], daily_max: null, min_days: null, max_days: null, no_consecutive: false, daily_min: null, max_free: null, forced_free: null, free_days: [] }),
    P("teacher_day_load_infeasible", { teacher_id: 1, required: 10, cause: "blocks", available: 7, days: [{ day: 0, max_load: 4 }, { day: 1, max_load: 3 }], daily_max: 4, min_days: null, max_days: null, no_consecutive: false, daily_min: null, max_free: null, forced_free: null, free_days: [] }),
  ],
  teacher_day_totals_infeasible: [
    P("teacher_day_totals_infeasible", { days: [0], need: 30, below: 28, above: null, teacher_ids: [] }),
    P("teacher_day_totals_infeasible", { days: [0, 1], need: 60, below: null, above: 62, teacher_ids: [1, 2] }),
    P("teacher_day_totals_infeasible", { days: [0, 1], need: 60, below: 58, above: 62, teacher_ids: [1, 2, 3, 4, 5, 6] }),
  ],
  lock_off_class_hours: [
    P("lock_off_class_hours", { items: [lockItem(100, [6])] }),
    P("lock_off_class_hours", { items: [lockItem(100, [6], true)] }),
    P("lock_off_class_hours", { items: [lockItem(100, [6, 7]), lockItem(101, [106])] }),
    P("lock_off_class_hours", { items: [lockItem(100, [6, 7], true), lockItem(101, [106], true)] }),
    P("lock_off_class_hours", { items: [lockItem(100, [6, 7], true), lockItem(101, [106])] }),
    P("lock_off_class_hours", { items: [100, 101, 102, 103, 104, 105].map((id) => lockItem(id, [6])) }),
    P("lock_off_class_hours", { items: [100, 101, 102, 103, 104, 105].map((id) => lockItem(id, [6], true)) }),
    P("lock_off_class_hours", { items: [100, 101, 102, 103, 104, 105].map((id, i) => lockItem(id, [6], i === 0)) }),
  ],
  parallel_link_inconsistent: ["pinned_apart", "resource", "split", "pattern", "incompatible"].map((reason) =>
    P("parallel_link_inconsistent", { class_id: 10, subject_a: 20, subject_b: 21, reason }),
  ),
  lesson_group_inconsistent: [P("lesson_group_inconsistent", { subject_id: 20, class_ids: [10, 11], class_a: 10, class_b: 11 })],
  hour_teacher_shortage: [
    P("hour_teacher_shortage", { hours: [{ hour: 2, need: 5, avail: 4 }], table: [{ hour: 2, need: 5, avail: 4 }] }),
    P("hour_teacher_shortage", { hours: [{ hour: 2, need: 5, avail: 4 }, { hour: 103, need: 4, avail: 3 }], table: [] }),
    P("hour_teacher_shortage", { hours: [0, 1, 2, 3, 4].map((hour) => ({ hour, need: 5, avail: 4 })), table: [] }),
  ],
  class_capacity: [
    P("class_capacity", { class_id: 10, required: 32, available: 30 }),
    P("class_capacity", { class_id: 10, required: 32, available: 30, culprit: { teacher_id: 1, hours: 4, class_lesson_ids: [103, 101] } }),
    P("class_capacity", { class_id: 10, required: 32, available: 30, culprit: { classroom_id: 30, hours: 4, class_lesson_ids: [103] } }),
  ],
  teacher_capacity: [
    P("teacher_capacity", { teacher_id: 1, required: 24, available: 20, pinned: 0 }),
    P("teacher_capacity", { teacher_id: 1, required: 24, available: 20, pinned: 3 }),
  ],
  teacher_daily_max: [P("teacher_daily_max", { teacher_id: 1, daily_max: 4, required: 24, available: 20 })],
  classroom_capacity: [P("classroom_capacity", { classroom_id: 30, required: 40, available: 35 })],
  block_too_long: [P("block_too_long", { class_id: 10, subject_id: 20, block: 3, max_run: 2 })],
  lesson_no_room: [P("lesson_no_room", { class_id: 10, subject_id: 20, required: 5, available: 3 })],
  teacher_max_days_infeasible: [P("teacher_max_days_infeasible", { teacher_id: 1, max_days: 3, required: 24, available: 21 })],
  teacher_min_days_infeasible: [P("teacher_min_days_infeasible", { teacher_id: 1, min_days: 4, spreadable: 3 })],
  lesson_days_infeasible: [
    P("lesson_days_infeasible", { class_id: 10, subject_id: 20, required: 4, available: 3, block: 1 }),
    P("lesson_days_infeasible", { class_id: 10, subject_id: 20, required: 2, available: 1, block: 2 }),
  ],
  split_teacher_days_infeasible: [P("split_teacher_days_infeasible", { class_id: 10, teacher_id: 1, subject_ids: [20, 21], required: 6, available: 5 })],
  split_group_days_infeasible: [P("split_group_days_infeasible", { class_id: 10, subject_ids: [20, 21], required: 6, available: 5 })],
  group_no_common_slot: [P("group_no_common_slot", { subject_id: 25, class_ids: [10, 11], required: 2, available: 1 })],
  group_lock_mismatch: [false, true].map((from_placement) =>
    P("group_lock_mismatch", { subject_id: 25, class_ids: [10, 11], class_a: 10, hours_a: [1, 2], class_b: 11, hours_b: [3], from_placement }),
  ),
  group_pin_blocked_hour: [false, true].map((from_placement) =>
    P("group_pin_blocked_hour", { subject_id: 25, class_ids: [10, 11], class_id: 11, hour: 204, from_placement }),
  ),
  teacher_no_consecutive_days_infeasible: [P("teacher_no_consecutive_days_infeasible", { teacher_id: 1, required: 20, available: 18 })],
  lesson_split_no_fit: [P("lesson_split_no_fit", { class_id: 10, subject_id: 20, day: 2 })],
  split_teacher_same_day_pinned: [false, true].map((from_placement) =>
    P("split_teacher_same_day_pinned", { class_id: 10, teacher_id: 1, day: 1, subject_a: 20, subject_b: 21, from_placement }),
  ),
  split_group_same_day_pinned: [false, true].map((from_placement) =>
    P("split_group_same_day_pinned", { class_id: 10, day: 1, subject_a: 20, subject_b: 21, from_placement }),
  ),
  teacher_min_days_pinned: [false, true].map((from_placement) =>
    P("teacher_min_days_pinned", { teacher_id: 1, min_days: 4, pinned_days: 2, reachable: 3, from_placement }),
  ),
  lesson_block_over_daily_max: [P("lesson_block_over_daily_max", { class_id: 10, subject_id: 20, teacher_id: 1, block: 3, daily_max: 2 })],
  teacher_daily_max_pinned: [false, true].map((from_placement) =>
    P("teacher_daily_max_pinned", { teacher_id: 1, day: 2, daily_max: 4, pinned: 5, from_placement }),
  ),
  teacher_daily_min_over_max: [P("teacher_daily_min_over_max", { teacher_id: 1, daily_min: 5, daily_max: 4 })],
  teacher_daily_min_load: [P("teacher_daily_min_load", { teacher_id: 1, daily_min: 3, required: 2 })],
  teacher_daily_min_pinned: [false, true].map((from_placement) =>
    P("teacher_daily_min_pinned", { teacher_id: 1, day: 3, daily_min: 3, pinned: 1, available: 2, from_placement }),
  ),
  teacher_max_days_pinned: [false, true].map((from_placement) =>
    P("teacher_max_days_pinned", { teacher_id: 1, max_days: 3, pinned_days: 4, from_placement }),
  ),
  teacher_no_consecutive_pinned: [false, true].map((from_placement) =>
    P("teacher_no_consecutive_pinned", { teacher_id: 1, day_a: 0, day_b: 1, from_placement }),
  ),
  lesson_min_gap_pinned: [false, true].map((from_placement) =>
    P("lesson_min_gap_pinned", { class_id: 10, subject_id: 20, min_gap: 2, day_a: 0, day_b: 1, from_placement }),
  ),
  lesson_min_gap_no_fit: [
    P("lesson_min_gap_no_fit", { subject_id: 20, class_ids: [11, 10], class_lesson_ids: [100, 102], pattern: [2, 2, 1], rule: rule("global", 4), cause: "week", need_days: 9, week_days: 5, days: [] }),
    P("lesson_min_gap_no_fit", { subject_id: 20, class_ids: [10, 11, 12, 13, 14, 15], class_lesson_ids: [], pattern: [1, 1], rule: rule("subject", 12), cause: "days", need_days: 0, week_days: 5, days: [0, 1] }),
    P("lesson_min_gap_no_fit", { subject_id: 20, class_ids: [10], class_lesson_ids: [], pattern: [1, 1], rule: rule("class", 2), cause: "days", need_days: 0, week_days: 5, days: [0, 1] }),
    P("lesson_min_gap_no_fit", { subject_id: 20, class_ids: [10], class_lesson_ids: [], pattern: [1, 1], rule: rule("mixed", null), cause: "days", need_days: 0, week_days: 5, days: [0, 1] }),
    P("lesson_min_gap_no_fit", { subject_id: 20, class_ids: [10], class_lesson_ids: [], pattern: [1, 1], rule: rule("mixed", 3), cause: "days", need_days: 0, week_days: 5, days: [0, 1] }),
    // every suffixed count of a gap, from 1 to 9
    ...[1, 2, 3, 4, 5, 6, 7, 8, 9].map((g) =>
      P("lesson_min_gap_no_fit", { subject_id: 21, class_ids: [10], class_lesson_ids: [], pattern: [1, 1], rule: rule("global", g), cause: "week", need_days: g + 2, week_days: 5, days: [] }),
    ),
  ],
  lesson_min_gap_days_overload: [
    P("lesson_min_gap_days_overload", { teacher_id: 1, class_id: null, days: [0, 2], required: 10, available: 8, daily_max: null, class_lesson_ids: [100, 102], whole: true, rule: rule("global"), pattern_blocks: 3, pattern_days: [0, 2, 4], week_days: 5 }),
    P("lesson_min_gap_days_overload", { teacher_id: 1, class_id: null, days: [0], required: 6, available: 4, daily_max: 4, class_lesson_ids: [100], whole: false, rule: rule("global"), pattern_blocks: 3, pattern_days: [0, 2, 4], week_days: 5 }),
    P("lesson_min_gap_days_overload", { teacher_id: 1, class_id: null, days: [0, 2], required: 10, available: 8, daily_max: 4, class_lesson_ids: [100, 101], whole: false, rule: rule("global"), pattern_blocks: 3, pattern_days: [0, 2, 4], week_days: 5 }),
    P("lesson_min_gap_days_overload", { teacher_id: 1, class_id: null, days: [0, 2, 4], required: 10, available: 8, daily_max: null, class_lesson_ids: [100, 101, 103, 104, 105, 106], whole: false, rule: rule("global"), pattern_blocks: null, pattern_days: [], week_days: 5 }),
    P("lesson_min_gap_days_overload", { teacher_id: null, class_id: 10, days: [0, 2], required: 10, available: 8, daily_max: null, class_lesson_ids: [100], whole: true, rule: rule("class"), pattern_blocks: null, pattern_days: [], week_days: 5 }),
    P("lesson_min_gap_days_overload", { teacher_id: null, class_id: 10, days: [0, 2], required: 10, available: 8, daily_max: null, class_lesson_ids: [100, 101], whole: false, rule: rule("class"), pattern_blocks: null, pattern_days: [], week_days: 5 }),
    P("lesson_min_gap_days_overload", { teacher_id: null, class_id: 10, days: [1], required: 10, available: 8, daily_max: null, class_lesson_ids: [100, 101, 102, 103, 104, 105, 106], whole: true, rule: rule("class"), pattern_blocks: null, pattern_days: [], week_days: 5 }),
    // every count word of the days, from two to seven
    ...[2, 3, 4, 5, 6, 7].map((n) =>
      P("lesson_min_gap_days_overload", { teacher_id: 2, class_id: null, days: [0, 1, 2, 3, 4, 5, 6].slice(0, n), required: 10, available: 8, daily_max: null, class_lesson_ids: [100], whole: true, rule: rule("global"), pattern_blocks: null, pattern_days: [], week_days: 7 }),
    ),
  ],
  teacher_max_gap_pinned: [false, true].map((from_placement) =>
    P("teacher_max_gap_pinned", { teacher_id: 1, day: 0, max_gap: 1, gap: 3, from_placement }),
  ),
  teacher_weekly_free_pinned: [false, true].map((from_placement) =>
    P("teacher_weekly_free_pinned", { teacher_id: 1, max_free: 2, forced: 4, from_placement }),
  ),
  lesson_lock_block_no_fit: [false, true].map((nosplit) =>
    P("lesson_lock_block_no_fit", { class_id: 10, subject_id: 20, hour: 3, span: 2, block: 2, blocked_hour: 4, nosplit }),
  ),
  pinned_conflict: ["teacher", "class", "classroom"].flatMap((resource) =>
    [false, true].map((from_placement) =>
      P("pinned_conflict", { resource, entity_id: resource === "teacher" ? 1 : resource === "class" ? 10 : 30, hour: 1, class_lesson_ids: [100, 101], from_placement }),
    ),
  ),
  lesson_lock_pattern_mismatch: [
    ...[false, true].map((from_placement) =>
      P("lesson_lock_pattern_mismatch", { class_id: 10, subject_id: 20, day: 0, span: 3, days_pinned: 3, blocks: 2, pattern: [2, 2], from_placement }),
    ),
    ...[false, true].map((from_placement) =>
      P("lesson_lock_pattern_mismatch", { class_id: 10, subject_id: 20, day: 0, span: 3, days_pinned: 1, blocks: 2, pattern: [2, 2], from_placement }),
    ),
  ],
  class_day_parity: [
    P("class_day_parity", { class_id: 10, capacity: 33, demand: 33, odd_days: 3, odd_day_hours: [7, 7, 7], odd_blocks: 1, slack: 0 }),
    P("class_day_parity", { class_id: 10, capacity: 33, demand: 33, odd_days: 3, odd_day_hours: [5, 7, 7], odd_blocks: 0, slack: 0 }),
    P("class_day_parity", { class_id: 10, capacity: 34, demand: 33, odd_days: 3, odd_day_hours: [7, 7, 7], odd_blocks: 1, slack: 1 }),
    P("class_day_parity", { class_id: 10, capacity: 34, demand: 33, odd_days: 3, odd_day_hours: [7, 7, 7], odd_blocks: 0, slack: 1 }),
  ],
};

const focus = { view: "class" as const, entity_id: 10, hours: [1] };
const A = <K extends AuditKind>(kind: K, fields: Record<string, unknown> = {}) =>
  ({ kind, ...fields, focus }) as unknown as AuditFinding;
const lessonFields = { class_subject_id: 100, class_id: 10, subject_id: 20 };
const scopes = ["global", "class", "subject", "class_subject", "teacher"];

export const AUDIT_SAMPLES: Record<AuditKind, AuditFinding[]> = {
  lesson_missing: [A("lesson_missing", { ...lessonFields, placed: 3, needed: 5 })],
  lesson_over: [A("lesson_over", { ...lessonFields, placed: 6, needed: 5 })],
  off_grid: [A("off_grid", { ...lessonFields, hours: [6, 7, 106, 206, 306, 406] })],
  no_teacher: [A("no_teacher", { ...lessonFields, class_subject_id: 999 })],
  lock_off_grid: [A("lock_off_grid", { class_id: 10, hours: [6] }), A("lock_off_grid", { class_id: 10, hours: [6, 7] })],
  class_conflict: [A("class_conflict", { class_id: 10, hour: 102, class_subject_ids: [100, 103] })],
  teacher_conflict: [A("teacher_conflict", { teacher_id: 1, hour: 102, class_subject_ids: [100, 102] })],
  classroom_conflict: [A("classroom_conflict", { classroom_id: 30, hour: 102, class_subject_ids: [100, 102] })],
  group_split: [A("group_split", { subject_id: 25, class_ids: [10, 11] })],
  parallel_split: [A("parallel_split", { class_id: 10, class_subject_ids: [101, 103] })],
  blocked_hour: scopes.map((scope) => A("blocked_hour", { scope, ...lessonFields, teacher_id: scope === "teacher" ? 1 : null, hours: [1, 2] })),
  soft_hour_used: scopes.map((scope) => A("soft_hour_used", { scope, ...lessonFields, teacher_id: scope === "teacher" ? 1 : null, hours: [1] })),
  pattern_broken: ["day_overflow", "days_exceeded", "block_mismatch"].map((reason) =>
    A("pattern_broken", { ...lessonFields, reason, day: 0, span: 3, pattern: [2, 1] }),
  ),
  no_split_boundary: [A("no_split_boundary", { ...lessonFields, hour: 3 })],
  min_gap: [A("min_gap", { ...lessonFields, min_gap: 2, day_a: 0, day_b: 1 })],
  teacher_daily_max: [A("teacher_daily_max", { teacher_id: 1, day: 0, day_hours: 6, daily_max: 5 })],
  teacher_daily_min: [A("teacher_daily_min", { teacher_id: 1, day: 0, day_hours: 1, daily_min: 2 })],
  teacher_max_gap: [A("teacher_max_gap", { teacher_id: 1, day: 2, gap: 3, max_gap: 1, from_hour: 201, to_hour: 205 })],
  teacher_weekly_free: [A("teacher_weekly_free", { teacher_id: 1, free: 6, max_free: 4 })],
  teacher_min_days: [A("teacher_min_days", { teacher_id: 1, days: 2, min_days: 3 })],
  teacher_max_days: [A("teacher_max_days", { teacher_id: 1, days: 5, max_days: 4 })],
  teacher_consecutive_days: [A("teacher_consecutive_days", { teacher_id: 1, day_a: 0, day_b: 1 })],
  split_same_teacher: [A("split_same_teacher", { class_id: 10, teacher_id: 1, day: 0, subject_ids: [20, 21] })],
  split_group_name: [A("split_group_name", { class_id: 10, day: 0, subject_ids: [20, 21] })],
  group_resource_shared: [
    A("group_resource_shared", { class_id: 10, teacher_id: 1, classroom_id: null, class_subject_ids: [103, 101], hours: 4 }),
    A("group_resource_shared", { class_id: 10, teacher_id: null, classroom_id: 30, class_subject_ids: [103, 101], hours: 4 }),
  ],
  group_hours_unbalanced: [A("group_hours_unbalanced", { class_id: 10, division_id: 1, heaviest: 4, lightest: 2, class_subject_ids: [103, 101] })],
};
