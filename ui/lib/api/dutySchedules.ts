// Duty rosters: the rosters with their dates, cycle and rules, their time slots, cells,
// locks and daily counts per location, and the writes with what each refreshes.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { call } from "../command";
import { optimisticWrite } from "../optimistic";
import { MISSING_SHOWN_IN_PLACE } from "../queryClient";
import { QueryKeys } from "../queryKeys";
import { todayIso } from "../text";
import { goneById, toastText, useCommandMutation } from "./mutate";
import type { ScheduleInput } from "./schedules";

export type DutyRotation = "location" | "day_and_location";
export type DutyDayRule = "never" | "last_resort" | "any";

export interface DutySchedule {
  id: number;
  name: string;
  effective_from: string | null;
  effective_to: string | null;
  has_history: boolean;
  cycle_weeks: number;
  rotation: DutyRotation;
  created_at: string;
  updated_at: string;
}

export interface DutyAssignment {
  id: number;
  duty_schedule_id: number;
  week: number;
  teacher_id: number;
  day: number;
  duty_location_id: number;
  time_slot_id: number;
}

export interface DutyLock {
  week: number;
  teacher_id: number;
  day: number;
}

export interface DutyTimeSlot {
  id: number;
  name: string;
}

export interface DutyLocationConfig {
  duty_location_id: number;
  required_count: number;
}

export interface DutyRules {
  no_lesson_days: DutyDayRule;
  few_lesson_days: DutyDayRule;
  few_lesson_threshold: number;
  prefer_long_day: boolean;
  vary_days: boolean;
}

export interface DutyCycle {
  cycle_weeks: number;
  rotation: DutyRotation;
}

export const DEFAULT_RULES: DutyRules = {
  no_lesson_days: "never",
  few_lesson_days: "last_resort",
  few_lesson_threshold: 2,
  prefer_long_day: true,
  vary_days: false,
};
export const DEFAULT_CYCLE: DutyCycle = { cycle_weeks: 1, rotation: "location" };

const validId = (id: number) => Number.isSafeInteger(id) && id > 0;

export function useDutySchedules() {
  return useQuery({ queryKey: QueryKeys.dutySchedules, queryFn: () => call<DutySchedule[]>("list_duty_schedules") });
}

export function useDutySchedule(id: number) {
  return useQuery({
    queryKey: QueryKeys.dutySchedule(id),
    queryFn: () => call<DutySchedule>("get_duty_schedule", { id }),
    enabled: validId(id),
    meta: MISSING_SHOWN_IN_PLACE,
  });
}

export function useDutyTimeSlots(id: number) {
  return useQuery({
    queryKey: QueryKeys.dutyTimeSlots(id),
    queryFn: () => call<DutyTimeSlot[]>("list_duty_time_slots", { duty_schedule_id: id }),
    enabled: validId(id),
  });
}

export function useDutyAssignments(id: number) {
  return useQuery({
    queryKey: QueryKeys.dutyAssignments(id),
    queryFn: () => call<DutyAssignment[]>("list_duty_assignments", { duty_schedule_id: id }),
    enabled: validId(id),
  });
}

export function useDutyLocks(id: number) {
  return useQuery({
    queryKey: QueryKeys.dutyLocks(id),
    queryFn: () => call<DutyLock[]>("list_duty_locks", { duty_schedule_id: id }),
    enabled: validId(id),
  });
}

export function useDutyLocationConfigs(id: number) {
  return useQuery({
    queryKey: QueryKeys.dutyLocationConfigs(id),
    queryFn: () => call<DutyLocationConfig[]>("list_duty_location_configs", { duty_schedule_id: id }),
    enabled: validId(id),
  });
}

export function useDutyRules(id: number) {
  return useQuery({
    queryKey: QueryKeys.dutyRules(id),
    queryFn: () => call<DutyRules>("get_duty_rules", { duty_schedule_id: id }),
    enabled: validId(id),
  });
}

// A change of rosters moves what is in force and which roster a substitution day shows.
const ROSTER_CHANGES = [QueryKeys.dutySchedules, ["in-force"], QueryKeys.substitutions] as const;

// What a screen reads again once it finds its roster gone: the lists, and the roster
// itself, whose editor then says in place that it no longer exists.
export const rosterGoneRefreshes = (id: number) => [...ROSTER_CHANGES, QueryKeys.dutySchedule(id)];

export function useCreateDutySchedule() {
  return useCommandMutation({
    key: ["create_duty_schedule"],
    run: (input: ScheduleInput) => call<DutySchedule>("create_duty_schedule", { input }),
    refreshes: ROSTER_CHANGES,
    success: () => toastText("toasts.dutyScheduleCreated"),
  });
}

export function useUpdateDutySchedule() {
  const qc = useQueryClient();
  return useCommandMutation({
    key: ["update_duty_schedule"],
    run: ({ id, input }: { id: number; input: ScheduleInput }) =>
      call<DutySchedule>("update_duty_schedule", {
        id,
        input: {
          name: input.name,
          validity: { effective_from: input.effective_from, effective_to: input.effective_to, today: todayIso() },
        },
      }),
    refreshes: ROSTER_CHANGES,
    gone: goneById,
    success: () => toastText("toasts.dutyScheduleUpdated"),
    onSuccess: (_row, { id }) => void qc.invalidateQueries({ queryKey: QueryKeys.dutySchedule(id) }),
  });
}

export function useDeleteDutySchedule() {
  return useCommandMutation({
    key: ["delete_duty_schedule"],
    run: (id: number) => call<void>("delete_duty_schedule", { id }),
    refreshes: ROSTER_CHANGES,
    gone: goneById,
    success: () => toastText("toasts.dutyScheduleDeleted"),
  });
}

// ---- time slots ------------------------------------------------------------------------

export function useCreateDutyTimeSlot(id: number) {
  return useCommandMutation({
    key: ["create_duty_time_slot", id],
    run: (name: string) => call<DutyTimeSlot>("create_duty_time_slot", { duty_schedule_id: id, name }),
    refreshes: [QueryKeys.dutyTimeSlots(id)],
  });
}

export function useUpdateDutyTimeSlot(id: number) {
  return useCommandMutation({
    key: ["update_duty_time_slot", id],
    run: ({ slotId, name }: { slotId: number; name: string }) => call<DutyTimeSlot>("update_duty_time_slot", { id: slotId, name }),
    refreshes: [QueryKeys.dutyTimeSlots(id)],
    gone: goneById,
  });
}

export function useDeleteDutyTimeSlot(id: number) {
  return useCommandMutation({
    key: ["delete_duty_time_slot", id],
    run: (slotId: number) => call<void>("delete_duty_time_slot", { id: slotId }),
    // The slot's cells go with it.
    refreshes: [QueryKeys.dutyTimeSlots(id), QueryKeys.dutyAssignments(id)],
    gone: goneById,
  });
}

// ---- cells and locks: plain calls, the screen refreshes once after a run of them ---------

export const dutyCells = {
  assign: (id: number, input: { teacher_id: number; day: number; duty_location_id: number; time_slot_id: number; week: number }) =>
    call<DutyAssignment>("set_duty_assignment", { duty_schedule_id: id, input }),
  remove: (assignmentId: number) => call<void>("delete_duty_assignment", { id: assignmentId }),
  lock: (id: number, cell: DutyLock, locked: boolean) =>
    call<void>("set_duty_lock", { duty_schedule_id: id, week: cell.week, teacher_id: cell.teacher_id, day: cell.day, locked }),
  solve: (id: number, lessonScheduleId: number) =>
    call<number>("solve_duty_schedule", { duty_schedule_id: id, lesson_schedule_id: lessonScheduleId }),
};

export function useSetDutyLocationConfig(id: number) {
  return useCommandMutation({
    key: ["set_duty_location_config", id],
    run: ({ locationId, count }: { locationId: number; count: number }) =>
      call<void>("set_duty_location_config", { duty_schedule_id: id, duty_location_id: locationId, required_count: count }),
    refreshes: [QueryKeys.dutyLocationConfigs(id)],
  });
}

// ---- cycle and rules: shown at once, restored when the write fails -----------------------

// A cycle change deletes the weeks that fall away: the cells, the locks and whatever reads
// them (the timesheets, the substitution days) are read again.
export function cycleChangeKeys(id: number) {
  return [
    QueryKeys.dutySchedule(id),
    QueryKeys.dutySchedules,
    QueryKeys.dutyAssignments(id),
    QueryKeys.dutyLocks(id),
    ["puantaj"],
    QueryKeys.substitutions,
  ] as const;
}

export function useDutySettingsWrites(id: number) {
  const qc = useQueryClient();
  return {
    setCycle: async (cycle: DutyCycle) => {
      try {
        await optimisticWrite<DutySchedule, DutyCycle>(qc, QueryKeys.dutySchedule(id), (r) => ({ ...r, ...cycle }), () =>
          call<DutyCycle>("set_duty_cycle", { duty_schedule_id: id, cycle }),
        );
      } finally {
        for (const queryKey of cycleChangeKeys(id)) void qc.invalidateQueries({ queryKey });
      }
    },
    setRules: (rules: DutyRules) =>
      optimisticWrite<DutyRules, DutyRules>(qc, QueryKeys.dutyRules(id), () => rules, () =>
        call<DutyRules>("set_duty_rules", { duty_schedule_id: id, rules }),
      ),
  };
}
