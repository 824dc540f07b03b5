// The roster editor's view of its cells: what each teacher-day of a week holds, the
// counts per teacher and per place, and the selection as teacher-day keys of one week.
import type { DutyAssignment, DutyLock } from "@/lib/api/dutySchedules";

export type CellKey = string;

export const cellKey = (teacherId: number, day: number): CellKey => `${teacherId}:${day}`;

export function parseCellKey(key: CellKey): { teacherId: number; day: number } {
  const [teacherId, day] = key.split(":").map(Number);
  return { teacherId, day };
}

export interface RosterIndex {
  // Per week, the cells of each teacher-day (a teacher-day may hold one cell per slot).
  cells: Map<number, Map<CellKey, DutyAssignment[]>>;
  locks: Map<number, Set<CellKey>>;
  // Duties of each teacher per week and over the cycle.
  perWeek: Map<number, Map<number, number>>;
  perCycle: Map<number, number>;
  usedDays: Set<number>;
}

export function indexRoster(assignments: readonly DutyAssignment[], locks: readonly DutyLock[]): RosterIndex {
  const cells = new Map<number, Map<CellKey, DutyAssignment[]>>();
  const perWeek = new Map<number, Map<number, number>>();
  const perCycle = new Map<number, number>();
  const usedDays = new Set<number>();
  for (const a of assignments) {
    const week = cells.get(a.week) ?? new Map<CellKey, DutyAssignment[]>();
    cells.set(a.week, week);
    const key = cellKey(a.teacher_id, a.day);
    week.set(key, [...(week.get(key) ?? []), a]);
    const counts = perWeek.get(a.week) ?? new Map<number, number>();
    perWeek.set(a.week, counts);
    counts.set(a.teacher_id, (counts.get(a.teacher_id) ?? 0) + 1);
    perCycle.set(a.teacher_id, (perCycle.get(a.teacher_id) ?? 0) + 1);
    usedDays.add(a.day);
  }
  const lockIndex = new Map<number, Set<CellKey>>();
  for (const l of locks) {
    const set = lockIndex.get(l.week) ?? new Set<CellKey>();
    lockIndex.set(l.week, set);
    set.add(cellKey(l.teacher_id, l.day));
    usedDays.add(l.day);
  }
  return { cells, locks: lockIndex, perWeek, perCycle, usedDays };
}

// Per place and day, the duties of the week.
export function locationCounts(index: RosterIndex, week: number): Map<number, Map<number, number>> {
  const out = new Map<number, Map<number, number>>();
  for (const list of index.cells.get(week)?.values() ?? []) {
    for (const a of list) {
      const days = out.get(a.duty_location_id) ?? new Map<number, number>();
      out.set(a.duty_location_id, days);
      days.set(a.day, (days.get(a.day) ?? 0) + 1);
    }
  }
  return out;
}

// What a cycle shrink to `weeks` would delete.
export function shrinkLoss(assignments: readonly DutyAssignment[], locks: readonly DutyLock[], weeks: number) {
  return {
    assignments: assignments.filter((a) => a.week >= weeks).length,
    locks: locks.filter((l) => l.week >= weeks).length,
  };
}

// A day header: all of the day's cells selected → the day leaves the selection, else joins it.
export function toggleDay(selected: ReadonlySet<CellKey>, teacherIds: readonly number[], day: number): Set<CellKey> {
  const keys = teacherIds.map((id) => cellKey(id, day));
  const next = new Set(selected);
  if (keys.length > 0 && keys.every((k) => next.has(k))) for (const k of keys) next.delete(k);
  else for (const k of keys) next.add(k);
  return next;
}
