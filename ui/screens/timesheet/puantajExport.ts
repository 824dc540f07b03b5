// The shown month as a PDF (A4 landscape) and as a workbook, in the screen's view, with the
// institution's name, the legend and the signer.
import type { TFunction } from "i18next";
import type ExcelJS from "exceljs";
import type { Institution } from "@/lib/api/institution";
import type { PuantajDay, PuantajMonth } from "@/lib/api/puantaj";
import { formatDate, longDate } from "@/lib/dateText";
import { shortDayName } from "@/print/handLayout";
import { thinGridLayout, type DocDefinition } from "@/print/pdf";
import { bytesOf, newWorkbook, THIN } from "@/print/workbooks";
import { columnSums, exportCellText, legendLine, puantajLetters, totalColumns, totalsLine, type PuantajLetters, type PuantajView } from "./puantajModel";

export interface PuantajExportInput {
  month: PuantajMonth;
  view: PuantajView;
  institution: Institution | null | undefined;
  lang: "tr" | "en";
  t: TFunction;
}

export const exportFileName = (month: string, extension: "pdf" | "xlsx") => `puantaj-${month}.${extension}`;

const greyDay = (d: PuantajDay) => d.kind === "off" || d.kind === "holiday";
const dayNumber = (d: PuantajDay) => String(Number(d.date.slice(8)));

const weekdayMark = (d: PuantajDay, t: TFunction, letters: PuantajLetters) => (d.kind === "holiday" ? letters.holiday : shortDayName(t, d.weekday));

export function puantajTitle({ month, lang, t }: Pick<PuantajExportInput, "month" | "lang" | "t">): string {
  return t("pages.puantaj.print.title", { month: formatDate(month.month, lang, "monthYear") });
}

const signerParts = (institution: Institution | null | undefined) =>
  [institution?.signer_name?.trim() ?? "", institution?.signer_title?.trim() ?? ""].filter((p) => p !== "");

// 43 columns on one landscape page: the generator's default cell padding alone would take
// more than the day columns' share.
const TIGHT_GRID = { ...thinGridLayout, paddingLeft: () => 1.5, paddingRight: () => 1.5, paddingTop: () => 1, paddingBottom: () => 1 };
// A total's column is 20 pt, or as wide as the generator measures its widest word where that
// is more ("Taught" in bold is): the generator breaks a word wider than its column in two.
// The days share what is left.
const TOTAL_WIDTH = { width: 20, elasticWidth: true };

export function puantajPdfDocument(input: PuantajExportInput): DocDefinition {
  const { month: m, view, institution, lang, t } = input;
  const columns = totalColumns(t, false);
  const letters = puantajLetters(t);
  const fill = (d: PuantajDay) => (greyDay(d) ? { fillColor: "#EEEEEE" } : {});
  const head1 = [
    { text: t("entityType.teacher"), rowSpan: 2, bold: true },
    ...m.days.map((d) => ({ text: dayNumber(d), bold: true, alignment: "center", ...fill(d) })),
    ...columns.map((c) => ({ text: c.short, rowSpan: 2, bold: true, alignment: "center" })),
  ];
  // The short day names smaller than the table, so that "Çar" or "Wed" keeps to a day's share.
  const head2 = [
    { text: "" },
    ...m.days.map((d) => ({ text: weekdayMark(d, t, letters), fontSize: 5, alignment: "center", ...fill(d) })),
    ...columns.map(() => ({ text: "" })),
  ];
  const rows = m.teachers.map((r) => [
    { text: r.label, noWrap: true },
    ...r.cells.map((c, i) => ({ text: exportCellText(m.days[i], c, view, letters), alignment: "center", ...fill(m.days[i]) })),
    ...columns.map((c) => ({ text: String(c.value(r.totals)), alignment: "center" })),
  ]);
  const sums = columnSums(m.teachers, columns);
  const foot = [
    { text: t("pages.puantaj.totals.sum"), bold: true },
    ...m.days.map((d) => ({ text: "", ...fill(d) })),
    ...sums.map((s) => ({ text: String(s), bold: true, alignment: "center" })),
  ];
  const table =
    m.teachers.length === 0
      ? { text: t("pages.puantaj.noTeachers"), margin: [0, 8, 0, 0] }
      : {
          table: { headerRows: 2, widths: [90, ...m.days.map(() => "*"), ...columns.map(() => TOTAL_WIDTH)], body: [head1, head2, ...rows, foot] },
          layout: TIGHT_GRID,
          margin: [0, 8, 0, 0],
        };
  const signer = signerParts(institution);
  return {
    pageSize: "A4",
    pageOrientation: "landscape",
    pageMargins: 20,
    defaultStyle: { font: "Roboto", fontSize: 6.5 },
    content: [
      { text: institution?.name ?? "", alignment: "center", bold: true, fontSize: 11 },
      { text: puantajTitle(input), alignment: "center", bold: true, fontSize: 9, margin: [0, 6, 0, 0] },
      table,
      { text: legendLine(t), color: "#444444", margin: [0, 6, 0, 0] },
      { text: totalsLine(t), color: "#444444", margin: [0, 2, 0, 0] },
      ...(m.lock ? [{ text: t("pages.puantaj.print.locked", { through: longDate(m.lock.locked_through, lang) }), color: "#444444", margin: [0, 2, 0, 0] }] : []),
      ...(signer.length ? [{ stack: signer, alignment: "right", fontSize: 8, margin: [0, 18, 0, 0] }] : []),
    ],
  };
}

const GREY = { type: "pattern", pattern: "solid", fgColor: { argb: "FFEEEEEE" } } as const;

function framed(cell: ExcelJS.Cell) {
  cell.border = { top: THIN, left: THIN, bottom: THIN, right: THIN };
  cell.alignment = { horizontal: "center", vertical: "middle" };
}

export async function puantajWorkbook(input: PuantajExportInput): Promise<Uint8Array> {
  const { month: m, view, institution, t } = input;
  const columns = totalColumns(t, false);
  const letters = puantajLetters(t);
  const wb = await newWorkbook();
  const ws = wb.addWorksheet("Puantaj");
  const firstTotal = m.days.length + 2;
  const last = firstTotal + columns.length - 1;
  ws.getColumn(1).width = 28;
  // Wide enough for a short day name ("Çar", "Wed").
  m.days.forEach((_, i) => (ws.getColumn(i + 2).width = 4.4));
  columns.forEach((_, i) => (ws.getColumn(firstTotal + i).width = 6));
  const wide = (row: number, value: string, alignment: "center" | "left" | "right" = "left") => {
    ws.mergeCells(row, 1, row, last);
    const cell = ws.getCell(row, 1);
    cell.value = value;
    cell.alignment = { horizontal: alignment };
    return cell;
  };
  const heading = wide(1, [institution?.name?.trim() ?? "", puantajTitle(input)].filter((p) => p !== "").join(" — "), "center");
  heading.font = { bold: true, size: 12 };

  ws.mergeCells(3, 1, 4, 1);
  const teacher = ws.getCell(3, 1);
  teacher.value = t("entityType.teacher");
  teacher.font = { bold: true };
  m.days.forEach((d, i) => {
    const [num, mark] = [ws.getCell(3, i + 2), ws.getCell(4, i + 2)];
    num.value = Number(d.date.slice(8));
    num.font = { bold: true };
    mark.value = weekdayMark(d, t, letters);
    for (const c of [num, mark]) {
      framed(c);
      if (greyDay(d)) c.fill = GREY;
    }
  });
  columns.forEach((c, i) => {
    ws.mergeCells(3, firstTotal + i, 4, firstTotal + i);
    const cell = ws.getCell(3, firstTotal + i);
    cell.value = c.short;
    cell.note = c.long;
    cell.font = { bold: true };
    framed(cell);
  });
  framed(teacher);
  teacher.alignment = { horizontal: "left", vertical: "middle" };

  let row = 5;
  for (const r of m.teachers) {
    const values: (string | number)[] = [
      r.code ? `${r.label} (${r.code})` : r.label,
      ...r.cells.map((c, i) => {
        const text = exportCellText(m.days[i], c, view, letters);
        return view === "hours" && /^\d+$/.test(text) ? Number(text) : text;
      }),
      ...columns.map((c) => c.value(r.totals)),
    ];
    values.forEach((v, i) => {
      const cell = ws.getCell(row, i + 1);
      cell.value = v;
      framed(cell);
    });
    row += 1;
  }
  const sums = columnSums(m.teachers, columns);
  [t("pages.puantaj.totals.sum"), ...m.days.map(() => ""), ...sums].forEach((v, i) => {
    const cell = ws.getCell(row, i + 1);
    cell.value = v;
    cell.font = { bold: true };
    framed(cell);
  });
  row += 2;
  wide(row++, legendLine(t));
  wide(row++, totalsLine(t));
  if (m.lock) wide(row++, t("pages.puantaj.print.locked", { through: m.lock.locked_through }));
  row += 1;
  const signer = signerParts(institution);
  if (signer.length) wide(row, signer.join(" — "), "right");
  return bytesOf(wb);
}
