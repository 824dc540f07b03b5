import { describe, expect, it } from "vitest";
import { formatDate, formatDayMonthRange } from "@/lib/dateText";
import { compareTr, lowerTr, todayIso } from "@/lib/text";

describe("Turkish text rules", () => {
  it.each([
    ["I", "ı"],
    ["İSTANBUL", "istanbul"],
    ["IŞIK", "ışık"],
  ])("lower-cases %j as %j", (text, lower) => {
    expect(lowerTr(text)).toBe(lower);
  });

  it("sorts in the Turkish alphabet with digit runs by value", () => {
    const names = ["10-A", "9-A", "Çiğdem", "Cem", "Ünal", "Umut", "İpek", "Ilgın", "Zeynep", "ağaç", "Ahmet"];
    expect([...names].sort(compareTr)).toEqual([
      "9-A",
      "10-A",
      "ağaç",
      "Ahmet",
      "Cem",
      "Çiğdem",
      "Ilgın",
      "İpek",
      "Umut",
      "Ünal",
      "Zeynep",
    ]);
  });

  it("writes today as the local calendar date and shows dates in the interface language", () => {
    expect(todayIso(new Date(2026, 0, 5, 23, 59))).toBe("2026-01-05");
  });

  // Read as calendar days: the first of a month stays the first in every time zone.
  it.each([
    ["2025-09-01", "tr", "dayMonth", "1 Eyl"],
    ["2025-09-01", "tr", "dayMonthYear", "1 Eyl 2025"],
    ["2025-09-01", "tr", "numeric", "01.09.2025"],
    ["2025-09", "tr", "monthYear", "Eylül 2025"],
    ["2025-09-01", "en", "dayMonth", "Sep 1"],
    ["2025-09-01", "en", "dayMonthYear", "Sep 1, 2025"],
    ["2025-09-01", "en", "numeric", "09/01/2025"],
    ["2026-03", "en", "monthYear", "March 2026"],
    ["not a date", "tr", "numeric", "not a date"],
  ] as const)("writes %s in %s as %s: %s", (iso, lang, style, shown) => {
    expect(formatDate(iso, lang, style)).toBe(shown);
  });

  // A week's span: the language's own order of day and month, the month written once.
  it.each([
    ["2026-12-07", "2026-12-07", "tr", "7 Ara"],
    ["2026-12-07", "2026-12-11", "tr", "7–11 Ara"],
    ["2026-11-30", "2026-12-04", "tr", "30 Kas – 4 Ara"],
    ["2026-12-07", "2026-12-07", "en", "Dec 7"],
    ["2026-12-07", "2026-12-11", "en", "Dec 7–11"],
    ["2026-11-30", "2026-12-04", "en", "Nov 30 – Dec 4"],
  ] as const)("writes %s to %s in %s as %s", (first, last, lang, shown) => {
    expect(formatDayMonthRange(first, last, lang)).toBe(shown);
  });
});
