// What the timesheet writes in its cells, tooltips, totals and legend, for the screen and
// for its exports alike.
import type { TFunction } from "i18next";
import type { PuantajCell, PuantajDay, PuantajMonth, PuantajTeacherRow, PuantajTotals } from "@/lib/api/puantaj";
import { lowerTr } from "@/lib/text";

export type PuantajView = "code" | "hours";
export type Reason = "R" | "M" | "I" | "G" | "D";

export const REASONS: Reason[] = ["R", "M", "I", "G", "D"];

// The letters a language writes for the absence reasons and for a holiday, each taken from
// its own word ("İ" İzinli, "L" On leave): the cells, the totals' heads, the legend and the
// exports all write these, so that they agree in either language.
export interface PuantajLetters {
  reason: Record<Reason, string>;
  holiday: string;
}

export function puantajLetters(t: TFunction): PuantajLetters {
  const reason = Object.fromEntries(REASONS.map((r) => [r, t(`pages.puantaj.letters.${r}`)])) as Record<Reason, string>;
  return { reason, holiday: t("pages.puantaj.letters.holiday") };
}

const isReason = (code: string): code is Reason => (REASONS as string[]).includes(code);

// Days on which a teacher can have lessons, absences and figures.
export const countsFigures = (day: PuantajDay) => day.kind === "school" || day.kind === "no_schedule";

// A no-timetable day with nothing recorded shows no hours at all.
export const showsHours = (day: PuantajDay, cell: PuantajCell) =>
  day.kind === "school" || (day.kind === "no_schedule" && cell.code !== "");

// What a cell holds before its letters are chosen: a holiday is null, a reason its code.
function cellFigure(day: PuantajDay, cell: PuantajCell, view: PuantajView): string | null {
  if (day.kind === "holiday") return null;
  if (view === "code") return countsFigures(day) ? cell.code : "";
  return showsHours(day, cell) ? String(cell.planned - cell.absent + cell.sub) : "";
}

export function cellText(day: PuantajDay, cell: PuantajCell, view: PuantajView, letters: PuantajLetters): string {
  const figure = cellFigure(day, cell, view);
  if (figure === null) return letters.holiday;
  return view === "code" && isReason(figure) ? letters.reason[figure] : figure;
}

// The marks drawn beside the text: a plus for substitutions given, a dot for a partial absence.
export function cellMarks(day: PuantajDay, cell: PuantajCell): { plus: boolean; dot: boolean } {
  const counted = countsFigures(day);
  return { plus: counted && cell.sub > 0, dot: counted && cell.partial };
}

// The exports write the code view's marks into the text.
export function exportCellText(day: PuantajDay, cell: PuantajCell, view: PuantajView, letters: PuantajLetters): string {
  const text = cellText(day, cell, view, letters);
  if (view !== "code") return text;
  const marks = cellMarks(day, cell);
  return `${text}${marks.dot ? "•" : ""}${marks.plus ? "+" : ""}`;
}

export type CellTone = `reason-${Reason}` | "dropped" | "dim" | "holiday" | null;

export function cellTone(day: PuantajDay, cell: PuantajCell, view: PuantajView): CellTone {
  const text = cellFigure(day, cell, view);
  if (text === null) return "holiday";
  if (view === "code" && isReason(text)) return `reason-${text}`;
  if (view === "hours" && text !== "" && cell.planned > 0 && cell.absent >= cell.planned) return "dropped";
  if (text === "-" || text === "0") return "dim";
  return null;
}

// The status line of a cell's tooltip.
export function cellStatus(day: PuantajDay, cell: PuantajCell, t: TFunction): string {
  if (day.kind === "holiday") return t("pages.puantaj.tip.holiday", { name: day.holiday_name ?? "" });
  if (day.kind === "off") return t("pages.puantaj.tip.off");
  if (day.kind === "future") return t("pages.puantaj.tip.future");
  if (isReason(cell.code)) {
    const word = t(`pages.substitutions.reasons.${cell.code}`);
    return cell.partial ? `${word} (${t("pages.puantaj.tip.partial")})` : word;
  }
  return cell.code === "1" ? t("pages.puantaj.tip.present") : t("pages.puantaj.tip.nothing");
}

export type TotalKey = "worked" | `abs_${Reason}` | "absDays" | "planned" | "absent" | "sub" | "actual" | "duties";

export interface TotalColumn {
  key: TotalKey;
  short: string;
  long: string;
  value(t: PuantajTotals): number;
}

const absentDaysOf = (t: PuantajTotals, r: Reason) => t.absent_days[r.toLowerCase() as keyof PuantajTotals["absent_days"]];

// The full set of totals (the exports, wide screens) or the narrow one, in which the five
// reasons become one column and the planned, dropped and substitution hours are left out.
export function totalColumns(t: TFunction, narrow: boolean): TotalColumn[] {
  const worked: TotalColumn = { key: "worked", short: t("pages.puantaj.totals.worked"), long: t("pages.puantaj.totals.workedLong"), value: (x) => x.worked_days };
  const actual: TotalColumn = { key: "actual", short: t("pages.puantaj.totals.actual"), long: t("pages.puantaj.totals.actualLong"), value: (x) => x.actual };
  const duties: TotalColumn = { key: "duties", short: t("pages.puantaj.totals.duty"), long: t("pages.puantaj.totals.dutyLong"), value: (x) => x.duties };
  if (narrow) {
    const absDays: TotalColumn = {
      key: "absDays",
      short: t("pages.puantaj.totals.absentShort"),
      long: t("pages.puantaj.totals.absentLong"),
      value: (x) => REASONS.reduce((sum, r) => sum + absentDaysOf(x, r), 0),
    };
    return [worked, absDays, actual, duties];
  }
  const letters = puantajLetters(t);
  return [
    worked,
    ...REASONS.map((r): TotalColumn => ({ key: `abs_${r}`, short: letters.reason[r], long: t(`pages.substitutions.reasons.${r}`), value: (x) => absentDaysOf(x, r) })),
    { key: "planned", short: t("pages.puantaj.totals.plan"), long: t("pages.puantaj.totals.planLong"), value: (x) => x.planned },
    { key: "absent", short: t("pages.puantaj.totals.dropped"), long: t("pages.puantaj.totals.droppedLong"), value: (x) => x.absent },
    { key: "sub", short: t("pages.puantaj.totals.sub"), long: t("pages.puantaj.totals.subLong"), value: (x) => x.sub },
    actual,
    duties,
  ];
}

// The foot row: every totals column summed over the teachers.
export function columnSums(rows: readonly PuantajTeacherRow[], columns: readonly TotalColumn[]): number[] {
  return columns.map((c) => rows.reduce((sum, r) => sum + c.value(r.totals), 0));
}

// "1 çalıştı · R raporlu · … · + vekillik verdi"; the screen draws its own dot for the
// partial entry, the exports write "•".
export function legendParts(t: TFunction, partialMark: string): string[] {
  const letters = puantajLetters(t);
  return [
    t("pages.puantaj.legend.worked"),
    ...REASONS.map((r) => `${letters.reason[r]} ${lowerTr(t(`pages.substitutions.reasons.${r}`))}`),
    `${letters.holiday} ${t("pages.puantaj.legend.holiday")}`,
    t("pages.puantaj.legend.none"),
    `${partialMark}${partialMark ? " " : ""}${t("pages.puantaj.legend.partial")}`,
    t("pages.puantaj.legend.sub"),
  ];
}

export const legendLine = (t: TFunction) => legendParts(t, "•").join(" · ");

export const totalsLine = (t: TFunction) =>
  totalColumns(t, false)
    .map((c) => `${c.short}: ${c.long}`)
    .join(" · ");

const pad = (n: number) => String(n).padStart(2, "0");

export function shiftMonth(month: string, by: number): string {
  const index = Number(month.slice(0, 4)) * 12 + Number(month.slice(5, 7)) - 1 + by;
  return `${String(Math.floor(index / 12)).padStart(4, "0")}-${pad((index % 12) + 1)}`;
}

// Days of the shown month that lie after today and would stay outside a lock.
export const futureSchoolDays = (m: PuantajMonth) => m.days.filter((d) => d.kind === "future").length;
