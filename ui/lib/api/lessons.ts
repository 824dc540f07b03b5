// Lessons and class organisation: the lesson list, divisions and groups, parallel links,
// the copy of a class's lessons, and what each write refreshes.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { call } from "../command";
import { QueryKeys } from "../queryKeys";
import { goneById, toastText, useCommandMutation } from "./mutate";

export interface EntityRef {
  id: number;
  name: string;
  code: string;
}

export interface Lesson {
  id: number;
  class_id: number;
  class_name: string;
  subject_id: number;
  subject_name: string;
  subject_code: string;
  group_id: number | null;
  group_name: string | null;
  division_id: number | null;
  division_name: string | null;
  weekly_hours: number;
  pattern: number[];
  overridden: boolean;
  teachers: EntityRef[];
  classrooms: EntityRef[];
  lesson_group_id: number | null;
  co_class_names: string[];
  parallel_link_id: number | null;
}

export interface SaveLessonInput {
  id: number | null;
  class_id: number;
  subject_id: number;
  group_id: number | null;
  weekly_hours: number | null;
  pattern: number[] | null;
  teacher_ids: number[];
  classroom_ids: number[];
  co_class_subject_ids: number[];
}

export interface ClassGroup {
  id: number;
  division_id: number;
  name: string;
}

export interface ClassDivision {
  id: number;
  class_id: number;
  name: string;
  groups: ClassGroup[];
}

export interface ClassSubject {
  id: number;
  class_id: number;
  subject_id: number;
  group_id: number | null;
  parallel_link_id: number | null;
  weekly_hours: number | null;
  pattern: number[] | null;
}

export interface LessonGroup {
  id: number;
  subject_id: number;
  name: string;
  class_subject_ids: number[];
}

export interface ClassroomClassSubject {
  classroom_id: number;
  class_subject_id: number;
}

export interface CopyClassSubjectsResult {
  classes: number;
  added: number;
  skipped: number;
  teachers_set?: number;
  classrooms_set?: number;
}

const ALL_LESSONS = ["lessons", null] as const;
// Everything a class's lessons feed: the lesson rows, the class-subject rows and their
// teachers, classrooms and co-taught groups, the divisions (a copy brings its source's),
// and the timetable views built from them. Every lesson or organisation write refreshes
// all of it, so no count on any screen is left from before the write.
export const LESSON_DATA = [
  ["lessons"],
  ["class-subjects"],
  ["class-divisions"],
  QueryKeys.teacherClassSubjects,
  QueryKeys.classroomClassSubjects,
  QueryKeys.lessonGroups,
  ["schedule-view"],
  ["lesson-placements"],
] as const;

// The lessons of a co-taught group are one session in one place: each shows the
// classrooms given to any of them, so a partner class never reads as without a room.
export function shareSessionClassrooms(lessons: Lesson[]): Lesson[] {
  const rooms = new Map<number, Map<number, EntityRef>>();
  for (const l of lessons) {
    if (l.lesson_group_id === null) continue;
    const shared = rooms.get(l.lesson_group_id) ?? new Map<number, EntityRef>();
    for (const r of l.classrooms) shared.set(r.id, r);
    rooms.set(l.lesson_group_id, shared);
  }
  return lessons.map((l) => {
    const shared = l.lesson_group_id === null ? undefined : rooms.get(l.lesson_group_id);
    return shared && shared.size > l.classrooms.length ? { ...l, classrooms: [...shared.values()] } : l;
  });
}

export function useLessons() {
  return useQuery({
    queryKey: ALL_LESSONS,
    queryFn: () => call<Lesson[]>("list_lessons", { class_id: null }).then(shareSessionClassrooms),
  });
}

export function useClassDivisions(classId: number | null = null) {
  return useQuery({
    queryKey: QueryKeys.classDivisions(classId),
    queryFn: () => call<ClassDivision[]>("list_class_divisions", { class_id: classId }),
  });
}

export function useClassSubjects() {
  return useQuery({ queryKey: QueryKeys.classSubjects(null), queryFn: () => call<ClassSubject[]>("list_class_subjects", { class_id: null }) });
}

export function useLessonGroups() {
  return useQuery({ queryKey: QueryKeys.lessonGroups, queryFn: () => call<LessonGroup[]>("list_lesson_groups") });
}

export function useClassroomClassSubjects() {
  return useQuery({
    queryKey: QueryKeys.classroomClassSubjects,
    queryFn: () => call<ClassroomClassSubject[]>("list_classroom_class_subjects", { classroom_id: null, class_subject_id: null }),
  });
}

export const lessonTitle = (l: Lesson) => `${l.class_name} ${l.subject_name}`;

export function useSaveLesson({ quiet = false }: { quiet?: boolean } = {}) {
  const qc = useQueryClient();
  return useCommandMutation({
    key: ["save_lesson"],
    run: (input: SaveLessonInput) => call<Lesson>("save_lesson", { input }),
    refreshes: LESSON_DATA,
    // An edited lesson that no longer exists is answered with the lesson's own code.
    gone: (error, input) => input.id !== null && error.code === "CLASS_SUBJECT_NOT_FOUND",
    success: quiet ? undefined : (l) => toastText("toasts.lessonSaved", { lesson: lessonTitle(l) }),
    onSuccess: (saved) => {
      // The fill-a-class view shows an added lesson at once, before the list is read again.
      if (!quiet) return;
      qc.setQueryData<Lesson[]>(ALL_LESSONS, (old) => (old ? [...old.filter((l) => l.id !== saved.id), saved] : old));
    },
  });
}

export function useDeleteLesson() {
  return useCommandMutation({
    key: ["delete_class_subject"],
    run: (id: number) => call<void>("delete_class_subject", { id }),
    refreshes: LESSON_DATA,
    gone: goneById,
    success: () => toastText("toasts.csSubjectRemoved"),
  });
}

export function useCopyClassSubjects() {
  return useCommandMutation({
    key: ["copy_class_subjects"],
    run: (input: { source_class_id: number; target_class_ids: number[]; copy_teachers: boolean; copy_classrooms: boolean }) =>
      call<CopyClassSubjectsResult>("copy_class_subjects", { input }),
    refreshes: LESSON_DATA,
    // What was done, in full: the lessons added, those already there, and whether the
    // teachers and classrooms of the lessons already there were filled in.
    success: (r, input) => {
      const parts = [toastText("toasts.csCopied", { classes: r.classes, added: r.added })];
      if (r.skipped > 0) parts.push(toastText("toasts.csCopiedSkipped", { skipped: r.skipped }));
      if (input.copy_teachers) parts.push(toastText("toasts.csFilledTeachers", { count: r.teachers_set ?? 0 }));
      if (input.copy_classrooms) parts.push(toastText("toasts.csFilledClassrooms", { count: r.classrooms_set ?? 0 }));
      return parts.join(" ");
    },
  });
}

export function useCreateDivision() {
  return useCommandMutation({
    key: ["create_class_division"],
    run: (input: { class_id: number; name: string; group_names: string[] }) => call<ClassDivision>("create_class_division", { input }),
    refreshes: LESSON_DATA,
    success: () => toastText("toasts.divisionCreated"),
  });
}

export function useDeleteDivision() {
  return useCommandMutation({
    key: ["delete_class_division"],
    run: (id: number) => call<void>("delete_class_division", { id }),
    refreshes: LESSON_DATA,
    gone: goneById,
    success: () => toastText("toasts.divisionDeleted"),
  });
}

export function useCreateGroup() {
  return useCommandMutation({
    key: ["create_class_group"],
    run: (input: { division_id: number; name: string }) => call<ClassGroup>("create_class_group", { input }),
    refreshes: LESSON_DATA,
  });
}

export function useDeleteGroup() {
  return useCommandMutation({
    key: ["delete_class_group"],
    run: (id: number) => call<void>("delete_class_group", { id }),
    refreshes: LESSON_DATA,
    gone: goneById,
  });
}

export function useCopyDivision() {
  return useCommandMutation({
    key: ["copy_division_to_classes"],
    run: (input: { division_id: number; target_class_ids: number[] }) =>
      call<{ copied: number; skipped: number }>("copy_division_to_classes", { input }),
    refreshes: LESSON_DATA,
    success: (r) => toastText("toasts.divisionCopied", { copied: r.copied, skipped: r.skipped }),
  });
}

export function useSetParallelLink() {
  return useCommandMutation({
    key: ["set_parallel_link"],
    run: (class_subject_ids: number[]) => call<unknown>("set_parallel_link", { input: { class_subject_ids } }),
    refreshes: LESSON_DATA,
    success: () => toastText("toasts.parallelLinked"),
  });
}

export function useClearParallelLink() {
  return useCommandMutation({
    key: ["clear_parallel_link"],
    run: (link_id: number) => call<void>("clear_parallel_link", { link_id }),
    refreshes: LESSON_DATA,
    success: () => toastText("toasts.parallelUnlinked"),
  });
}
