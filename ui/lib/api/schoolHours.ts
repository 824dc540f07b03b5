// The school week: the hours in which the school holds lessons and the clock times of
// each period.
import { useQuery } from "@tanstack/react-query";
import { call } from "../command";
import { QueryKeys } from "../queryKeys";
import { toastText, useCommandMutation } from "./mutate";

export interface SchoolHours {
  hours: number[];
}

export interface SchoolPeriodTime {
  period: number;
  start_time: string | null;
  end_time: string | null;
}

export function useSchoolHours() {
  return useQuery({ queryKey: QueryKeys.schoolHours, queryFn: () => call<SchoolHours>("get_school_hours") });
}

export function useSchoolPeriodTimes() {
  return useQuery({
    queryKey: QueryKeys.schoolPeriodTimes,
    queryFn: () => call<SchoolPeriodTime[]>("get_school_period_times"),
  });
}

// The native side also drops class hours outside the new week, so the classes are read again.
export function useUpdateSchoolHours() {
  return useCommandMutation({
    key: ["update_school_hours"],
    run: (hours: number[]) => call<SchoolHours>("update_school_hours", { hours }),
    refreshes: [
      QueryKeys.schoolHours,
      QueryKeys.classes,
      ["schedule-view"],
      ["lesson-placements"],
      ["schedule-flexibility"],
    ],
    success: () => toastText("toasts.schoolHoursSaved"),
  });
}

export function useSetSchoolPeriodTimes() {
  return useCommandMutation({
    key: ["set_school_period_times"],
    run: (times: SchoolPeriodTime[]) => call<SchoolPeriodTime[]>("set_school_period_times", { times }),
    refreshes: [QueryKeys.schoolPeriodTimes],
  });
}
