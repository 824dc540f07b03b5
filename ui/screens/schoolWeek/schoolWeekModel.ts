// The school-week editor's rules, apart from its screen: the grid's universe, the rows of
// period times, what counts as a change and what is sent.
import type { SchoolPeriodTime } from "@/lib/api/schoolHours";
import { isTime } from "@/lib/clockTime";
import { dayOf, hourCode, periodOf, sameHours } from "@/lib/hours";

export type PeriodTimes = Record<number, { start: string; end: string }>;

const MIN_ROWS = 9;

// Days 0-6 and periods 0..R-1, R the larger of 9 and the last selected period + 2: always
// one empty row below the last used period.
export function weekUniverse(selected: readonly number[]): number[] {
  const last = selected.length > 0 ? Math.max(...selected.map(periodOf)) : -1;
  const rows = Math.max(MIN_ROWS, last + 2);
  const out: number[] = [];
  for (let d = 0; d < 7; d++) for (let p = 0; p < rows; p++) out.push(hourCode(d, p));
  return out;
}

// One row per period index up to the largest number of hours on any one day.
export function periodRowCount(selected: readonly number[]): number {
  const perDay = new Map<number, number>();
  for (const h of selected) perDay.set(dayOf(h), (perDay.get(dayOf(h)) ?? 0) + 1);
  return Math.max(0, ...perDay.values());
}

export function timesFromStored(stored: readonly SchoolPeriodTime[]): PeriodTimes {
  const out: PeriodTimes = {};
  for (const t of stored) out[t.period] = { start: t.start_time ?? "", end: t.end_time ?? "" };
  return out;
}

// Only rows with a start or an end count, ordered by period.
function meaningful(times: PeriodTimes): string {
  return JSON.stringify(
    Object.entries(times)
      .map(([p, v]) => [Number(p), v.start, v.end] as const)
      .filter(([, s, e]) => s !== "" || e !== "")
      .sort((a, b) => a[0] - b[0]),
  );
}

export function timesChanged(times: PeriodTimes, stored: readonly SchoolPeriodTime[]): boolean {
  return meaningful(times) !== meaningful(timesFromStored(stored));
}

export function hoursChanged(selected: readonly number[], stored: readonly number[]): boolean {
  return !sameHours(selected, stored);
}

// Every period-time row is sent; an empty time goes as null.
export function timesToSend(times: PeriodTimes, rows: number): SchoolPeriodTime[] {
  return Array.from({ length: rows }, (_, period) => ({
    period,
    start_time: times[period]?.start ? times[period].start : null,
    end_time: times[period]?.end ? times[period].end : null,
  }));
}

export type TimeProblem = "timeInvalid" | "endBeforeStart";

// What is wrong with a period's times, per side: a time that is not "HH:MM", or an end
// that is not after its start. An empty time is allowed.
export function periodTimeProblems(row: { start: string; end: string }): { start?: TimeProblem; end?: TimeProblem } {
  const out: { start?: TimeProblem; end?: TimeProblem } = {};
  if (row.start !== "" && !isTime(row.start)) out.start = "timeInvalid";
  if (row.end !== "" && !isTime(row.end)) out.end = "timeInvalid";
  if (!out.start && !out.end && row.start !== "" && row.end !== "" && row.end <= row.start) out.end = "endBeforeStart";
  return out;
}

// True when any period row that is shown has a refused time.
export function hasTimeProblems(times: PeriodTimes, rows: number): boolean {
  return Array.from({ length: rows }, (_, p) => periodTimeProblems(times[p] ?? { start: "", end: "" })).some(
    (x) => x.start !== undefined || x.end !== undefined,
  );
}
