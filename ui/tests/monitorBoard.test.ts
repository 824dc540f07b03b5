// The staff-room board at a fixed moment: where each teacher is, today's substitutes, the
// warning for missing bell times, and today's duties by the roster's week.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { SubstitutionDay, SubstitutionDayRow } from "@/lib/api/substitutions";
import { dutyWeekOf } from "@/lib/dutyWeek";
import type { GridCell, PrintEntity } from "@/print/printData";
import { dayAbsence, dayRow, substitutionDay as day } from "./substitutionDays";
import {
  absentCodesOf,
  buildBoard,
  clockMinutes,
  coveredPeriodsOf,
  currentPeriod,
  minutesOf,
  missingTimes,
  periodSpans,
  todayDuties,
  withSubstitutes,
} from "@/screens/monitor/monitorModel";

// Monday 16 March 2026; periods 0 and 1 have both times, period 2 has no end.
const TODAY = "2026-03-16";
const SPANS = periodSpans([
  { period: 0, start_time: "09:40", end_time: "10:20" },
  { period: 1, start_time: "10:30", end_time: "11:10" },
  { period: 2, start_time: "11:20", end_time: null },
]);

const lesson = (class_name: string, subject_code: string, group_name: string | null = null): GridCell => ({
  kind: "assigned",
  class_name,
  subject_name: subject_code,
  subject_code,
  group_name,
  teachers: [],
  parallel: [],
  conflicts: [],
});

const page = (id: number, code: string, cells: Record<number, GridCell>): PrintEntity => ({ id, name: code, code, cells });

// Ali: Monday periods 0 and 1; Banu: Monday period 1 (a group lesson); Cem: Monday period
// 2 only (no end time); Deniz: only on Tuesday; Eda: Monday period 0 and Tuesday.
const PAGES = [
  page(1, "AY", { 0: lesson("9-A", "MAT"), 1: lesson("9-B", "MAT"), 100: lesson("9-A", "MAT") }),
  page(2, "BK", { 1: lesson("9-A", "ALM", "Grup 1"), 5: { kind: "free" } }),
  page(3, "CD", { 2: lesson("9-C", "FİZ") }),
  page(4, "DA", { 101: lesson("9-A", "TUR") }),
  page(5, "ES", { 0: lesson("9-C", "KİM"), 103: lesson("9-A", "KİM") }),
];
const CODES = new Map(PAGES.map((p) => [p.id, p.code]));

// Deniz covers Eda's chemistry in 9-C.
const row = (over: Partial<SubstitutionDayRow>) =>
  dayRow({ id: 1, class_label: "9-C", subject_label: "Kimya", absent_label: "Eda Su", status: "assigned", substitute_teacher_id: 4, substitute_label: "Deniz Ak", ...over });



function boardAt(time: string, today: SubstitutionDay = day()) {
  vi.setSystemTime(new Date(`${TODAY}T${time}:00`));
  const now = minutesOf(new Date());
  const board = buildBoard({
    pages: PAGES,
    spans: SPANS,
    weekday: 0,
    now,
    absentCodes: absentCodesOf(today, CODES),
    coveredPeriods: coveredPeriodsOf(today, CODES),
  });
  const current = currentPeriod(SPANS, now)?.period ?? null;
  return { ...withSubstitutes(board, today, CODES, current), current };
}

describe("the board", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("at 10:05 a teacher with lessons in both periods is in class with the first; at 10:25 free", () => {
    const early = boardAt("10:05");
    expect(early.current).toBe(0);
    expect(early.inClass).toEqual([
      { code: "AY", classLabel: "9-A", subject: "MAT", substitute: false },
      { code: "ES", classLabel: "9-C", subject: "KİM", substitute: false },
    ]);
    expect(early.notStarted).toEqual(["BK"]);
    expect(early.noLessons).toEqual(["DA"]);
    const between = boardAt("10:25");
    expect(between.current).toBeNull();
    expect(between.free).toEqual(["AY"]);
    expect(between.finished).toEqual(["ES"]);
  });

  it("writes a group lesson's class with its group, and ends a lesson at its end minute", () => {
    expect(boardAt("10:30").inClass).toContainEqual({ code: "BK", classLabel: "9-A · Grup 1", subject: "ALM", substitute: false });
    const end = boardAt("11:10");
    expect(end.finished).toEqual(["AY", "BK", "ES"]);
    expect(end.inClass).toEqual([]);
  });

  it("lists a teacher whose last lesson has no end time in no card", () => {
    const b = boardAt("11:30");
    const everywhere = [...b.inClass.map((e) => e.code), ...b.free, ...b.notStarted, ...b.finished, ...b.noLessons, ...b.absent.map((a) => a.code)];
    expect(everywhere).not.toContain("CD");
    expect(everywhere.sort()).toEqual(["AY", "BK", "DA", "ES"]);
  });

  it("shows an absent teacher only as absent, and a substitute who is otherwise free in class with the mark", () => {
    const today = day({
      absences: [
        { absence_id: 1, teacher_id: 5, teacher_label: "Eda Su", reason: "R", from_period: null, to_period: null, note: null },
        { absence_id: 2, teacher_id: 5, teacher_label: "Eda Su", reason: "M", from_period: 3, to_period: 4, note: null },
        // A deleted teacher's absence names nobody on the board.
        { absence_id: 3, teacher_id: null, teacher_label: "Gone", reason: "I", from_period: null, to_period: null, note: null },
      ],
      rows: [
        row({}),
        row({ hour: 1, class_label: "9-D", substitute_teacher_id: 4 }),
        row({ hour: 1, substitute_teacher_id: 1, class_label: "9-E" }),
        row({ stale: true, substitute_teacher_id: 2 }),
        row({ status: "no_sub", substitute_teacher_id: null }),
      ],
    });
    const b = boardAt("10:05", today);
    expect(b.absent).toEqual([{ code: "ES", reason: "R" }]);
    expect(b.inClass).toEqual([
      { code: "AY", classLabel: "9-A", subject: "MAT", substitute: false },
      // Deniz covers the first period's block now; Ali's cover is in the next period.
      { code: "DA", classLabel: "9-C", subject: "Kimya", substitute: true },
    ]);
    // In class, Deniz is not also a teacher without lessons today.
    expect(b.noLessons).toEqual([]);
    // The next period: Deniz in the block he covers then; Ali in class already with his own.
    const next = boardAt("10:30", today);
    expect(next.inClass.filter((e) => e.substitute)).toEqual([{ code: "DA", classLabel: "9-D", subject: "Kimya", substitute: true }]);
    expect(next.inClass.filter((e) => e.code === "AY")).toEqual([{ code: "AY", classLabel: "9-B", subject: "MAT", substitute: false }]);
  });

  // Ali (lessons in periods 0 and 1) away for some periods: absent while they last, from
  // the start of the first to the end of the last, and otherwise where his lessons place him.
  it.each([
    // time, his absences as (reason, first period, last period), where he is listed
    ["09:30", [["R", 0, 0]], "notStarted"],
    ["10:05", [["R", 0, 0]], "absent R"],
    ["10:25", [["R", 0, 0]], "free"],
    ["10:45", [["R", 0, 0]], "inClass"],
    ["11:15", [["R", 0, 0]], "finished"],
    ["09:30", [["I", 1, 1]], "notStarted"],
    ["10:05", [["I", 1, 1]], "inClass"],
    ["10:25", [["I", 1, 1]], "free"],
    ["10:45", [["I", 1, 1]], "absent I"],
    ["11:15", [["I", 1, 1]], "finished"],
    // The break between two periods of one absence is part of it.
    ["10:25", [["I", 0, 1]], "absent I"],
    // Two absences of the day: the one under way gives the reason.
    ["10:05", [["R", 0, 0], ["M", 1, 1]], "absent R"],
    ["10:25", [["R", 0, 0], ["M", 1, 1]], "free"],
    ["10:45", [["R", 0, 0], ["M", 1, 1]], "absent M"],
    // An absence whose last period has no end time holds in its periods under way.
    ["10:45", [["G", 1, 2]], "absent G"],
    ["11:30", [["G", 1, 2]], "finished"],
    // For the whole day, before the first period and after the last too.
    ["09:30", [["D", null, null]], "absent D"],
    ["11:15", [["D", null, null]], "absent D"],
  ] as const)("at %s Ali absent for %j is in %s", (time, spells, where) => {
    const today = day({ absences: spells.map(([reason, from, to], i) => ({ ...dayAbsence(i + 1, 1, from, to), reason })) });
    const b = boardAt(time, today);
    const cards = {
      inClass: b.inClass.map((e) => e.code),
      free: b.free,
      notStarted: b.notStarted,
      finished: b.finished,
      noLessons: b.noLessons,
      ...Object.fromEntries(b.absent.map((a) => [`absent ${a.reason}`, [a.code]])),
    };
    expect(Object.entries(cards).filter(([, codes]) => codes.includes("AY")).map(([card]) => card)).toEqual([where]);
  });

  // A substitute is in class only during the lessons covered; around them the day, own
  // lessons and covered periods together, places the teacher, and no teacher is in two
  // cards at once.
  it.each([
    // time, teacher, period covered (Banu's own lesson is period 1; Deniz has none on
    // Monday), where the teacher is listed
    ["09:50", "BK", 0, "inClass"],
    ["10:25", "BK", 0, "free"],
    ["11:15", "BK", 0, "finished"],
    // A covered period without an end time leaves the day's end unknown, as an own lesson does.
    ["10:05", "BK", 2, null],
    ["10:05", "DA", 1, "notStarted"],
    ["10:45", "DA", 1, "inClass"],
    ["11:15", "DA", 1, "finished"],
  ])("at %s %s covering period index %s is in %s", (time, code, period, where) => {
    const teacher = PAGES.find((p) => p.code === code)!.id;
    const today = day({ rows: [row({ hour: period, class_label: "9-F", substitute_teacher_id: teacher })] });
    const b = boardAt(time, today);
    const cards = { inClass: b.inClass.map((e) => e.code), free: b.free, notStarted: b.notStarted, finished: b.finished, noLessons: b.noLessons };
    const holding = Object.entries(cards).filter(([, codes]) => codes.includes(code));
    expect(holding.map(([card]) => card)).toEqual(where === null ? [] : [where]);
    if (where === "inClass") expect(b.inClass).toContainEqual({ code, classLabel: "9-F", subject: "Kimya", substitute: true });
  });

  it("takes a block of several periods as covered in each of them", () => {
    const today = day({ rows: [row({ hour: 0, hours: 2, class_label: "9-F", substitute_teacher_id: 4 })] });
    expect(boardAt("10:45", today).inClass).toContainEqual({ code: "DA", classLabel: "9-F", subject: "Kimya", substitute: true });
    expect(boardAt("10:25", today).inClass.map((e) => e.code)).not.toContain("DA");
  });
});

describe("clock times and the missing-times warning", () => {
  it.each([
    ["9:40", 580],
    ["09:40", 580],
    ["23:59", 1439],
    ["24:00", null],
    ["10:60", null],
    ["1040", null],
    ["9.40", null],
    ["", null],
    [null, null],
  ])("%s is %s minutes", (text, minutes) => {
    expect(clockMinutes(text)).toBe(minutes);
  });

  it("warns when a period of today's school hours lacks a time, whatever other days have", () => {
    expect(missingTimes([0, 1], SPANS, 0)).toBe(false);
    expect(missingTimes([0, 1, 2], SPANS, 0)).toBe(true);
    expect(missingTimes([0, 1, 103], SPANS, 0)).toBe(false);
    expect(missingTimes([103], SPANS, 1)).toBe(true);
  });
});

describe("today's duties", () => {
  const input = {
    weekday: 0,
    teachers: [
      { id: 2, code: "BK" },
      { id: 1, code: "AY" },
    ],
    locations: [
      { id: 20, code: "BAH" },
      { id: 10, code: "KAN" },
    ],
    slots: [{ id: 7, name: "Öğle" }],
  };
  const cell = (week: number, teacher_id: number, day: number, duty_location_id: number) => ({ week, teacher_id, day, duty_location_id, time_slot_id: 7 });
  const cells = [cell(0, 1, 0, 10), cell(0, 2, 0, 10), cell(0, 1, 0, 20), cell(1, 1, 0, 20), cell(0, 1, 1, 20), cell(0, 2, 0, 99)];

  it("with a 2-week roster started on a Monday two weeks ago, takes week 0, in teacher then location order", () => {
    const lines = todayDuties({ ...input, date: TODAY, roster: { effective_from: "2026-03-02", cycle_weeks: 2 }, cells });
    expect(lines).toEqual([
      { teacher: "BK", location: "KAN", slot: "Öğle" },
      { teacher: "BK", location: "?", slot: "Öğle" },
      { teacher: "AY", location: "BAH", slot: "Öğle" },
      { teacher: "AY", location: "KAN", slot: "Öğle" },
    ]);
  });

  it("marks the duties of teachers absent today: all day, or only some periods", () => {
    const today = day({ absences: [dayAbsence(1, 1), dayAbsence(2, 2, 0, 1)] });
    const lines = todayDuties({ ...input, date: TODAY, roster: { effective_from: "2026-03-02", cycle_weeks: 2 }, cells, day: today });
    expect(lines.map((l) => [l.teacher, l.location, l.absence ?? null])).toEqual([
      ["BK", "KAN", "periods"],
      ["BK", "?", "periods"],
      ["AY", "BAH", "day"],
      ["AY", "KAN", "day"],
    ]);
    expect(todayDuties({ ...input, date: TODAY, roster: { effective_from: "2026-03-02", cycle_weeks: 2 }, cells, day: day() }).some((l) => l.absence)).toBe(false);
  });

  it("takes week 1 a week later, and nothing without a roster", () => {
    expect(todayDuties({ ...input, date: "2026-03-23", roster: { effective_from: "2026-03-02", cycle_weeks: 2 }, cells })).toEqual([
      { teacher: "AY", location: "BAH", slot: "Öğle" },
    ]);
    expect(todayDuties({ ...input, date: TODAY, roster: null, cells })).toEqual([]);
  });

  it.each([
    // A roster starting on a Wednesday counts from the Monday before it.
    ["2026-03-16", "2026-03-11", 2, 1],
    ["2026-03-15", "2026-03-11", 2, 0],
    ["2026-03-09", "2026-03-11", 2, 0],
    // Before the start the weeks count backwards into the cycle.
    ["2026-03-02", "2026-03-11", 3, 2],
    ["2026-03-30", "2026-03-02", 4, 0],
    ["2026-03-16", "2026-03-02", 1, 0],
    ["2026-03-16", null, 2, 0],
    ["2026-03-16", "2026-02-30", 2, 0],
  ])("on %s with start %s and %s weeks: week %s", (date, start, cycle, week) => {
    expect(dutyWeekOf(date, start, cycle)).toBe(week);
  });
});
