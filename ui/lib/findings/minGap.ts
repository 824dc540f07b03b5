// The sentences of the minimum-gap findings (key family "min_gap"): the rule that sets the
// gap, then either the lesson that cannot keep it in the week or the days it overloads.
import type { FindingFields, PrecheckIssue } from "./kinds";
import { andList, classNames, distinct, flag, ids, longDay, namer, num, optNum, pre, preOr, word, type Wording } from "./wording";

function rulePhrase(rule: FindingFields, w: Wording): { rule: string; g: number } {
  const n = namer(w.book);
  const minGap = optNum(rule, "min_gap");
  const values = {
    label: w.t("schedule.config.global.patternMinGap"),
    g: minGap ?? 0,
    subject: n.subject(optNum(rule, "subject_id")),
    klass: n.klass(optNum(rule, "class_id")),
  };
  const source = word(rule, "source");
  const key =
    source === "global" || source === "subject" || source === "class"
      ? `min_gap_rule_${source}`
      : minGap === null
        ? "min_gap_rule_mixed"
        : "min_gap_rule_mixed_value";
  return { rule: pre(w, key, values), g: values.g };
}

function ruleOf(issue: PrecheckIssue): FindingFields {
  const rule = issue.rule;
  return typeof rule === "object" && rule !== null ? (rule as FindingFields) : {};
}

const dayNames = (w: Wording, days: readonly number[]) => days.map((d) => longDay(w, d));

function daysDat(w: Wording, days: readonly number[]): string {
  return days.length === 1
    ? pre(w, "min_gap_days_dat_single", { day: longDay(w, days[0]) })
    : pre(w, "min_gap_days_dat_list", { days: andList(w, dayNames(w, days)) });
}

function daysLoc(w: Wording, days: readonly number[]): string {
  return days.length === 1
    ? pre(w, "min_gap_days_loc_single", { day: longDay(w, days[0]) })
    : pre(w, "min_gap_days_loc_list", { days: andList(w, dayNames(w, days)) });
}

export function minGapNoFit(issue: PrecheckIssue, w: Wording): string {
  const { rule, g } = rulePhrase(ruleOf(issue), w);
  const names = classNames(w, ids(issue, "class_ids"));
  const classes =
    names.length > 5
      ? pre(w, "min_gap_classes_more", { list: names.slice(0, 4).join(", "), rest: names.length - 4 })
      : names.join(", ");
  const pattern = ids(issue, "pattern");
  return pre(w, `min_gap_no_fit_${word(issue, "cause")}`, {
    subject: namer(w.book).subject(num(issue, "subject_id")),
    classes,
    k: pattern.length,
    pattern: pattern.join("+"),
    rule,
    g,
    each: preOr(w, `min_gap_each_${g}`, String(g)),
    need: num(issue, "need_days"),
    week: num(issue, "week_days"),
    days: andList(w, dayNames(w, ids(issue, "days"))),
  });
}

// The teacher form groups the lessons by their short label, each with its classes.
function teacherLessons(w: Wording, lessonIds: readonly number[]): string {
  const n = namer(w.book);
  const groups = new Map<string, number[]>();
  for (const id of lessonIds) {
    const label = n.shortLesson(id);
    const klass = w.book.lessons.get(id)?.class_id;
    groups.set(label, [...(groups.get(label) ?? []), ...(klass === undefined ? [] : [klass])]);
  }
  const entries = [...groups].map(([subject, classIds]) => ({ subject, classes: classNames(w, classIds) }));
  if (entries.length === 1) {
    const { subject, classes } = entries[0];
    return classes.length <= 1
      ? pre(w, "min_gap_lessons", { subject, classes: classes.join(", "), count: 1 })
      : pre(w, "min_gap_lessons_single", { subject, classes: classes.join(", ") });
  }
  const items = entries.map((e) => pre(w, "min_gap_lessons_item", { subject: e.subject, classes: e.classes.join(", ") }));
  if (items.length > 5) return pre(w, "min_gap_lessons_multi_more", { list: items.slice(0, 4).join(", "), rest: items.length - 4 });
  return pre(w, "min_gap_lessons_multi", { list: andList(w, items) });
}

function classLessons(w: Wording, lessonIds: readonly number[]): string {
  const labels = distinct(lessonIds.map(namer(w.book).shortLesson));
  if (labels.length === 1) return pre(w, "min_gap_class_lessons", { subject: labels[0], count: 1 });
  if (labels.length > 5)
    return pre(w, "min_gap_class_lessons_more", { list: labels.slice(0, 4).join(", "), rest: labels.length - 4 });
  return pre(w, "min_gap_class_lessons_list", { list: andList(w, labels) });
}

export function minGapOverload(issue: PrecheckIssue, w: Wording): string {
  const n = namer(w.book);
  const teacherId = optNum(issue, "teacher_id");
  const teacher = teacherId !== null;
  const whole = flag(issue, "whole");
  const days = ids(issue, "days");
  const lessonIds = ids(issue, "class_lesson_ids");
  const { rule, g } = rulePhrase(ruleOf(issue), w);
  const count = preOr(w, `min_gap_count_${days.length}`, String(days.length));
  const there =
    days.length === 1 ? pre(w, "min_gap_there_single") : pre(w, "min_gap_there_list", { n: count });
  const available = num(issue, "available");
  const dailyMax = optNum(issue, "daily_max");
  let cap: string;
  if (!teacher) cap = pre(w, "min_gap_cap_class", { there, available });
  else if (dailyMax === null) cap = pre(w, "min_gap_cap_teacher", { there, available });
  else if (days.length === 1 && available === dailyMax) cap = pre(w, "min_gap_cap_teacher_dm_single", { dailyMax });
  else cap = pre(w, "min_gap_cap_teacher_dm", { dailyMax, there, available });

  const patternBlocks = optNum(issue, "pattern_blocks");
  let why: string;
  if (patternBlocks !== null) {
    why = whole
      ? pre(w, "min_gap_why_whole_unique", { k: patternBlocks, g, week: num(issue, "week_days") })
      : pre(w, days.length === 1 ? "min_gap_why_part_unique_single" : "min_gap_why_part_unique_list", {
          k: patternBlocks,
          patternDat: daysDat(w, ids(issue, "pattern_days")),
          when: daysLoc(w, days),
        });
  } else if (whole) {
    why = pre(w, "min_gap_why_end");
  } else {
    const names = dayNames(w, days);
    const joined =
      names.length > 1 ? `${names.slice(0, -1).join(", ")} ${pre(w, "min_gap_or")} ${names[names.length - 1]}` : (names[0] ?? "");
    why = pre(w, "min_gap_why_part", { daysOr: pre(w, "min_gap_days_dat_single", { day: joined }) });
  }

  return pre(w, `min_gap_overload_${teacher ? "teacher" : "class"}_${whole ? "whole" : "part"}`, {
    name: teacher ? n.teacher(teacherId) : n.klass(optNum(issue, "class_id")),
    lessons: teacher ? teacherLessons(w, lessonIds) : classLessons(w, lessonIds),
    daysDat: daysDat(w, days),
    when: daysLoc(w, days),
    n: count,
    required: num(issue, "required"),
    cap,
    there,
    rule,
    why,
  });
}
