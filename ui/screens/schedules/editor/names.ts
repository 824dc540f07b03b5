// Names of the ids that the grid's checks and the history carry: classes by name, teachers,
// classrooms and subjects by code; an id that is not found reads as "#" and the id.
import type { SchoolClass } from "@/lib/api/classes";
import type { Classroom } from "@/lib/api/classrooms";
import type { ClassSubject } from "@/lib/api/lessons";
import type { Subject } from "@/lib/api/subjects";
import type { Teacher } from "@/lib/api/teachers";

export interface Names {
  klass(id: number): string;
  teacher(id: number): string;
  room(id: number): string;
  subject(id: number): string;
  subjectName(id: number): string | undefined;
  lesson(classSubjectId: number): ClassSubject | undefined;
  classOrder(id: number): number;
}

export interface MasterData {
  classes: readonly SchoolClass[];
  teachers: readonly Teacher[];
  classrooms: readonly Classroom[];
  subjects: readonly Subject[];
  classSubjects: readonly ClassSubject[];
}

const missing = (id: number) => `#${id}`;

export function makeNames(data: MasterData): Names {
  const classes = new Map(data.classes.map((c, i) => [c.id, { row: c, index: i }]));
  const teachers = new Map(data.teachers.map((t) => [t.id, t]));
  const rooms = new Map(data.classrooms.map((r) => [r.id, r]));
  const subjects = new Map(data.subjects.map((s) => [s.id, s]));
  const lessons = new Map(data.classSubjects.map((l) => [l.id, l]));
  const code = (row: { code: string; name: string } | undefined, id: number) =>
    row ? row.code || row.name : missing(id);
  return {
    klass: (id) => classes.get(id)?.row.name ?? missing(id),
    teacher: (id) => code(teachers.get(id), id),
    room: (id) => code(rooms.get(id), id),
    subject: (id) => code(subjects.get(id), id),
    subjectName: (id) => subjects.get(id)?.name,
    lesson: (id) => lessons.get(id),
    classOrder: (id) => classes.get(id)?.index ?? Number.MAX_SAFE_INTEGER,
  };
}
