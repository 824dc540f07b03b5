// The weeks of a duty roster's cycle on the calendar. The week of a date is the native
// side's rule (the same the substitution desk and the timesheet use): whole weeks from the
// Monday of the roster's start to the Monday of the date, around the cycle; a cycle of one
// week, or a roster without a start, is always week 0.
import { addDays, isRealDay, weekdayOf } from "./schoolDays";

const mondayOf = (date: string) => addDays(date, -weekdayOf(date));

function daysBetween(from: string, to: string): number {
  const utc = (d: string) => Date.UTC(Number(d.slice(0, 4)), Number(d.slice(5, 7)) - 1, Number(d.slice(8, 10)));
  return Math.round((utc(to) - utc(from)) / 86_400_000);
}

export function cycleWeekOf(start: string | null, cycleWeeks: number, date: string): number {
  if (cycleWeeks <= 1 || !isRealDay(start) || !isRealDay(date)) return 0;
  const weeks = Math.floor(daysBetween(mondayOf(start), mondayOf(date)) / 7);
  return ((weeks % cycleWeeks) + cycleWeeks) % cycleWeeks;
}

export interface RosterRange {
  effective_from: string | null;
  effective_to: string | null;
  cycle_weeks: number;
}

export interface WeekTab {
  week: number;
  // The school days of that week on the calendar; none for a roster without a start.
  first: string | null;
  last: string | null;
  current: boolean;
}

// The tabs of a multi-week roster (none for a one-week cycle). The reference date is today
// held inside the roster's range; the current week is that date's, or none when today lies
// outside the range. `days` are the roster's weekdays, sorted.
export function weekTabs(roster: RosterRange, today: string, days: readonly number[]): WeekTab[] {
  const cycle = roster.cycle_weeks;
  if (cycle <= 1) return [];
  const start = isRealDay(roster.effective_from) ? roster.effective_from : null;
  const end = isRealDay(roster.effective_to) ? roster.effective_to : null;
  let reference = today;
  if (start && reference < start) reference = start;
  if (end && reference > end) reference = end;
  const inside = (!start || today >= start) && (!end || today <= end);
  const referenceWeek = cycleWeekOf(start, cycle, reference);
  const current = start && inside ? referenceWeek : null;
  const referenceMonday = mondayOf(reference);
  return Array.from({ length: cycle }, (_, week) => {
    const monday = addDays(referenceMonday, 7 * (week - referenceWeek));
    const dated = start !== null && days.length > 0;
    return {
      week,
      first: dated ? addDays(monday, days[0]) : null,
      last: dated ? addDays(monday, days[days.length - 1]) : null,
      current: current === week,
    };
  });
}

// The week the editor opens on: the current one, else the first.
export function initialWeek(tabs: readonly WeekTab[]): number {
  return tabs.find((t) => t.current)?.week ?? 0;
}

// The roster's days: the school's days, with every day that holds a cell or a lock; Monday
// to Friday when none is known.
export function rosterDays(schoolHours: readonly number[], used: Iterable<number>): number[] {
  const days = new Set(schoolHours.map((h) => Math.floor(h / 100)));
  for (const d of used) days.add(d);
  const sorted = [...days].filter((d) => d >= 0 && d <= 6).sort((a, b) => a - b);
  return sorted.length > 0 ? sorted : [0, 1, 2, 3, 4];
}
