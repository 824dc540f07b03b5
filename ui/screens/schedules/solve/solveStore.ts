// What the solve flow keeps per timetable version on the client side only: the pre-check
// block, the offers and results waiting for the user, the soft-hours report and the run
// in progress. Kept per version id, so another version never shows them; nothing of it
// survives a restart.
import { useSyncExternalStore } from "react";
import type { CompactResult, SolveScope, SolverResult } from "@/lib/api/solve";
import type { AuditFinding, PrecheckIssue } from "@/lib/findings/kinds";

export type SolveOperation = "solve" | "partial" | "compact";

// A dialog opened from the solve menu. Kept here, not in the menu's own state, because
// narrow screens show the menu twice (bottom bar and bottom sheet) and only one of them
// carries the dialogs.
export type MenuDialog = "audit" | "settings" | "redistribute";

export interface VersionSolveState {
  block: { findings: PrecheckIssue[]; scope: SolveScope | null } | null;
  partialOffer: { scope: SolveScope | null } | null;
  partialResult: { result: SolverResult; scope: SolveScope | null } | null;
  timeoutOffer: { scope: SolveScope | null; force: boolean; soft: boolean; minutes: number } | null;
  compactResult: CompactResult | null;
  softUsed: AuditFinding[] | null;
  running: SolveOperation | null;
  cancelling: boolean;
  startedAt: number | null;
  lastDurationMs: number | null;
  // The last run ended at the pre-check, which found problems: its time is the pre-check's.
  stoppedAtPrecheck: boolean;
  menuDialog: MenuDialog | null;
}

const EMPTY: VersionSolveState = {
  block: null,
  partialOffer: null,
  partialResult: null,
  timeoutOffer: null,
  compactResult: null,
  softUsed: null,
  running: null,
  cancelling: false,
  startedAt: null,
  lastDurationMs: null,
  stoppedAtPrecheck: false,
  menuDialog: null,
};

const states = new Map<number, VersionSolveState>();
const listeners = new Set<() => void>();

export function solveState(id: number): VersionSolveState {
  return states.get(id) ?? EMPTY;
}

export function patchSolveState(id: number, change: Partial<VersionSolveState>): void {
  states.set(id, { ...solveState(id), ...change });
  for (const fn of [...listeners]) fn();
}

function subscribe(fn: () => void) {
  listeners.add(fn);
  return () => void listeners.delete(fn);
}

export function useSolveState(id: number): VersionSolveState {
  return useSyncExternalStore(subscribe, () => solveState(id));
}

// While any of the three solve operations of the version runs, the editor is read-only.
export function useSolveRunning(id: number): boolean {
  return useSolveState(id).running !== null;
}

// Tests start from nothing.
export function resetSolveStates(): void {
  states.clear();
  for (const fn of [...listeners]) fn();
}
