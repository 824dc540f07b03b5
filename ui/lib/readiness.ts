// Whether the school's lessons are ready for a timetable: a list of steps computed from
// the cached lists. The native side enforces the same limits when a timetable is solved;
// this only tells the user beforehand.
import { computeClassLoad, divisionMapOfLessons, findSharedTeachers, lessonLoadItem, resourceWeeklyHours } from "./classLoad";
import { dayOf, periodOf } from "./hours";
import type { Lesson } from "./api/lessons";

export type StepKind = "ok" | "warn" | "block" | "idle";
export type Focus = "all" | "noTeacher" | "noRoom" | "grouped" | "underfull" | "overfull" | "sharedTeacher" | "overloaded";
export const FOCUS_VALUES: readonly Focus[] = ["all", "noTeacher", "noRoom", "grouped", "underfull", "overfull", "sharedTeacher", "overloaded"];

export interface Step {
  id: string;
  kind: StepKind;
  title: string;
  detail?: string;
  meta?: string;
  focus?: Focus;
}

export interface LessonReadiness {
  steps: Step[];
  done: number;
  total: number;
  warnings: number;
  blockers: number;
  underClassIds: number[];
  overClassIds: number[];
  sharedLessonIds: number[];
  // The lessons of the teachers and classrooms with more hours than the school's week.
  overloadedLessonIds: number[];
}

// The steps that look at the lessons themselves.
const LESSON_CHECKS = new Set(["teachers", "under", "over", "resources", "sharedTeacher", "rooms"]);

export interface ReadinessInput {
  schoolHours: readonly number[];
  classes: readonly { id: number; name: string; hours: readonly number[] }[];
  teachers: readonly { id: number; name: string }[];
  subjects: readonly unknown[];
  classrooms: readonly { id: number; name: string }[];
  lessons: readonly Lesson[];
  schedules: readonly { name: string; status: string }[];
}

type T = (key: string, values?: Record<string, unknown>) => string;

// Up to three entries; more are counted.
export function shortList(items: readonly string[]): string {
  if (items.length <= 3) return items.join(" · ");
  return `${items.slice(0, 3).join(" · ")} +${items.length - 3}`;
}

export function computeReadiness(input: ReadinessInput, translate: T): LessonReadiness {
  const t = (key: string, values?: Record<string, unknown>) => translate(`pages.lessonPlanning.ready.${key}`, values);
  const hoursText = (count: number) => translate("pages.lessonPlanning.hoursShort", { count });
  const { lessons } = input;
  const groupDivision = divisionMapOfLessons(lessons);
  const groupNames = new Map<number, string>();
  const divisionNames = new Map<number, string>();
  const teacherNames = new Map<number, string>();
  const roomNames = new Map<number, string>();
  const byClass = new Map<number, Lesson[]>();
  for (const l of lessons) {
    if (l.group_id !== null) groupNames.set(l.group_id, l.group_name ?? "?");
    if (l.division_id !== null) divisionNames.set(l.division_id, l.division_name ?? "?");
    for (const x of l.teachers) teacherNames.set(x.id, x.name);
    for (const x of l.classrooms) roomNames.set(x.id, x.name);
    const list = byClass.get(l.class_id) ?? [];
    list.push(l);
    byClass.set(l.class_id, list);
  }
  const days = new Set(input.schoolHours.map(dayOf));
  const perDay = new Map<number, number>();
  for (const h of input.schoolHours) perDay.set(dayOf(h), (perDay.get(dayOf(h)) ?? 0) + (periodOf(h) >= 0 ? 1 : 0));
  const C = input.schoolHours.length;

  const emptyClasses: string[] = [];
  const under: { id: number; name: string; gap: number }[] = [];
  const over: { id: number; name: string; used: number; cap: number; culprit: string | null }[] = [];
  const sharedReported: { className: string; teacher: string; lessonIds: number[] }[] = [];
  let sharedTotal = 0;
  let groupedDivisions = 0;
  const unbalanced: { className: string; division: string; list: string; gap: number }[] = [];

  for (const cls of input.classes) {
    const own = byClass.get(cls.id) ?? [];
    const capacity = cls.hours.length;
    if (own.length === 0) {
      emptyClasses.push(cls.name);
      continue;
    }
    const items = own.map(lessonLoadItem);
    const load = computeClassLoad(items, groupDivision);
    for (const d of load.divisions) {
      if (d.groups.length < 2) continue;
      groupedDivisions += 1;
      const totals = d.groups.map((g) => g.hours);
      const gap = Math.max(...totals) - Math.min(...totals);
      if (gap > 0) {
        unbalanced.push({
          className: cls.name,
          division: divisionNames.get(d.divisionId) ?? "?",
          list: d.groups.map((g) => `${groupNames.get(g.groupId) ?? "?"} ${hoursText(g.hours)}`).join(" · "),
          gap,
        });
      }
    }
    const isOver = capacity > 0 ? load.total > capacity : true;
    const isUnder = capacity > 0 && load.total < capacity;
    for (const c of findSharedTeachers(items, groupDivision)) {
      sharedTotal += 1;
      if (isOver && load.culprit?.teacherId === c.teacherId) continue;
      sharedReported.push({ className: cls.name, teacher: teacherNames.get(c.teacherId) ?? "?", lessonIds: c.lessonIds });
    }
    if (isUnder) under.push({ id: cls.id, name: cls.name, gap: capacity - load.total });
    else if (isOver) {
      const culprit = load.culprit;
      const culpritText =
        culprit?.teacherId !== undefined
          ? t("overCulpritTeacher", { name: teacherNames.get(culprit.teacherId) ?? "?" })
          : culprit?.classroomId !== undefined
            ? t("overCulpritRoom")
            : null;
      over.push({ id: cls.id, name: cls.name, used: load.total, cap: capacity, culprit: culpritText });
    }
  }

  const resources = resourceWeeklyHours(lessons.map(lessonLoadItem));
  const overTeachers: string[] = [];
  const overRooms: string[] = [];
  const overTeacherIds = new Set<number>();
  const overRoomIds = new Set<number>();
  if (C > 0) {
    for (const [id, h] of resources.teachers) if (h > C) overTeachers.push(`${teacherNames.get(id) ?? "?"} ${h}/${C}`), overTeacherIds.add(id);
    for (const [id, h] of resources.classrooms) if (h > C) overRooms.push(`${roomNames.get(id) ?? "?"} ${h}/${C}`), overRoomIds.add(id);
  }
  const overloadedLessonIds = lessons
    .filter((l) => l.teachers.some((x) => overTeacherIds.has(x.id)) || l.classrooms.some((x) => overRoomIds.has(x.id)))
    .map((l) => l.id);

  const steps: Step[] = [];
  steps.push(
    C > 0
      ? { id: "hours", kind: "ok", title: t("hoursOk"), meta: t("hoursMeta", { days: days.size, perDay: Math.max(...perDay.values()) }) }
      : { id: "hours", kind: "warn", title: t("hoursMissing"), detail: t("hoursMissingDetail") },
  );
  const basics = input.classes.length > 0 && input.teachers.length > 0 && input.subjects.length > 0;
  steps.push(
    basics
      ? {
          id: "basics",
          kind: "ok",
          title: t("basicsOk"),
          meta: t("basicsMeta", { classes: input.classes.length, teachers: input.teachers.length, subjects: input.subjects.length }),
        }
      : { id: "basics", kind: "warn", title: t("basicsMissing"), detail: t("basicsMissingDetail") },
  );
  const lessonsMeta = t("lessonsMeta", { count: lessons.length });
  if (lessons.length === 0) steps.push({ id: "lessons", kind: "warn", title: t("lessonsNone"), detail: t("lessonsNoneDetail") });
  else if (emptyClasses.length > 0)
    steps.push({ id: "lessons", kind: "warn", title: t("lessonsEmptyClasses", { count: emptyClasses.length }), detail: shortList(emptyClasses), meta: lessonsMeta });
  else steps.push({ id: "lessons", kind: "ok", title: t("lessonsOk"), meta: lessonsMeta });

  const noTeacher = lessons.filter((l) => l.teachers.length === 0).length;
  steps.push(
    noTeacher === 0
      ? { id: "teachers", kind: "ok", title: t("teachersOk") }
      : { id: "teachers", kind: "warn", title: t("teachersMissing", { count: noTeacher }), detail: t("teachersMissingDetail"), focus: "noTeacher" },
  );
  steps.push(
    under.length === 0
      ? { id: "under", kind: "ok", title: t("underOk") }
      : {
          id: "under",
          kind: "warn",
          title: t("under", { count: under.length }),
          detail: shortList(under.map((u) => `${u.name} ${hoursText(u.gap)}`)),
          focus: "underfull",
        },
  );
  if (over.length === 0) steps.push({ id: "over", kind: "ok", title: t("overOk") });
  else if (over.length === 1) {
    const o = over[0];
    steps.push({ id: "over", kind: "block", title: t("overOne", { name: o.name, used: o.used, cap: o.cap }), detail: o.culprit ?? t("overDetail"), focus: "overfull" });
  } else
    steps.push({
      id: "over",
      kind: "block",
      title: t("overMany", { count: over.length }),
      detail: shortList(over.map((o) => `${o.name} ${o.used}/${o.cap}`)),
      focus: "overfull",
    });

  if (overTeachers.length === 0 && overRooms.length === 0) steps.push({ id: "resources", kind: "ok", title: t("resourcesOk") });
  else {
    const title =
      overRooms.length === 0
        ? t("resourcesTeacher", { count: overTeachers.length })
        : overTeachers.length === 0
          ? t("resourcesRoom", { count: overRooms.length })
          : t("resourcesBoth", { teachers: overTeachers.length, rooms: overRooms.length });
    steps.push({ id: "resources", kind: "block", title, detail: `${shortList([...overTeachers, ...overRooms])} — ${t("resourcesDetail")}`, focus: "overloaded" });
  }

  if (sharedReported.length > 0 || sharedTotal === 0) {
    if (sharedReported.length === 0) steps.push({ id: "sharedTeacher", kind: "ok", title: t("sharedOk") });
    else if (sharedReported.length === 1)
      steps.push({
        id: "sharedTeacher",
        kind: "warn",
        title: t("sharedOne", { class: sharedReported[0].className, name: sharedReported[0].teacher }),
        detail: t("sharedDetail"),
        focus: "sharedTeacher",
      });
    else
      steps.push({
        id: "sharedTeacher",
        kind: "warn",
        title: t("sharedMany", { count: sharedReported.length }),
        detail: shortList(sharedReported.map((s) => `${s.className} ${s.teacher}`)),
        focus: "sharedTeacher",
      });
  }

  if (groupedDivisions > 0) {
    if (unbalanced.length === 0) steps.push({ id: "groupBalance", kind: "ok", title: t("unbalancedOk") });
    else if (unbalanced.length === 1) {
      const u = unbalanced[0];
      steps.push({
        id: "groupBalance",
        kind: "warn",
        title: t("unbalancedOne", { class: u.className, division: u.division }),
        detail: t("unbalancedDetail", { list: u.list, gap: u.gap }),
        focus: "grouped",
      });
    } else
      steps.push({
        id: "groupBalance",
        kind: "warn",
        title: t("unbalancedMany", { count: unbalanced.length }),
        detail: shortList(unbalanced.map((u) => `${u.className} · ${u.division}`)),
        focus: "grouped",
      });
  }

  const withRoom = lessons.filter((l) => l.classrooms.length > 0).length;
  steps.push({
    id: "rooms",
    kind: "ok",
    title: t("rooms"),
    meta: input.classrooms.length === 0 ? t("roomsNone") : t("roomsMeta", { with: withRoom, total: lessons.length }),
    focus: withRoom < lessons.length ? "noRoom" : undefined,
  });

  const solved = input.schedules.find((s) => s.status === "solved");
  if (input.schedules.length === 0) steps.push({ id: "schedule", kind: "idle", title: t("scheduleNone"), meta: t("scheduleNoneMeta") });
  else if (solved) steps.push({ id: "schedule", kind: "ok", title: t("scheduleDone"), meta: solved.name });
  else steps.push({ id: "schedule", kind: "idle", title: t("scheduleDraft"), meta: t("scheduleDraftMeta") });

  // Without a lesson the lesson checks have nothing to look at: none of them is done.
  if (lessons.length === 0)
    for (const [i, step] of steps.entries())
      if (LESSON_CHECKS.has(step.id)) steps[i] = { id: step.id, kind: "idle", title: step.title, meta: t("waitsForLessons") };

  const overIds = new Set(over.map((o) => o.id));
  const underIds = new Set(under.map((u) => u.id));
  return {
    steps,
    done: steps.filter((s) => s.kind === "ok").length,
    total: steps.length,
    warnings: steps.filter((s) => s.kind === "warn").length,
    blockers: steps.filter((s) => s.kind === "block").length,
    underClassIds: [...underIds],
    overClassIds: [...overIds],
    sharedLessonIds: [...new Set(sharedReported.flatMap((s) => s.lessonIds))],
    overloadedLessonIds,
  };
}
