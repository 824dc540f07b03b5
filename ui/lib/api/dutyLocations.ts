// Duty locations: a name and a short code each, shared by every duty roster.
import { useQuery } from "@tanstack/react-query";
import { call } from "../command";
import { QueryKeys } from "../queryKeys";
import type { NameCodeInput } from "./classrooms";
import { goneById, toastText, useCommandMutation } from "./mutate";
import { useSetOrder } from "./ordering";

export interface DutyLocation {
  id: number;
  name: string;
  code: string;
  sort_order: number | null;
}

export function useDutyLocations() {
  return useQuery({ queryKey: QueryKeys.dutyLocations, queryFn: () => call<DutyLocation[]>("list_duty_locations") });
}

export function useCreateDutyLocation() {
  return useCommandMutation({
    key: ["create_duty_location"],
    run: (input: NameCodeInput) => call<DutyLocation>("create_duty_location", { input }),
    refreshes: [QueryKeys.dutyLocations],
    success: () => toastText("toasts.dutyLocationAdded"),
  });
}

export function useCreateDutyLocationsBulk() {
  return useCommandMutation({
    key: ["create_duty_locations_bulk"],
    run: (inputs: NameCodeInput[]) => call<DutyLocation[]>("create_duty_locations_bulk", { inputs }),
    refreshes: [QueryKeys.dutyLocations],
    success: (rows) => toastText("toasts.dutyLocationsBulkAdded", { count: rows.length }),
  });
}

export function useUpdateDutyLocation() {
  return useCommandMutation({
    key: ["update_duty_location"],
    run: ({ id, input }: { id: number; input: NameCodeInput }) =>
      call<DutyLocation>("update_duty_location", { id, input }),
    refreshes: [QueryKeys.dutyLocations],
    gone: goneById,
    success: () => toastText("toasts.dutyLocationUpdated"),
  });
}

export function useDeleteDutyLocation() {
  return useCommandMutation({
    key: ["delete_duty_location"],
    run: (id: number) => call<void>("delete_duty_location", { id }),
    // The location's cells in every roster go with it.
    refreshes: [QueryKeys.dutyLocations, ["duty-assignments"]],
    gone: goneById,
    success: () => toastText("toasts.dutyLocationDeleted"),
  });
}

export function useSetDutyLocationOrder() {
  return useSetOrder("set_duty_location_order");
}
