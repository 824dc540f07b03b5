// Blocked hours as the rules dialog reads them: the rows sorted into maps by scope, the
// own and inherited hours of one scope, which hours the painter may change, and the
// flexibility figures of a teacher or class under its hard hours as painted.
import type { BlockedHourRow, BlockedScopeArgs, FlexibilityRow } from "@/lib/api/scheduleRules";
import { sortedHours } from "@/lib/hours";

export interface BlockedMaps {
  global: number[];
  byClass: Map<number, number[]>;
  bySubject: Map<number, number[]>;
  byTeacher: Map<number, number[]>;
  byClassSubject: Map<string, number[]>;
}

export type BlockedScope =
  | { kind: "global" }
  | { kind: "teacher"; id: number }
  | { kind: "class"; id: number }
  | { kind: "subject"; id: number }
  | { kind: "class_subject"; classId: number; subjectId: number; groupId: number | null };

export const classSubjectKey = (classId: number, subjectId: number, groupId: number | null) => `${classId}:${subjectId}:${groupId ?? ""}`;

function push<K>(map: Map<K, number[]>, key: K, hour: number) {
  const list = map.get(key) ?? [];
  list.push(hour);
  map.set(key, list);
}

function mapsOf(rows: readonly BlockedHourRow[]): BlockedMaps {
  const m: BlockedMaps = { global: [], byClass: new Map(), bySubject: new Map(), byTeacher: new Map(), byClassSubject: new Map() };
  for (const r of rows) {
    if (r.teacher_id != null) push(m.byTeacher, r.teacher_id, r.hour);
    else if (r.class_id != null && r.subject_id != null) push(m.byClassSubject, classSubjectKey(r.class_id, r.subject_id, r.group_id), r.hour);
    else if (r.class_id != null) push(m.byClass, r.class_id, r.hour);
    else if (r.subject_id != null) push(m.bySubject, r.subject_id, r.hour);
    else m.global.push(r.hour);
  }
  return m;
}

export function buildMaps(rows: readonly BlockedHourRow[]) {
  return { all: mapsOf(rows), hard: mapsOf(rows.filter((r) => r.kind === 0)), soft: mapsOf(rows.filter((r) => r.kind === 1)) };
}

export function ownAndInherited(scope: BlockedScope, m: BlockedMaps): { own: number[]; inherited: number[] } {
  switch (scope.kind) {
    case "global":
      return { own: sortedHours(m.global), inherited: [] };
    case "teacher":
      return { own: sortedHours(m.byTeacher.get(scope.id) ?? []), inherited: sortedHours(m.global) };
    case "class":
      return { own: sortedHours(m.byClass.get(scope.id) ?? []), inherited: sortedHours(m.global) };
    case "subject":
      return { own: sortedHours(m.bySubject.get(scope.id) ?? []), inherited: sortedHours(m.global) };
    case "class_subject": {
      const own = m.byClassSubject.get(classSubjectKey(scope.classId, scope.subjectId, scope.groupId)) ?? [];
      const inherited = [
        ...m.global,
        ...(m.byClass.get(scope.classId) ?? []),
        ...(m.bySubject.get(scope.subjectId) ?? []),
        ...(scope.groupId !== null ? (m.byClassSubject.get(classSubjectKey(scope.classId, scope.subjectId, null)) ?? []) : []),
      ];
      return { own: sortedHours(own), inherited: sortedHours(inherited) };
    }
  }
}

export function scopeArgs(scope: BlockedScope): BlockedScopeArgs {
  switch (scope.kind) {
    case "global":
      return { class_id: null, subject_id: null, teacher_id: null, group_id: null };
    case "teacher":
      return { class_id: null, subject_id: null, teacher_id: scope.id, group_id: null };
    case "class":
      return { class_id: scope.id, subject_id: null, teacher_id: null, group_id: null };
    case "subject":
      return { class_id: null, subject_id: scope.id, teacher_id: null, group_id: null };
    case "class_subject":
      return { class_id: scope.classId, subject_id: scope.subjectId, teacher_id: null, group_id: scope.groupId };
  }
}

export type PaintMode = "hard" | "soft";

export interface ScopeHours {
  ownHard: readonly number[];
  ownSoft: readonly number[];
  inheritedHard: readonly number[];
  inheritedSoft: readonly number[];
}

// Hard mode: neither inherited hard nor own soft. Soft mode: neither inherited hard, nor
// inherited soft, nor own hard.
export function paintable(mode: PaintMode, selectable: readonly number[], h: ScopeHours): number[] {
  const ih = new Set(h.inheritedHard);
  const is = new Set(h.inheritedSoft);
  const oh = new Set(h.ownHard);
  const os = new Set(h.ownSoft);
  return selectable.filter((x) => (mode === "hard" ? !ih.has(x) && !os.has(x) : !ih.has(x) && !is.has(x) && !oh.has(x)));
}

export interface Flexibility {
  load: number;
  available: number;
  slack: number;
}

export function flexibility(row: FlexibilityRow, ownHard: readonly number[]): Flexibility {
  const hard = new Set(ownHard);
  const available = row.fixed_hours.length + row.own_hours.filter((h) => !hard.has(h)).length;
  return { load: row.load, available, slack: available - row.load };
}

// The boundaries of the no-split picker: after each period whose next period is also an
// available hour of that day; the stored value is the earlier hour.
export function boundaries(available: readonly number[]): number[] {
  const set = new Set(available);
  return sortedHours(available.filter((h) => set.has(h + 1)));
}
