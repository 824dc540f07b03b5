import { describe, expect, it } from "vitest";
import type { ClassSubject } from "@/lib/api/lessons";
import { copyPreview } from "@/screens/lessons/CopySubjectsDialog";

const subjects = [
  { id: 1, name: "Matematik", code: "MAT", weekly_hours: 5, pattern: [2, 2, 1], group_name: null, sort_order: null },
  { id: 2, name: "Türkçe", code: "TÜR", weekly_hours: 4, pattern: [2, 2], group_name: null, sort_order: null },
  { id: 3, name: "Almanca", code: "ALM", weekly_hours: 2, pattern: [2], group_name: null, sort_order: null },
];
const hours = (n: number) => Array.from({ length: n }, (_, i) => i);
const classes = [
  { id: 1, name: "9-A", hours: hours(30), sort_order: null },
  { id: 2, name: "9-B", hours: hours(30), sort_order: null },
  { id: 3, name: "9-C", hours: hours(8), sort_order: null },
];
let id = 0;
const row = (class_id: number, subject_id: number, group_id: number | null = null, weekly_hours: number | null = null): ClassSubject => ({
  id: ++id,
  class_id,
  subject_id,
  group_id,
  parallel_link_id: null,
  weekly_hours,
  pattern: null,
});
// 9-A: MAT, TÜR (own 3 hours), and "Dil" with groups 10 and 11 of 2 hours each.
// 9-B: MAT and its own "Dil". 9-C: a full 8-hour week with MAT (own 8 hours).
const divisions = [
  { id: 1, class_id: 1, name: "Dil", groups: [{ id: 10, division_id: 1, name: "A" }, { id: 11, division_id: 1, name: "B" }] },
  { id: 2, class_id: 2, name: "Dil", groups: [{ id: 20, division_id: 2, name: "A" }] },
];
const rows = [row(1, 1), row(1, 2, null, 3), row(1, 3, 10), row(1, 3, 11), row(2, 1), row(3, 1, null, 8)];
const none = { teachers: new Map(), classrooms: new Map(), sessions: new Map() };

describe("the copy preview", () => {
  const preview = copyPreview(1, classes, rows, subjects, divisions, none);

  // Its lessons counted as a target row counts what it receives (whole-class and group
  // lessons); its hours as the class load counts them (a division takes its heaviest group).
  it("describes the source by all its lessons and its hours by each division's heaviest group", () => {
    expect([preview.sourceCount, preview.sourceHours]).toEqual([2 + 2, 5 + 3 + 2]);
  });

  it.each([
    ["9-B lacks TÜR only; its division of that name is kept", "9-B", { used: 5, capacity: 30, incoming: 1, incomingHours: 3, over: false }],
    ["9-C would overflow its week", "9-C", { used: 8, capacity: 8, incoming: 3, incomingHours: 5, over: true }],
  ])("%s", (_name, target, expected) => {
    const r = preview.rows.find((x) => x.name === target);
    expect(r).toMatchObject(expected);
  });

  it("counts a teacher shared across groups in the target's used hours", () => {
    const withTeacher = copyPreview(2, classes, [...rows, row(1, 1, 10), row(1, 2, 11)], subjects, divisions, {
      ...none,
      teachers: new Map([
        [id - 1, [7]],
        [id, [7]],
      ]),
    });
    expect(withTeacher.rows.find((x) => x.name === "9-A")?.used).toBe(5 + 3 + 9);
  });
});
