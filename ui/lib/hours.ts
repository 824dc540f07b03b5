// HourCode: day * 100 + period, both from 0 (day 0 is Monday); on screen period 0 is 1.
export const dayOf = (hour: number) => Math.floor(hour / 100);
export const periodOf = (hour: number) => hour % 100;
export const hourCode = (day: number, period: number) => day * 100 + period;

// The school's periods a day: one more than the last period of any of its hours (0 for none).
export const periodCount = (hours: readonly number[]) => hours.reduce((n, h) => Math.max(n, periodOf(h) + 1), 0);

export function sortedHours(hours: Iterable<number>): number[] {
  return [...new Set(hours)].sort((a, b) => a - b);
}

export function sameHours(a: readonly number[], b: readonly number[]): boolean {
  const x = sortedHours(a);
  const y = sortedHours(b);
  return x.length === y.length && x.every((h, i) => h === y[i]);
}

// The rectangle between two cells flipped against the selection at the start of a drag;
// only available cells take part.
export function flipRectangle(
  start: readonly number[],
  from: number,
  to: number,
  available: ReadonlySet<number>,
): number[] {
  const [d0, d1] = [dayOf(from), dayOf(to)].sort((a, b) => a - b);
  const [p0, p1] = [periodOf(from), periodOf(to)].sort((a, b) => a - b);
  const selected = new Set(start);
  for (let d = d0; d <= d1; d++) {
    for (let p = p0; p <= p1; p++) {
      const h = hourCode(d, p);
      if (!available.has(h)) continue;
      if (selected.has(h)) selected.delete(h);
      else selected.add(h);
    }
  }
  return sortedHours(selected);
}

// The days and periods that a grid shows: those of the available hours (or of the value
// when none is available) and of every marked hour.
export function gridAxes(available: readonly number[], value: readonly number[], marks: readonly number[] = []) {
  const base = available.length > 0 ? available : value;
  const all = [...base, ...marks];
  const days = sortedHours(all.map(dayOf));
  const periods = sortedHours(all.map(periodOf));
  return { days, periods };
}
