// The print data of a timetable version, one entity type at a time.
import { useQuery } from "@tanstack/react-query";
import { call } from "../command";
import { MISSING_SHOWN_IN_PLACE } from "../queryClient";
import { QueryKeys } from "../queryKeys";
import type { EntityType, PrintData } from "@/print/printData";

export function usePrintData(scheduleId: number, entityType: EntityType) {
  return useQuery({
    queryKey: QueryKeys.print(scheduleId, entityType),
    queryFn: () => call<PrintData>("get_schedule_print_data", { schedule_id: scheduleId, entity_type: entityType }),
    enabled: Number.isFinite(scheduleId) && scheduleId > 0,
    // The print page shows a missing version in place.
    meta: MISSING_SHOWN_IN_PLACE,
  });
}
