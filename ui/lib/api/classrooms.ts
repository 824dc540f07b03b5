// Classrooms: a name and a short code each.
import { useQuery } from "@tanstack/react-query";
import { call } from "../command";
import { QueryKeys } from "../queryKeys";
import { LESSON_DATA } from "./lessons";
import { goneById, toastText, useCommandMutation } from "./mutate";
import { useSetOrder } from "./ordering";

export interface Classroom {
  id: number;
  name: string;
  code: string;
  sort_order: number | null;
}

export interface NameCodeInput {
  name: string;
  code: string;
}


export function useClassrooms() {
  return useQuery({ queryKey: QueryKeys.classrooms, queryFn: () => call<Classroom[]>("list_classrooms") });
}

export function useCreateClassroom() {
  return useCommandMutation({
    key: ["create_classroom"],
    run: (input: NameCodeInput) => call<Classroom>("create_classroom", { input }),
    refreshes: [QueryKeys.classrooms],
    success: () => toastText("toasts.classroomAdded"),
  });
}

export function useCreateClassroomsBulk() {
  return useCommandMutation({
    key: ["create_classrooms_bulk"],
    run: (inputs: NameCodeInput[]) => call<Classroom[]>("create_classrooms_bulk", { inputs }),
    refreshes: [QueryKeys.classrooms],
    success: (rows) => toastText("toasts.classroomsBulkAdded", { count: rows.length }),
  });
}

export function useUpdateClassroom() {
  return useCommandMutation({
    key: ["update_classroom"],
    run: ({ id, input }: { id: number; input: NameCodeInput }) => call<Classroom>("update_classroom", { id, input }),
    refreshes: [QueryKeys.classrooms, ...LESSON_DATA],
    gone: goneById,
    success: () => toastText("toasts.classroomUpdated"),
  });
}

export function useDeleteClassroom() {
  return useCommandMutation({
    key: ["delete_classroom"],
    run: (id: number) => call<void>("delete_classroom", { id }),
    refreshes: [QueryKeys.classrooms, ...LESSON_DATA],
    gone: goneById,
    success: () => toastText("toasts.classroomDeleted"),
  });
}

export function useSetClassroomOrder() {
  return useSetOrder("set_classroom_order");
}
