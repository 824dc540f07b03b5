import { describe, expect, it } from "vitest";
import type { SubstitutionDay, SubstitutionDayRow } from "@/lib/api/substitutions";
import { canFill, dayCounter, noTimetable, periodSpan } from "@/screens/days/substitutionModel";

const row = (over: Partial<SubstitutionDayRow>): SubstitutionDayRow => ({
  id: null,
  absence_id: 1,
  hour: 0,
  hours: 1,
  class_subject_id: 1,
  class_subject_ids: [1],
  class_label: "9-A",
  subject_label: "MAT",
  absent_label: "Ali",
  status: "pending",
  substitute_teacher_id: null,
  substitute_label: null,
  other_teacher_ids: [],
  stale: false,
  candidates: [],
  ...over,
});

const day = (over: Partial<SubstitutionDay>): SubstitutionDay => ({
  date: "2026-03-16",
  schedule_id: 1,
  frozen: false,
  holiday: null,
  absences: [],
  duties: [],
  rows: [],
  ...over,
});

describe("substitution desk", () => {
  it.each([
    [{ hour: 2, hours: 1 }, { n: 3 }],
    [{ hour: 2, hours: 2 }, { from: 3, to: 4 }],
    // Tuesday's first period: the day part of the hour code does not count.
    [{ hour: 100, hours: 3 }, { from: 1, to: 3 }],
  ])("labels the block %o", (block, span) => expect(periodSpan(block)).toEqual(span));

  it("counts decided rows among those still in the timetable", () => {
    const rows = [
      row({ status: "assigned" }),
      row({ status: "no_sub" }),
      row({ status: "pending" }),
      row({ status: "assigned", stale: true }),
      row({ status: "pending", stale: true }),
    ];
    expect(dayCounter(rows)).toEqual({ assigned: 2, total: 3 });
  });

  it.each([
    ["an open day with rows", day({ rows: [row({})] }), true, false],
    ["a frozen day", day({ frozen: true, rows: [row({})] }), false, false],
    ["a holiday", day({ holiday: "Yarıyıl", rows: [row({})] }), false, false],
    ["only stale rows", day({ rows: [row({ stale: true })] }), false, false],
    ["no timetable in force", day({ schedule_id: null }), false, true],
    ["no timetable, but a past day", day({ schedule_id: null, frozen: true }), false, false],
  ])("%s: fill %s, no-timetable notice %s", (_, d, fill, notice) => {
    expect(canFill(d)).toBe(fill);
    expect(noTimetable(d)).toBe(notice);
  });
});
