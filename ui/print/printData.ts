// The print data of one timetable version and what every layout reads from it: the days
// and periods a set of entities uses, and the lines a lesson cell prints.
export type EntityType = "class" | "teacher" | "classroom";
export const ENTITY_TYPES: readonly EntityType[] = ["class", "teacher", "classroom"];
export type DocKind = "hand" | "carsaf";

export interface PersonRef {
  id?: number;
  name: string;
  code: string;
}

export interface LessonRef {
  class_name: string;
  subject_name: string;
  subject_code: string;
  group_name: string | null;
  teachers: PersonRef[];
  classrooms?: PersonRef[];
}

export type GridCell =
  | { kind: "off" }
  | { kind: "free" }
  | { kind: "locked_empty" }
  | ({ kind: "assigned"; is_locked?: boolean; parallel: LessonRef[]; conflicts: LessonRef[] } & LessonRef);

export interface PrintEntity {
  id: number;
  name: string;
  code: string;
  cells: Record<string, GridCell>;
}

export interface PrintData {
  schedule_name: string;
  entities: PrintEntity[];
}

export interface DayPeriods {
  day: number;
  periods: number[];
}

// Every day and period at which some entity of the set has a cell that is not "off".
export function daysAndPeriods(entities: readonly PrintEntity[]): DayPeriods[] {
  const byDay = new Map<number, Set<number>>();
  for (const e of entities) {
    for (const [code, cell] of Object.entries(e.cells)) {
      if (cell.kind === "off") continue;
      const hour = Number(code);
      if (!Number.isInteger(hour)) continue;
      const day = Math.floor(hour / 100);
      const periods = byDay.get(day) ?? new Set<number>();
      periods.add(hour % 100);
      byDay.set(day, periods);
    }
  }
  return [...byDay.keys()]
    .sort((a, b) => a - b)
    .map((day) => ({ day, periods: [...(byDay.get(day) ?? [])].sort((a, b) => a - b) }));
}

export function cellAt(entity: PrintEntity, day: number, period: number): GridCell | undefined {
  return entity.cells[String(day * 100 + period)];
}

function lessonLines(lesson: LessonRef, type: EntityType, conflicts: number): string[] {
  let first = lesson.subject_code || lesson.subject_name;
  if (conflicts > 0) first += ` (+${conflicts})`;
  let second =
    type === "class"
      ? lesson.teachers.map((t) => t.code || t.name).join(", ")
      : lesson.class_name;
  const group = lesson.group_name ?? "";
  if (group) {
    if (type === "class") first += ` · ${group}`;
    else second = second ? `${second} · ${group}` : group;
  }
  return [first, second].filter((line) => line !== "");
}

// The lines of each lesson of an assigned cell (the cell's own lesson, then its parallel
// groups); no lessons for any other cell.
export function cellLessons(cell: GridCell | undefined, type: EntityType): string[][] {
  if (!cell || cell.kind !== "assigned") return [];
  const lessons = [cell, ...(cell.parallel ?? [])];
  return lessons.map((l, i) => lessonLines(l, type, i === 0 ? (cell.conflicts ?? []).length : 0));
}

// All lines of a cell, its lessons one after the other.
export function cellLines(cell: GridCell | undefined, type: EntityType): string[] {
  return cellLessons(cell, type).flat();
}

export function assignedCount(entity: PrintEntity): number {
  return Object.values(entity.cells).filter((c) => c.kind === "assigned").length;
}
