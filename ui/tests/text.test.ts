import { describe, expect, it } from "vitest";
import { compareTr, formatShortDate, lowerTr, todayIso } from "@/lib/text";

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
    expect(formatShortDate("2026-09-14", "tr")).toBe("14 Eylül");
    expect(formatShortDate("2026-09-14", "en")).toBe("September 14");
    expect(formatShortDate("not a date", "tr")).toBe("not a date");
  });
});
