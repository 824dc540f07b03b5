import { describe, expect, it } from "vitest";
import {
  defaultPattern,
  formatPattern,
  isValidPattern,
  parsePattern,
  patternChoices,
  patternOptions,
  weeklyHoursOf,
} from "@/lib/pattern";

describe("pattern texts", () => {
  it.each([
    ["2+2+1", [2, 2, 1]],
    ["2, 2 + 1", [2, 2, 1]],
    [" 3 ,, 0 + -1 + x + 1.5 + 2", [3, 2]],
    ["", []],
  ])("parses %j", (text, blocks) => {
    expect(parsePattern(text)).toEqual(blocks);
  });

  it.each([
    [5, "2+2+1"],
    [6, "2+2+2"],
    [1, "1"],
    [14, "2+2+2+2+2+2+2"],
    [15, "3+2+2+2+2+2+2"],
    [16, "3+3+2+2+2+2+2"],
    [700, "100+100+100+100+100+100+100"],
    [0, ""],
    [701, ""],
    [2.5, ""],
  ])("gives %d hours the default %j", (hours, text) => {
    expect(defaultPattern(hours)).toBe(text);
  });

  it.each([
    ["5", 5],
    [" 12 ", 12],
    ["0", null],
    ["701", null],
    ["2.5", null],
    ["", null],
    ["abc", null],
  ])("reads the weekly hours %j", (text, hours) => {
    expect(weeklyHoursOf(text)).toBe(hours);
  });

  it("checks a pattern against the hours", () => {
    expect(isValidPattern("3+2", 5)).toBe(true);
    expect(isValidPattern("3+3", 5)).toBe(false);
    expect(isValidPattern("", 5)).toBe(false);
    expect(isValidPattern("2+2+1", null)).toBe(false);
  });
});

describe("pattern options", () => {
  it("lists the ways of writing 5, largest first block first", () => {
    expect(patternOptions(5)).toEqual(["5", "4+1", "3+2", "3+1+1", "2+2+1", "2+1+1+1", "1+1+1+1+1"]);
  });

  it("never uses more than seven blocks and stops at 128", () => {
    const big = patternOptions(40);
    expect(big).toHaveLength(128);
    expect(big[0]).toBe("40");
    expect(big.every((p) => parsePattern(p).length <= 7 && parsePattern(p).reduce((a, b) => a + b) === 40)).toBe(true);
    expect(patternOptions(8)).not.toContain("1+1+1+1+1+1+1+1");
  });

  it("puts a valid current pattern that is no option first", () => {
    // 1+2+2 is not non-increasing, so it is no option of 5; editing keeps it.
    expect(patternChoices("1+2+2", 5)).toEqual(["1+2+2", ...patternOptions(5)]);
    expect(patternChoices("3+2", 5)).toEqual(patternOptions(5));
    expect(patternChoices("3+3", 5)).toEqual(patternOptions(5));
    expect(patternChoices("", null)).toEqual([]);
  });

  it("formats blocks with +", () => {
    expect(formatPattern([2, 2, 1])).toBe("2+2+1");
  });
});
