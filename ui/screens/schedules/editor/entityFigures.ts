// Per entity of one kind: its lessons and their placed and needed hours, built with one
// pass over the links so that a school of hundreds of entities costs one walk, not one per
// entity.
import type { ClassSubject } from "@/lib/api/lessons";
import type { EntityKind } from "@/lib/api/scheduleGrid";
import { editorLessons, weeklyHours, type EditorData, type EditorLesson } from "./editorModel";

export interface EntityFigures {
  lessons: EditorLesson[];
  placed: number;
  needed: number;
  weekly: number;
}

export function lessonIndex(kind: EntityKind, data: EditorData): Map<number, ClassSubject[]> {
  const byId = new Map(data.classSubjects.map((l) => [l.id, l]));
  const out = new Map<number, ClassSubject[]>();
  const add = (entity: number, lesson: ClassSubject | undefined) => {
    if (!lesson) return;
    const list = out.get(entity) ?? [];
    list.push(lesson);
    out.set(entity, list);
  };
  if (kind === "class") for (const l of data.classSubjects) add(l.class_id, l);
  else if (kind === "teacher") for (const l of data.teacherLinks) add(l.teacher_id, byId.get(l.class_subject_id));
  else for (const l of data.classroomLinks) add(l.classroom_id, byId.get(l.class_subject_id));
  return out;
}

// A teacher's or classroom's lesson hours: each lesson by itself, a co-taught set once.
function lessonFigures(lessons: readonly EditorLesson[]) {
  return {
    placed: lessons.reduce((s, l) => s + Math.min(l.placed, l.needed), 0),
    needed: lessons.reduce((s, l) => s + l.needed, 0),
  };
}

// A class's hours as its week counts them (the groups of a division share theirs): all of
// its load, less the load of what is still missing, so that a class shows its own hours
// and is complete exactly when each of its lessons is.
function classFigures(own: readonly ClassSubject[], lessons: readonly EditorLesson[], data: EditorData, weekly: number) {
  const rowOf = new Map(lessons.flatMap((row) => row.classSubjectIds.map((lessonId) => [lessonId, row] as const)));
  const missing = weeklyHours("class", own, data, (l) => {
    const row = rowOf.get(l.id);
    return row ? Math.max(0, row.needed - row.placed) : 0;
  });
  return { placed: Math.max(0, weekly - missing), needed: weekly };
}

export function entityFigures(kind: EntityKind, ids: readonly number[], data: EditorData, placed: ReadonlyMap<number, Set<number>>): Map<number, EntityFigures> {
  const index = lessonIndex(kind, data);
  const out = new Map<number, EntityFigures>();
  for (const id of ids) {
    const own = index.get(id) ?? [];
    const lessons = editorLessons(own, data, placed);
    const weekly = weeklyHours(kind, own, data);
    out.set(id, { lessons, weekly, ...(kind === "class" ? classFigures(own, lessons, data, weekly) : lessonFigures(lessons)) });
  }
  return out;
}
