import { describe, expect, it } from "vitest";
import {
  dateTextFinished,
  formatClock,
  formatDate,
  formatDateField,
  formatDateTime,
  formatDayMonth,
  formatMomentDay,
  parseDateField,
  shortDay,
} from "@/lib/dateText";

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

describe("a day written short, as the language writes it", () => {
  it.each([
    ["2026-12-24", "tr", "24.12", "24.12 Per"],
    ["2026-12-24", "en", "12/24", "Thu, 12/24"],
    ["2027-01-04", "tr", "04.01", "04.01 Pzt"],
    ["2027-01-04", "en", "01/04", "Mon, 01/04"],
  ] as const)("%s in %s: %s, %s", (iso, lang, dayMonth, withWeekday) => {
    expect(formatDayMonth(iso, lang)).toBe(dayMonth);
    expect(shortDay(iso, lang)).toBe(withWeekday);
  });
});

describe("a typed day written out", () => {
  // Finished: what it says of itself is for saying; anything else is still being typed.
  it.each([
    ["31.02.2027", true],
    ["24.12.2026", true],
    ["12/24/2026", true],
    ["2026-12-24", true],
    ["31.02.20277", true],
    ["1.2.3.4", true],
    ["31.02.202", false],
    ["31.02.", false],
    ["31", false],
    ["2026-12-2", false],
    ["", false],
    ["  ", false],
  ])("%j: %s", (text, finished) => expect(dateTextFinished(text)).toBe(finished));
});

// One way of writing per language wherever a date shows: the numeric day of the fields,
// the backup list's moments, the timesheet's lock and the dialogs' days agree, made from
// the date's parts (local time for a moment).
describe("the dates and times the interface shows", () => {
  const moment = new Date(2026, 11, 25, 23, 46);
  it.each([
    ["tr", "25.12.2026", /^25\.12\.2026 23:46$/, "25.12", "25.12 Cum", "25 Aralık 2026", "Aralık 2026"],
    ["en", "12/25/2026", /^12\/25\/2026, 11:46\sPM$/, "12/25", "Fri, 12/25", "December 25, 2026", "December 2026"],
  ] as const)("in %s", (lang, numeric, stamp, dayMonth, short, named, month) => {
    expect(formatDateField("2026-12-25", lang)).toBe(numeric);
    expect(formatDate("2026-12-25", lang, "numeric")).toBe(numeric);
    expect(formatMomentDay(moment, lang, "numeric")).toBe(numeric);
    expect(formatDateTime(moment.toISOString(), lang)).toMatch(stamp);
    expect(formatDayMonth("2026-12-25", lang)).toBe(dayMonth);
    expect(shortDay("2026-12-25", lang)).toBe(short);
    expect(formatDate("2026-12-25", lang, "dayMonthNameYear")).toBe(named);
    expect(formatDate("2026-12", lang, "monthYear")).toBe(month);
  });

  it.each([
    [new Date(2026, 2, 16, 8, 5), "tr", /^08:05$/],
    [new Date(2026, 2, 16, 0, 0), "tr", /^00:00$/],
    [new Date(2026, 2, 16, 13, 40), "en", /^01:40\sPM$/],
    ["not a moment", "en", /^$/],
  ] as const)("writes the clock of %s in %s", (at, lang, shown) => expect(formatClock(at, lang)).toMatch(shown));

  it("leaves a text that is no moment as it came", () => expect(formatDateTime("soon", "en")).toBe("soon"));
});
