import { describe, expect, it } from "vitest";
import { effectiveSelection, forcedOption, INITIAL_CUSTOM, selectionOf, unlockedMonths, withDependencies, type NewYearOption } from "@/screens/backup/newYearModel";

const chosen = (s: Record<NewYearOption, boolean>) => (Object.keys(s) as NewYearOption[]).filter((o) => s[o]);

describe("what a choice deletes", () => {
  it("checking subjects forces the lessons, both links and the timetables, not the rosters", () => {
    const custom = { ...INITIAL_CUSTOM, schedules: false, subjects: true };
    const forced = (["lessons", "teacher_links", "classroom_links", "schedules", "duty_schedules"] as const).filter((o) => forcedOption(custom, o));
    expect(forced).toEqual(["lessons", "teacher_links", "classroom_links", "schedules"]);
    expect(chosen(withDependencies({ ...custom, subjects: false }))).toEqual(["duty_schedules"]);
  });

  it("teachers force their links, the timetables and the rosters", () => {
    expect(chosen(withDependencies(selectionOf("teachers")))).toEqual(["teachers", "teacher_links", "schedules", "duty_schedules"]);
  });

  it.each([
    ["schedules", ["schedules", "duty_schedules"]],
    ["assignments", ["teacher_links", "classroom_links", "schedules", "duty_schedules"]],
  ] as const)("the preset %s", (preset, expected) => {
    expect(chosen(effectiveSelection(preset, INITIAL_CUSTOM))).toEqual(expected);
  });

  it("all selects all ten; the custom selection starts with the timetables and rosters", () => {
    expect(chosen(effectiveSelection("all", INITIAL_CUSTOM))).toHaveLength(10);
    expect(chosen(effectiveSelection("custom", INITIAL_CUSTOM))).toEqual(["schedules", "duty_schedules"]);
  });
});

const entry = (effective_from: string | null, effective_to: string | null = null) => ({ effective_from, effective_to });

describe("months still to lock", () => {
  const today = "2026-03-16";

  it("a timetable in force since September counts every month up to this one, less the locked", () => {
    expect(unlockedMonths([[entry("2025-09-08")], []], ["2025-10", "2025-12"], today)).toEqual(["2025-09", "2025-11", "2026-01", "2026-02", "2026-03"]);
  });

  it("a timetable that starts next month adds nothing", () => {
    expect(unlockedMonths([[entry("2026-04-01")], []], [], today)).toEqual([]);
  });

  it("an end of 31 March with a later version from 1 February counts only to January", () => {
    expect(unlockedMonths([[entry("2025-11-03", "2026-03-31"), entry("2026-02-01", "2026-02-10")], []], [], today)).toEqual([
      "2025-11",
      "2025-12",
      "2026-01",
      "2026-02",
    ]);
  });

  it("takes each list by itself, and versions without a start not at all", () => {
    expect(unlockedMonths([[entry("2026-01-05", "2026-01-30")], [entry("2025-12-01", "2025-12-31"), entry(null)]], [], today)).toEqual(["2025-12", "2026-01"]);
  });

  it("all months locked gives none", () => {
    expect(unlockedMonths([[entry("2026-02-02")], []], ["2026-02", "2026-03"], today)).toEqual([]);
  });
});
