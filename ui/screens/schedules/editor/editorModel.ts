// The editor's figures, worked out from the master data and the placed hours alone: which
// lessons an entity has, how many of their hours are placed, the lesson list with its
// sets of co-taught lessons, the totals, the weekly hours of each entity, and the colour
// of each subject. Pure functions; the screen only shows what they return.
import { computeClassLoad, divisionMapOf, effectiveHours, type LoadItem } from "@/lib/classLoad";
import type { SchoolClass } from "@/lib/api/classes";
import type { ClassDivision, ClassSubject, ClassroomClassSubject, LessonGroup } from "@/lib/api/lessons";
import type { EntityKind, ScheduleAssignment } from "@/lib/api/scheduleGrid";
import type { Subject } from "@/lib/api/subjects";
import type { TeacherClassSubject } from "@/lib/api/teachers";
import { compareTr } from "@/lib/text";
import { SHEET_ZOOM_STEPS } from "@/lib/prefs";

export interface EditorData {
  classes: readonly SchoolClass[];
  subjects: readonly Subject[];
  classSubjects: readonly ClassSubject[];
  teacherLinks: readonly TeacherClassSubject[];
  classroomLinks: readonly ClassroomClassSubject[];
  lessonGroups: readonly LessonGroup[];
  divisions: readonly ClassDivision[];
  schoolHours: readonly number[];
}

export interface EditorLesson {
  classSubjectId: number;
  classSubjectIds: number[];
  subjectId: number;
  subjectName: string;
  subjectCode: string;
  className: string;
  isGroup: boolean;
  groupName: string | null;
  placed: number;
  needed: number;
}

export function lessonsOf(kind: EntityKind, id: number, data: EditorData): ClassSubject[] {
  if (kind === "class") return data.classSubjects.filter((l) => l.class_id === id);
  const links = kind === "teacher" ? data.teacherLinks.filter((l) => l.teacher_id === id) : data.classroomLinks.filter((l) => l.classroom_id === id);
  const ids = new Set(links.map((l) => l.class_subject_id));
  return data.classSubjects.filter((l) => ids.has(l.id));
}

// Placed hours per lesson: distinct, at school hours and, when the class is known, at its
// hours; a placement left outside them does not count.
export function placedHours(assignments: readonly ScheduleAssignment[], data: EditorData): Map<number, Set<number>> {
  const school = new Set(data.schoolHours);
  const classHours = new Map(data.classes.map((c) => [c.id, new Set(c.hours)]));
  const classOf = new Map(data.classSubjects.map((l) => [l.id, l.class_id]));
  const out = new Map<number, Set<number>>();
  for (const a of assignments) {
    if (!school.has(a.hour)) continue;
    const cls = classOf.get(a.class_subject_id);
    const hours = cls === undefined ? undefined : classHours.get(cls);
    if (hours && !hours.has(a.hour)) continue;
    const set = out.get(a.class_subject_id) ?? new Set<number>();
    set.add(a.hour);
    out.set(a.class_subject_id, set);
  }
  return out;
}

const neededOf = (lesson: ClassSubject, subjects: ReadonlyMap<number, Subject>) =>
  lesson.weekly_hours ?? subjects.get(lesson.subject_id)?.weekly_hours ?? 0;

export function groupNames(divisions: readonly ClassDivision[]): Map<number, string> {
  return new Map(divisions.flatMap((d) => d.groups.map((g) => [g.id, g.name] as const)));
}

// The lookups by id over one set of master data, made once per set: the figures of every
// entity of a large school read them hundreds of times, and rebuilding them per entity
// made the overview's first draw grow with the square of the school's size.
interface Lookups {
  subjects: Map<number, Subject>;
  subjectIndex: Map<number, number>;
  classIndex: Map<number, number>;
  className: Map<number, string>;
  groupOfLesson: Map<number, LessonGroup>;
  byId: Map<number, ClassSubject>;
  groups: Map<number, string>;
  teachersOf: Map<number, number[]>;
  roomsOf: Map<number, number[]>;
}

const lookupCache = new WeakMap<EditorData, Lookups>();

function lookupsOf(data: EditorData): Lookups {
  const cached = lookupCache.get(data);
  if (cached) return cached;
  const groupOfLesson = new Map<number, LessonGroup>();
  for (const g of data.lessonGroups) for (const id of g.class_subject_ids) groupOfLesson.set(id, g);
  const listed = <T>(links: readonly T[], key: (l: T) => number, value: (l: T) => number) => {
    const out = new Map<number, number[]>();
    for (const l of links) {
      const list = out.get(key(l));
      if (list) list.push(value(l));
      else out.set(key(l), [value(l)]);
    }
    return out;
  };
  const made: Lookups = {
    subjects: new Map(data.subjects.map((s) => [s.id, s])),
    subjectIndex: new Map(data.subjects.map((s, i) => [s.id, i])),
    classIndex: new Map(data.classes.map((c, i) => [c.id, i])),
    className: new Map(data.classes.map((c) => [c.id, c.name])),
    groupOfLesson,
    byId: new Map(data.classSubjects.map((l) => [l.id, l])),
    groups: groupNames(data.divisions),
    teachersOf: listed(data.teacherLinks, (l) => l.class_subject_id, (l) => l.teacher_id),
    roomsOf: listed(data.classroomLinks, (l) => l.class_subject_id, (l) => l.classroom_id),
  };
  lookupCache.set(data, made);
  return made;
}

export function editorLessons(lessons: readonly ClassSubject[], data: EditorData, placed: ReadonlyMap<number, Set<number>>): EditorLesson[] {
  const lookups = lookupsOf(data);
  const { subjects, subjectIndex, classIndex, className, groupOfLesson, byId, groups } = lookups;
  const sets = new Map<string, ClassSubject[]>();
  for (const l of lessons) {
    const g = groupOfLesson.get(l.id);
    const key = g ? `g${g.id}` : `l${l.id}`;
    if (!sets.has(key)) {
      const members = g ? g.class_subject_ids.map((id) => byId.get(id)).filter((x): x is ClassSubject => !!x) : [l];
      sets.set(key, members.length > 0 ? members : [l]);
    }
  }
  const rows = [...sets.values()].map((members) => {
    const rep = members.reduce((a, b) => (b.id < a.id ? b : a));
    const hours = new Set<number>();
    for (const m of members) for (const h of placed.get(m.id) ?? []) hours.add(h);
    const subject = subjects.get(rep.subject_id);
    const classIds = inClassOrder(members.map((m) => m.class_id), lookups);
    return {
      classSubjectId: rep.id,
      classSubjectIds: members.map((m) => m.id).sort((a, b) => a - b),
      subjectId: rep.subject_id,
      subjectName: subject?.name ?? "?",
      subjectCode: subject?.code ?? "?",
      className: classIds.map((c) => className.get(c) ?? `#${c}`).join(" · "),
      isGroup: members.length > 1,
      groupName: rep.group_id !== null ? (groups.get(rep.group_id) ?? null) : null,
      placed: hours.size,
      needed: neededOf(rep, subjects),
      firstClass: classIndex.get(classIds[0]) ?? 1e9,
    };
  });
  rows.sort(
    (a, b) =>
      (subjectIndex.get(a.subjectId) ?? 1e9) - (subjectIndex.get(b.subjectId) ?? 1e9) ||
      a.firstClass - b.firstClass ||
      compareTr(a.groupName ?? "", b.groupName ?? ""),
  );
  return rows.map(({ firstClass: _, ...row }) => row);
}

// The classes of a lesson's lesson group, by the class list's order (then by name): the
// sheet names a shared lesson by them, since one row does not show where else it sits.
// Empty for a lesson outside any group.
export function groupClassNames(classSubjectId: number, data: EditorData): string[] {
  const lookups = lookupsOf(data);
  const group = lookups.groupOfLesson.get(classSubjectId);
  if (!group) return [];
  const classIds = group.class_subject_ids.flatMap((id) => lookups.byId.get(id)?.class_id ?? []);
  return inClassOrder(classIds, lookups).map((c) => lookups.className.get(c) ?? `#${c}`);
}

// Distinct class ids by the class list's order, then by name.
function inClassOrder(classIds: readonly number[], { classIndex, className }: Lookups): number[] {
  const nameOf = (c: number) => className.get(c) ?? `#${c}`;
  return [...new Set(classIds)].sort((a, b) => (classIndex.get(a) ?? 1e9) - (classIndex.get(b) ?? 1e9) || compareTr(nameOf(a), nameOf(b)));
}

export interface Totals {
  placed: number;
  unplaced: number;
}

// Every lesson of the version counted by itself.
export function totals(data: EditorData, placed: ReadonlyMap<number, Set<number>>): Totals {
  const subjects = new Map(data.subjects.map((s) => [s.id, s]));
  let p = 0;
  let u = 0;
  for (const l of data.classSubjects) {
    const need = neededOf(l, subjects);
    const have = placed.get(l.id)?.size ?? 0;
    p += Math.min(have, need);
    u += Math.max(0, need - have);
  }
  return { placed: p, unplaced: u };
}

// The weekly hours ("HDS") of an entity's lessons by the shared load rule; division groups
// only count in the class view, where groups of one division may share hours.
// `hoursOf` counts other hours of the lessons by the same rule (a class's missing ones).
export function weeklyHours(
  kind: EntityKind,
  lessons: readonly ClassSubject[],
  data: EditorData,
  hoursOf?: (lesson: ClassSubject) => number,
): number {
  const { subjects, teachersOf, roomsOf, groupOfLesson } = lookupsOf(data);
  const items: LoadItem[] = lessons.map((l) => ({
    id: l.id,
    group_id: kind === "class" ? l.group_id : null,
    hours: hoursOf ? hoursOf(l) : effectiveHours(l, subjects.get(l.subject_id)),
    teachers: teachersOf.get(l.id) ?? [],
    classrooms: roomsOf.get(l.id) ?? [],
    session: kind === "class" ? null : (groupOfLesson.get(l.id)?.id ?? null),
  }));
  if (kind !== "class") {
    // A co-taught session is one set of hours for the teacher or room that gives it.
    const seen = new Set<number>();
    return items.reduce((sum, i) => {
      if (i.session !== null) {
        if (seen.has(i.session)) return sum;
        seen.add(i.session);
      }
      return sum + i.hours;
    }, 0);
  }
  return computeClassLoad(items, divisionMapOf(data.divisions)).total;
}

// Subject colours: the distinct codes in Turkish order, spread round the hue circle by the
// golden angle; a code not among them is grey.
export function subjectColours(codes: readonly string[]): (code: string) => string {
  const sorted = [...new Set(codes)].sort(compareTr);
  const index = new Map(sorted.map((c, i) => [c, i]));
  return (code) => {
    const i = index.get(code);
    if (i === undefined) return "oklch(0.63 0 0)";
    const hue = ((i * 137.508) % 360).toFixed(1);
    return `oklch(0.63 0.13 ${hue})`;
  };
}

export { SHEET_ZOOM_STEPS };

// The next step up or down, counted from the first step at or above the zoom.
export function zoomStep(zoom: number, direction: 1 | -1): number {
  const at = SHEET_ZOOM_STEPS.findIndex((s) => s >= zoom - 1e-9);
  const from = at < 0 ? SHEET_ZOOM_STEPS.length - 1 : at;
  const exact = Math.abs(SHEET_ZOOM_STEPS[from] - zoom) < 1e-9;
  const next = direction === 1 ? (exact ? from + 1 : from) : from - 1;
  return SHEET_ZOOM_STEPS[Math.min(SHEET_ZOOM_STEPS.length - 1, Math.max(0, next))];
}

export function fitZoom(visibleWidth: number, naturalWidth: number): number {
  if (naturalWidth <= 0) return 1;
  const z = (visibleWidth - 2) / naturalWidth;
  const clamped = Math.min(1.5, Math.max(0.4, z));
  return Math.round(clamped * 100) / 100;
}
