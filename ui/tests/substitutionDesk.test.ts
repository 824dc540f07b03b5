import { describe, expect, it } from "vitest";
import { dayAbsence, dayRow as row, substitutionDay as day } from "./substitutionDays";
import type { StoredSubstitution } from "@/lib/api/substitutions";
import { canFill, dayCounter, dutyAbsenceOf, noTimetable, periodSpan, recordsOnly, recordsOnlyReason, substitutionsLost } from "@/screens/days/substitutionModel";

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
    ["an open day with rows", day({ rows: [row({})] }), true, false, false],
    ["a frozen day", day({ frozen: true, rows: [row({})] }), false, false, false],
    // A holiday's rows, stored before the day was marked: records too, since nobody is
    // worked out as a substitute on a holiday.
    ["a holiday", day({ holiday: "Yarıyıl", rows: [row({ id: 7, status: "assigned" })] }), false, false, true],
    ["a holiday without rows", day({ holiday: "Yarıyıl" }), false, false, false],
    ["a past holiday", day({ holiday: "Yarıyıl", frozen: true, rows: [row({ id: 7 })] }), false, false, false],
    ["only stale rows", day({ rows: [row({ stale: true })] }), false, false, false],
    ["no timetable in force", day({ schedule_id: null }), false, true, false],
    // The stored rows of a day whose timetable went (the new school year): shown as records,
    // neither filled nor changed, since nobody could be chosen to put a decision back.
    ["stored rows, no timetable in force", day({ schedule_id: null, rows: [row({ id: 7, status: "assigned" })] }), false, false, true],
    ["stored rows on a holiday without a timetable", day({ schedule_id: null, holiday: "Yarıyıl", rows: [row({ id: 7 })] }), false, false, true],
    ["no timetable, but a past day", day({ schedule_id: null, frozen: true }), false, false, false],
    ["stored rows of a past day without a timetable", day({ schedule_id: null, frozen: true, rows: [row({ id: 7 })] }), false, false, false],
  ])("%s: fill %s, no-timetable notice %s, records only %s", (_, d, fill, notice, records) => {
    expect(canFill(d)).toBe(fill);
    expect(noTimetable(d)).toBe(notice);
    expect(recordsOnly(d)).toBe(records);
  });

  it.each([
    ["no timetable in force", day({ schedule_id: null, rows: [row({ id: 7 })] }), "noTimetable"],
    // Without a timetable the day's rows stay records whatever the calendar says.
    ["no timetable on a holiday", day({ schedule_id: null, holiday: "Yarıyıl", rows: [row({ id: 7 })] }), "noTimetable"],
    ["a holiday with a timetable in force", day({ holiday: "Yarıyıl", rows: [row({ id: 7 })] }), "holiday"],
    ["an open day", day({ rows: [row({ id: 7 })] }), null],
  ])("%s: records only because of %s", (_, d, reason) => expect(recordsOnlyReason(d)).toBe(reason));

  // Teacher 4 covers a block at periods 2-3 on the 16th, one at period 5 on the 17th; a
  // pending slot and teacher 5's cover are none of his.
  const slot = (date: string, hour: number, hours: number, over: Partial<StoredSubstitution> = {}): StoredSubstitution => ({
    id: hour,
    absence_id: 1,
    date,
    hour,
    hours,
    substitute_teacher_id: 4,
    status: "assigned",
    ...over,
  });
  const SLOTS = [
    slot("2026-03-16", 2, 2),
    slot("2026-03-17", 105, 1),
    slot("2026-03-16", 0, 1, { status: "pending" }),
    slot("2026-03-16", 4, 1, { substitute_teacher_id: 5 }),
  ];
  const reach = (dates: string[], periods: { from: number; to: number } | null = null) => ({ dates: new Set(dates), periods });
  it.each([
    ["both days whole", reach(["2026-03-16", "2026-03-17"]), null, 2],
    ["one day", reach(["2026-03-17"]), null, 1],
    ["the block's last period", reach(["2026-03-16"], { from: 3, to: 5 }), null, 1],
    ["periods before the block", reach(["2026-03-16"], { from: 0, to: 1 }), null, 0],
    ["widened to the next day: only what is new", reach(["2026-03-16", "2026-03-17"]), reach(["2026-03-16"]), 1],
    ["widened from periods to the whole day", reach(["2026-03-16"]), reach(["2026-03-16"], { from: 0, to: 1 }), 1],
  ])("an absence over %s", (_, next, before, count) => {
    expect(substitutionsLost(SLOTS, 4, next, before)).toBe(count);
  });

  it("tells a duty's teacher absent all day from one absent for some periods", () => {
    const d = day({ absences: [dayAbsence(1, 3, 0, 1), dayAbsence(2, 4, 0, 1), dayAbsence(3, 4), dayAbsence(4, null)] });
    expect([3, 4, 5].map((id) => dutyAbsenceOf(d, id))).toEqual(["periods", "day", undefined]);
  });
});
