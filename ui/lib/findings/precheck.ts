// The sentence of every pre-check finding. The key is "schedule.precheck.finding." with
// the kind (or its family) and the suffixes the finding's fields choose; `_placed` marks
// a problem made by placed lessons rather than by locks.
import type { PrecheckIssue, PrecheckKind } from "./kinds";
import { minGapNoFit, minGapOverload } from "./minGap";
import { teacherDayLoad } from "./teacherDayLoad";
import {
  andList,
  flag,
  hourRanges,
  hourText,
  ids,
  longDay,
  namer,
  num,
  optNum,
  pre,
  rows,
  shortList,
  word,
  type Wording,
} from "./wording";

type Builder = (issue: PrecheckIssue, w: Wording) => string;

const placed = (issue: PrecheckIssue) => (flag(issue, "from_placement") ? "_placed" : "");

function classDayFill(issue: PrecheckIssue, w: Wording): string {
  const n = namer(w.book);
  const days = rows(issue, "days");
  const slack = num(issue, "slack");
  const slackSuffix = slack > 0 ? "_slack" : "";
  const values = {
    klass: n.klass(num(issue, "class_id")),
    demand: num(issue, "demand"),
    capacity: num(issue, "capacity"),
    slack,
    short: days.reduce((sum, d) => sum + num(d, "hours") - num(d, "fillable"), 0),
  };
  if (days.length === 1) {
    const day = days[0];
    const subjects = ids(day, "subject_ids").map(n.subject);
    const list =
      subjects.length > 5
        ? pre(w, "class_day_fill_subjects_more", { list: subjects.slice(0, 4).join(", "), rest: subjects.length - 4 })
        : andList(w, subjects);
    return pre(w, `class_day_fill_single${slackSuffix}${subjects.length === 0 ? "_none" : ""}`, {
      ...values,
      day: longDay(w, num(day, "day")),
      hours: num(day, "hours"),
      fillable: num(day, "fillable"),
      subjects: list,
    });
  }
  const items = days.map((d) =>
    pre(w, "class_day_fill_item", { day: longDay(w, num(d, "day")), hours: num(d, "hours"), fillable: num(d, "fillable") }),
  );
  return pre(w, `class_day_fill_list${slackSuffix}`, { ...values, list: andList(w, items) });
}

function classOddDayBlocks(issue: PrecheckIssue, w: Wording): string {
  const n = namer(w.book);
  const slack = num(issue, "slack");
  const oddDays = ids(issue, "odd_days");
  const oddHours = ids(issue, "odd_day_hours");
  const coverable = num(issue, "coverable");
  const parts = [
    pre(w, slack > 0 ? "class_odd_day_blocks_intro_slack" : "class_odd_day_blocks_intro", {
      klass: n.klass(num(issue, "class_id")),
      demand: num(issue, "demand"),
      capacity: num(issue, "capacity"),
      slack,
    }),
  ];
  const items = oddDays.map((d, i) => pre(w, "class_odd_day_blocks_item", { day: longDay(w, d), hours: oddHours[i] ?? 0 }));
  if (oddDays.length > 1 && coverable === 0) {
    parts.push(pre(w, "class_odd_day_blocks_list_none", { n: oddDays.length, list: andList(w, items) }));
    return parts.join(" ");
  }
  if (oddDays.length === 1) {
    parts.push(pre(w, "class_odd_day_blocks_single", { day: longDay(w, oddDays[0]), hours: oddHours[0] ?? 0 }));
  } else {
    parts.push(
      pre(w, "class_odd_day_blocks_list", {
        n: oddDays.length,
        list: andList(w, items),
        coverable,
        uncovered: oddDays.length - coverable,
      }),
    );
  }
  const unreachable = ids(issue, "unreachable_days");
  if (unreachable.length === 1) {
    parts.push(pre(w, "class_odd_day_blocks_unreachable_single", { day: longDay(w, unreachable[0]) }));
  } else if (unreachable.length > 1) {
    parts.push(pre(w, "class_odd_day_blocks_unreachable_list", { days: andList(w, unreachable.map((d) => longDay(w, d))) }));
  }
  return parts.join(" ");
}

function teacherSupplyShortage(issue: PrecheckIssue, w: Wording): string {
  const n = namer(w.book);
  const need = num(issue, "need");
  const avail = num(issue, "avail");
  if (flag(issue, "whole_week")) return pre(w, "teacher_supply_shortage_week", { need, avail, short: need - avail });
  const classIds = ids(issue, "class_ids");
  const names = classIds.map(n.klass);
  let classes: string;
  if (classIds.length > 1 && classIds.length === w.book.classes.size) {
    classes = pre(w, "teacher_supply_shortage_classes_all", { n: classIds.length });
  } else if (classIds.length === 1) {
    classes = pre(w, "teacher_supply_shortage_classes_single", { name: names[0] });
  } else if (classIds.length <= 5) {
    classes = pre(w, "teacher_supply_shortage_classes_list", { list: andList(w, names) });
  } else {
    classes = pre(w, "teacher_supply_shortage_classes_more", {
      n: classIds.length,
      list: names.slice(0, 4).join(", "),
      rest: classIds.length - 4,
    });
  }
  const days = ids(issue, "days");
  if (days.length === 1) return pre(w, "teacher_supply_shortage_day", { day: longDay(w, days[0]), classes, need, avail });
  return pre(w, "teacher_supply_shortage_days", { days: andList(w, days.map((d) => longDay(w, d))), classes, need, avail });
}

function teacherDayTotals(issue: PrecheckIssue, w: Wording): string {
  const days = ids(issue, "days");
  const single = days.length === 1;
  const below = optNum(issue, "below");
  const above = optNum(issue, "above");
  const form = below !== null && above !== null ? "both" : below !== null ? "below" : "above";
  const sentence = pre(w, `teacher_day_totals_${form}`, {
    when: single
      ? pre(w, "teacher_day_totals_when_single", { day: longDay(w, days[0]) })
      : pre(w, "teacher_day_totals_when_list", { days: andList(w, days.map((d) => longDay(w, d))) }),
    there: pre(w, single ? "teacher_day_totals_there_single" : "teacher_day_totals_there_list"),
    need: num(issue, "need"),
    below: below ?? 0,
    above: above ?? 0,
  });
  const teachers = ids(issue, "teacher_ids").map(namer(w.book).teacher);
  if (teachers.length === 0) return sentence;
  const { list, rest, cut } = shortList(w, teachers);
  return `${sentence} ${pre(w, cut ? "teacher_day_totals_teachers_more" : "teacher_day_totals_teachers", { list, rest })}`;
}

function lockOffClassHours(issue: PrecheckIssue, w: Wording): string {
  const n = namer(w.book);
  const items = rows(issue, "items");
  const words = items.slice(0, 4).map((item) =>
    pre(w, "lock_off_class_hours_item", {
      lesson: `${n.klass(num(item, "class_id"))} · ${n.shortLesson(num(item, "class_lesson_id"))}`,
      hours: hourRanges(w, ids(item, "hours")),
    }),
  );
  const totalHours = items.reduce((sum, item) => sum + ids(item, "hours").length, 0);
  const fromPlacement = items.filter((item) => flag(item, "from_placement")).length;
  const suffix = fromPlacement === 0 ? "" : fromPlacement === items.length ? "_placed" : "_mixed";
  const tail = pre(w, totalHours === 1 ? "lock_off_class_hours_tail_single" : "lock_off_class_hours_tail_list");
  const list = words.join(", ");
  if (items.length === 1 && totalHours === 1) return pre(w, `lock_off_class_hours_single${suffix}`, { list, tail });
  if (items.length > 4) return pre(w, `lock_off_class_hours_list_more${suffix}`, { list, rest: items.length - 4, tail });
  return pre(w, `lock_off_class_hours_list${suffix}`, { list, tail });
}

function hourTeacherShortage(issue: PrecheckIssue, w: Wording): string {
  const hours = rows(issue, "hours");
  const item = (r: (typeof hours)[number]) => ({ hour: hourText(w, num(r, "hour")), need: num(r, "need"), avail: num(r, "avail") });
  if (hours.length === 1) return pre(w, "hour_teacher_shortage_single", item(hours[0]));
  const list = hours
    .slice(0, 4)
    .map((r) => pre(w, "hour_teacher_shortage_item", item(r)))
    .join(" · ");
  return pre(w, hours.length > 4 ? "hour_teacher_shortage_list_more" : "hour_teacher_shortage_list", {
    n: hours.length,
    list,
    rest: hours.length - 4,
  });
}

function classDayParity(issue: PrecheckIssue, w: Wording): string {
  const hours = ids(issue, "odd_day_hours");
  const lo = hours.length ? Math.min(...hours) : 0;
  const hi = hours.length ? Math.max(...hours) : 0;
  const slack = num(issue, "slack");
  const oddDays = num(issue, "odd_days");
  const oddBlocks = num(issue, "odd_blocks");
  return pre(w, `class_day_parity${slack > 0 ? "_slack" : ""}${oddBlocks === 0 ? "_none" : ""}`, {
    klass: namer(w.book).klass(num(issue, "class_id")),
    demand: num(issue, "demand"),
    capacity: num(issue, "capacity"),
    slack,
    oddDays,
    needed: oddDays - slack,
    oddBlocks,
    dayHoursText:
      lo === hi
        ? pre(w, "class_day_parity_hours_uniform", { n: lo })
        : pre(w, "class_day_parity_hours_mixed", { lo, hi }),
    dayHours: lo === hi ? String(lo) : `${lo}–${hi}`,
  });
}

// The class and subject of a lesson-shaped finding.
function classSubject(issue: PrecheckIssue, w: Wording) {
  const n = namer(w.book);
  return { klass: n.klass(num(issue, "class_id")), subject: n.subject(num(issue, "subject_id")) };
}

const BUILDERS: Record<PrecheckKind, Builder> = {
  no_lessons: (_, w) => pre(w, "no_lessons"),
  teacher_lessons_no_room(issue, w) {
    const n = namer(w.book);
    const labels = rows(issue, "lessons").map((l) => {
      const id = num(l, "class_lesson_id");
      return w.book.lessons.has(id) ? n.lesson(id) : `${n.klass(num(l, "class_id"))} ${n.subject(num(l, "subject_id"))}`.trim();
    });
    const { list, rest, cut } = shortList(w, labels);
    return pre(w, cut ? "teacher_lessons_no_room_more" : "teacher_lessons_no_room", {
      name: n.teacher(num(issue, "teacher_id")),
      lessons: list,
      rest,
      required: num(issue, "required"),
      available: num(issue, "available"),
    });
  },
  class_day_fill: classDayFill,
  class_lessons_no_room(issue, w) {
    const n = namer(w.book);
    const subjects = ids(issue, "subject_ids").map(n.subject);
    const { list, rest, cut } = shortList(w, subjects);
    const key = cut ? "class_lessons_no_room_more" : subjects.length === 1 ? "class_lessons_no_room_single" : "class_lessons_no_room";
    return pre(w, key, {
      klass: n.klass(num(issue, "class_id")),
      subjects: list,
      rest,
      required: num(issue, "required"),
      available: num(issue, "available"),
    });
  },
  class_odd_day_blocks: classOddDayBlocks,
  teacher_supply_shortage: teacherSupplyShortage,
  teacher_day_load_infeasible: teacherDayLoad,
  teacher_day_totals_infeasible: teacherDayTotals,
  lock_off_class_hours: lockOffClassHours,
  parallel_link_inconsistent(issue, w) {
    const n = namer(w.book);
    return pre(w, `parallel_link_inconsistent_${word(issue, "reason")}`, {
      klass: n.klass(num(issue, "class_id")),
      a: n.subject(num(issue, "subject_a")),
      b: n.subject(num(issue, "subject_b")),
    });
  },
  lesson_group_inconsistent(issue, w) {
    const n = namer(w.book);
    return pre(w, "lesson_group_inconsistent", {
      subject: n.subject(num(issue, "subject_id")),
      classes: ids(issue, "class_ids").map(n.klass).join(", "),
      a: n.klass(num(issue, "class_a")),
      b: n.klass(num(issue, "class_b")),
    });
  },
  hour_teacher_shortage: hourTeacherShortage,
  class_capacity(issue, w) {
    const n = namer(w.book);
    const sentence = pre(w, "class_capacity", {
      name: n.klass(num(issue, "class_id")),
      required: num(issue, "required"),
      available: num(issue, "available"),
    });
    const culprit = issue.culprit as PrecheckIssue | undefined;
    if (!culprit || typeof culprit !== "object") return sentence;
    const teacher = optNum(culprit, "teacher_id");
    const second = pre(w, "class_capacity_culprit", {
      who: teacher !== null ? n.teacher(teacher) : n.classroom(optNum(culprit, "classroom_id")),
      hours: num(culprit, "hours"),
      lessons: ids(culprit, "class_lesson_ids").map(n.shortLesson).join(", "),
    });
    return `${sentence} ${second}`;
  },
  teacher_capacity: (issue, w) =>
    pre(w, num(issue, "pinned") > 0 ? "teacher_capacity_pinned" : "teacher_capacity", {
      name: namer(w.book).teacher(num(issue, "teacher_id")),
      required: num(issue, "required"),
      available: num(issue, "available"),
    }),
  teacher_daily_max: (issue, w) =>
    pre(w, "teacher_daily_max", {
      name: namer(w.book).teacher(num(issue, "teacher_id")),
      dailyMax: num(issue, "daily_max"),
      required: num(issue, "required"),
      available: num(issue, "available"),
    }),
  classroom_capacity: (issue, w) =>
    pre(w, "classroom_capacity", {
      name: namer(w.book).classroom(num(issue, "classroom_id")),
      required: num(issue, "required"),
      available: num(issue, "available"),
    }),
  block_too_long: (issue, w) =>
    pre(w, "block_too_long", { ...classSubject(issue, w), block: num(issue, "block"), maxRun: num(issue, "max_run") }),
  lesson_no_room: (issue, w) =>
    pre(w, "lesson_no_room", {
      ...classSubject(issue, w),
      required: num(issue, "required"),
      available: num(issue, "available"),
    }),
  teacher_max_days_infeasible: (issue, w) =>
    pre(w, "teacher_max_days_infeasible", {
      name: namer(w.book).teacher(num(issue, "teacher_id")),
      maxDays: num(issue, "max_days"),
      required: num(issue, "required"),
      available: num(issue, "available"),
    }),
  teacher_min_days_infeasible: (issue, w) =>
    pre(w, "teacher_min_days_infeasible", {
      name: namer(w.book).teacher(num(issue, "teacher_id")),
      minDays: num(issue, "min_days"),
      spreadable: num(issue, "spreadable"),
    }),
  lesson_days_infeasible: (issue, w) =>
    pre(w, num(issue, "block") > 1 ? "lesson_days_infeasible_block" : "lesson_days_infeasible", {
      ...classSubject(issue, w),
      required: num(issue, "required"),
      available: num(issue, "available"),
      block: num(issue, "block"),
    }),
  split_teacher_days_infeasible(issue, w) {
    const n = namer(w.book);
    return pre(w, "split_teacher_days_infeasible", {
      klass: n.klass(num(issue, "class_id")),
      name: n.teacher(num(issue, "teacher_id")),
      subjects: ids(issue, "subject_ids").map(n.subject).join(", "),
      required: num(issue, "required"),
      available: num(issue, "available"),
    });
  },
  split_group_days_infeasible(issue, w) {
    const n = namer(w.book);
    return pre(w, "split_group_days_infeasible", {
      klass: n.klass(num(issue, "class_id")),
      subjects: ids(issue, "subject_ids").map(n.subject).join(", "),
      required: num(issue, "required"),
      available: num(issue, "available"),
    });
  },
  group_no_common_slot(issue, w) {
    const n = namer(w.book);
    return pre(w, "group_no_common_slot", {
      subject: n.subject(num(issue, "subject_id")),
      classes: ids(issue, "class_ids").map(n.klass).join(", "),
      required: num(issue, "required"),
      available: num(issue, "available"),
    });
  },
  group_lock_mismatch(issue, w) {
    const n = namer(w.book);
    const hours = (field: string) => ids(issue, field).map((h) => hourText(w, h)).join(", ");
    return pre(w, `group_lock_mismatch${placed(issue)}`, {
      subject: n.subject(num(issue, "subject_id")),
      klassA: n.klass(num(issue, "class_a")),
      hoursA: hours("hours_a"),
      klassB: n.klass(num(issue, "class_b")),
      hoursB: hours("hours_b"),
    });
  },
  group_pin_blocked_hour(issue, w) {
    const n = namer(w.book);
    return pre(w, `group_pin_blocked_hour${placed(issue)}`, {
      subject: n.subject(num(issue, "subject_id")),
      classes: ids(issue, "class_ids").map(n.klass).join(", "),
      klass: n.klass(num(issue, "class_id")),
      hour: hourText(w, num(issue, "hour")),
    });
  },
  teacher_no_consecutive_days_infeasible: (issue, w) =>
    pre(w, "teacher_no_consecutive_days_infeasible", {
      name: namer(w.book).teacher(num(issue, "teacher_id")),
      required: num(issue, "required"),
      available: num(issue, "available"),
    }),
  lesson_split_no_fit: (issue, w) =>
    pre(w, "lesson_split_no_fit", { ...classSubject(issue, w), day: longDay(w, num(issue, "day")) }),
  split_teacher_same_day_pinned(issue, w) {
    const n = namer(w.book);
    return pre(w, `split_teacher_same_day_pinned${placed(issue)}`, {
      klass: n.klass(num(issue, "class_id")),
      name: n.teacher(num(issue, "teacher_id")),
      subjectA: n.subject(num(issue, "subject_a")),
      subjectB: n.subject(num(issue, "subject_b")),
      day: longDay(w, num(issue, "day")),
    });
  },
  split_group_same_day_pinned(issue, w) {
    const n = namer(w.book);
    return pre(w, `split_group_same_day_pinned${placed(issue)}`, {
      klass: n.klass(num(issue, "class_id")),
      subjectA: n.subject(num(issue, "subject_a")),
      subjectB: n.subject(num(issue, "subject_b")),
      day: longDay(w, num(issue, "day")),
    });
  },
  teacher_min_days_pinned: (issue, w) =>
    pre(w, `teacher_min_days_pinned${placed(issue)}`, {
      name: namer(w.book).teacher(num(issue, "teacher_id")),
      minDays: num(issue, "min_days"),
      pinnedDays: num(issue, "pinned_days"),
      reachable: num(issue, "reachable"),
    }),
  lesson_block_over_daily_max: (issue, w) =>
    pre(w, "lesson_block_over_daily_max", {
      ...classSubject(issue, w),
      name: namer(w.book).teacher(num(issue, "teacher_id")),
      block: num(issue, "block"),
      dailyMax: num(issue, "daily_max"),
    }),
  teacher_daily_max_pinned: (issue, w) =>
    pre(w, `teacher_daily_max_pinned${placed(issue)}`, {
      name: namer(w.book).teacher(num(issue, "teacher_id")),
      day: longDay(w, num(issue, "day")),
      dailyMax: num(issue, "daily_max"),
      pinned: num(issue, "pinned"),
    }),
  teacher_daily_min_over_max: (issue, w) =>
    pre(w, "teacher_daily_min_over_max", {
      name: namer(w.book).teacher(num(issue, "teacher_id")),
      min: num(issue, "daily_min"),
      max: num(issue, "daily_max"),
    }),
  teacher_daily_min_load: (issue, w) =>
    pre(w, "teacher_daily_min_load", {
      name: namer(w.book).teacher(num(issue, "teacher_id")),
      min: num(issue, "daily_min"),
      required: num(issue, "required"),
    }),
  teacher_daily_min_pinned: (issue, w) =>
    pre(w, `teacher_daily_min_pinned${placed(issue)}`, {
      name: namer(w.book).teacher(num(issue, "teacher_id")),
      day: longDay(w, num(issue, "day")),
      min: num(issue, "daily_min"),
      pinned: num(issue, "pinned"),
      available: num(issue, "available"),
    }),
  teacher_max_days_pinned: (issue, w) =>
    pre(w, `teacher_max_days_pinned${placed(issue)}`, {
      name: namer(w.book).teacher(num(issue, "teacher_id")),
      maxDays: num(issue, "max_days"),
      pinnedDays: num(issue, "pinned_days"),
    }),
  teacher_no_consecutive_pinned: (issue, w) =>
    pre(w, `teacher_no_consecutive_pinned${placed(issue)}`, {
      name: namer(w.book).teacher(num(issue, "teacher_id")),
      dayA: longDay(w, num(issue, "day_a")),
      dayB: longDay(w, num(issue, "day_b")),
    }),
  lesson_min_gap_pinned: (issue, w) =>
    pre(w, `lesson_min_gap_pinned${placed(issue)}`, {
      ...classSubject(issue, w),
      minGap: num(issue, "min_gap"),
      dayA: longDay(w, num(issue, "day_a")),
      dayB: longDay(w, num(issue, "day_b")),
    }),
  lesson_min_gap_no_fit: minGapNoFit,
  lesson_min_gap_days_overload: minGapOverload,
  teacher_max_gap_pinned: (issue, w) =>
    pre(w, `teacher_max_gap_pinned${placed(issue)}`, {
      name: namer(w.book).teacher(num(issue, "teacher_id")),
      day: longDay(w, num(issue, "day")),
      maxGap: num(issue, "max_gap"),
      gap: num(issue, "gap"),
    }),
  teacher_weekly_free_pinned: (issue, w) =>
    pre(w, `teacher_weekly_free_pinned${placed(issue)}`, {
      name: namer(w.book).teacher(num(issue, "teacher_id")),
      maxFree: num(issue, "max_free"),
      forced: num(issue, "forced"),
    }),
  lesson_lock_block_no_fit: (issue, w) =>
    pre(w, flag(issue, "nosplit") ? "lesson_lock_block_no_fit_nosplit" : "lesson_lock_block_no_fit", {
      ...classSubject(issue, w),
      hour: hourText(w, num(issue, "hour")),
      block: num(issue, "block"),
      blockedHour: hourText(w, num(issue, "blocked_hour")),
    }),
  pinned_conflict(issue, w) {
    const n = namer(w.book);
    const resource = word(issue, "resource");
    const id = num(issue, "entity_id");
    const name = resource === "teacher" ? n.teacher(id) : resource === "classroom" ? n.classroom(id) : n.klass(id);
    return pre(w, `pinned_conflict_${resource}${placed(issue)}`, {
      name,
      hour: hourText(w, num(issue, "hour")),
      lessons: ids(issue, "class_lesson_ids").map(n.lesson).join(", "),
    });
  },
  lesson_lock_pattern_mismatch(issue, w) {
    const form = num(issue, "days_pinned") > num(issue, "blocks") ? "lock_pattern_days" : "lock_pattern_span";
    return pre(w, `${form}${placed(issue)}`, {
      ...classSubject(issue, w),
      day: longDay(w, num(issue, "day")),
      span: num(issue, "span"),
      daysPinned: num(issue, "days_pinned"),
      blocks: num(issue, "blocks"),
      pattern: ids(issue, "pattern").join("+"),
    });
  },
  class_day_parity: classDayParity,
};

export function precheckSentence(issue: PrecheckIssue, w: Wording): string {
  const build = BUILDERS[issue.kind] as Builder | undefined;
  return build ? build(issue, w) : issue.kind;
}
