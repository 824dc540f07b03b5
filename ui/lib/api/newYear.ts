// The new school year: how many records each group holds, and the reset of chosen groups.
import { useQuery } from "@tanstack/react-query";
import type { NewYearCounts, NewYearOptions } from "@/screens/backup/newYearModel";
import { call } from "../command";
import { QueryKeys } from "../queryKeys";
import { send } from "../telemetry";
import { toastText, useCommandMutation } from "./mutate";

// Read afresh every time the choice is shown.
export function useNewYearSummary(enabled: boolean) {
  return useQuery({
    queryKey: QueryKeys.newYearSummary,
    queryFn: () => call<NewYearCounts>("get_new_year_summary"),
    enabled,
    staleTime: 0,
    gcTime: 0,
  });
}

// Every screen's data may be gone: the whole cache is read again.
export function useResetForNewYear() {
  return useCommandMutation({
    key: ["reset_for_new_year"],
    run: (options: NewYearOptions) => call<NewYearCounts>("reset_for_new_year", { options }),
    refreshes: "all",
    success: () => toastText("toasts.newYearDone"),
    onSuccess: (counts) => send("new_year", { name: "reset", meta: { ...counts } }),
  });
}
