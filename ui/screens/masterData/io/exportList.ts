// Writing a list as a spreadsheet: one sheet named after the list, the columns with their
// headers in the interface language and their widths, a styled header row, one row per
// record in the order of the list on screen. The template is the same with one example row.
import type { Worksheet } from "exceljs";
import { formatPattern } from "@/lib/pattern";
import { CLASS_HOURS_COLUMN, LISTS, type ListColumnSpec, type ListKey } from "./listDescriptors";

export type Translate = (key: string) => string;
export type CellValue = string | number;

export function styleHeaderRow(sheet: Worksheet): void {
  const row = sheet.getRow(1);
  row.eachCell((cell) => {
    cell.font = { bold: true };
    cell.fill = { type: "pattern", pattern: "solid", fgColor: { argb: "FFEEEEEE" } };
    const thin = { style: "thin" as const };
    cell.border = { top: thin, left: thin, bottom: thin, right: thin };
    cell.alignment = { vertical: "middle" };
  });
}

export function exportColumns(list: ListKey): readonly ListColumnSpec[] {
  return list === "classes" ? [...LISTS.classes.columns, CLASS_HOURS_COLUMN] : LISTS[list].columns;
}

// Records as the export writes them, one array of cells per row.
export interface SubjectLike {
  name: string;
  code: string;
  weekly_hours: number;
  pattern: readonly number[];
  group_name: string | null;
}
export interface TeacherLike {
  name: string;
  code: string;
  branch: string | null;
  homeroom_class_id: number | null;
  social_club: string | null;
}

export const exportRows = {
  subjects: (rows: readonly SubjectLike[]): CellValue[][] =>
    rows.map((s) => [s.name, s.code, s.weekly_hours, formatPattern(s.pattern), s.group_name ?? ""]),
  // The homeroom by its class's name; a class missing from the list writes nothing.
  teachers: (rows: readonly TeacherLike[], classes: readonly { id: number; name: string }[]): CellValue[][] => {
    const names = new Map(classes.map((c) => [c.id, c.name]));
    return rows.map((t) => [
      t.name,
      t.code,
      t.branch ?? "",
      t.homeroom_class_id === null ? "" : (names.get(t.homeroom_class_id) ?? ""),
      t.social_club ?? "",
    ]);
  },
  classes: (rows: readonly { name: string; hours: readonly number[] }[]): CellValue[][] =>
    rows.map((c) => [c.name, c.hours.length]),
  nameCode: (rows: readonly { name: string; code: string }[]): CellValue[][] => rows.map((r) => [r.name, r.code]),
};

export const TEMPLATE_ROWS: Record<ListKey, CellValue[]> = {
  subjects: ["Matematik", "MAT", 5, formatPattern([2, 2, 1]), ""],
  teachers: ["Ayşe Yılmaz", "A.YILMAZ", "Matematik", "9-A", "Satranç Kulübü"],
  classes: ["5A", ""],
  classrooms: ["Fen Laboratuvarı", "FENLAB"],
  duty_locations: ["Bahçe", "BHC"],
};

export async function buildWorkbook(list: ListKey, rows: readonly CellValue[][], t: Translate): Promise<Uint8Array> {
  const { default: ExcelJS } = await import("exceljs");
  const workbook = new ExcelJS.Workbook();
  const sheet = workbook.addWorksheet(t(LISTS[list].sheetName));
  sheet.columns = exportColumns(list).map((c) => ({ header: t(c.header), key: c.key, width: c.width }));
  styleHeaderRow(sheet);
  for (const row of rows) sheet.addRow(row);
  const buffer = await workbook.xlsx.writeBuffer();
  return new Uint8Array(buffer as ArrayBuffer);
}

export function exportFileName(list: ListKey, t: Translate, template = false): string {
  const base = t(LISTS[list].fileName);
  return template ? `${base}-${t("io.templateTag")}.xlsx` : `${base}.xlsx`;
}
