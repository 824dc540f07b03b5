// The placement check in words: each blocker and warning of the native check as the
// sentence the user reads, and the short reason line of a tooltip or toast.
import type { TFunction } from "i18next";
import type { Blocker, PlacementCheck, PlacementWarning } from "@/lib/api/scheduleGrid";
import { periodOf } from "@/lib/hours";
import type { Names } from "./names";

type T = TFunction;

export function blockerText(b: Blocker, names: Names, t: T): string {
  const key = (k: string, v: Record<string, unknown> = {}) => String(t(`schedule.placement.blocker.${k}` as never, v as never));
  switch (b.kind) {
    case "hour_not_in_school_hours":
    case "teacher_not_assigned":
      return key(b.kind);
    case "hour_not_in_class_hours":
      return key(b.kind, { klass: names.klass(b.class_id) });
    case "class_busy":
      return key(b.kind, { klass: names.klass(b.class_id), subject: names.subject(b.subject_id) });
    case "teacher_busy":
      return key(b.kind, { teacher: names.teacher(b.teacher_id), klass: names.klass(b.class_id), subject: names.subject(b.subject_id) });
    case "classroom_busy":
      return key(b.kind, { room: names.room(b.classroom_id), klass: names.klass(b.class_id), subject: names.subject(b.subject_id) });
    case "locked_empty": {
      const who = b.scope === "class" ? { klass: names.klass(b.entity_id) } : b.scope === "teacher" ? { teacher: names.teacher(b.entity_id) } : { room: names.room(b.entity_id) };
      return key(`locked_${b.scope}`, who);
    }
    case "group_member_blocked":
      return blockerText(b.inner, names, t);
  }
}

const SCOPES = new Set(["global", "class", "subject", "class_subject", "teacher"]);

export function warningText(w: PlacementWarning, names: Names, t: T): string {
  const key = (k: string, v: Record<string, unknown> = {}) => String(t(`schedule.placement.warning.${k}` as never, v as never));
  switch (w.kind) {
    case "blocked_hour": {
      const scope = SCOPES.has(w.scope) ? w.scope : "global";
      return key(`${w.soft ? "soft" : "blocked"}_${scope}`, {
        klass: w.class_id != null ? names.klass(w.class_id) : "",
        subject: w.subject_id != null ? names.subject(w.subject_id) : "",
        teacher: w.teacher_id != null ? names.teacher(w.teacher_id) : "",
      });
    }
    case "pattern_day_overflow":
      return key(w.kind, { dayHours: w.day_hours, maxBlock: w.max_block });
    case "pattern_days_exceeded":
      return key(w.kind, { days: w.days, maxDays: w.max_days });
    case "pattern_block_mismatch":
      return key(w.kind, { spans: w.spans.join("+"), pattern: w.pattern.join("+") });
    case "no_split_boundary":
      return key(w.kind, { period: periodOf(w.hour) + 1 });
    case "teacher_daily_max":
      return key(w.kind, { teacher: names.teacher(w.teacher_id), dailyMax: w.daily_max, dayHours: w.day_hours });
    case "split_same_teacher":
      return key(w.kind, { teacher: names.teacher(w.teacher_id), other: names.subject(w.other_subject_id) });
    case "split_group_name":
      return key(w.kind, { other: names.subject(w.other_subject_id) });
  }
}

export type CheckState = "free" | "warned" | "blocked";

export function checkState(check: PlacementCheck | undefined): CheckState {
  if (!check) return "free";
  if (check.blockers.length > 0) return "blocked";
  return check.warnings.length > 0 ? "warned" : "free";
}

// How an armed lesson's target hour is drawn, in the week grid, the sheet and the legend
// alike: each state has its own colour and no class of the other, so that a warned hour
// never comes out green by the order of the style sheet.
export const TARGET_STYLE: Record<Exclude<CheckState, "blocked">, string> = {
  free: "border-emerald-500 outline-emerald-500 bg-emerald-500/10",
  warned: "border-amber-500 outline-amber-500 bg-amber-500/15",
};

// Blockers first, then warnings; the same sentence once.
export function reasons(check: PlacementCheck | undefined, names: Names, t: T): string[] {
  if (!check) return [];
  const all = [...check.blockers.map((b) => blockerText(b, names, t)), ...check.warnings.map((w) => warningText(w, names, t))];
  return [...new Set(all)];
}

// At most two reasons, then "+n" for the rest.
export function shortReasons(list: readonly string[], t: T): string {
  const head = list.slice(0, 2).join(" · ");
  const rest = list.length - 2;
  return rest > 0 ? `${head} · ${String(t("schedule.placement.more", { count: rest }))}` : head;
}
