// The two lines of a lesson inside a cell: its subject code, then (class view) its teachers
// or (other views) its classes, with the division group.
import type { TFunction } from "i18next";
import type { EntityKind, GridCell, LessonRef } from "@/lib/api/scheduleGrid";
import { groupClassNames, type EditorData } from "./editorModel";

type Assigned = Extract<GridCell, { kind: "assigned" }>;

export function teacherLine(refs: readonly { name: string; code: string }[]): string {
  const names = refs.map((r) => r.code || r.name);
  if (names.length <= 2) return names.join(", ");
  return `${names[0]} +${names.length - 1}`;
}

export function lessonsAt(cell: Assigned): LessonRef[] {
  return [cell, ...cell.parallel];
}

export function cellLines(cell: Assigned, kind: EntityKind, sharedClasses: readonly string[], t: TFunction, inSheet = false): [string, string] {
  const lessons = lessonsAt(cell);
  if (lessons.length > 1) {
    const codes = lessons.slice(0, 3).map((l) => l.subject_code);
    const more = lessons.length > 3 ? ` +${lessons.length - 3}` : "";
    const second = lessons.length === 2 && !inSheet ? lessons.map((l) => (kind === "class" ? teacherLine(l.teachers) : l.class_name)).join(" / ") : "";
    return [codes.join(" / ") + more, second];
  }
  let second: string;
  if (kind === "class") second = teacherLine(cell.teachers);
  else {
    second =
      sharedClasses.length === 2
        ? sharedClasses.join(" · ")
        : sharedClasses.length > 2
          ? String(t("schedule.placement.groupClasses", { count: sharedClasses.length }))
          : cell.class_name;
    if (cell.group_name) second += ` · ${cell.group_name}`;
  }
  return [cell.subject_code, second];
}

// In the sheet a shared lesson is named by all member classes of its group: a row shows one
// entity's hour, not which classes hold the group there.
export function sheetCellLines(cell: Assigned, kind: EntityKind, data: EditorData, t: TFunction): [string, string] {
  return cellLines(cell, kind, groupClassNames(cell.class_subject_id, data), t, true);
}
