// The week of a date within a duty roster's cycle: whole weeks counted from the Monday on
// or before the roster's start to the Monday on or before the date, wrapped into the
// cycle. The native side counts the same way, so a roster's week here is the week its
// substitution days and timesheets read.
import { addDays, isRealDay, weekdayOf } from "./schoolDays";

const DAY_MS = 86_400_000;

function mondayNumber(date: string): number {
  const monday = addDays(date, -weekdayOf(date));
  return Date.UTC(Number(monday.slice(0, 4)), Number(monday.slice(5, 7)) - 1, Number(monday.slice(8, 10))) / DAY_MS;
}

export function dutyWeekOf(date: string, effectiveFrom: string | null | undefined, cycleWeeks: number | null | undefined): number {
  const cycle = cycleWeeks ?? 1;
  if (cycle <= 1 || !isRealDay(effectiveFrom) || !isRealDay(date)) return 0;
  const weeks = Math.floor((mondayNumber(date) - mondayNumber(effectiveFrom)) / 7);
  return ((weeks % cycle) + cycle) % cycle;
}
