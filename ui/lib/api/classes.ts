// Classes with the hours in which each may have lessons.
import { useQuery } from "@tanstack/react-query";
import { call } from "../command";
import { QueryKeys } from "../queryKeys";
import { LESSON_DATA } from "./lessons";
import { goneById, toastText, useCommandMutation } from "./mutate";
import { useSetOrder } from "./ordering";

export interface SchoolClass {
  id: number;
  name: string;
  hours: number[];
  sort_order: number | null;
}

export interface ClassInput {
  name: string;
  hours: number[];
}

const VIEWS = ["schedule-view"] as const;
const PLACEMENTS = ["lesson-placements"] as const;

export function useClasses() {
  return useQuery({ queryKey: QueryKeys.classes, queryFn: () => call<SchoolClass[]>("list_classes") });
}

export function useCreateClass() {
  return useCommandMutation({
    key: ["create_class"],
    run: (input: ClassInput) => call<SchoolClass>("create_class", { input }),
    refreshes: [QueryKeys.classes, VIEWS, PLACEMENTS],
    success: () => toastText("toasts.classAdded"),
  });
}

export function useCreateClassesBulk() {
  return useCommandMutation({
    key: ["create_classes_bulk"],
    run: (inputs: ClassInput[]) => call<SchoolClass[]>("create_classes_bulk", { inputs }),
    refreshes: [QueryKeys.classes, VIEWS, PLACEMENTS],
    success: (rows) => toastText("toasts.classesBulkAdded", { count: rows.length }),
  });
}

export function useUpdateClass() {
  return useCommandMutation({
    key: ["update_class"],
    run: ({ id, input }: { id: number; input: ClassInput }) => call<SchoolClass>("update_class", { id, input }),
    refreshes: [QueryKeys.classes, ...LESSON_DATA],
    gone: goneById,
    success: () => toastText("toasts.classUpdated"),
  });
}

export function useDeleteClass() {
  return useCommandMutation({
    key: ["delete_class"],
    run: (id: number) => call<void>("delete_class", { id }),
    // A deleted class is no teacher's homeroom any more.
    refreshes: [QueryKeys.classes, QueryKeys.teachers, ...LESSON_DATA],
    gone: goneById,
    success: () => toastText("toasts.classDeleted"),
  });
}

export function useSetClassOrder() {
  return useSetOrder("set_class_order");
}
