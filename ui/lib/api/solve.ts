// Solve runs of a timetable version: the engine's version and the machine's cores that
// gate the solve actions, the solve commands, and what a change of placements refreshes.
import { useQuery, type QueryClient } from "@tanstack/react-query";
import { call } from "../command";
import type { AuditFinding, AuditReport, PrecheckIssue } from "../findings/kinds";
import { QueryKeys } from "../queryKeys";

export type SolveScope = { kind: "fill_unplaced" } | { kind: "teacher" | "class" | "classroom"; id: number };

export interface ScheduledLessonOutput {
  class_lesson_id: number;
  duration: number;
  lesson_hours: [number, number][] | null;
  [field: string]: unknown;
}

export interface PartialStats {
  total_hours: number;
  placed_hours: number;
  unplaced_hours: number;
}

export interface SolverResult {
  status: string;
  stats: PartialStats;
  lessons: ScheduledLessonOutput[];
}

export interface CompactStats {
  gaps_before: number;
  gaps_after: number;
  moved_hours: number;
  moved_lessons: number;
  optimal: boolean;
}

export interface CompactResult {
  lessons: ScheduledLessonOutput[];
  stats: CompactStats;
}

// ---- the engine's version and the feature gates --------------------------------------

// Dot-separated numbers; a part that is not a number, or is missing, counts as 0.
export function versionAtLeast(version: string, minimum: string): boolean {
  const parts = (v: string) => v.split(".").map((p) => (/^\d+$/.test(p) ? Number(p) : 0));
  const a = parts(version);
  const b = parts(minimum);
  for (let i = 0; i < Math.max(a.length, b.length); i++) {
    const x = a[i] ?? 0;
    const y = b[i] ?? 0;
    if (x !== y) return x > y;
  }
  return true;
}

export interface EngineGates {
  partial: boolean;
  softPass: boolean;
  compact: boolean;
}

export function engineGates(version: string | null | undefined): EngineGates {
  if (!version) return { partial: false, softPass: true, compact: false };
  return {
    partial: versionAtLeast(version, "1.0.7"),
    softPass: versionAtLeast(version, "1.0.8"),
    compact: versionAtLeast(version, "1.0.11"),
  };
}

const engineVersionQuery = { queryKey: QueryKeys.engineVersion, queryFn: () => call<string | null>("engine_version") };

export function useEngineVersion() {
  return useQuery(engineVersionQuery);
}

// The gates once the engine's version is known: the probe, which starts the engine, may
// answer after a pre-check or a solve, and an unknown version would offer the ungated
// actions. A probe that fails counts as no engine.
export async function settledEngineGates(qc: QueryClient): Promise<EngineGates> {
  return engineGates(await qc.ensureQueryData(engineVersionQuery).catch(() => null));
}

// Asked once per run of the interface.
export { useMachineInfo } from "./updates";

// ---- commands ------------------------------------------------------------------------

export const solveCommands = {
  precheck: (scheduleId: number, scope: SolveScope | null) =>
    call<PrecheckIssue[]>("precheck_schedule", { schedule_id: scheduleId, scope }),
  solve: (scheduleId: number, scope: SolveScope | null, minutes: number) =>
    call<number>("solve_schedule", { schedule_id: scheduleId, scope, time_limit_seconds: minutes * 60 }),
  partial: (scheduleId: number, scope: SolveScope | null) =>
    call<SolverResult>("solve_schedule_partial", { schedule_id: scheduleId, scope }),
  compact: (scheduleId: number) => call<CompactResult>("solve_schedule_compact", { schedule_id: scheduleId }),
  apply: (scheduleId: number, lessons: ScheduledLessonOutput[], keepStatus: boolean) =>
    call<number>("apply_solve_output", { schedule_id: scheduleId, lessons, ...(keepStatus ? { keep_status: true } : {}) }),
  cancel: () => call<null>("cancel_solve"),
  clearOffHours: (scheduleId: number, items: { class_subject_id: number; hour: number }[]) =>
    call<{ assignments: number; locks: number }>("clear_off_hours_pins", { schedule_id: scheduleId, items }),
  softHoursUsed: (scheduleId: number) => call<AuditFinding[]>("get_soft_hours_used", { schedule_id: scheduleId }),
};

// Never served from the cache: every opening of the audit asks afresh.
export function useAudit(scheduleId: number, open: boolean) {
  return useQuery({
    queryKey: QueryKeys.scheduleAudit(scheduleId),
    queryFn: () => call<AuditReport>("audit_schedule", { schedule_id: scheduleId }),
    enabled: open,
    staleTime: 0,
    gcTime: 0,
  });
}

// What a change of a version's placements refreshes: its grids and checks, the version and
// the version list, what is in force and the substitution days.
export function placementKeys(scheduleId: number) {
  return [
    QueryKeys.scheduleAssignments(scheduleId),
    ["schedule-view", scheduleId],
    ["schedule-sheet", scheduleId],
    ["lesson-placements", scheduleId],
    QueryKeys.scheduleAudit(scheduleId),
    QueryKeys.scheduleFlexibility(scheduleId),
    QueryKeys.scheduleClassLocks(scheduleId),
    QueryKeys.scheduleTeacherLocks(scheduleId),
    QueryKeys.scheduleClassroomLocks(scheduleId),
    QueryKeys.schedule(scheduleId),
    QueryKeys.schedules,
    ["in-force"],
    QueryKeys.substitutions,
  ] as const;
}

// The lessons of a partial result that miss hours, the most missing first.
export function missingLessons(result: SolverResult): { class_lesson_id: number; missing: number }[] {
  return result.lessons
    .map((l) => ({
      class_lesson_id: l.class_lesson_id,
      missing: l.duration - (l.lesson_hours ?? []).reduce((sum, [first, last]) => sum + (last - first + 1), 0),
    }))
    .filter((l) => l.missing > 0)
    .sort((a, b) => b.missing - a.missing || a.class_lesson_id - b.class_lesson_id);
}
