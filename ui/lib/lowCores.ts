// The one-time warning before a solve on a machine with few cores.
import i18next from "i18next";
import { toast } from "sonner";
import type { MachineInfo } from "./api/updates";
import { prefs } from "./prefs";

export const LOW_CORE_LIMIT = 4;

// Called by the timetable editor just before a solve, a fill or a compaction; the solve
// goes on whatever happens here.
export function warnLowCores(info: MachineInfo | undefined): boolean {
  const cores = info?.cpu_cores ?? 0;
  if (cores <= 0 || cores >= LOW_CORE_LIMIT) return false;
  if (prefs.lowCoreWarned.read()) return false;
  prefs.lowCoreWarned.write(true);
  toast.warning(i18next.t("schedule.solver.lowCoresTitle"), {
    description: i18next.t("schedule.solver.lowCores", { count: cores }),
    duration: 12_000,
  });
  return true;
}
