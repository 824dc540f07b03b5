// Timetable versions as the interface reads them: keys, queries and what they refresh.
import { useQuery } from "@tanstack/react-query";
import { call } from "../command";
import { QueryKeys } from "../queryKeys";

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
