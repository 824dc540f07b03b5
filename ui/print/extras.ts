// What the hand sheets' footers print beyond the grid: a teacher's homeroom, social club
// and duties, and a class's lessons table.
import type { TFunction } from "i18next";
import { compareNames } from "@/lib/sorting";
import type { LessonRow, PrintExtras, TeacherExtras } from "./handLayout";
import { dayName } from "./handLayout";

// As the roster's cell list answers it.
export interface DutyAssignment {
  teacher_id: number;
  duty_location_id: number;
  week: number;
  day: number;
}

export interface DutyLocation {
  id: number;
  name: string;
}

// A teacher's duties in a roster: one list when the weeks do not differ, else one text
// per week present.
export function dutyTexts(
  assignments: readonly DutyAssignment[],
  locations: readonly DutyLocation[],
  cycleWeeks: number,
  t: TFunction,
): string[] {
  if (!assignments.length) return [];
  const position = new Map(locations.map((l, i) => [l.id, i]));
  const names = new Map(locations.map((l) => [l.id, l.name]));
  const byWeek = new Map<number, DutyAssignment[]>();
  for (const a of assignments) byWeek.set(a.week, [...(byWeek.get(a.week) ?? []), a]);
  const weekList = (list: DutyAssignment[]) => {
    const sorted = [...list].sort(
      (a, b) => a.day - b.day || (position.get(a.duty_location_id) ?? Infinity) - (position.get(b.duty_location_id) ?? Infinity),
    );
    const texts = sorted.map((a) => `${names.get(a.duty_location_id) ?? `#${a.duty_location_id}`} - ${dayName(t, a.day)}`);
    return [...new Set(texts)];
  };
  const weeks = [...byWeek.keys()].sort((a, b) => a - b);
  const lists = weeks.map((w) => weekList(byWeek.get(w)!));
  const same = lists.every((l) => JSON.stringify(l) === JSON.stringify(lists[0]));
  if (cycleWeeks <= 1 || (weeks.length === cycleWeeks && same)) return lists[0];
  return weeks.map((w, i) => `${t("print.output.dutyWeek", { n: w + 1 })}: ${lists[i].join(", ")}`);
}

export interface ExtrasTeacher {
  id: number;
  homeroom_class_id: number | null;
  social_club: string | null;
}

export interface ExtrasLesson {
  class_id: number;
  subject_id: number;
  subject_name: string;
  group_name: string | null;
  weekly_hours: number;
  teachers: { name: string }[];
  classrooms: { name: string }[];
}

export function buildPrintExtras(input: {
  teachers: readonly ExtrasTeacher[];
  classes: readonly { id: number; name: string }[];
  subjectOrder: readonly number[];
  lessons: readonly ExtrasLesson[];
  duties: (teacherId: number) => string[];
}): PrintExtras {
  const className = new Map(input.classes.map((c) => [c.id, c.name]));
  const teachers = new Map<number, TeacherExtras>();
  for (const x of input.teachers) {
    teachers.set(x.id, {
      homeroom: x.homeroom_class_id === null ? null : className.get(x.homeroom_class_id) ?? null,
      socialClub: x.social_club?.trim() || null,
      duties: input.duties(x.id),
    });
  }
  const order = new Map(input.subjectOrder.map((id, i) => [id, i]));
  const classLessons = new Map<number, LessonRow[]>();
  const sorted = [...input.lessons].sort(
    (a, b) =>
      (order.get(a.subject_id) ?? Infinity) - (order.get(b.subject_id) ?? Infinity) ||
      (a.group_name === null ? -1 : 0) - (b.group_name === null ? -1 : 0) ||
      compareNames(a.group_name ?? "", b.group_name ?? ""),
  );
  for (const l of sorted) {
    const rows = classLessons.get(l.class_id) ?? [];
    rows.push({
      subject: l.subject_name,
      hours: l.weekly_hours,
      teacher: l.teachers.map((x) => x.name).join(", ") || null,
      classroom: l.classrooms.map((x) => x.name).join(", ") || null,
      group: l.group_name,
    });
    classLessons.set(l.class_id, rows);
  }
  return { teachers, classLessons };
}
