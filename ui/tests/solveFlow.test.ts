import { describe, expect, it } from "vitest";
import { engineGates, missingLessons, versionAtLeast } from "@/lib/api/solve";
import { readMinutes } from "@/screens/schedules/solve/MinutesInput";
import { clockText, durationText } from "@/screens/schedules/solve/SolveGroup";
import { clearOffHoursLabel } from "@/screens/schedules/solve/PrecheckDialog";
import { offHoursItems, precheckKinds } from "@/screens/schedules/solve/useSolveFlow";
import type { PrecheckIssue } from "@/lib/findings/kinds";
import { makeTexts } from "./texts";

describe("the minutes typed for the solver", () => {
  it.each([
    ["7", 5, 7],
    ["7.6", 5, 8],
    ["7,4", 5, 7],
    ["2", 5, 3],
    ["45", 5, 30],
    ["abc", 9, 9],
    ["", 9, 9],
  ])("%j with %i before gives %i", (text, previous, minutes) => {
    expect(readMinutes(text, previous)).toBe(minutes);
  });
});

describe("the engine's version gates", () => {
  it.each([
    ["1.0.7", "1.0.7", true],
    ["1.0.10", "1.0.7", true],
    ["1.0.6", "1.0.7", false],
    ["1.1", "1.0.11", true],
    ["1.0.x", "1.0.1", false],
    ["2", "1.9.9", true],
  ])("%s at least %s: %s", (version, minimum, answer) => {
    expect(versionAtLeast(version, minimum)).toBe(answer);
  });

  it("offer no partial placement or compaction to an unknown or old engine", () => {
    expect(engineGates(null)).toEqual({ partial: false, softPass: true, compact: false });
    expect(engineGates("1.0.6")).toEqual({ partial: false, softPass: false, compact: false });
    expect(engineGates("1.0.16")).toEqual({ partial: true, softPass: true, compact: true });
  });
});

describe("a partial result's missing lessons", () => {
  it("count the hours outside its blocks, the most missing first, then by lesson", () => {
    const lessons = [
      { class_lesson_id: 5, duration: 4, lesson_hours: [[0, 1]] as [number, number][] },
      { class_lesson_id: 3, duration: 2, lesson_hours: null },
      { class_lesson_id: 2, duration: 3, lesson_hours: [[100, 100]] as [number, number][] },
      { class_lesson_id: 9, duration: 2, lesson_hours: [[200, 201]] as [number, number][] },
    ];
    const result = { status: "partial", stats: { total_hours: 11, placed_hours: 5, unplaced_hours: 6 }, lessons };
    expect(missingLessons(result)).toEqual([
      { class_lesson_id: 2, missing: 2 },
      { class_lesson_id: 3, missing: 2 },
      { class_lesson_id: 5, missing: 2 },
    ]);
  });
});

describe("the pre-check block", () => {
  const lock = (items: { hours: number[]; from_placement: boolean }[]) =>
    ({ kind: "lock_off_class_hours", items: items.map((i, k) => ({ class_id: 1, subject_id: 2, class_lesson_id: 10 + k, ...i })) }) as PrecheckIssue;

  it.each([
    [[{ hours: [6], from_placement: true }], "clearOffHoursPlacementOne"],
    [[{ hours: [6, 7], from_placement: true }], "clearOffHoursPlacements"],
    [[{ hours: [6], from_placement: false }], "clearOffHoursOne"],
    [[{ hours: [6], from_placement: true }, { hours: [7], from_placement: false }], "clearOffHours"],
  ])("%j offers %s", (items, label) => {
    expect(clearOffHoursLabel(lock(items))).toBe(label);
  });

  it("clears every lesson and hour of the finding", () => {
    expect(offHoursItems(lock([{ hours: [6, 7], from_placement: true }, { hours: [106], from_placement: false }]))).toEqual([
      { class_subject_id: 10, hour: 6 },
      { class_subject_id: 10, hour: 7 },
      { class_subject_id: 11, hour: 106 },
    ]);
  });

  it("reports the distinct kinds in order of first appearance, at most 12", () => {
    const kinds = ["no_lessons", "class_capacity", "no_lessons", ...Array.from({ length: 14 }, (_, i) => `k${i}`)];
    const found = precheckKinds(kinds.map((kind) => ({ kind }) as PrecheckIssue));
    expect(found).toHaveLength(12);
    expect(found.slice(0, 3)).toEqual(["no_lessons", "class_capacity", "k0"]);
  });
});

describe("the solve time", () => {
  it.each([
    [0, "0:00"],
    [59_999, "0:59"],
    [61_000, "1:01"],
    [600_000, "10:00"],
  ])("%i ms reads %s", (ms, text) => {
    expect(clockText(ms)).toBe(text);
  });
});

describe("the solve flow's English counts", () => {
  const en = makeTexts("en").t;
  const tr = makeTexts("tr").t;
  it.each([
    ["toasts.solveApplied", { count: 1 }, "Solution applied — 1 lesson hour placed.", "Çözüm uygulandı — 1 ders saati yerleşti."],
    ["toasts.solveApplied", { count: 2 }, "Solution applied — 2 lesson hours placed.", "Çözüm uygulandı — 2 ders saati yerleşti."],
    ["toasts.partialApplied", { count: 1 }, "The lessons that fit were placed — 1 hour.", "Yerleşebilen dersler yerleştirildi — 1 saat."],
    ["schedule.partial.missingItem", { lesson: "5-A Matematik", hours: 1 }, "5-A Matematik — 1 hour", "5-A Matematik — 1 saat"],
    ["schedule.partial.missingItem", { lesson: "5-A Matematik", hours: 2 }, "5-A Matematik — 2 hours", "5-A Matematik — 2 saat"],
    ["schedule.compact.noImprovementBody", { before: 1 }, "The teachers' gaps within the day come to 1 hour; they cannot go lower within the rules and locks.", null],
  ] as const)("%s with %j", (key, values, english, turkish) => {
    expect(en(key as never, values as never)).toBe(english);
    if (turkish) expect(tr(key as never, values as never)).toBe(turkish);
  });

  it("word the soft-hours count by its number", () => {
    expect(en("schedule.audit.softUsedDesc", { count: 1 })).toMatch(/^1 lesson hour went into/);
    expect(en("schedule.audit.softUsedDesc", { count: 3 })).toMatch(/^3 lesson hours went into/);
  });
});

describe("a finished run's time", () => {
  const seconds = (value: string) => `${value} sn`;
  it.each([
    [40, "tr", "0,040 sn"],
    [7, "en", "0.007 sn"],
    [2_340, "tr", "2,3 sn"],
    [2_340, "en", "2.3 sn"],
    [59_900, "tr", "59,9 sn"],
    [61_000, "tr", "1:01"],
  ] as const)("%i ms in %s reads %s", (ms, language, text) => {
    expect(durationText(ms, language, seconds)).toBe(text);
  });
});
