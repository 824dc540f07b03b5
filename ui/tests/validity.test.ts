import { describe, expect, it } from "vitest";
import { checkValidity, dayBefore, sortByValidity, validityState, type ValidityRow } from "@/lib/validity";
import { copyName } from "@/screens/schedules/copyName";

const row = (id: number, from: string | null, to: string | null = null): ValidityRow => ({
  id,
  effective_from: from,
  effective_to: to,
});

describe("the state of a row within its list", () => {
  const a = row(1, "2025-09-01");
  const b = row(2, "2026-02-01");
  const bounded = row(3, "2024-09-01", "2025-06-30");
  const draft = row(4, null);
  const list = [a, b, bounded, draft];
  it.each([
    // An open end runs to the day before the next start, then the row is past.
    [a, "2025-12-15", { state: "current", from: "2025-09-01", shownTo: "2026-01-31" }],
    [a, "2026-01-31", { state: "current", from: "2025-09-01", shownTo: "2026-01-31" }],
    [a, "2026-02-01", { state: "past", from: "2025-09-01", shownTo: "2026-01-31" }],
    [b, "2026-01-31", { state: "upcoming", from: "2026-02-01", shownTo: null }],
    [b, "2026-02-01", { state: "current", from: "2026-02-01", shownTo: null }],
    [bounded, "2025-06-30", { state: "current", from: "2024-09-01", shownTo: "2025-06-30" }],
    [bounded, "2025-07-01", { state: "past", from: "2024-09-01", shownTo: "2025-06-30" }],
    [draft, "2025-12-15", { state: "draft", from: null, shownTo: null }],
  ] as const)("%j on %s", (r, today, expected) => {
    expect(validityState(r, list, today)).toEqual(expected);
  });

  it("keeps an end that comes before the next start, and cuts one that reaches past it", () => {
    const early = row(1, "2025-09-01", "2025-12-31");
    const late = row(2, "2025-09-01", "2026-06-30");
    const next = row(3, "2026-02-01");
    expect(validityState(early, [early, next], "2025-10-01").shownTo).toBe("2025-12-31");
    expect(validityState(late, [late, next], "2025-10-01").shownTo).toBe("2026-01-31");
  });

  it.each([
    ["2026-03-01", "2026-02-28"],
    ["2024-03-01", "2024-02-29"],
    ["2026-01-01", "2025-12-31"],
  ])("the day before %s is %s", (iso, before) => {
    expect(dayBefore(iso)).toBe(before);
  });
});

describe("the order of the list", () => {
  it("puts the one in force first, then the upcoming soonest first, the drafts newest first, the past latest first", () => {
    const list = [
      row(1, "2023-09-01"),
      row(2, "2024-09-01"),
      row(3, "2025-09-01"),
      row(4, null),
      row(5, "2026-09-01"),
      row(6, null),
      row(7, "2026-03-01"),
    ];
    const ids = sortByValidity(list, "2025-12-15").map((r) => r.id);
    expect(ids).toEqual([3, 7, 5, 6, 4, 2, 1]);
  });
});

describe("the check of the form's dates", () => {
  const list = [row(1, "2025-09-01", "2026-01-31"), row(2, "2026-09-01"), row(3, null)];
  it.each([
    // [start, end, editing, expected]
    ["", "", null, null],
    ["", "2026-05-01", null, { field: "effective_from", code: "REQUIRED" }],
    ["2026-03-01", "", null, null],
    ["2026-03-01", "2026-02-01", null, { field: "effective_to", code: "ORDER" }],
    ["2026-03-01", "2026-03-01", null, null],
    ["2026-09-01", "", null, { field: "effective_from", code: "OVERLAP" }],
    ["2026-03-01", "2026-09-01", null, { field: "effective_to", code: "OVERLAP" }],
    ["2026-03-01", "2026-08-31", null, null],
    ["2026-01-31", "", null, { field: "effective_from", code: "OVERLAP" }],
    ["2026-02-01", "", null, null],
    // An open-ended earlier row gives way to a later start.
    ["2026-10-01", "", null, null],
    // The row being edited is not compared with itself.
    ["2025-09-01", "2026-01-31", 1, null],
    ["2025-10-01", "2026-09-15", 1, { field: "effective_to", code: "OVERLAP" }],
    ["2025-08-01", "", 3, null],
    ["2025-08-01", "2025-09-01", 3, { field: "effective_to", code: "OVERLAP" }],
  ] as [string, string, number | null, unknown][])("from %j to %j (editing %j)", (start, end, editing, expected) => {
    expect(checkValidity(start, end, list, editing)).toEqual(expected);
  });
});

describe("the name of a copy", () => {
  const long = "x".repeat(100);
  it.each([
    ["Güz", [], "Güz (Kopya)"],
    ["Güz", ["Güz (Kopya)"], "Güz (Kopya 2)"],
    ["Güz", ["Güz (Kopya)", "Güz (Kopya 2)"], "Güz (Kopya 3)"],
    [long, [], `${"x".repeat(92)} (Kopya)`],
    [long, [`${"x".repeat(92)} (Kopya)`], `${"x".repeat(90)} (Kopya 2)`],
  ])("of %j beside %j is %j", (name, existing, expected) => {
    const made = copyName(name, existing, "Kopya");
    expect(made).toBe(expected);
    expect([...made].length).toBeLessThanOrEqual(100);
  });

  it("falls back to the first tail when all 99 are taken", () => {
    const taken = Array.from({ length: 99 }, (_, i) => (i === 0 ? "A (Kopya)" : `A (Kopya ${i + 1})`));
    expect(copyName("A", taken, "Kopya")).toBe("A (Kopya)");
  });
});
