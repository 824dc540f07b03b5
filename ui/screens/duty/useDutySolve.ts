// "Otomatik Dağıt" of one roster and its stop. Whether a distribution runs is kept per
// roster outside the screen, so that leaving the roster and coming back still shows "Durdur".
import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useSyncExternalStore } from "react";
import { toast } from "sonner";
import i18next from "i18next";
import { dutyCells, rosterGoneRefreshes } from "@/lib/api/dutySchedules";
import { answeredGone, sayRecordGone } from "@/lib/api/mutate";
import { ApiError, call, errorText } from "@/lib/command";
import { QueryKeys } from "@/lib/queryKeys";

interface RunState {
  running: boolean;
  cancelling: boolean;
}

const IDLE: RunState = { running: false, cancelling: false };
const runs = new Map<number, RunState>();
const listeners = new Set<() => void>();

function patch(id: number, change: Partial<RunState>) {
  runs.set(id, { ...(runs.get(id) ?? IDLE), ...change });
  for (const fn of [...listeners]) fn();
}

const subscribe = (fn: () => void) => {
  listeners.add(fn);
  return () => void listeners.delete(fn);
};

const t = (key: string, values?: Record<string, unknown>) => String(i18next.t(key as never, values as never));

export function distributionFailureText(error: unknown): { text: string; plain: boolean } {
  const code = error instanceof ApiError ? error.code : undefined;
  if (code === "SOLVER_CANCELLED") return { text: t("toasts.dutyCancelled"), plain: true };
  if (code === "SOLVER_INVALID_INPUT") return { text: t("toasts.dutyInvalidInput"), plain: false };
  if (code === "SOLVER_TIMEOUT") return { text: t("toasts.dutyTimeout"), plain: false };
  return { text: errorText(error), plain: false };
}

export function useDutySolve(rosterId: number) {
  const qc = useQueryClient();
  const state = useSyncExternalStore(subscribe, () => runs.get(rosterId) ?? IDLE);

  const distribute = useCallback(
    async (lessonScheduleId: number) => {
      if (runs.get(rosterId)?.running) return;
      patch(rosterId, { running: true, cancelling: false });
      try {
        const count = await dutyCells.solve(rosterId, lessonScheduleId);
        toast.success(t("toasts.dutyApplied", { count }));
      } catch (error) {
        // The roster (or the timetable it reads) was deleted elsewhere: the editor, read
        // again, says in place that its roster is gone.
        if (answeredGone(error)) {
          sayRecordGone(qc, [...rosterGoneRefreshes(rosterId), QueryKeys.schedules]);
          return;
        }
        const { text, plain } = distributionFailureText(error);
        if (plain) toast(text);
        else toast.error(text);
      } finally {
        patch(rosterId, { running: false, cancelling: false });
        void qc.invalidateQueries({ queryKey: QueryKeys.dutyAssignments(rosterId) });
      }
    },
    [qc, rosterId],
  );

  const stop = useCallback(async () => {
    if (runs.get(rosterId)?.cancelling) return;
    patch(rosterId, { cancelling: true });
    try {
      await call("cancel_solve");
    } catch (error) {
      toast.error(errorText(error));
      patch(rosterId, { cancelling: false });
    }
  }, [rosterId]);

  return { ...state, distribute, stop };
}
