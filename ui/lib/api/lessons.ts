// Lessons and class organisation: the lesson list, divisions and groups, parallel links,
// the copy of a class's lessons, and what each write refreshes.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { call } from "../command";
import { QueryKeys } from "../queryKeys";
import { toastText, useCommandMutation } from "./mutate";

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
}

const ALL_LESSONS = ["lessons", null] as const;
const LESSONS = ["lessons"] as const;
const CLASS_SUBJECTS = ["class-subjects"] as const;
const PLACEMENTS = ["lesson-placements"] as const;
const VIEWS = ["schedule-view"] as const;
const DIVISIONS = ["class-divisions"] as const;
const LESSON_WRITE = [LESSONS, CLASS_SUBJECTS, QueryKeys.teacherClassSubjects, QueryKeys.classroomClassSubjects, QueryKeys.lessonGroups, VIEWS, PLACEMENTS];
const ORGANISATION_WRITE = [DIVISIONS, CLASS_SUBJECTS, VIEWS, PLACEMENTS, LESSONS];

export function useLessons() {
  return useQuery({ queryKey: ALL_LESSONS, queryFn: () => call<Lesson[]>("list_lessons", { class_id: null }) });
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
    refreshes: LESSON_WRITE,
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
    refreshes: [CLASS_SUBJECTS, PLACEMENTS, LESSONS],
    success: () => toastText("toasts.csSubjectRemoved"),
  });
}

export function useCopyClassSubjects() {
  return useCommandMutation({
    key: ["copy_class_subjects"],
    run: (input: { source_class_id: number; target_class_ids: number[]; copy_teachers: boolean; copy_classrooms: boolean }) =>
      call<CopyClassSubjectsResult>("copy_class_subjects", { input }),
    refreshes: [CLASS_SUBJECTS, QueryKeys.teacherClassSubjects, QueryKeys.classroomClassSubjects, PLACEMENTS, LESSONS, VIEWS],
    success: (r) => {
      const text = toastText("toasts.csCopied", { classes: r.classes, added: r.added });
      return r.skipped > 0 ? `${text} ${toastText("toasts.csCopiedSkipped", { skipped: r.skipped })}` : text;
    },
  });
}

export function useCreateDivision() {
  return useCommandMutation({
    key: ["create_class_division"],
    run: (input: { class_id: number; name: string; group_names: string[] }) => call<ClassDivision>("create_class_division", { input }),
    refreshes: ORGANISATION_WRITE,
    success: () => toastText("toasts.divisionCreated"),
  });
}

export function useDeleteDivision() {
  return useCommandMutation({
    key: ["delete_class_division"],
    run: (id: number) => call<void>("delete_class_division", { id }),
    refreshes: ORGANISATION_WRITE,
    success: () => toastText("toasts.divisionDeleted"),
  });
}

export function useCreateGroup() {
  return useCommandMutation({
    key: ["create_class_group"],
    run: (input: { division_id: number; name: string }) => call<ClassGroup>("create_class_group", { input }),
    refreshes: ORGANISATION_WRITE,
  });
}

export function useDeleteGroup() {
  return useCommandMutation({
    key: ["delete_class_group"],
    run: (id: number) => call<void>("delete_class_group", { id }),
    refreshes: ORGANISATION_WRITE,
  });
}

export function useCopyDivision() {
  return useCommandMutation({
    key: ["copy_division_to_classes"],
    run: (input: { division_id: number; target_class_ids: number[] }) =>
      call<{ copied: number; skipped: number }>("copy_division_to_classes", { input }),
    refreshes: ORGANISATION_WRITE,
    success: (r) => toastText("toasts.divisionCopied", { copied: r.copied, skipped: r.skipped }),
  });
}

export function useSetParallelLink() {
  return useCommandMutation({
    key: ["set_parallel_link"],
    run: (class_subject_ids: number[]) => call<unknown>("set_parallel_link", { input: { class_subject_ids } }),
    refreshes: ORGANISATION_WRITE,
    success: () => toastText("toasts.parallelLinked"),
  });
}

export function useClearParallelLink() {
  return useCommandMutation({
    key: ["clear_parallel_link"],
    run: (link_id: number) => call<void>("clear_parallel_link", { link_id }),
    refreshes: ORGANISATION_WRITE,
    success: () => toastText("toasts.parallelUnlinked"),
  });
}
