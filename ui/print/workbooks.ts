// Timetables as spreadsheets: one sheet per entity, or the master sheet on one sheet.
import type { TFunction } from "i18next";
import type ExcelJS from "exceljs";
import { cellAt, cellLines, daysAndPeriods, type EntityType, type PrintEntity } from "./printData";
import { dayName } from "./handLayout";

const FORBIDDEN = /[[\]*?/\\:]/g;

export function uniqueSheetName(code: string, used: Set<string>, fallback: string): string {
  const base = code.replace(FORBIDDEN, " ").trim().slice(0, 28) || fallback;
  let name = base;
  for (let n = 2; used.has(name.toLocaleLowerCase("tr")); n += 1) name = `${base} ${n}`.slice(0, 31);
  used.add(name.toLocaleLowerCase("tr"));
  return name;
}

export const HEADER_FILL = { type: "pattern", pattern: "solid", fgColor: { argb: "FFEEEEEE" } } as const;
export const CODE_FILL = { type: "pattern", pattern: "solid", fgColor: { argb: "FFF7F7F7" } } as const;
export const THIN = { style: "thin" } as const;

export function frame(cell: ExcelJS.Cell) {
  cell.border = { top: THIN, left: THIN, bottom: THIN, right: THIN };
  cell.alignment = { horizontal: "center", vertical: "middle", wrapText: true };
}

export function header(cell: ExcelJS.Cell, value: string | number | null, fill: typeof HEADER_FILL | typeof CODE_FILL = HEADER_FILL) {
  cell.value = value;
  cell.font = { bold: true };
  cell.fill = fill;
}

export async function newWorkbook(): Promise<ExcelJS.Workbook> {
  const mod = await import("exceljs");
  const E = ((mod as { default?: typeof ExcelJS }).default ?? mod) as typeof ExcelJS;
  return new E.Workbook();
}

export async function bytesOf(wb: ExcelJS.Workbook): Promise<Uint8Array> {
  return new Uint8Array(await wb.xlsx.writeBuffer());
}

export async function handSheetsWorkbook(entities: PrintEntity[], type: EntityType, t: TFunction): Promise<Uint8Array> {
  const wb = await newWorkbook();
  const used = new Set<string>();
  if (!entities.length) wb.addWorksheet(t("print.output.sheetEmpty"));
  for (const e of entities) {
    const ws = wb.addWorksheet(uniqueSheetName(e.code, used, t("print.output.sheetDefault")));
    const days = daysAndPeriods([e]);
    const periods = [...new Set(days.flatMap((d) => d.periods))].sort((a, b) => a - b);
    ws.getColumn(1).width = 6;
    days.forEach((_, i) => (ws.getColumn(i + 2).width = 16));
    header(ws.getCell(1, 1), null);
    days.forEach((d, i) => header(ws.getCell(1, i + 2), dayName(t, d.day)));
    periods.forEach((p, r) => {
      header(ws.getCell(r + 2, 1), p + 1);
      days.forEach((d, i) => {
        ws.getCell(r + 2, i + 2).value = d.periods.includes(p) ? cellLines(cellAt(e, d.day, p), type).join("\n") : "";
      });
    });
    for (let r = 1; r <= periods.length + 1; r += 1) for (let c = 1; c <= days.length + 1; c += 1) frame(ws.getCell(r, c));
  }
  return bytesOf(wb);
}

export function columnWidthFor(n: number, bold = false): number {
  return Math.max(5, Math.ceil(n * (bold ? 1.3 : 1.2)) + 2);
}

export async function masterSheetWorkbook(entities: PrintEntity[], type: EntityType, t: TFunction): Promise<Uint8Array> {
  const wb = await newWorkbook();
  const ws = wb.addWorksheet(t("print.output.sheetCarsaf"), {
    pageSetup: { paperSize: 9, orientation: "landscape", printTitlesRow: "1:2", printTitlesColumn: "A:A" },
  });
  const days = daysAndPeriods(entities);
  const longest = Math.max(
    2,
    ...entities.flatMap((e) => days.flatMap((d) => d.periods.flatMap((p) => cellLines(cellAt(e, d.day, p), type).map((l) => l.length)))),
  );
  ws.getColumn(1).width = columnWidthFor(Math.max(0, ...entities.map((e) => e.code.length)), true);
  ws.mergeCells(1, 1, 2, 1);
  header(ws.getCell(1, 1), null);
  let col = 2;
  for (const d of days) {
    if (d.periods.length > 1) ws.mergeCells(1, col, 1, col + d.periods.length - 1);
    header(ws.getCell(1, col), dayName(t, d.day));
    d.periods.forEach((p, i) => {
      ws.getColumn(col + i).width = columnWidthFor(longest);
      header(ws.getCell(2, col + i), p + 1);
    });
    col += d.periods.length;
  }
  entities.forEach((e, r) => {
    header(ws.getCell(r + 3, 1), e.code, CODE_FILL);
    let c = 2;
    for (const d of days)
      for (const p of d.periods) ws.getCell(r + 3, c++).value = cellLines(cellAt(e, d.day, p), type).join("\n");
  });
  for (let r = 1; r <= entities.length + 2; r += 1) for (let c = 1; c < col; c += 1) frame(ws.getCell(r, c));
  return bytesOf(wb);
}
