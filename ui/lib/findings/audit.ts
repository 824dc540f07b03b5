// The sentence of every audit finding (key "schedule.audit.finding." with the kind or the
// form its fields choose) and the sections the audit dialog groups them in.
import { periodOf } from "../hours";
import type { AuditFinding, AuditKind } from "./kinds";
import { hourText, ids, longDay, namer, num, optNum, word, type Wording } from "./wording";

type Builder = (f: AuditFinding, w: Wording) => string;

function say(w: Wording, key: string, values: Record<string, unknown>): string {
  return w.t(`schedule.audit.finding.${key}`, values);
}

// The first 4 hours worded and joined ", ", then " +n" for the rest.
function fewHours(w: Wording, hours: readonly number[]): string {
  const shown = hours
    .slice(0, 4)
    .map((h) => hourText(w, h))
    .join(", ");
  return hours.length > 4 ? `${shown} +${hours.length - 4}` : shown;
}

function lessonOf(f: AuditFinding, w: Wording): string {
  return namer(w.book).lesson(num(f, "class_subject_id"));
}

// blocked_hour and soft_hour_used: the scope of the rule behind it picks the key.
function atBlockedHour(prefix: string): Builder {
  return (f, w) =>
    say(w, `${prefix}_${word(f, "scope")}`, {
      lesson: lessonOf(f, w),
      teacher: namer(w.book).teacher(optNum(f, "teacher_id")),
      hours: fewHours(w, ids(f, "hours")),
    });
}

function conflict(resource: "teacher" | "classroom"): Builder {
  return (f, w) => {
    const n = namer(w.book);
    const id = num(f, `${resource}_id`);
    return say(w, `${resource}_conflict`, {
      [resource]: resource === "teacher" ? n.teacher(id) : n.classroom(id),
      hour: hourText(w, num(f, "hour")),
      lessons: ids(f, "class_subject_ids").map(n.lesson).join(" · "),
    });
  };
}

function teacherDays(bound: "min" | "max"): Builder {
  return (f, w) =>
    say(w, `teacher_${bound}_days`, {
      teacher: namer(w.book).teacher(num(f, "teacher_id")),
      days: num(f, "days"),
      [bound]: num(f, `${bound}_days`),
    });
}

const BUILDERS: Record<AuditKind, Builder> = {
  lesson_missing: (f, w) =>
    say(w, "lesson_missing", {
      lesson: lessonOf(f, w),
      placed: num(f, "placed"),
      needed: num(f, "needed"),
      missing: num(f, "needed") - num(f, "placed"),
    }),
  lesson_over: (f, w) => say(w, "lesson_over", { lesson: lessonOf(f, w), placed: num(f, "placed"), needed: num(f, "needed") }),
  off_grid: (f, w) =>
    say(w, "off_grid", { lesson: lessonOf(f, w), hours: fewHours(w, ids(f, "hours")), count: ids(f, "hours").length }),
  no_teacher: (f, w) => say(w, "no_teacher", { lesson: lessonOf(f, w) }),
  lock_off_grid: (f, w) =>
    say(w, ids(f, "hours").length === 1 ? "lock_off_grid" : "lock_off_grid_list", {
      klass: namer(w.book).klass(num(f, "class_id")),
      hours: fewHours(w, ids(f, "hours")),
    }),
  class_conflict(f, w) {
    const n = namer(w.book);
    return say(w, "class_conflict", {
      klass: n.klass(num(f, "class_id")),
      hour: hourText(w, num(f, "hour")),
      lessons: ids(f, "class_subject_ids").map(n.shortLesson).join(" · "),
    });
  },
  teacher_conflict: conflict("teacher"),
  classroom_conflict: conflict("classroom"),
  group_split(f, w) {
    const n = namer(w.book);
    return say(w, "group_split", {
      subject: n.subject(num(f, "subject_id")),
      classes: ids(f, "class_ids").map(n.klass).join(" · "),
    });
  },
  parallel_split(f, w) {
    const n = namer(w.book);
    return say(w, "parallel_split", {
      klass: n.klass(num(f, "class_id")),
      lessons: ids(f, "class_subject_ids").map(n.shortLesson).join(" · "),
    });
  },
  blocked_hour: atBlockedHour("blocked"),
  soft_hour_used: atBlockedHour("soft"),
  pattern_broken(f, w) {
    const pattern = ids(f, "pattern");
    return say(w, `pattern_${word(f, "reason")}`, {
      lesson: lessonOf(f, w),
      day: longDay(w, num(f, "day")),
      span: num(f, "span"),
      pattern: pattern.join("+"),
      blocks: pattern.length,
    });
  },
  no_split_boundary: (f, w) =>
    say(w, "no_split_boundary", {
      lesson: lessonOf(f, w),
      hour: hourText(w, num(f, "hour")),
      next: periodOf(num(f, "hour")) + 2,
    }),
  min_gap: (f, w) =>
    say(w, "min_gap", {
      lesson: lessonOf(f, w),
      day_a: longDay(w, num(f, "day_a")),
      day_b: longDay(w, num(f, "day_b")),
      min_gap: num(f, "min_gap"),
    }),
  teacher_daily_max: (f, w) =>
    say(w, "teacher_daily_max", {
      teacher: namer(w.book).teacher(num(f, "teacher_id")),
      day: longDay(w, num(f, "day")),
      hours: num(f, "day_hours"),
      max: num(f, "daily_max"),
    }),
  teacher_daily_min: (f, w) =>
    say(w, "teacher_daily_min", {
      teacher: namer(w.book).teacher(num(f, "teacher_id")),
      day: longDay(w, num(f, "day")),
      hours: num(f, "day_hours"),
      min: num(f, "daily_min"),
    }),
  teacher_max_gap: (f, w) =>
    say(w, "teacher_max_gap", {
      teacher: namer(w.book).teacher(num(f, "teacher_id")),
      day: longDay(w, num(f, "day")),
      from: periodOf(num(f, "from_hour")) + 1,
      to: periodOf(num(f, "to_hour")) + 1,
      gap: num(f, "gap"),
      max: num(f, "max_gap"),
    }),
  teacher_weekly_free: (f, w) =>
    say(w, "teacher_weekly_free", {
      teacher: namer(w.book).teacher(num(f, "teacher_id")),
      free: num(f, "free"),
      max: num(f, "max_free"),
    }),
  teacher_min_days: teacherDays("min"),
  teacher_max_days: teacherDays("max"),
  teacher_consecutive_days: (f, w) =>
    say(w, "teacher_consecutive_days", {
      teacher: namer(w.book).teacher(num(f, "teacher_id")),
      day_a: longDay(w, num(f, "day_a")),
      day_b: longDay(w, num(f, "day_b")),
    }),
  split_same_teacher(f, w) {
    const n = namer(w.book);
    return say(w, "split_same_teacher", {
      klass: n.klass(num(f, "class_id")),
      teacher: n.teacher(num(f, "teacher_id")),
      day: longDay(w, num(f, "day")),
      subjects: ids(f, "subject_ids").map(n.subject).join(" · "),
    });
  },
  split_group_name(f, w) {
    const n = namer(w.book);
    return say(w, "split_group_name", {
      klass: n.klass(num(f, "class_id")),
      day: longDay(w, num(f, "day")),
      subjects: ids(f, "subject_ids").map(n.subject).join(" · "),
    });
  },
  group_resource_shared(f, w) {
    const n = namer(w.book);
    const teacher = optNum(f, "teacher_id");
    return say(w, "group_resource_shared", {
      klass: n.klass(num(f, "class_id")),
      who: teacher !== null ? n.teacher(teacher) : n.classroom(optNum(f, "classroom_id")),
      lessons: ids(f, "class_subject_ids").map(n.shortLesson).join(" · "),
      hours: num(f, "hours"),
    });
  },
  group_hours_unbalanced(f, w) {
    const n = namer(w.book);
    return say(w, "group_hours_unbalanced", {
      klass: n.klass(num(f, "class_id")),
      lessons: ids(f, "class_subject_ids").map(n.shortLesson).join(" · "),
      heaviest: num(f, "heaviest"),
      lightest: num(f, "lightest"),
      gap: num(f, "heaviest") - num(f, "lightest"),
    });
  },
};

export function auditSentence(finding: AuditFinding, w: Wording): string {
  const build = BUILDERS[finding.kind] as Builder | undefined;
  return build ? build(finding, w) : finding.kind;
}

// ---- sections ------------------------------------------------------------------------

export const AUDIT_SECTIONS = ["conflicts", "violations", "missing", "data", "soft", "grouping"] as const;
export type AuditSection = (typeof AUDIT_SECTIONS)[number];

const SECTION_OF: Partial<Record<AuditKind, AuditSection>> = {
  lesson_missing: "missing",
  lesson_over: "data",
  off_grid: "data",
  no_teacher: "data",
  lock_off_grid: "data",
  class_conflict: "conflicts",
  teacher_conflict: "conflicts",
  classroom_conflict: "conflicts",
  group_split: "conflicts",
  parallel_split: "conflicts",
  soft_hour_used: "soft",
  group_resource_shared: "grouping",
  group_hours_unbalanced: "grouping",
};

export function sectionOf(kind: AuditKind): AuditSection {
  return SECTION_OF[kind] ?? "violations";
}

// The non-empty sections in their fixed order, each with its findings in report order.
export function auditSections(findings: readonly AuditFinding[]): { section: AuditSection; findings: AuditFinding[] }[] {
  return AUDIT_SECTIONS.map((section) => ({ section, findings: findings.filter((f) => sectionOf(f.kind) === section) })).filter(
    (s) => s.findings.length > 0,
  );
}
