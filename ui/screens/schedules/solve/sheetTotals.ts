// Placed and unplaced hours of a version from its class sheet: each lesson counts its
// distinct placed hours up to its weekly hours. (The editor's own totals take its place
// where the editor is shown.)
import { useQuery } from "@tanstack/react-query";
import { useLessons } from "@/lib/api/lessons";
import { call } from "@/lib/command";
import { QueryKeys } from "@/lib/queryKeys";
import type { SolveTotals } from "./SolveGroup";

interface SheetRow {
  cells: Record<string, unknown>;
}

function lessonIdsOf(cell: unknown): number[] {
  if (typeof cell !== "object" || cell === null) return [];
  const c = cell as { class_subject_id?: unknown; parallel?: unknown };
  if (typeof c.class_subject_id !== "number") return [];
  const parallel = Array.isArray(c.parallel) ? c.parallel : [];
  return [c.class_subject_id, ...parallel.flatMap((p) => lessonIdsOf(p))];
}

export function sheetTotals(rows: readonly SheetRow[], needed: ReadonlyMap<number, number>): SolveTotals {
  const hours = new Map<number, Set<string>>();
  for (const row of rows)
    for (const [hour, cell] of Object.entries(row.cells))
      for (const id of lessonIdsOf(cell)) hours.set(id, (hours.get(id) ?? new Set()).add(hour));
  let placed = 0;
  let unplaced = 0;
  for (const [id, need] of needed) {
    const have = hours.get(id)?.size ?? 0;
    placed += Math.min(have, need);
    unplaced += Math.max(0, need - have);
  }
  return { placed, unplaced };
}

export function useSheetTotals(scheduleId: number): SolveTotals {
  const lessons = useLessons().data ?? [];
  const sheet = useQuery({
    queryKey: QueryKeys.scheduleSheet(scheduleId, "class"),
    queryFn: () => call<{ rows: SheetRow[] }>("get_schedule_sheet", { schedule_id: scheduleId, entity_type: "class" }),
    enabled: scheduleId > 0,
  });
  return sheetTotals(sheet.data?.rows ?? [], new Map(lessons.map((l) => [l.id, l.weekly_hours] as const)));
}
