// The dates the interface works with do not hang on how the engine's locale data write a
// date. The window's engine takes them from the system's ICU, which (Debian 12's ICU 72)
// writes a numeric Canadian English date month first, "12/19/2026", where Chromium writes
// "2026-12-19". Here every locale writes every numeric date month first, and every answer
// built on today must still be the one Chromium gives.
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { formatDateField, longDate, parseDateField } from "@/lib/dateText";
import { isMonth } from "@/lib/api/puantaj";
import { datesBetween, monthCells, schoolYearMonths, schoolYearOf, weekdayOf } from "@/lib/schoolDays";
import { todayIso } from "@/lib/text";
import { checkValidity, validityState } from "@/lib/validity";
import { unlockedMonths } from "@/screens/backup/newYearModel";
import { shiftMonth } from "@/screens/timesheet/puantajModel";

const RealDateTimeFormat = Intl.DateTimeFormat;

// A numeric day, month and year come out as "MM/DD/YYYY" (with the time, if asked, where it
// was); every other form as the real one.
class MonthFirstDateTimeFormat extends RealDateTimeFormat {
  override formatToParts(date?: Date | number): Intl.DateTimeFormatPart[] {
    const parts = super.formatToParts(date);
    const { year, month, day } = this.resolvedOptions();
    const numeric = (v: string | undefined) => v === "numeric" || v === "2-digit";
    if (!numeric(year) || !numeric(month) || !numeric(day)) return parts;
    const isDate = (p: Intl.DateTimeFormatPart) => p.type === "year" || p.type === "month" || p.type === "day";
    const [first, last] = [parts.findIndex(isDate), parts.findLastIndex(isDate)];
    const value = (type: Intl.DateTimeFormatPartTypes) => parts.find((p) => p.type === type)!.value;
    const slash = { type: "literal", value: "/" } as const;
    const monthFirst = [{ type: "month", value: value("month") }, slash, { type: "day", value: value("day") }, slash, { type: "year", value: value("year") }] as const;
    return [...parts.slice(0, first), ...monthFirst, ...parts.slice(last + 1)];
  }
  override format = (date?: Date | number) => this.formatToParts(date).map((p) => p.value).join("");
}

const NUMERIC_DAY = { year: "numeric", month: "numeric", day: "numeric" } as const;

beforeAll(() => {
  vi.stubGlobal("Intl", Object.create(Intl, { DateTimeFormat: { value: MonthFirstDateTimeFormat } }));
  vi.spyOn(Date.prototype, "toLocaleDateString").mockImplementation(function (this: Date, locales, options) {
    return new MonthFirstDateTimeFormat(locales, options ?? NUMERIC_DAY).format(this);
  });
  vi.spyOn(Date.prototype, "toLocaleString").mockImplementation(function (this: Date, locales, options) {
    return new MonthFirstDateTimeFormat(locales, options ?? { ...NUMERIC_DAY, hour: "numeric", minute: "numeric", second: "numeric" }).format(this);
  });
});

afterAll(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

// A walk that pushes more days than a century holds has not stopped: the check fails
// then instead of running on.
function bounded<T>(walk: () => T): T {
  const push = Array.prototype.push;
  let steps = 0;
  Array.prototype.push = function (this: unknown[], ...items: unknown[]) {
    steps += 1;
    if (steps > 40_000) throw new Error("the walk over days does not end");
    return push.apply(this, items);
  };
  try {
    return walk();
  } finally {
    Array.prototype.push = push;
  }
}

// A Saturday morning, local time.
const NOW = new Date(2026, 11, 19, 9, 30);
const entry = (effective_from: string | null, effective_to: string | null = null) => ({ effective_from, effective_to });

describe("the dates built on today under locale data that write the month first", () => {
  it("the fake writes as the window's engine does", () => {
    expect(new Intl.DateTimeFormat("en-CA", { year: "numeric", month: "2-digit", day: "2-digit" }).format(NOW)).toBe("12/19/2026");
    expect(NOW.toLocaleDateString("en-CA")).toBe("12/19/2026");
    expect(NOW.toLocaleString("en-CA")).toMatch(/^12\/19\/2026, 9:30:00/);
  });

  it.each([
    ["today", (today: string) => today, "2026-12-19"],
    // The timesheet opens on this month and steps from it.
    ["the timesheet's month", (today: string) => [isMonth(today.slice(0, 7)), shiftMonth(today.slice(0, 7), 1)], [true, "2027-01"]],
    // The calendar opens on this school year and lays out its every day.
    [
      "the calendar's school year",
      (today: string) => [schoolYearOf(today), schoolYearMonths(schoolYearOf(today)).flatMap((m) => monthCells(m).dates).length],
      [2026, 365],
    ],
    ["the board's weekday", (today: string) => weekdayOf(today), 5],
    ["the substitution desk's heading", (today: string) => longDate(today, "tr"), "19 Aralık 2026 Cumartesi"],
    ["a timetable in force since September", (today: string) => validityState({ id: 1, ...entry("2026-09-01") }, [], today).state, "current"],
    [
      "the new school year's unlocked months",
      (today: string) => unlockedMonths([[entry("2026-09-01")], [entry("2026-08-31", "2026-09-30")]], [], today),
      ["2026-08", "2026-09", "2026-10", "2026-11", "2026-12"],
    ],
    // A new form's start is today, shown in the field's form and taken back from it.
    [
      "a new form's start",
      (today: string) => [
        formatDateField(today, "tr"),
        parseDateField(formatDateField(today, "tr"), "tr"),
        parseDateField(formatDateField(today, "en"), "en"),
        checkValidity(today, "", [], null),
      ],
      ["19.12.2026", "2026-12-19", "2026-12-19", null],
    ],
  ] as const)("%s", (_, read, expected) => {
    expect(bounded(() => read(todayIso(NOW)))).toEqual(expected);
  });
});

describe("a walk over days from a text that names no day", () => {
  it.each<[string, () => unknown]>([
    ["the calendar's months of a year read from no day", () => schoolYearMonths(schoolYearOf("12/19/2026")).map(monthCells)],
    ["the days from no day", () => datesBetween("12/19/2026", "2026-12-31")],
    ["the days up to no day", () => datesBetween("2026-09-01", "12/19/2026")],
    ["the months to lock up to no day", () => unlockedMonths([[entry("2026-09-01")]], [], "12/19/2026")],
  ])("%s stops with an error", (_, walk) => {
    expect(() => bounded(walk)).toThrow(RangeError);
  });
});
