// The grid of one timetable version: its views, sheet, placed hours and placement checks,
// and the writes that change placements and locks. The writes are plain functions, not
// mutation hooks: the editor runs each through its history, which takes a snapshot first.
import { keepPreviousData, useQuery, type QueryClient } from "@tanstack/react-query";
import { call } from "../command";
import { MISSING_SHOWN_IN_PLACE } from "../queryClient";
import { QueryKeys } from "../queryKeys";
import type { EntityRef } from "./lessons";

export type EntityKind = "teacher" | "class" | "classroom";

export interface LessonRef {
  class_subject_id: number;
  class_id: number;
  class_name: string;
  subject_id: number;
  subject_name: string;
  subject_code: string;
  group_name?: string | null;
  teachers: EntityRef[];
  classrooms: EntityRef[];
}

export type GridCell =
  | { kind: "off" }
  | { kind: "locked_empty" }
  | { kind: "free" }
  | ({ kind: "assigned"; is_locked: boolean; parallel: LessonRef[]; conflicts: LessonRef[] } & LessonRef);

export type Cells = Record<string, GridCell>;

export interface ScheduleView {
  grid: { cells: Cells };
}

export interface DayHeader {
  day: number;
  periods: number[];
}

export interface GridRow {
  id: number;
  name: string;
  code: string;
  cells: Cells;
}

export interface ScheduleSheet {
  days: DayHeader[];
  rows: GridRow[];
}

export interface ScheduleAssignment {
  id: number;
  class_subject_id: number;
  hour: number;
}

export type Blocker =
  | { kind: "hour_not_in_school_hours" }
  | { kind: "hour_not_in_class_hours"; class_id: number }
  | { kind: "teacher_not_assigned" }
  | { kind: "class_busy"; class_id: number; subject_id: number }
  | { kind: "teacher_busy"; teacher_id: number; class_id: number; subject_id: number }
  | { kind: "classroom_busy"; classroom_id: number; class_id: number; subject_id: number }
  | { kind: "locked_empty"; scope: EntityKind; entity_id: number }
  | { kind: "group_member_blocked"; inner: Blocker };

export type BlockScope = "global" | "class" | "subject" | "class_subject" | "teacher";

export type PlacementWarning =
  | { kind: "blocked_hour"; soft: boolean; scope: BlockScope; class_id?: number | null; subject_id?: number | null; teacher_id?: number | null }
  | { kind: "pattern_day_overflow"; day_hours: number; max_block: number }
  | { kind: "pattern_days_exceeded"; days: number; max_days: number }
  | { kind: "pattern_block_mismatch"; pattern: number[]; spans: number[] }
  | { kind: "no_split_boundary"; hour: number }
  | { kind: "teacher_daily_max"; teacher_id: number; daily_max: number; day_hours: number }
  | { kind: "split_same_teacher"; teacher_id: number; other_subject_id: number }
  | { kind: "split_group_name"; other_subject_id: number };

export interface PlacementCheck {
  blockers: Blocker[];
  warnings: PlacementWarning[];
}

export interface LessonPlacements {
  class_subject_id: number;
  hours: Record<string, PlacementCheck>;
}

export interface GridSnapshot {
  assignments: number[];
  class_locks: number[];
  teacher_locks: number[];
  classroom_locks: number[];
  status: string;
}

export interface RestoreCounts {
  assignments: number;
  locks: number;
}

export interface CreatedAssignment {
  created: unknown;
  warnings: PlacementWarning[];
}

export interface PlacementItem {
  class_subject_id: number;
  hour: number;
}

const VIEW_COMMAND: Record<EntityKind, string> = {
  class: "get_schedule_view_for_class",
  teacher: "get_schedule_view_for_teacher",
  classroom: "get_schedule_view_for_classroom",
};
const ENTITY_ARG: Record<EntityKind, string> = { class: "class_id", teacher: "teacher_id", classroom: "classroom_id" };
const LOCK_COMMAND: Record<EntityKind, string> = {
  class: "bulk_set_schedule_class_locks",
  teacher: "bulk_set_schedule_teacher_locks",
  classroom: "bulk_set_schedule_classroom_locks",
};

export function useScheduleAssignments(scheduleId: number) {
  return useQuery({
    queryKey: QueryKeys.scheduleAssignments(scheduleId),
    queryFn: () => call<ScheduleAssignment[]>("list_schedule_assignments", { schedule_id: scheduleId }),
    // Read with the version by its editor, which shows a missing version in place.
    meta: MISSING_SHOWN_IN_PLACE,
  });
}

export function fetchView(scheduleId: number, kind: EntityKind, entityId: number) {
  return call<ScheduleView>(VIEW_COMMAND[kind], { schedule_id: scheduleId, [ENTITY_ARG[kind]]: entityId });
}

export function useScheduleView(scheduleId: number, kind: EntityKind, entityId: number | null) {
  return useQuery({
    queryKey: QueryKeys.scheduleView(scheduleId, kind, entityId ?? 0),
    queryFn: () => fetchView(scheduleId, kind, entityId ?? 0),
    enabled: entityId !== null,
  });
}

export function useScheduleSheet(scheduleId: number, kind: EntityKind, enabled: boolean) {
  return useQuery({
    queryKey: QueryKeys.scheduleSheet(scheduleId, kind),
    queryFn: () => call<ScheduleSheet>("get_schedule_sheet", { schedule_id: scheduleId, entity_type: kind }),
    enabled,
    meta: MISSING_SHOWN_IN_PLACE,
  });
}

// The previous answer stays on screen while the checks of another entity load.
export function useLessonPlacements(scheduleId: number, ids: readonly number[]) {
  return useQuery({
    queryKey: QueryKeys.lessonPlacements(scheduleId, ids),
    queryFn: () => call<LessonPlacements[]>("get_lesson_placements", { schedule_id: scheduleId, class_subject_ids: [...ids] }),
    enabled: ids.length > 0,
    placeholderData: keepPreviousData,
  });
}

export const createAssignment = (scheduleId: number, input: PlacementItem) =>
  call<CreatedAssignment>("create_schedule_assignment", { schedule_id: scheduleId, input });

export const deleteAssignment = (id: number) => call<void>("delete_schedule_assignment", { id });

export const deleteAssignments = (ids: number[]) => call<void>("delete_schedule_assignments", { ids });

export const setEntityLocks = (scheduleId: number, kind: EntityKind, entityId: number, hours: number[]) =>
  call<unknown>(LOCK_COMMAND[kind], { schedule_id: scheduleId, [ENTITY_ARG[kind]]: entityId, hours });

export const getGridSnapshot = (scheduleId: number) =>
  call<GridSnapshot>("get_schedule_grid_snapshot", { schedule_id: scheduleId });

export const restoreGrid = (scheduleId: number, snapshot: GridSnapshot) =>
  call<RestoreCounts>("restore_schedule_grid", { schedule_id: scheduleId, snapshot });

export const clearOffHoursPins = (scheduleId: number, items: PlacementItem[]) =>
  call<{ assignments: number; locks: number }>("clear_off_hours_pins", { schedule_id: scheduleId, items });

// What a change of placements or locks makes stale: the version's placed hours, its
// views and sheets, its placement checks, audit and flexibility, and its locks.
export function gridKeys(scheduleId: number) {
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
  ] as const;
}

export function refreshGrid(qc: QueryClient, scheduleId: number): Promise<unknown> {
  return Promise.all(gridKeys(scheduleId).map((queryKey) => qc.invalidateQueries({ queryKey })));
}
