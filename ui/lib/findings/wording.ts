// What both sentence builders share: names of ids, lesson labels, hours and hour ranges,
// and the two list forms. Every text comes from the catalogue through `t`.
import { dayOf, periodOf, sortedHours } from "../hours";
import { compareTr } from "../text";
import type { FindingFields } from "./kinds";

export interface LessonRef {
  class_id: number;
  subject_id: number;
  group: string | null; // the name of its division group
}

// The master data a sentence needs: id → name (names, not codes).
export interface NameBook {
  teachers: ReadonlyMap<number, string>;
  classes: ReadonlyMap<number, string>;
  classrooms: ReadonlyMap<number, string>;
  subjects: ReadonlyMap<number, string>;
  lessons: ReadonlyMap<number, LessonRef>;
}

export type Translate = (key: string, values?: Record<string, unknown>) => string;

export interface Wording {
  t: Translate;
  has(key: string): boolean; // whether the catalogue holds the key
  book: NameBook;
  days: { long: readonly string[]; short: readonly string[] };
}

// ---- readers of a finding's fields ---------------------------------------------------

export function num(f: FindingFields, field: string): number {
  const v = f[field];
  return typeof v === "number" ? v : 0;
}

export function optNum(f: FindingFields, field: string): number | null {
  const v = f[field];
  return typeof v === "number" ? v : null;
}

export function flag(f: FindingFields, field: string): boolean {
  return f[field] === true;
}

export function word(f: FindingFields, field: string): string {
  const v = f[field];
  return typeof v === "string" ? v : "";
}

export function ids(f: FindingFields, field: string): number[] {
  const v = f[field];
  return Array.isArray(v) ? v.filter((x): x is number => typeof x === "number") : [];
}

export function rows(f: FindingFields, field: string): FindingFields[] {
  const v = f[field];
  return Array.isArray(v) ? v.filter((x): x is FindingFields => typeof x === "object" && x !== null) : [];
}

// ---- names ---------------------------------------------------------------------------

function named(map: ReadonlyMap<number, string>, id: number | null): string {
  if (id === null) return "";
  return map.get(id) ?? `#${id}`;
}

export function namer(book: NameBook) {
  return {
    teacher: (id: number | null) => named(book.teachers, id),
    klass: (id: number | null) => named(book.classes, id),
    classroom: (id: number | null) => named(book.classrooms, id),
    subject: (id: number | null) => named(book.subjects, id),
    // "5-A Matematik (Grup 1)"
    lesson(id: number): string {
      const l = book.lessons.get(id);
      if (!l) return `#${id}`;
      const base = `${named(book.classes, l.class_id)} ${named(book.subjects, l.subject_id)}`.trim();
      return l.group ? `${base} (${l.group})` : base;
    },
    // "Matematik (Grup 1)"
    shortLesson(id: number): string {
      const l = book.lessons.get(id);
      if (!l) return `#${id}`;
      const base = named(book.subjects, l.subject_id);
      return l.group ? `${base} (${l.group})` : base;
    },
  };
}

// ---- hours ---------------------------------------------------------------------------

export function longDay(w: Wording, day: number): string {
  return w.days.long[day] ?? `#${day}`;
}

// "Pazartesi 3"; the texts add ". saat" themselves.
export function hourText(w: Wording, hour: number): string {
  return `${longDay(w, dayOf(hour))} ${periodOf(hour) + 1}`;
}

// "Pzt 1–3, 5, Sal 2": the distinct hours by day, runs of periods (1-based) per day.
export function hourRanges(w: Wording, hours: readonly number[]): string {
  const byDay = new Map<number, number[]>();
  for (const h of sortedHours(hours)) {
    const list = byDay.get(dayOf(h)) ?? [];
    list.push(periodOf(h) + 1);
    byDay.set(dayOf(h), list);
  }
  const parts: string[] = [];
  for (const [day, periods] of byDay) {
    const runs: string[] = [];
    let start = periods[0];
    let last = periods[0];
    const close = () => runs.push(start === last ? String(start) : `${start}–${last}`);
    for (const p of periods.slice(1)) {
      if (p === last + 1) last = p;
      else {
        close();
        start = p;
        last = p;
      }
    }
    close();
    parts.push(`${w.days.short[day] ?? `#${day}`} ${runs.join(", ")}`);
  }
  return parts.join(", ");
}

// ---- lists ---------------------------------------------------------------------------

// "a, b ve c"
export function andList(w: Wording, items: readonly string[]): string {
  if (items.length <= 1) return items[0] ?? "";
  return `${items.slice(0, -1).join(", ")} ${w.t("schedule.precheck.finding.and")} ${items[items.length - 1]}`;
}

// More than 5 items: the first 4 joined with ", " and the rest counted (the caller uses
// its key's "_more" form); else the and-list.
export function shortList(w: Wording, items: readonly string[]): { list: string; rest: number; cut: boolean } {
  if (items.length > 5) return { list: items.slice(0, 4).join(", "), rest: items.length - 4, cut: true };
  return { list: andList(w, items), rest: 0, cut: false };
}

export function distinct<T>(items: readonly T[]): T[] {
  return [...new Set(items)];
}

// Distinct class names in the interface's natural order.
export function classNames(w: Wording, classIds: readonly number[]): string[] {
  return distinct(classIds.map(namer(w.book).klass)).sort(compareTr);
}

// The sentence of one key of the pre-check family.
export function pre(w: Wording, key: string, values?: Record<string, unknown>): string {
  return w.t(`schedule.precheck.finding.${key}`, values);
}

// The text of `key` when the catalogue has it, else `fallback` ("min_gap_each_12" → "12").
export function preOr(w: Wording, key: string, fallback: string): string {
  return w.has(`schedule.precheck.finding.${key}`) ? pre(w, key) : fallback;
}
