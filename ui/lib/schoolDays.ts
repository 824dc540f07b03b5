// Calendar arithmetic of the school's days, on "YYYY-MM-DD" strings read as UTC calendar
// days so that no time zone moves a date.
const pad = (n: number, width = 2) => String(n).padStart(width, "0");

function utc(iso: string): Date {
  return new Date(Date.UTC(Number(iso.slice(0, 4)), Number(iso.slice(5, 7)) - 1, Number(iso.slice(8, 10))));
}

function iso(d: Date): string {
  return `${pad(d.getUTCFullYear(), 4)}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}`;
}

// True for a stored-form date that names a real day (2025-02-30 does not).
export function isRealDay(text: string | null | undefined): text is string {
  if (!text || !/^\d{4}-\d{2}-\d{2}$/.test(text)) return false;
  return iso(utc(text)) === text;
}

export function addDays(date: string, days: number): string {
  const d = utc(date);
  d.setUTCDate(d.getUTCDate() + days);
  return iso(d);
}

// 0 is Monday.
export function weekdayOf(date: string): number {
  return (utc(date).getUTCDay() + 6) % 7;
}

// A text that names no day stops here, and the page shows its error: a walk over days from
// it would never reach its end (each step from an invalid date is invalid again), and a
// count of months up to it would answer wrongly without a word.
export function mustBeDay(text: string): string {
  if (!isRealDay(text)) throw new RangeError(`not a calendar day: ${JSON.stringify(text)}`);
  return text;
}

// Every date from `from` to `to`, both included; none when `to` is before `from`.
export function datesBetween(from: string, to: string): string[] {
  mustBeDay(from);
  mustBeDay(to);
  const out: string[] = [];
  for (let d = from; d <= to; d = addDays(d, 1)) out.push(d);
  return out;
}

// A school year runs from September to August and is named by the year it starts in.
export function schoolYearOf(date: string): number {
  const year = Number(date.slice(0, 4));
  return Number(date.slice(5, 7)) >= 9 ? year : year - 1;
}

export function schoolYearRange(year: number): { from: string; to: string } {
  return { from: `${pad(year, 4)}-09-01`, to: `${pad(year + 1, 4)}-08-31` };
}

// The twelve months of a school year as "YYYY-MM", September first.
export function schoolYearMonths(year: number): string[] {
  return Array.from({ length: 12 }, (_, i) => {
    const m = (8 + i) % 12;
    return `${pad(year + (i >= 4 ? 1 : 0), 4)}-${pad(m + 1)}`;
  });
}

// The dates of a month ("YYYY-MM") and how many empty cells precede the first in a week
// starting on Monday.
export function monthCells(month: string): { lead: number; dates: string[] } {
  const first = `${month}-01`;
  const next = utc(first);
  next.setUTCMonth(next.getUTCMonth() + 1, 0);
  return { lead: weekdayOf(first), dates: datesBetween(first, iso(next)) };
}

export type DayKind = "official" | "school";

export interface CalendarDay {
  date: string;
  name: string;
  kind: DayKind;
}

export interface DayRun {
  from: string;
  to: string;
  name: string;
  kind: DayKind;
  count: number;
}

// Consecutive dates with the same name and kind, merged.
export function dayRuns(days: readonly CalendarDay[]): DayRun[] {
  const runs: DayRun[] = [];
  for (const day of [...days].sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0))) {
    const last = runs[runs.length - 1];
    if (last && last.name === day.name && last.kind === day.kind && addDays(last.to, 1) === day.date) {
      last.to = day.date;
      last.count += 1;
    } else runs.push({ from: day.date, to: day.date, name: day.name, kind: day.kind, count: 1 });
  }
  return runs;
}

// The calendar year whose official holidays are still to add: the first of the school
// year's two that has none; null when both have some.
export function officialYearToOffer(year: number, days: readonly CalendarDay[]): number | null {
  const has = (y: number) => days.some((d) => d.kind === "official" && d.date.startsWith(`${pad(y, 4)}-`));
  if (!has(year)) return year;
  if (!has(year + 1)) return year + 1;
  return null;
}
