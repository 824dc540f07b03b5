// The history's words: the text of one changed lesson hour, the toast after an undo or
// redo, and the lines of the confirmation asked before a large step is reversed.
import type { TFunction } from "i18next";
import { compareTr } from "@/lib/text";
import { dayOf, periodOf } from "@/lib/hours";
import type { Names } from "../names";
import type { Direction, HistoryDiff, Pair } from "./gridHistory";

type T = TFunction;

interface CellParts {
  klass: string;
  when: string;
  subject: string;
}

function parts(p: Pair, names: Names, t: T): CellParts {
  const lesson = names.lesson(p.classSubjectId);
  const days = t("days.short", { returnObjects: true }) as unknown as string[];
  const when = `${days[dayOf(p.hour)] ?? dayOf(p.hour)} ${periodOf(p.hour) + 1}`;
  if (!lesson) return { klass: `#${p.classSubjectId}`, when, subject: "?" };
  return { klass: names.klass(lesson.class_id), when, subject: names.subjectName(lesson.subject_id) ?? "?" };
}

export function cellText(p: Pair, names: Names, t: T): string {
  return String(t("schedule.history.cell", parts(p, names, t) as never));
}

// Several hours of one "when" and subject (a shared lesson of several classes) read as one.
function summary(list: readonly Pair[], names: Names, t: T): string | undefined {
  const all = list.map((p) => parts(p, names, t));
  const first = all[0];
  if (!first || all.some((c) => c.when !== first.when || c.subject !== first.subject)) return undefined;
  const classes = [...all.map((c) => c.klass)].sort(compareTr).join(", ");
  return String(t("schedule.history.summary", { when: first.when, subject: first.subject, classes }));
}

export function changeText(diff: HistoryDiff, names: Names, t: T): string {
  const c = (k: string, v: Record<string, unknown>) => String(t(`schedule.history.change.${k}` as never, v as never));
  const { removed, added, locksRemoved, locksAdded } = diff;
  if (removed.length === 1 && added.length === 0) return c("removedOne", { cell: cellText(removed[0], names, t) });
  if (added.length === 1 && removed.length === 0) return c("addedOne", { cell: cellText(added[0], names, t) });
  if (added.length > 1 && removed.length === 0) {
    const s = summary(added, names, t);
    if (s) return c("addedOne", { cell: s });
  }
  if (removed.length > 1 && added.length === 0) {
    const s = summary(removed, names, t);
    if (s) return c("removedOne", { cell: s });
  }
  if (added.length === 0 && removed.length === 0) {
    if (locksAdded === 0) return c("unlocked", { count: locksRemoved });
    if (locksRemoved === 0) return c("locked", { count: locksAdded });
    return c("locksChanged", { removed: locksRemoved, added: locksAdded });
  }
  if (removed.length === 0) return c("addedMany", { count: added.length });
  if (added.length === 0) return c("removedMany", { count: removed.length });
  return c("many", { removed: removed.length, added: added.length });
}

export function toastText(direction: Direction, diff: HistoryDiff, names: Names, t: T): string {
  return `${String(t(`schedule.history.done.${direction}` as never))} ${changeText(diff, names, t)}`;
}

// Up to six changed hours are each listed; beyond that the counts and the first five lines.
export function confirmLines(diff: HistoryDiff, names: Names, t: T): string[] {
  const lines = [
    ...diff.removed.map((p) => `− ${cellText(p, names, t)}`),
    ...diff.added.map((p) => `+ ${cellText(p, names, t)}`),
  ];
  const out: string[] = [];
  if (lines.length > 6) {
    if (diff.removed.length > 0) out.push(String(t("schedule.history.count.removed", { count: diff.removed.length })));
    if (diff.added.length > 0) out.push(String(t("schedule.history.count.added", { count: diff.added.length })));
    out.push(...lines.slice(0, 5), String(t("schedule.history.count.more", { count: lines.length - 5 })));
  } else {
    out.push(...lines);
  }
  if (diff.locksRemoved > 0) out.push(String(t("schedule.history.count.locksRemoved", { count: diff.locksRemoved })));
  if (diff.locksAdded > 0) out.push(String(t("schedule.history.count.locksAdded", { count: diff.locksAdded })));
  return out;
}
