// Teachers, and the teacher links of lessons that their delete message counts.
import { useQuery } from "@tanstack/react-query";
import { call } from "../command";
import { QueryKeys } from "../queryKeys";
import { LESSON_DATA } from "./lessons";
import { goneById, toastText, useCommandMutation } from "./mutate";
import { useSetOrder } from "./ordering";

export interface Teacher {
  id: number;
  name: string;
  code: string;
  homeroom_class_id: number | null;
  social_club: string | null;
  branch: string | null;
  sort_order: number | null;
}

export interface TeacherInput {
  name: string;
  code: string;
  homeroom_class_id: number | null;
  social_club: string | null;
  branch: string | null;
}

export interface TeacherClassSubject {
  teacher_id: number;
  class_subject_id: number;
}


export function useTeachers() {
  return useQuery({ queryKey: QueryKeys.teachers, queryFn: () => call<Teacher[]>("list_teachers") });
}

// A build without the lesson commands has no lessons, so no teacher shares one.
function isMissingCommand(error: unknown, command: string): boolean {
  return typeof error === "string" && error === `Command ${command} not found`;
}

export async function listTeacherClassSubjects(): Promise<TeacherClassSubject[]> {
  try {
    return await call<TeacherClassSubject[]>("list_teacher_class_subjects", { teacher_id: null, class_subject_id: null });
  } catch (error) {
    if (isMissingCommand(error, "list_teacher_class_subjects")) return [];
    throw error;
  }
}

export function useTeacherClassSubjects() {
  return useQuery({ queryKey: QueryKeys.teacherClassSubjects, queryFn: listTeacherClassSubjects });
}

export function useCreateTeacher() {
  return useCommandMutation({
    key: ["create_teacher"],
    run: (input: TeacherInput) => call<Teacher>("create_teacher", { input }),
    refreshes: [QueryKeys.teachers],
    success: () => toastText("toasts.teacherAdded"),
  });
}

export function useCreateTeachersBulk() {
  return useCommandMutation({
    key: ["create_teachers_bulk"],
    run: (inputs: TeacherInput[]) => call<Teacher[]>("create_teachers_bulk", { inputs }),
    refreshes: [QueryKeys.teachers],
    success: (rows) => toastText("toasts.teachersBulkAdded", { count: rows.length }),
  });
}

export function useUpdateTeacher() {
  return useCommandMutation({
    key: ["update_teacher"],
    run: ({ id, input }: { id: number; input: TeacherInput }) => call<Teacher>("update_teacher", { id, input }),
    refreshes: [QueryKeys.teachers, ...LESSON_DATA],
    gone: goneById,
    success: () => toastText("toasts.teacherUpdated"),
  });
}

export function useDeleteTeacher() {
  return useCommandMutation({
    key: ["delete_teacher"],
    run: (id: number) => call<void>("delete_teacher", { id }),
    refreshes: [QueryKeys.teachers, ...LESSON_DATA, ["duty-assignments"]],
    gone: goneById,
    success: () => toastText("toasts.teacherDeleted"),
  });
}

export function useSetTeacherOrder() {
  return useSetOrder("set_teacher_order");
}

// How many of a teacher's lesson links belong to a lesson that another teacher also has.
export function sharedLessonCount(links: readonly TeacherClassSubject[], teacherId: number): number {
  const teachersOf = new Map<number, Set<number>>();
  for (const l of links) {
    const set = teachersOf.get(l.class_subject_id) ?? new Set<number>();
    set.add(l.teacher_id);
    teachersOf.set(l.class_subject_id, set);
  }
  return links.filter((l) => l.teacher_id === teacherId && (teachersOf.get(l.class_subject_id)?.size ?? 0) > 1).length;
}
