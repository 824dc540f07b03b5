// Which periods of today are over by the clock. The interface tells the native side (which
// never reads the clock): an absence recorded after the day began leaves the lessons its
// teacher had already given as substitute his, and the fill leaves the lessons already
// over to the user.
import { useSchoolPeriodTimes, type SchoolPeriodTime } from "@/lib/api/schoolHours";
import { clockMinutes, minutesOf } from "@/screens/monitor/monitorModel";

// One past the last period: every period of the day is over.
export const ALL_PERIODS_OVER = 100;

export interface PeriodClock {
  // The period in progress or next to begin (0-based); the periods before it are over.
  current: number;
  // Whether the first period has begun.
  began: boolean;
}

// Null while no period has readable times.
export function periodClock(times: readonly SchoolPeriodTime[], now: Date): PeriodClock | null {
  const spans = times
    .map((t) => ({ period: t.period, start: clockMinutes(t.start_time), end: clockMinutes(t.end_time) }))
    .filter((s): s is { period: number; start: number | null; end: number } => s.end !== null)
    .sort((a, b) => a.period - b.period);
  if (spans.length === 0) return null;
  const at = minutesOf(now);
  const open = spans.find((s) => at < s.end);
  return { current: open?.period ?? ALL_PERIODS_OVER, began: open === undefined || open !== spans[0] || (open.start ?? at + 1) <= at };
}

// The clock of today, read at each call of `read`.
export function usePeriodClock(): { read(): PeriodClock | null } {
  const times = useSchoolPeriodTimes().data;
  return { read: () => (times ? periodClock(times, new Date()) : null) };
}

// A block over by the clock when its last period ended before `current`, or it lies
// before today.
export function blockOver(date: string, hour: number, hours: number, today: string, clock: PeriodClock | null): boolean {
  if (date !== today) return date < today;
  return clock !== null && (hour % 100) + Math.max(hours, 1) - 1 < clock.current;
}
