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
