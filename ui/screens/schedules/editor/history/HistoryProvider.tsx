// The editor's history as a React context: one GridHistory per open version, its
// confirmation dialog, and what an applied step refreshes and says. Change hooks of the
// editor (and of the solve flow) take `run` from here; outside an editor `useGridHistory`
// gives none and a change is simply performed.
import { createContext, useContext, useEffect, useMemo, useRef, useState, useSyncExternalStore, type ReactNode } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { useTranslation } from "react-i18next";
import { toast } from "sonner";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import { errorText } from "@/lib/command";
import { QueryKeys } from "@/lib/queryKeys";
import { click } from "@/lib/telemetry";
import { getGridSnapshot, refreshGrid, restoreGrid } from "@/lib/api/scheduleGrid";
import type { Names } from "../names";
import { GridHistory, type Direction, type HistoryLabel, type PendingConfirm } from "./gridHistory";
import { confirmLines, toastText } from "./historyTexts";

const TOAST_ID = "grid-history";

export interface HistoryApi {
  run<T>(label: HistoryLabel, change: () => Promise<T>): Promise<T>;
  undo(): void;
  redo(): void;
  canUndo: boolean;
  canRedo: boolean;
  undoLabel: HistoryLabel | undefined;
  redoLabel: HistoryLabel | undefined;
  busy: boolean;
  pending: PendingConfirm | null;
  confirmPending(): void;
  cancelPending(): void;
  // For the solve flow: forget every step (a result that cannot be undone was written).
  clear(): void;
}

const HistoryContext = createContext<HistoryApi | null>(null);

export function useGridHistory(): HistoryApi | null {
  return useContext(HistoryContext);
}

export interface HistoryOptions {
  scheduleId: number;
  disabled: boolean;
  names: Names;
  // The open entity's name, for the frame sentence of a redistribution.
  entityName?: string;
  onApplied(): void;
  children: ReactNode;
}

export function HistoryProvider({ scheduleId, disabled, names, entityName, onApplied, children }: HistoryOptions) {
  const { t } = useTranslation();
  const qc = useQueryClient();
  const [pending, setPending] = useState<PendingConfirm | null>(null);
  const answer = useRef<((yes: boolean) => void) | null>(null);
  const live = useRef({ disabled, names, onApplied });
  live.current = { disabled, names, onApplied };

  const history = useMemo(
    () =>
      new GridHistory({
        snapshot: () => getGridSnapshot(scheduleId),
        restore: (snapshot) => restoreGrid(scheduleId, snapshot),
        confirm: (p) =>
          new Promise<boolean>((resolve) => {
            answer.current = resolve;
            setPending(p);
          }),
        applied: (direction: Direction, label, diff) => {
          void refreshGrid(qc, scheduleId);
          for (const queryKey of [QueryKeys.schedule(scheduleId), QueryKeys.schedules, ["in-force"], QueryKeys.substitutions])
            void qc.invalidateQueries({ queryKey });
          live.current.onApplied();
          click(`schedule.${direction}`, { label });
          toast.success(toastText(direction, diff, live.current.names, t), { id: TOAST_ID });
        },
        nothingToDo: () => toast(String(t("schedule.history.noChange")), { id: TOAST_ID }),
        historyLost: () => toast.error(String(t("schedule.history.stale")), { id: TOAST_ID }),
        failed: (error) => toast.error(errorText(error)),
        disabled: () => live.current.disabled,
      }),
    // One history per version; the texts are read when a step is applied.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [scheduleId, qc],
  );

  // Leaving the version: a question still open is answered "cancel".
  useEffect(
    () => () => {
      answer.current?.(false);
      answer.current = null;
      setPending(null);
    },
    [history],
  );

  const state = useSyncExternalStore(history.subscribe, history.getState);
  const settle = (yes: boolean) => {
    answer.current?.(yes);
    answer.current = null;
    setPending(null);
  };

  const api: HistoryApi = {
    run: (label, change) => history.run(label, change),
    undo: () => void history.undo(),
    redo: () => void history.redo(),
    canUndo: state.undo.length > 0,
    canRedo: state.redo.length > 0,
    undoLabel: state.undo.at(-1)?.label,
    redoLabel: state.redo.at(-1)?.label,
    busy: state.busy,
    pending,
    confirmPending: () => settle(true),
    cancelPending: () => settle(false),
    clear: () => history.clear(),
  };

  return (
    <HistoryContext.Provider value={api}>
      {children}
      {pending && <ConfirmDialog pending={pending} names={names} entityName={entityName ?? ""} onAnswer={settle} />}
    </HistoryContext.Provider>
  );
}

function ConfirmDialog({
  pending,
  names,
  entityName,
  onAnswer,
}: {
  pending: PendingConfirm;
  names: Names;
  entityName: string;
  onAnswer(yes: boolean): void;
}) {
  const { t } = useTranslation();
  const { direction, label, diff } = pending;
  const action = String(t(`schedule.history.label.${label}` as never));
  return (
    <Dialog
      open
      onOpenChange={(open) => !open && onAnswer(false)}
      title={String(t(`schedule.history.confirmTitle.${direction}` as never, { action } as never))}
      closeLabel={String(t("common.close"))}
      footer={
        <>
          <Button variant="outline" onClick={() => onAnswer(false)}>
            {t("common.cancel")}
          </Button>
          <Button data-track={`schedule.${direction}_confirm`} onClick={() => onAnswer(true)}>
            {t(`schedule.history.confirm.${direction}` as never)}
          </Button>
        </>
      }
    >
      <p className="text-sm font-medium">{String(t(`schedule.history.frame.${label}.${direction}` as never, { entity: entityName } as never))}</p>
      <ul data-testid="history-lines" className="mt-3 space-y-0.5 font-mono text-xs">
        {confirmLines(diff, names, t).map((line, i) => (
          <li key={i}>{line}</li>
        ))}
      </ul>
      <p className="mt-3 text-xs text-muted-foreground">{t("schedule.history.note")}</p>
    </Dialog>
  );
}
