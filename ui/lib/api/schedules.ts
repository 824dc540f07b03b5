// Timetable versions: their queries, and the changes with what each refreshes.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { call } from "../command";
import { MISSING_SHOWN_IN_PLACE } from "../queryClient";
import { QueryKeys } from "../queryKeys";
import { todayIso } from "../text";
import { goneById, toastText, useCommandMutation } from "./mutate";

export type ScheduleStatus = "draft" | "solved" | "archived";

export interface Schedule {
  id: number;
  name: string;
  status: ScheduleStatus;
  effective_from: string | null;
  effective_to: string | null;
  has_history: boolean;
  created_at: string;
  updated_at: string;
}

export interface ValidityRef {
  id: number;
  name: string;
  effective_from: string | null;
  effective_to: string | null;
}

export interface InForce {
  schedule: ValidityRef | null;
  duty_schedule: ValidityRef | null;
  next_schedule: ValidityRef | null;
  next_duty_schedule: ValidityRef | null;
}

const DATE = /^\d{4}-\d{2}-\d{2}$/;

export function useSchedules() {
  return useQuery({ queryKey: QueryKeys.schedules, queryFn: () => call<Schedule[]>("list_schedules") });
}

// Only a complete date is ever sent.
export function useInForce(date: string) {
  return useQuery({
    queryKey: QueryKeys.inForce(date),
    queryFn: () => call<InForce>("get_in_force", { date }),
    enabled: DATE.test(date),
  });
}

export interface MonthCount {
  month: string;
  count: number;
}

export interface ScheduleLocksInfo {
  substitutions_by_month: MonthCount[];
  locked_puantaj_months: string[];
}

export interface ScheduleInput {
  name: string;
  effective_from: string | null;
  effective_to: string | null;
}


export interface CopyScheduleInput {
  name: string;
  copy_assignments: boolean;
  copy_locks: boolean;
  copy_configs: boolean;
}

// A change of versions moves what is in force and which version a substitution day uses.
const VERSION_CHANGES = [QueryKeys.schedules, ["in-force"], QueryKeys.substitutions] as const;

// What a screen reads again once it finds its version gone: the lists, and the version
// itself, whose editor then says in place that it no longer exists.
export const versionGoneRefreshes = (id: number) => [...VERSION_CHANGES, QueryKeys.schedule(id)];

export function useSchedule(id: number) {
  return useQuery({
    queryKey: QueryKeys.schedule(id),
    queryFn: () => call<Schedule>("get_schedule", { id }),
    enabled: Number.isSafeInteger(id) && id > 0,
    meta: MISSING_SHOWN_IN_PLACE,
  });
}

export function useScheduleLocks(id: number, open: boolean) {
  return useQuery({
    queryKey: QueryKeys.scheduleLocks(id),
    queryFn: () => call<ScheduleLocksInfo>("get_schedule_locks", { id }),
    enabled: open,
  });
}

// The substitution records from a date on; only their number is used.
export function useSubstitutionsFrom(from: string | null) {
  const to = "2999-12-31";
  return useQuery({
    queryKey: QueryKeys.substitutionsFrom(from ?? "", to),
    // Only a warning hangs on it: a failure shows none rather than an error.
    queryFn: () => call<unknown[]>("list_substitutions", { from, to }).catch(() => []),
    enabled: from !== null && DATE.test(from),
  });
}

export function useCreateSchedule() {
  return useCommandMutation({
    key: ["create_schedule"],
    run: (input: ScheduleInput) => call<Schedule>("create_schedule", { input }),
    refreshes: VERSION_CHANGES,
    success: () => toastText("toasts.scheduleCreated"),
  });
}

export function useUpdateSchedule() {
  const qc = useQueryClient();
  return useCommandMutation({
    key: ["update_schedule"],
    // The native side judges a move of the end against the user's today.
    run: ({ id, input }: { id: number; input: ScheduleInput }) =>
      call<Schedule>("update_schedule", {
        id,
        input: {
          name: input.name,
          validity: { effective_from: input.effective_from, effective_to: input.effective_to, today: todayIso() },
        },
      }),
    refreshes: VERSION_CHANGES,
    gone: goneById,
    success: () => toastText("toasts.scheduleUpdated"),
    onSuccess: (_row, { id }) => void qc.invalidateQueries({ queryKey: QueryKeys.schedule(id) }),
  });
}

export function useDeleteSchedule() {
  return useCommandMutation({
    key: ["delete_schedule"],
    run: (id: number) => call<void>("delete_schedule", { id }),
    refreshes: VERSION_CHANGES,
    gone: goneById,
    success: () => toastText("toasts.scheduleDeleted"),
  });
}

export function useCopySchedule() {
  return useCommandMutation({
    key: ["copy_schedule"],
    run: ({ id, input }: { id: number; input: CopyScheduleInput }) => call<Schedule>("copy_schedule", { id, input }),
    refreshes: VERSION_CHANGES,
    gone: goneById,
    success: (row) => toastText("toasts.scheduleCopied", { name: row.name }),
  });
}
