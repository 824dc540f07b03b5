import { describe, expect, it } from "vitest";
import { dayAbsence, dayRow as row, substitutionDay as day } from "./substitutionDays";
import type { StoredSubstitution } from "@/lib/api/substitutions";
import { blockOver, periodClock } from "@/screens/days/periodClock";
import {
  blocksToConfirm,
  canFill,
  dayCounter,
  dutyAbsenceOf,
  noTimetable,
  periodSpan,
  recordsOnly,
  recordsOnlyReason,
  substitutionsLost,
} from "@/screens/days/substitutionModel";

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
    class_label: "9-A",
    subject_label: "Matematik",
    said_given_by: [],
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
    expect(substitutionsLost(SLOTS, 4, next, before, "2026-03-16")).toEqual({ past: 0, coming: count });
  });

  // Beside his other stored absences.
  it.each([
    ["the whole of both days, none other", [], 2],
    ["both days, another absence of his on the 17th", [reach(["2026-03-17"])], 1],
    ["both days, another one for the block's last period", [reach(["2026-03-16"], { from: 3, to: 3 })], 1],
    ["both days, other absences taking both blocks", [reach(["2026-03-16", "2026-03-17"])], 0],
  ])("an absence over %s", (_, others, count) => {
    expect(substitutionsLost(SLOTS, 4, reach(["2026-03-16", "2026-03-17"]), null, "2026-03-16", { others })).toEqual({ past: 0, coming: count });
  });

  // Recorded on a later day, the lessons of the days before are asked about: his own
  // assigned ones in the absence's reach that no other absence of his took, in date order.
  it.each([
    ["on the 17th, over both days", "2026-03-17", reach(["2026-03-16", "2026-03-17"]), [], ["2026-03-16@2"]],
    ["on the 18th, over both days", "2026-03-18", reach(["2026-03-17", "2026-03-16"]), [], ["2026-03-16@2", "2026-03-17@105"]],
    ["on the 18th, periods before the block", "2026-03-18", reach(["2026-03-16"], { from: 0, to: 1 }), [], []],
    ["on the 18th, another absence on the 16th", "2026-03-18", reach(["2026-03-16", "2026-03-17"]), [reach(["2026-03-16"])], ["2026-03-17@105"]],
    ["on the 16th itself", "2026-03-16", reach(["2026-03-16", "2026-03-17"]), [], []],
  ])("an absence recorded %s asks about the lessons given before", (_, today, next, others, asked) => {
    expect(blocksToConfirm(SLOTS, 4, next, others, today).map((s) => `${s.date}@${s.hour}`)).toEqual(asked);
  });

  // Recorded at 13:30 on the 16th for the block's first period, over by then, absence 9 left
  // him that block: it says he gave it. A report of the 18th for the 16th, the whole day or
  // the block's last period, takes it all the same, so it is asked about and counted until
  // ticked; absence 9 took nothing on the 17th, absence 8 took the 17th's lesson from him.
  const WORDED = SLOTS.map((s) => (s.id === 2 ? { ...s, said_given_by: [9] } : s));
  const firstPeriod = { ...reach(["2026-03-16"], { from: 2, to: 2 }), id: 9 };
  it.each([
    ["the whole of the 16th", reach(["2026-03-16"]), [firstPeriod], [], ["2026-03-16@2"], 1],
    ["the block's last period", reach(["2026-03-16"], { from: 3, to: 3 }), [firstPeriod], [], ["2026-03-16@2"], 1],
    ["the 16th, the block said given", reach(["2026-03-16"]), [firstPeriod], [2], ["2026-03-16@2"], 0],
    ["both days, the 17th's taken by absence 8", reach(["2026-03-16", "2026-03-17"]), [firstPeriod, { ...reach(["2026-03-17"]), id: 8 }], [], ["2026-03-16@2"], 1],
    ["the 16th, absence 9 saying nothing of the block", reach(["2026-03-16"]), [{ ...firstPeriod, id: 7 }], [], [], 0],
  ])("a report over %s beside an absence that left him the block", (_, next, others, given, asked, past) => {
    expect(blocksToConfirm(WORDED, 4, next, others, "2026-03-18").map((s) => `${s.date}@${s.hour}`)).toEqual(asked);
    const over = (s: StoredSubstitution) => given.includes(s.id);
    expect(substitutionsLost(WORDED, 4, next, null, "2026-03-18", { others, over })).toEqual({ past, coming: 0 });
  });

  // An edit of the report that already reached the 16th: what it said before no longer
  // counts for a day past, so its lesson unticked is counted as lost.
  it.each([
    ["unticked", [], 1],
    ["ticked", [2], 0],
  ])("an edited absence with the day past's lesson %s", (_, given, past) => {
    const over = (s: StoredSubstitution) => given.includes(s.id);
    expect(substitutionsLost(SLOTS, 4, reach(["2026-03-16"]), reach(["2026-03-16"]), "2026-03-18", { over })).toEqual({ past, coming: 0 });
  });

  it.each([
    ["before the day began", { current: 0, began: false }, "2026-03-16", 2],
    ["after the block's last period", { current: 4, began: true }, "2026-03-16", 1],
    ["during the block's last period", { current: 3, began: true }, "2026-03-16", 2],
    ["on the 18th, after both days", { current: 0, began: false }, "2026-03-18", 0],
    ["without period times", null, "2026-03-16", 2],
  ])("an absence recorded %s counts only the lessons still to come", (_, now, today, count) => {
    const over = (s: StoredSubstitution) => blockOver(s.date, s.hour, s.hours, today, now);
    expect(substitutionsLost(SLOTS, 4, reach(["2026-03-16", "2026-03-17"]), null, today, { over })).toEqual({ past: 0, coming: count });
  });

  // Recorded on a later day, a lesson of a day before that the user does not say was given
  // is lost to that day (nobody can be chosen for it any more), apart from those of today
  // on, which wait for a new substitute.
  it.each([
    ["on the 17th, the 16th's block not said given", "2026-03-17", [], { past: 1, coming: 1 }],
    ["on the 17th, the 16th's block said given", "2026-03-17", [2], { past: 0, coming: 1 }],
    ["on the 18th, neither said given", "2026-03-18", [], { past: 2, coming: 0 }],
    ["on the 18th, the 17th's said given", "2026-03-18", [105], { past: 1, coming: 0 }],
  ])("an absence over both days recorded %s counts the days past apart", (_, today, given, lost) => {
    const over = (s: StoredSubstitution) => (s.date < today ? given.includes(s.id) : blockOver(s.date, s.hour, s.hours, today, null));
    expect(substitutionsLost(SLOTS, 4, reach(["2026-03-16", "2026-03-17"]), null, today, { over })).toEqual(lost);
  });

  // The program's default bells, the second period's end unreadable.
  const BELLS = [
    { period: 0, start_time: "08:00", end_time: "08:40" },
    { period: 2, start_time: "09:40", end_time: "10:20" },
    { period: 1, start_time: "08:50", end_time: "09:30" },
    { period: 3, start_time: "10:30", end_time: "11:10" },
  ];
  it.each([
    ["07:30", BELLS, { current: 0, began: false }],
    ["08:00", BELLS, { current: 0, began: true }],
    ["08:45", BELLS, { current: 1, began: true }],
    ["10:20", BELLS, { current: 3, began: true }],
    ["11:10", BELLS, { current: 100, began: true }],
    ["10:00", [{ period: 0, start_time: "8", end_time: null }], null],
  ])("at %s the clock says which periods are over", (time, times, clock) => {
    expect(periodClock(times, new Date(`2026-03-16T${time}:00`))).toEqual(clock);
  });

  it("tells a duty's teacher absent all day from one absent for some periods", () => {
    const d = day({ absences: [dayAbsence(1, 3, 0, 1), dayAbsence(2, 4, 0, 1), dayAbsence(3, 4), dayAbsence(4, null)] });
    expect([3, 4, 5].map((id) => dutyAbsenceOf(d, id))).toEqual(["periods", "day", undefined]);
  });
});
