// The lesson list's filters and order, and the names of a lesson in a sentence.
import { compareNames } from "@/lib/sorting";
import { lowerTr } from "@/lib/text";
import type { Lesson } from "@/lib/api/lessons";
import type { Focus, LessonReadiness } from "@/lib/readiness";

export interface LessonFilters {
  classId: number | null;
  teacherId: number | null;
  classroomId: number | null;
  focus: Focus;
  search: string;
}

export function filterLessons(lessons: readonly Lesson[], f: LessonFilters, readiness: LessonReadiness | null): Lesson[] {
  const under = new Set(readiness?.underClassIds ?? []);
  const over = new Set(readiness?.overClassIds ?? []);
  const shared = new Set(readiness?.sharedLessonIds ?? []);
  const overloaded = new Set(readiness?.overloadedLessonIds ?? []);
  const q = lowerTr(f.search.trim());
  return lessons.filter((l) => {
    if (f.classId !== null && l.class_id !== f.classId) return false;
    if (f.teacherId !== null && !l.teachers.some((x) => x.id === f.teacherId)) return false;
    if (f.classroomId !== null && !l.classrooms.some((x) => x.id === f.classroomId)) return false;
    switch (f.focus) {
      case "noTeacher":
        if (l.teachers.length > 0) return false;
        break;
      case "noRoom":
        if (l.classrooms.length > 0) return false;
        break;
      case "grouped":
        if (l.group_id === null) return false;
        break;
      case "underfull":
        if (!under.has(l.class_id)) return false;
        break;
      case "overfull":
        if (!over.has(l.class_id)) return false;
        break;
      case "sharedTeacher":
        if (!shared.has(l.id)) return false;
        break;
      case "overloaded":
        if (!overloaded.has(l.id)) return false;
        break;
    }
    if (q === "") return true;
    const hay = [l.class_name, l.subject_name, l.subject_code, l.group_name ?? "", ...l.teachers.flatMap((x) => [x.name, x.code]), ...l.classrooms.flatMap((x) => [x.name, x.code])];
    return hay.some((h) => lowerTr(h).includes(q));
  });
}

// By the stored class order, then the stored subject order (unknown ones last), then the
// group name with the whole-class lesson first.
export function sortLessons(lessons: readonly Lesson[], classOrder: readonly number[], subjectOrder: readonly number[]): Lesson[] {
  const pos = (order: readonly number[]) => {
    const m = new Map(order.map((id, i) => [id, i]));
    return (id: number) => m.get(id) ?? Number.MAX_SAFE_INTEGER;
  };
  const cls = pos(classOrder);
  const sub = pos(subjectOrder);
  return [...lessons].sort(
    (a, b) =>
      cls(a.class_id) - cls(b.class_id) ||
      sub(a.subject_id) - sub(b.subject_id) ||
      (a.group_name === null ? (b.group_name === null ? 0 : -1) : b.group_name === null ? 1 : compareNames(a.group_name, b.group_name)),
  );
}

// One name as is; several joined with commas and the word for "and" before the last.
export function nameList(names: readonly string[], and: string): string {
  if (names.length <= 1) return names.join("");
  return `${names.slice(0, -1).join(", ")} ${and} ${names[names.length - 1]}`;
}
