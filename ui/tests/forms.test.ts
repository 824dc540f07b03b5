import { describe, expect, it } from "vitest";
import { hasScreen } from "@/app/screens";
import { nextCell } from "@/components/HourGrid";
import { isTime, normaliseTime } from "@/lib/clockTime";
import { hourCode } from "@/lib/hours";
import { hasTimeProblems, periodTimeProblems } from "@/screens/schoolWeek/schoolWeekModel";

describe("clock times", () => {
  it.each([
    ["08:30", "08:30", true],
    ["8:30", "08:30", true],
    ["830", "08:30", true],
    ["0830", "08:30", true],
    ["8.30", "08:30", true],
    ["23:59", "23:59", true],
    ["24:00", "24:00", false],
    ["12:60", "12:60", false],
    ["8:5", "8:5", false],
    ["01:10 PM", "01:10 PM", false],
  ])("%s is written as %s (a time: %s)", (typed, written, ok) => {
    expect(normaliseTime(typed)).toBe(written);
    expect(isTime(normaliseTime(typed))).toBe(ok);
  });

  it("refuses an end that is not after its start, and a time that is not HH:MM", () => {
    expect(periodTimeProblems({ start: "09:00", end: "08:10" })).toEqual({ end: "endBeforeStart" });
    expect(periodTimeProblems({ start: "09:00", end: "09:00" })).toEqual({ end: "endBeforeStart" });
    expect(periodTimeProblems({ start: "9", end: "" })).toEqual({ start: "timeInvalid" });
    expect(periodTimeProblems({ start: "", end: "08:10" })).toEqual({});
    expect(periodTimeProblems({ start: "08:30", end: "09:10" })).toEqual({});
    // Only the rows shown count: a bad time in a row that is no longer shown is not held against the save.
    expect(hasTimeProblems({ 0: { start: "08:30", end: "09:10" }, 3: { start: "x", end: "" } }, 2)).toBe(false);
    expect(hasTimeProblems({ 1: { start: "10:00", end: "09:00" } }, 2)).toBe(true);
  });
});

describe("the hour grid's arrow keys", () => {
  const days = [0, 1, 2];
  const periods = [0, 1, 2];
  const all = () => true;
  it("move one cell, stop at the edges and pass over cells that take no focus", () => {
    expect(nextCell(days, periods, hourCode(0, 0), [1, 0], all)).toBe(hourCode(1, 0));
    expect(nextCell(days, periods, hourCode(0, 0), [0, 1], all)).toBe(hourCode(0, 1));
    expect(nextCell(days, periods, hourCode(0, 0), [-1, 0], all)).toBeUndefined();
    expect(nextCell(days, periods, hourCode(2, 2), [0, 1], all)).toBeUndefined();
    expect(nextCell(days, periods, hourCode(0, 1), [1, 0], (h) => h !== hourCode(1, 1))).toBe(hourCode(2, 1));
    expect(nextCell(days, periods, hourCode(0, 1), [1, 0], (h) => h === hourCode(0, 1))).toBeUndefined();
  });
});

describe("addresses", () => {
  it("count as built screens only when their screen is there", () => {
    expect(hasScreen("/teachers")).toBe(true);
    expect(hasScreen("/lesson-planning?focus=under")).toBe(true);
    expect(hasScreen("/schedules/4")).toBe(true);
    expect(hasScreen("/duty-schedules/4")).toBe(true);
    expect(hasScreen("/monitor")).toBe(true);
    expect(hasScreen("/puantaj")).toBe(true);
    expect(hasScreen("/no-such-screen")).toBe(false);
    expect(hasScreen("/")).toBe(true);
  });
});
