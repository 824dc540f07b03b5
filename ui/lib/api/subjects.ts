// Subjects: the list, its writes and what each write refreshes.
import { useQuery } from "@tanstack/react-query";
import { call } from "../command";
import { QueryKeys } from "../queryKeys";
import { LESSON_DATA } from "./lessons";
import { goneById, toastText, useCommandMutation } from "./mutate";
import { useSetOrder } from "./ordering";

export interface Subject {
  id: number;
  name: string;
  code: string;
  weekly_hours: number;
  pattern: number[];
  group_name: string | null;
  sort_order: number | null;
}

export interface SubjectInput {
  name: string;
  code: string;
  weekly_hours: number;
  pattern: number[];
  group_name: string | null;
}

const PLACEMENTS = ["lesson-placements"] as const;

export function useSubjects() {
  return useQuery({ queryKey: QueryKeys.subjects, queryFn: () => call<Subject[]>("list_subjects") });
}

export function useCreateSubject() {
  return useCommandMutation({
    key: ["create_subject"],
    run: (input: SubjectInput) => call<Subject>("create_subject", { input }),
    refreshes: [QueryKeys.subjects, PLACEMENTS],
    success: () => toastText("toasts.subjectAdded"),
  });
}

export function useCreateSubjectsBulk() {
  return useCommandMutation({
    key: ["create_subjects_bulk"],
    run: (inputs: SubjectInput[]) => call<Subject[]>("create_subjects_bulk", { inputs }),
    refreshes: [QueryKeys.subjects, PLACEMENTS],
    success: (rows) => toastText("toasts.subjectsBulkAdded", { count: rows.length }),
  });
}

export function useUpdateSubject() {
  return useCommandMutation({
    key: ["update_subject"],
    run: ({ id, input }: { id: number; input: SubjectInput }) => call<Subject>("update_subject", { id, input }),
    refreshes: [QueryKeys.subjects, ...LESSON_DATA],
    gone: goneById,
    success: () => toastText("toasts.subjectUpdated"),
  });
}

export function useDeleteSubject() {
  return useCommandMutation({
    key: ["delete_subject"],
    run: (id: number) => call<void>("delete_subject", { id }),
    refreshes: [QueryKeys.subjects, ...LESSON_DATA],
    gone: goneById,
    success: () => toastText("toasts.subjectDeleted"),
  });
}

export function useSetSubjectOrder() {
  return useSetOrder("set_subject_order");
}

