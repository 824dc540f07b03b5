// The setup checklist's seven steps, counted from the real lists.
import { Routes } from "@/app/paths";

export type SetupKey = "hours" | "subjects" | "classes" | "teachers" | "classSubjects" | "teacherLinks" | "solve";

export interface SetupStep {
  key: SetupKey;
  to: string;
  done: boolean;
  count?: number;
}

export interface SetupLists {
  hours: number[];
  subjects: number;
  classes: number;
  teachers: number;
  classSubjectIds: number[];
  teacherLinkClassSubjectIds: number[];
  schedules: { id: number; status: string }[];
  inForceId: number | null;
  // Assignments of the step's timetable; undefined while not read.
  assignments?: number;
}

// The timetable the solve step leads to: the one in force today, else the first listed.
export function solveTarget(lists: Pick<SetupLists, "schedules" | "inForceId">): number | null {
  return lists.inForceId ?? lists.schedules[0]?.id ?? null;
}

export function setupSteps(lists: SetupLists): SetupStep[] {
  const linked = new Set(lists.teacherLinkClassSubjectIds);
  const everyLessonHasTeacher =
    lists.classSubjectIds.length > 0 && lists.classSubjectIds.every((id) => linked.has(id));
  const target = solveTarget(lists);
  const solved = lists.schedules.some((s) => s.status === "solved") || (lists.assignments ?? 0) > 0;
  return [
    { key: "hours", to: Routes.SCHOOL_HOURS, done: lists.hours.length > 0, count: new Set(lists.hours.map((h) => Math.floor(h / 100))).size },
    { key: "subjects", to: Routes.SUBJECTS, done: lists.subjects > 0, count: lists.subjects },
    { key: "classes", to: Routes.CLASSES, done: lists.classes > 0, count: lists.classes },
    { key: "teachers", to: Routes.TEACHERS, done: lists.teachers > 0, count: lists.teachers },
    { key: "classSubjects", to: "/lesson-planning", done: lists.classSubjectIds.length > 0, count: lists.classSubjectIds.length },
    {
      key: "teacherLinks",
      to: Routes.LESSON_PLANNING("noTeacher"),
      done: everyLessonHasTeacher,
      count: lists.teacherLinkClassSubjectIds.length,
    },
    { key: "solve", to: target !== null ? Routes.SCHEDULE_DETAIL(target) : Routes.SCHEDULES, done: solved },
  ];
}

// Whether the assignments of the solve step's timetable must be read: only when the first
// six steps are done and no timetable is solved.
export function needsAssignments(lists: Omit<SetupLists, "assignments">): boolean {
  const steps = setupSteps(lists);
  return steps.slice(0, 6).every((s) => s.done) && !lists.schedules.some((s) => s.status === "solved");
}
