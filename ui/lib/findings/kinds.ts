// The kinds of the pre-check's and the audit's findings, each list the one source from
// which the sentence builders and their tests take the kinds: a kind added here without a
// sentence is a type error in the builders' tables.
export const PRECHECK_KINDS = [
  "no_lessons",
  "teacher_lessons_no_room",
  "class_day_fill",
  "class_lessons_no_room",
  "class_odd_day_blocks",
  "teacher_supply_shortage",
  "teacher_day_load_infeasible",
  "teacher_day_totals_infeasible",
  "lock_off_class_hours",
  "parallel_link_inconsistent",
  "lesson_group_inconsistent",
  "hour_teacher_shortage",
  "class_capacity",
  "teacher_capacity",
  "teacher_daily_max",
  "classroom_capacity",
  "block_too_long",
  "lesson_no_room",
  "teacher_max_days_infeasible",
  "teacher_min_days_infeasible",
  "lesson_days_infeasible",
  "split_teacher_days_infeasible",
  "split_group_days_infeasible",
  "group_no_common_slot",
  "group_lock_mismatch",
  "group_pin_blocked_hour",
  "teacher_no_consecutive_days_infeasible",
  "lesson_split_no_fit",
  "split_teacher_same_day_pinned",
  "split_group_same_day_pinned",
  "teacher_min_days_pinned",
  "lesson_block_over_daily_max",
  "teacher_daily_max_pinned",
  "teacher_daily_min_over_max",
  "teacher_daily_min_load",
  "teacher_daily_min_pinned",
  "teacher_max_days_pinned",
  "teacher_no_consecutive_pinned",
  "lesson_min_gap_pinned",
  "lesson_min_gap_no_fit",
  "lesson_min_gap_days_overload",
  "teacher_max_gap_pinned",
  "teacher_weekly_free_pinned",
  "lesson_lock_block_no_fit",
  "pinned_conflict",
  "lesson_lock_pattern_mismatch",
  "class_day_parity",
] as const;
export type PrecheckKind = (typeof PRECHECK_KINDS)[number];

export const AUDIT_KINDS = [
  "lesson_missing",
  "lesson_over",
  "off_grid",
  "no_teacher",
  "lock_off_grid",
  "class_conflict",
  "teacher_conflict",
  "classroom_conflict",
  "group_split",
  "parallel_split",
  "blocked_hour",
  "soft_hour_used",
  "pattern_broken",
  "no_split_boundary",
  "min_gap",
  "teacher_daily_max",
  "teacher_daily_min",
  "teacher_max_gap",
  "teacher_weekly_free",
  "teacher_min_days",
  "teacher_max_days",
  "teacher_consecutive_days",
  "split_same_teacher",
  "split_group_name",
  "group_resource_shared",
  "group_hours_unbalanced",
] as const;
export type AuditKind = (typeof AUDIT_KINDS)[number];

// A finding as the native side writes it: its kind word and fields of ids, counts, flags,
// lists and nested rows. The builders read the fields through the readers of wording.ts.
export type FindingFields = { readonly [field: string]: unknown };
export type PrecheckIssue = FindingFields & { readonly kind: PrecheckKind };

export interface AuditFocus {
  view: "teacher" | "class" | "classroom";
  entity_id: number;
  hours: number[];
}
export type AuditFinding = FindingFields & { readonly kind: AuditKind; readonly focus: AuditFocus };

export interface AuditSummary {
  total_hours: number;
  placed_hours: number;
  missing: number;
  conflicts: number;
  violations: number;
  data_issues: number;
  soft_used: number;
}

export interface AuditTeacherRow {
  teacher_id: number;
  hours: number;
  days: number;
  free_hours: number;
  single_hour_days: number;
  longest_day: number;
}

export interface AuditClassRow {
  class_id: number;
  hours: number;
  free_hours: number;
}

export interface AuditReport {
  summary: AuditSummary;
  findings: AuditFinding[];
  teachers: AuditTeacherRow[];
  classes: AuditClassRow[];
}
