// The solve flow of one timetable version: the pre-check before a solve, the solve itself
// through the editor's history, the offers after a failure, the partial and compacting
// previews with their apply step, the stop button and the low-core warning.
import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useMemo } from "react";
import { toast } from "sonner";
import i18next from "i18next";
import { answeredGone, sayRecordGone } from "@/lib/api/mutate";
import { versionGoneRefreshes } from "@/lib/api/schedules";
import { engineGates, placementKeys, settledEngineGates, solveCommands, useEngineVersion, useMachineInfo, type SolveScope } from "@/lib/api/solve";
import { ApiError, errorText } from "@/lib/command";
import type { PrecheckIssue } from "@/lib/findings/kinds";
import { rows, ids, num, flag } from "@/lib/findings/wording";
import { warnLowCores } from "@/lib/lowCores";
import { prefs } from "@/lib/prefs";
import { send } from "@/lib/telemetry";
import { useSolveHistory, type SolveHistoryLabel } from "./solveHistory";
import { patchSolveState, solveState, type SolveOperation } from "./solveStore";

const t = (key: string, values?: Record<string, unknown>) => String(i18next.t(key as never, values as never));

function historyLabel(scope: SolveScope | null): SolveHistoryLabel {
  if (!scope) return "solve";
  return scope.kind === "fill_unplaced" ? "fill" : "redistribute";
}

function codeOf(error: unknown): string | undefined {
  return error instanceof ApiError ? error.code : undefined;
}

// The distinct kinds in order of first appearance, at most 12.
export function precheckKinds(findings: readonly PrecheckIssue[]): string[] {
  return [...new Set(findings.map((f) => f.kind))].slice(0, 12);
}

// Every (lesson, hour) of a finding of locks and placements outside the class hours.
export function offHoursItems(finding: PrecheckIssue): { class_subject_id: number; hour: number }[] {
  return rows(finding, "items").flatMap((item) =>
    ids(item, "hours").map((hour) => ({ class_subject_id: num(item, "class_lesson_id"), hour })),
  );
}

export function fromPlacement(findings: readonly PrecheckIssue[]): boolean {
  return findings.some(
    (f) => flag(f, "from_placement") || (f.kind === "lock_off_class_hours" && rows(f, "items").some((i) => flag(i, "from_placement"))),
  );
}

export function useSolveFlow(scheduleId: number) {
  const qc = useQueryClient();
  const history = useSolveHistory();
  const engine = useEngineVersion();
  const machine = useMachineInfo();
  const gates = useMemo(() => engineGates(engine.data), [engine.data]);

  const refresh = useCallback(() => {
    for (const queryKey of placementKeys(scheduleId)) void qc.invalidateQueries({ queryKey });
  }, [qc, scheduleId]);

  // The version was deleted elsewhere since the editor read it: the editor, read again,
  // says so in place.
  const versionGone = useCallback(() => sayRecordGone(qc, versionGoneRefreshes(scheduleId)), [qc, scheduleId]);

  const run = useCallback(
    async (operation: SolveOperation, body: () => Promise<void>) => {
      if (solveState(scheduleId).running) return;
      const startedAt = Date.now();
      patchSolveState(scheduleId, { running: operation, startedAt, cancelling: false, stoppedAtPrecheck: false });
      try {
        await body();
      } finally {
        patchSolveState(scheduleId, { running: null, cancelling: false, startedAt: null, lastDurationMs: Date.now() - startedAt });
      }
    },
    [scheduleId],
  );

  const solve = useCallback(
    (scope: SolveScope | null, force = false, fromGroup = false) => {
      if (fromGroup) warnLowCores(machine.data);
      return run("solve", async () => {
        const minutes = prefs.solverTimeLimitMin.read();
        patchSolveState(scheduleId, { partialOffer: null, partialResult: null, timeoutOffer: null, softUsed: null });
        try {
          if (!force) {
            const findings = await solveCommands.precheck(scheduleId, scope);
            // A stop pressed during the pre-check finds no engine to stop: the solve
            // itself must not start then.
            if (solveState(scheduleId).cancelling) {
              toast(t("toasts.solveCancelled"));
              return;
            }
            if (findings.length > 0) {
              // The dialog offers placing what fits or solving anyway by the engine's gates.
              await settledEngineGates(qc);
              patchSolveState(scheduleId, { block: { findings, scope }, stoppedAtPrecheck: true });
              send("precheck", {
                status: "blocked",
                meta: { count: findings.length, kinds: precheckKinds(findings), scope: scope?.kind ?? "full" },
              });
              return;
            }
          }
          const count = await history(historyLabel(scope), () => solveCommands.solve(scheduleId, scope, minutes));
          refresh();
          toast.success(
            !scope
              ? t("toasts.solveApplied", { count })
              : scope.kind === "fill_unplaced"
                ? t("toasts.fillApplied")
                : t("toasts.redistributeApplied"),
          );
          const soft = await solveCommands.softHoursUsed(scheduleId).catch(() => []);
          patchSolveState(scheduleId, { softUsed: soft.length > 0 ? soft : null });
        } catch (error) {
          const code = codeOf(error);
          if (code === "SOLVER_CANCELLED") toast(t("toasts.solveCancelled"));
          else if (code === "SOLVER_TIMEOUT" || code === "SOLVER_SOFT_TIMEOUT") {
            const soft = code === "SOLVER_SOFT_TIMEOUT";
            patchSolveState(scheduleId, { timeoutOffer: { scope, force, soft, minutes: soft ? Math.min(minutes, 10) : minutes } });
          } else if (answeredGone(error)) versionGone();
          else if (code === "SOLVER_NO_SOLUTION" && (await settledEngineGates(qc)).partial) patchSolveState(scheduleId, { partialOffer: { scope } });
          else if (code === "SOLVER_NO_SOLUTION" && scope) toast.error(t("schedule.solver.scopedNoSolution"));
          else toast.error(errorText(error));
        }
      });
    },
    [machine.data, qc, history, refresh, versionGone, run, scheduleId],
  );

  const partial = useCallback(
    (scope: SolveScope | null) =>
      run("partial", async () => {
        patchSolveState(scheduleId, { partialOffer: null, timeoutOffer: null });
        try {
          const result = await solveCommands.partial(scheduleId, scope);
          patchSolveState(scheduleId, { partialResult: { result, scope } });
        } catch (error) {
          const code = codeOf(error);
          if (code === "SOLVER_CANCELLED") toast(t("toasts.solveCancelled"));
          else if (code === "SOLVER_NO_SOLUTION") toast.error(t("schedule.solver.partialFailed"));
          else if (code === "SOLVER_TIMEOUT") toast.error(t("schedule.solver.timeoutFailed"));
          else toast.error(errorText(error));
        }
      }),
    [run, scheduleId],
  );

  const compact = useCallback(() => {
    warnLowCores(machine.data);
    return run("compact", async () => {
      try {
        const result = await solveCommands.compact(scheduleId);
        const { gaps_before, gaps_after, moved_hours, moved_lessons, optimal } = result.stats;
        send("compact", {
          status: gaps_before === 0 ? "no_gaps" : gaps_after < gaps_before ? "reduced" : "unchanged",
          meta: { gaps_before, gaps_after, moved_hours, moved_lessons, optimal },
        });
        if (gaps_before === 0) toast(t("schedule.compact.noGaps"));
        else patchSolveState(scheduleId, { compactResult: result });
      } catch (error) {
        const code = codeOf(error);
        if (code === "SOLVER_CANCELLED") toast(t("toasts.solveCancelled"));
        else if (code === "SOLVER_NO_SOLUTION") toast.error(t("schedule.solver.compactFailed"));
        else if (code === "SOLVER_TIMEOUT") toast.error(t("schedule.solver.timeoutFailed"));
        else toast.error(errorText(error));
      }
    });
  }, [machine.data, run, scheduleId]);

  const applyPartial = useCallback(async () => {
    const held = solveState(scheduleId).partialResult;
    if (!held) return;
    try {
      const count = await history("applyPartial", () => solveCommands.apply(scheduleId, held.result.lessons, false));
      patchSolveState(scheduleId, { partialResult: null, partialOffer: null, timeoutOffer: null });
      refresh();
      toast.success(t("toasts.partialApplied", { count }));
    } catch (error) {
      toast.error(errorText(error));
    }
  }, [history, refresh, scheduleId]);

  const applyCompact = useCallback(async () => {
    const held = solveState(scheduleId).compactResult;
    if (!held) return;
    try {
      await history("applyCompact", () => solveCommands.apply(scheduleId, held.lessons, true));
      patchSolveState(scheduleId, { compactResult: null });
      refresh();
      toast.success(t("toasts.compactApplied"));
    } catch (error) {
      toast.error(errorText(error));
    }
  }, [history, refresh, scheduleId]);

  const cancel = useCallback(async () => {
    if (solveState(scheduleId).cancelling) return;
    patchSolveState(scheduleId, { cancelling: true });
    try {
      await solveCommands.cancel();
    } catch (error) {
      toast.error(errorText(error));
      patchSolveState(scheduleId, { cancelling: false });
    }
  }, [scheduleId]);

  // The locks and placements of a finding outside the class hours are removed, then the
  // same solve is tried again (not forced).
  const clearOffHours = useCallback(
    async (finding: PrecheckIssue) => {
      const block = solveState(scheduleId).block;
      const items = offHoursItems(finding);
      try {
        const answer = await history("clearOffHours", () => solveCommands.clearOffHours(scheduleId, items));
        patchSolveState(scheduleId, { block: null });
        refresh();
        if (answer.assignments + answer.locks > 0) toast.success(t("toasts.offHoursCleared", { count: items.length }));
        else toast(t("toasts.offHoursClearedNone"));
        void solve(block?.scope ?? null, false);
      } catch (error) {
        toast.error(errorText(error));
      }
    },
    [history, refresh, scheduleId, solve],
  );

  return useMemo(
    () => ({ gates, engineMissing: engine.isSuccess && !engine.data, solve, partial, compact, applyPartial, applyCompact, cancel, clearOffHours }),
    [gates, engine.isSuccess, engine.data, solve, partial, compact, applyPartial, applyCompact, cancel, clearOffHours],
  );
}

export type SolveFlow = ReturnType<typeof useSolveFlow>;
