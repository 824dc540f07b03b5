import { describe, expect, it } from "vitest";
import { formatDateField, parseDateField } from "@/lib/dateText";

describe("a day in a date field", () => {
  it.each([
    ["15.12.2026", "tr", "2026-12-15"],
    ["1.2.2027", "tr", "2027-02-01"],
    ["2026-12-15", "tr", "2026-12-15"],
    ["12/15/2026", "en", "2026-12-15"],
    ["2026-12-15", "en", "2026-12-15"],
    ["12/15/2026", "tr", null],
    ["15.12.2026", "en", null],
    ["31.02.2027", "tr", null],
    ["29.02.2028", "tr", "2028-02-29"],
    ["15.12", "tr", null],
  ] as const)("%s in %s reads as %s", (text, lang, iso) => {
    expect(parseDateField(text, lang)).toBe(iso);
  });

  it("is written in the language's form and read back", () => {
    expect(formatDateField("2026-12-15", "tr")).toBe("15.12.2026");
    expect(formatDateField("2026-12-15", "en")).toBe("12/15/2026");
    expect(parseDateField(formatDateField("2031-01-09", "tr"), "tr")).toBe("2031-01-09");
  });
});
