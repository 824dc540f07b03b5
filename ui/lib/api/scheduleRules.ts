// The rules of one timetable version: global, teacher, subject and class-subject settings,
// blocked hours of every scope, and the flexibility analysis they feed. Every write
// refreshes what it changes and the checks that read it; none of it goes through the
// editor's history (rules are not undone).
import { useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { call, type ApiError } from "../command";
import { QueryKeys } from "../queryKeys";
import { LESSON_DATA } from "./lessons";
import { sayRecordGone, useCommandMutation } from "./mutate";
import { versionGoneRefreshes } from "./schedules";

export interface GlobalConfig {
  teacher_max_gap: number | null;
  teacher_daily_max_lesson_hour: number | null;
  pattern_min_gap: number | null;
  split_class_same_teacher_lessons: boolean;
  split_class_lesson_groups: boolean;
  split_two_hour_blocks: boolean;
  teacher_min_days: number | null;
  teacher_max_days: number | null;
  teacher_weekly_max_free: number | null;
  teacher_no_consecutive_days: boolean;
  teacher_daily_min_lesson_hour: number | null;
  no_split_lesson_hours: number[];
}

export const EMPTY_GLOBAL: GlobalConfig = {
  teacher_max_gap: null,
  teacher_daily_max_lesson_hour: null,
  pattern_min_gap: null,
  split_class_same_teacher_lessons: false,
  split_class_lesson_groups: false,
  split_two_hour_blocks: false,
  teacher_min_days: null,
  teacher_max_days: null,
  teacher_weekly_max_free: null,
  teacher_no_consecutive_days: false,
  teacher_daily_min_lesson_hour: null,
  no_split_lesson_hours: [],
};

export interface TeacherConfigInput {
  teacher_max_gap: number | null;
  teacher_daily_max_lesson_hour: number | null;
  split_class_same_teacher_lessons: boolean | null;
  teacher_min_days: number | null;
  teacher_max_days: number | null;
  teacher_weekly_max_free: number | null;
  teacher_no_consecutive_days: boolean | null;
  teacher_daily_min_lesson_hour: number | null;
}

export const EMPTY_TEACHER: TeacherConfigInput = {
  teacher_max_gap: null,
  teacher_daily_max_lesson_hour: null,
  split_class_same_teacher_lessons: null,
  teacher_min_days: null,
  teacher_max_days: null,
  teacher_weekly_max_free: null,
  teacher_no_consecutive_days: null,
  teacher_daily_min_lesson_hour: null,
};

export interface TeacherConfig extends TeacherConfigInput {
  teacher_id: number;
}

export interface SubjectConfigInput {
  pattern_min_gap: number | null;
  split_two_hour_blocks: boolean | null;
  no_split_lesson_hours: number[];
}

export interface SubjectConfig extends SubjectConfigInput {
  subject_id: number;
}

export interface ClassSubjectConfigInput {
  pattern_min_gap: number | null;
  split_two_hour_blocks: boolean | null;
}

export interface ClassSubjectConfig extends ClassSubjectConfigInput {
  class_id: number;
  subject_id: number;
  group_id: number | null;
}

export interface BlockedHourRow {
  class_id: number | null;
  subject_id: number | null;
  teacher_id: number | null;
  group_id: number | null;
  hour: number;
  kind: number;
}

export interface FlexibilityRow {
  id: number;
  load: number;
  available: number;
  fixed_hours: number[];
  own_hours: number[];
}

export interface FlexibilityReport {
  teachers: FlexibilityRow[];
  classes: FlexibilityRow[];
}

export interface BlockedScopeArgs {
  class_id: number | null;
  subject_id: number | null;
  teacher_id: number | null;
  group_id: number | null;
}

const s = (scheduleId: number) => ({ schedule_id: scheduleId });

export function useGlobalConfig(scheduleId: number) {
  return useQuery({ queryKey: QueryKeys.scheduleGlobalConfig(scheduleId), queryFn: () => call<GlobalConfig>("get_schedule_global_config", s(scheduleId)) });
}
export function useTeacherConfigs(scheduleId: number) {
  return useQuery({ queryKey: QueryKeys.scheduleTeacherConfigs(scheduleId), queryFn: () => call<TeacherConfig[]>("list_schedule_teacher_configs", s(scheduleId)) });
}
export function useSubjectConfigs(scheduleId: number) {
  return useQuery({ queryKey: QueryKeys.scheduleSubjectConfigs(scheduleId), queryFn: () => call<SubjectConfig[]>("list_schedule_subject_configs", s(scheduleId)) });
}
export function useClassSubjectConfigs(scheduleId: number) {
  return useQuery({
    queryKey: QueryKeys.scheduleClassSubjectConfigs(scheduleId),
    queryFn: () => call<ClassSubjectConfig[]>("list_schedule_class_subject_configs", s(scheduleId)),
  });
}
export function useBlockedHours(scheduleId: number) {
  return useQuery({ queryKey: QueryKeys.scheduleBlockedHours(scheduleId), queryFn: () => call<BlockedHourRow[]>("list_schedule_blocked_hours", s(scheduleId)) });
}
// Never served from the cache: it follows every painted hour.
export function useFlexibility(scheduleId: number) {
  return useQuery({
    queryKey: QueryKeys.scheduleFlexibility(scheduleId),
    queryFn: () => call<FlexibilityReport>("get_schedule_flexibility", s(scheduleId)),
    staleTime: 0,
    gcTime: 0,
  });
}

// What any rule change makes stale besides its own list: the checks that read the rules.
function checks(scheduleId: number) {
  return [["lesson-placements", scheduleId], QueryKeys.scheduleAudit(scheduleId), QueryKeys.scheduleFlexibility(scheduleId)] as const;
}

// A rule write names its version and one record of the school (a teacher, subject, class or
// group). Deleted meanwhile elsewhere, the version's own settings answer NOT_FOUND and every
// other write FK_VIOLATION, as does a record of the school deleted meanwhile.
export const ruleTargetGone = (error: ApiError) => error.code === "NOT_FOUND" || error.code === "FK_VIOLATION";

// Read again then: the version, whose editor says in place when it is gone (and the
// dialog with it), and the lists of the school that name the rules' records.
function goneRefreshes(scheduleId: number) {
  return [...versionGoneRefreshes(scheduleId), QueryKeys.teachers, QueryKeys.classes, QueryKeys.subjects, ...LESSON_DATA];
}

export function sayRuleTargetGone(qc: QueryClient, scheduleId: number) {
  sayRecordGone(qc, goneRefreshes(scheduleId));
}

function refresh(qc: QueryClient, keys: readonly (readonly unknown[])[]): Promise<unknown> {
  return Promise.all(keys.map((queryKey) => qc.invalidateQueries({ queryKey })));
}

export function useSaveGlobalConfig(scheduleId: number) {
  return useCommandMutation({
    key: ["update_schedule_global_config", scheduleId],
    run: (input: GlobalConfig) => call<GlobalConfig>("update_schedule_global_config", { ...s(scheduleId), input }),
    refreshes: [QueryKeys.scheduleGlobalConfig(scheduleId), ...checks(scheduleId)],
    gone: ruleTargetGone,
    goneRefreshes: goneRefreshes(scheduleId),
  });
}

export function useSaveTeacherConfig(scheduleId: number) {
  return useCommandMutation({
    key: ["set_schedule_teacher_config", scheduleId],
    run: ({ teacherId, input }: { teacherId: number; input: TeacherConfigInput | null }) =>
      input === null
        ? call<void>("delete_schedule_teacher_config", { ...s(scheduleId), teacher_id: teacherId })
        : call<unknown>("set_schedule_teacher_config", { ...s(scheduleId), teacher_id: teacherId, input }),
    refreshes: [QueryKeys.scheduleTeacherConfigs(scheduleId), ...checks(scheduleId)],
    gone: ruleTargetGone,
    goneRefreshes: goneRefreshes(scheduleId),
  });
}

export function useSaveSubjectConfig(scheduleId: number) {
  return useCommandMutation({
    key: ["set_schedule_subject_config", scheduleId],
    run: ({ subjectId, input }: { subjectId: number; input: SubjectConfigInput | null }) =>
      input === null
        ? call<void>("delete_schedule_subject_config", { ...s(scheduleId), subject_id: subjectId })
        : call<unknown>("set_schedule_subject_config", { ...s(scheduleId), subject_id: subjectId, input }),
    refreshes: [QueryKeys.scheduleSubjectConfigs(scheduleId), ...checks(scheduleId)],
    gone: ruleTargetGone,
    goneRefreshes: goneRefreshes(scheduleId),
  });
}

export function useSaveClassSubjectConfig(scheduleId: number) {
  return useCommandMutation({
    key: ["set_schedule_class_subject_config", scheduleId],
    run: ({ classId, subjectId, groupId, input }: { classId: number; subjectId: number; groupId: number | null; input: ClassSubjectConfigInput | null }) =>
      input === null
        ? call<void>("delete_schedule_class_subject_config", { ...s(scheduleId), class_id: classId, subject_id: subjectId, group_id: groupId })
        : call<unknown>("set_schedule_class_subject_config", { ...s(scheduleId), class_id: classId, subject_id: subjectId, group_id: groupId, input }),
    refreshes: [QueryKeys.scheduleClassSubjectConfigs(scheduleId), ...checks(scheduleId)],
    gone: ruleTargetGone,
    goneRefreshes: goneRefreshes(scheduleId),
  });
}

// Replaces one scope's blocked hours with the two lists; refreshes the grids too, whose
// cells and checks show blocked hours.
export function setBlockedHours(scheduleId: number, scope: BlockedScopeArgs, hours: number[], softHours?: number[]) {
  return call<BlockedHourRow[]>("bulk_set_schedule_blocked_hours", {
    ...s(scheduleId),
    ...scope,
    hours,
    ...(softHours !== undefined ? { soft_hours: softHours } : {}),
  });
}

export function useBlockedHoursRefresh(scheduleId: number) {
  const qc = useQueryClient();
  return () =>
    refresh(qc, [QueryKeys.scheduleBlockedHours(scheduleId), ["schedule-view", scheduleId], ["schedule-sheet", scheduleId], ...checks(scheduleId)]);
}
