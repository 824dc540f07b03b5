// Sorting, hour grids, the school-week editor's rules and the small rules of the list screens.
import { describe, expect, it } from "vitest";
import { matchesSearch } from "@/components/list/EntityTable";
import { sharedLessonCount } from "@/lib/api/teachers";
import { flipRectangle, gridAxes, hourCode } from "@/lib/hours";
import { compareNames, distinctSorted, sortByField, sortByName } from "@/lib/sorting";
import { offeredDefaults } from "@/screens/masterData/DefaultSubjectsDialog";
import { institutionChanged } from "@/screens/schoolWeek/InstitutionEditor";
import {
  periodRowCount,
  timesChanged,
  timesFromStored,
  timesToSend,
  weekUniverse,
} from "@/screens/schoolWeek/schoolWeekModel";

describe("name order", () => {
  it("sorts Turkish letters and digit runs by value", () => {
    const names = ["10-A", "9-B", "Çelik", "Ceylan", "Işık", "İnce", "ilk", "Öz", "Ozan", "Şen", "Sarı", "9-A", "Üstün", "Uz"];
    expect(sortByName(names, (n) => n)).toEqual([
      "9-A", "9-B", "10-A", "Ceylan", "Çelik", "Işık", "ilk", "İnce", "Ozan", "Öz", "Sarı", "Şen", "Uz", "Üstün",
    ]);
  });

  it("ignores case, accents and surrounding blanks", () => {
    expect(compareNames("  ali", "ALİ")).toBe(0);
    expect(compareNames("Âdem", "adem")).toBe(0);
  });

  it("puts rows without the field last, ties by name", () => {
    const rows = [
      { name: "Zeki", branch: "Fizik" },
      { name: "Ali", branch: " " },
      { name: "Can", branch: "fizik" },
      { name: "Deniz", branch: "Biyoloji" },
      { name: "Ece", branch: null },
    ];
    expect(sortByField(rows, (r) => r.branch, (r) => r.name).map((r) => r.name)).toEqual(["Deniz", "Can", "Zeki", "Ali", "Ece"]);
  });

  it("gives distinct suggestions in name order", () => {
    expect(distinctSorted([" Tarih", "Fizik", null, "", "Tarih", "Çizim"])).toEqual(["Çizim", "Fizik", "Tarih"]);
  });
});

describe("the table's search", () => {
  it.each([
    ["Işık Yılmaz IŞK", "ışık", "tr", true],
    ["Işık Yılmaz IŞK", "  YILMAZ ", "tr", true],
    ["İpek Şahin", "ipek", "tr", true],
    ["Fen Lab", "kimya", "tr", false],
    ["Anything", "   ", "en", true],
  ] as const)("finds %j for %j in %s", (text, query, lang, found) => {
    expect(matchesSearch(text, query, lang)).toBe(found);
  });
});

describe("the hour grid's drag", () => {
  const all = new Set(Array.from({ length: 7 * 9 }, (_, i) => hourCode(Math.floor(i / 9), i % 9)));

  it("flips exactly the rectangle against the selection at the start", () => {
    const start = [1, 2];
    // Monday period 1 to Wednesday period 3 (shown as 2 and 4): nine cells.
    const after = flipRectangle(start, hourCode(0, 1), hourCode(2, 3), all);
    expect(after).toEqual([3, 101, 102, 103, 201, 202, 203]);
    // Dragging back to the start cell leaves only it flipped.
    expect(flipRectangle(start, hourCode(0, 1), hourCode(0, 1), all)).toEqual([2]);
    // Either direction gives the same rectangle.
    expect(flipRectangle(start, hourCode(2, 3), hourCode(0, 1), all)).toEqual(after);
  });

  it("leaves unavailable cells alone", () => {
    const available = new Set([0, 1, 100]);
    expect(flipRectangle([], 0, 101, available)).toEqual([0, 1, 100]);
  });

  it("shows the days and periods of the available hours and of the marks", () => {
    expect(gridAxes([0, 1, 402], [], [603])).toEqual({ days: [0, 4, 6], periods: [0, 1, 2, 3] });
    expect(gridAxes([], [101], [])).toEqual({ days: [1], periods: [1] });
  });
});

describe("the school-week editor", () => {
  const mondayFour = [0, 1, 2, 3];

  it("shows nine rows and one period-time row per period of the fullest day", () => {
    expect(weekUniverse(mondayFour).filter((h) => Math.floor(h / 100) === 0)).toHaveLength(9);
    expect(periodRowCount(mondayFour)).toBe(4);
    expect(periodRowCount([])).toBe(0);
  });

  it("grows the grid to keep an empty row below the last period", () => {
    expect(weekUniverse([...mondayFour, 9]).filter((h) => Math.floor(h / 100) === 0)).toHaveLength(11);
  });

  it("counts only period rows with a time as a change", () => {
    const stored = [
      { period: 0, start_time: "08:30", end_time: "09:10" },
      { period: 1, start_time: null, end_time: null },
    ];
    const times = timesFromStored(stored);
    expect(timesChanged(times, stored)).toBe(false);
    expect(timesChanged({ ...times, 5: { start: "", end: "" } }, stored)).toBe(false);
    expect(timesChanged({ ...times, 1: { start: "09:20", end: "" } }, stored)).toBe(true);
  });

  it("sends every row with empty times as null", () => {
    expect(timesToSend({ 0: { start: "08:30", end: "" } }, 2)).toEqual([
      { period: 0, start_time: "08:30", end_time: null },
      { period: 1, start_time: null, end_time: null },
    ]);
  });
});

describe("small rules of the screens", () => {
  it("counts a teacher's lessons that other teachers share", () => {
    const links = [
      { teacher_id: 1, class_subject_id: 10 },
      { teacher_id: 2, class_subject_id: 10 },
      { teacher_id: 1, class_subject_id: 11 },
      { teacher_id: 1, class_subject_id: 12 },
      { teacher_id: 3, class_subject_id: 12 },
    ];
    expect(sharedLessonCount(links, 1)).toBe(2);
    expect(sharedLessonCount(links, 2)).toBe(1);
    expect(sharedLessonCount(links, 4)).toBe(0);
  });

  it("counts trimmed differences of the institution only", () => {
    const stored = { name: "Atatürk Lisesi", signer_name: "Ayşe", signer_title: "Müdür" };
    expect(institutionChanged({ ...stored, name: "Atatürk Lisesi   " }, stored)).toBe(false);
    expect(institutionChanged({ ...stored, signer_title: "Müdür Yardımcısı" }, stored)).toBe(true);
    expect(institutionChanged({ name: "", signer_name: "", signer_title: "" }, undefined)).toBe(false);
  });

  it("offers no default subject whose name or code is in use, in Turkish lower case", () => {
    const offered = offeredDefaults([
      { name: "Başka Ad", code: "mat" },
      { name: "türkçe", code: "XYZ" },
    ]);
    expect(offered).not.toContain(0); // Türkçe by name
    expect(offered).not.toContain(2); // Matematik by code
    expect(offered).toContain(1);
  });
});
