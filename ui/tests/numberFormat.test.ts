import { describe, expect, it } from "vitest";
import { formatDecimal } from "@/lib/numberFormat";

describe("decimals in the interface language", () => {
  it.each([
    [5.1, 1, "tr", "5,1"],
    [5.1, 1, "en", "5.1"],
    [10, 1, "tr", "10,0"],
    [0.04, 2, "tr", "0,04"],
    [2.25, 1, "en", "2.3"],
    [1234.5, 1, "tr", "1.234,5"],
    [1234.5, 1, "en", "1,234.5"],
  ] as const)("%d with %d decimals in %s reads %s", (value, digits, language, text) => {
    expect(formatDecimal(value, digits, language)).toBe(text);
  });
});
