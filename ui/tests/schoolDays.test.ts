import { describe, expect, it } from "vitest";
import {
  datesBetween,
  dayRuns,
  isRealDay,
  monthCells,
  officialYearToOffer,
  schoolYearMonths,
  schoolYearOf,
  type CalendarDay,
} from "@/lib/schoolDays";
import { nextRange } from "@/screens/days/DateRange";

describe("school days", () => {
  it.each([
    ["2026-03-15", 2025],
    ["2025-09-01", 2025],
    ["2025-08-31", 2024],
    ["2025-12-31", 2025],
  ])("the school year of %s starts in %i", (date, year) => expect(schoolYearOf(date)).toBe(year));

  it("lists September to August", () => {
    const months = schoolYearMonths(2025);
    expect(months[0]).toBe("2025-09");
    expect(months[3]).toBe("2025-12");
    expect(months[4]).toBe("2026-01");
    expect(months[11]).toBe("2026-08");
  });

  it.each([
    ["2025-02-28", true],
    ["2025-02-30", false],
    ["2024-02-29", true],
    ["2025-13-01", false],
    ["20250201", false],
    ["", false],
  ])("%s is a real day: %s", (text, real) => expect(isRealDay(text)).toBe(real));

  it("indents a month by the weekday of its first day", () => {
    // 1 September 2025 is a Monday, 1 February 2026 a Sunday.
    expect(monthCells("2025-09").lead).toBe(0);
    expect(monthCells("2026-02")).toMatchObject({ lead: 6 });
    expect(monthCells("2026-02").dates).toHaveLength(28);
    expect(monthCells("2024-02").dates).toHaveLength(29);
  });

  it("merges adjacent days of the same name and kind only", () => {
    const days: CalendarDay[] = [
      { date: "2026-01-20", name: "Yarıyıl", kind: "school" },
      { date: "2026-01-19", name: "Yarıyıl", kind: "school" },
      { date: "2026-01-22", name: "Yarıyıl", kind: "school" },
      { date: "2026-01-23", name: "Yarıyıl", kind: "official" },
      { date: "2025-12-31", name: "Yılbaşı", kind: "school" },
      { date: "2026-01-01", name: "Yılbaşı", kind: "school" },
    ];
    expect(dayRuns(days).map((r) => [r.from, r.to, r.count, r.kind])).toEqual([
      ["2025-12-31", "2026-01-01", 2, "school"],
      ["2026-01-19", "2026-01-20", 2, "school"],
      ["2026-01-22", "2026-01-22", 1, "school"],
      ["2026-01-23", "2026-01-23", 1, "official"],
    ]);
  });

  it.each([
    [[], 2025],
    [[{ date: "2025-10-29", name: "Cumhuriyet Bayramı", kind: "official" }], 2026],
    [[{ date: "2026-01-01", name: "Yılbaşı", kind: "official" }], 2025],
    [[{ date: "2025-10-29", name: "x", kind: "school" }], 2025],
    [
      [
        { date: "2025-10-29", name: "Cumhuriyet Bayramı", kind: "official" },
        { date: "2026-01-01", name: "Yılbaşı", kind: "official" },
      ],
      null,
    ],
  ] as [CalendarDay[], number | null][])("offers official holidays of the right year", (days, year) =>
    expect(officialYearToOffer(2025, days)).toBe(year),
  );

  it("keeps a range in order when its start moves past its end", () => {
    expect(nextRange({ start: "2026-01-05", end: "2026-01-07" }, { start: "2026-01-09" })).toEqual({
      start: "2026-01-09",
      end: "2026-01-09",
    });
    expect(nextRange({ start: "2026-01-05", end: "2026-01-07" }, { start: "2026-01-06" }).end).toBe("2026-01-07");
    // A half-typed start leaves the end alone.
    expect(nextRange({ start: "2026-01-05", end: "2026-01-07" }, { start: "12.0" }).end).toBe("2026-01-07");
    expect(datesBetween("2026-02-27", "2026-03-02")).toEqual(["2026-02-27", "2026-02-28", "2026-03-01", "2026-03-02"]);
  });
});
