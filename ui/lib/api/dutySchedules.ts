// Duty rosters as the interface reads them.
import { useQuery } from "@tanstack/react-query";
import { call } from "../command";
import { QueryKeys } from "../queryKeys";

export interface DutySchedule {
  id: number;
  name: string;
  effective_from: string | null;
  effective_to: string | null;
  has_history: boolean;
  cycle_weeks: number;
  created_at: string;
  updated_at: string;
}

export function useDutySchedules() {
  return useQuery({ queryKey: QueryKeys.dutySchedules, queryFn: () => call<DutySchedule[]>("list_duty_schedules") });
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

export interface DutyTimeSlot {
  id: number;
  duty_schedule_id: number;
  name: string;
}

const someRoster = (id: number | null | undefined): id is number => typeof id === "number" && id > 0;

export function useDutySchedule(id: number | null | undefined) {
  return useQuery({
    queryKey: QueryKeys.dutySchedule(id ?? 0),
    queryFn: () => call<DutySchedule>("get_duty_schedule", { id }),
    enabled: someRoster(id),
  });
}

export function useDutyAssignments(id: number | null | undefined) {
  return useQuery({
    queryKey: QueryKeys.dutyAssignments(id ?? 0),
    queryFn: () => call<DutyAssignment[]>("list_duty_assignments", { duty_schedule_id: id }),
    enabled: someRoster(id),
  });
}

export function useDutyTimeSlots(id: number | null | undefined) {
  return useQuery({
    queryKey: QueryKeys.dutyTimeSlots(id ?? 0),
    queryFn: () => call<DutyTimeSlot[]>("list_duty_time_slots", { duty_schedule_id: id }),
    enabled: someRoster(id),
  });
}
