// How wide each totals column of the timesheet's grid is: as wide as its widest figure needs
// (no total is negative, so the foot row's sum is the widest), and never narrower than a
// three-digit figure's column, so that a school whose month sums to thousands of hours
// shows every total whole.
import type { PuantajTeacherRow } from "@/lib/api/puantaj";
import { columnSums, type TotalColumn } from "./puantajModel";

export const TOTAL_MIN_PX = 27;
// The cell's own room beside its figure: its border and a pixel either side.
const TOTAL_ROOM_PX = 3;

// `digitPx` is the width of one digit as the grid draws its figures.
export function totalWidths(columns: readonly TotalColumn[], rows: readonly PuantajTeacherRow[], digitPx: number): number[] {
  return columnSums(rows, columns).map((sum, i) => {
    const widest = rows.reduce((most, row) => Math.max(most, columns[i].value(row.totals)), sum);
    return Math.max(TOTAL_MIN_PX, Math.ceil(String(widest).length * digitPx) + TOTAL_ROOM_PX);
  });
}

// Each column's distance from the grid's right edge, where the totals stay in view.
export function rightOffsets(widths: readonly number[]): number[] {
  return widths.map((_, i) => widths.slice(i + 1).reduce((sum, w) => sum + w, 0));
}

export const widthSum = (widths: readonly number[]) => widths.reduce((sum, w) => sum + w, 0);
