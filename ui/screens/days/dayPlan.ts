// A day's substitution plan as a document: its lines (the rows that are not stale), the
// PDF (A4 portrait) and the workbook, and the three outputs of the desk.
import type { TFunction } from "i18next";
import type ExcelJS from "exceljs";
import type { Institution } from "@/lib/api/institution";
import type { SubstitutionDay, SubstitutionDayRow } from "@/lib/api/substitutions";
import { EXCEL_FILTER, PDF_FILTER, saveFileAs } from "@/lib/files";
import { pdfBytes, thinGridLayout, type DocDefinition } from "@/print/pdf";
import { printPdf } from "@/print/pdfPages";
import { bytesOf, newWorkbook } from "@/print/workbooks";
import { periodsText } from "./substitutionModel";

export type PlanLine = [period: string, classLabel: string, subject: string, absent: string, reason: string, substitute: string, signature: string];

export interface DayPlan {
  date: string;
  // The date written long, in the interface language.
  longDate: string;
  institution: Pick<Institution, "name" | "signer_name" | "signer_title"> | undefined;
  lines: PlanLine[];
}

function substituteWord(row: SubstitutionDayRow, t: TFunction): string {
  if (row.status === "assigned") return row.substitute_label ?? "";
  if (row.status === "no_sub") return t("pages.substitutions.status.no_sub");
  if (row.status === "other_teacher") return t("pages.substitutions.status.other_teacher");
  return "";
}

export function planLines(day: SubstitutionDay, t: TFunction): PlanLine[] {
  const reasons = new Map(day.absences.map((a) => [a.absence_id, a.reason]));
  return day.rows
    .filter((r) => !r.stale)
    .map((r) => {
      const reason = reasons.get(r.absence_id);
      return [
        periodsText(t, r),
        r.class_label,
        r.subject_label,
        r.absent_label,
        reason ? t(`pages.substitutions.reasons.${reason}`) : "",
        substituteWord(r, t),
        "",
      ];
    });
}

const headers = (t: TFunction) =>
  [
    t("print.output.substitute.period"),
    t("pages.substitutions.export.columns.class"),
    t("pages.substitutions.export.columns.subject"),
    t("print.output.substitute.absent"),
    t("pages.substitutions.export.columns.reason"),
    t("print.output.substitute.substitute"),
    t("print.output.substitute.signature"),
  ];

const present = (...parts: (string | null | undefined)[]) => parts.map((p) => (p ?? "").trim()).filter((p) => p !== "");

export function planDocument(plan: DayPlan, t: TFunction): DocDefinition {
  const name = present(plan.institution?.name);
  const signer = present(plan.institution?.signer_name, plan.institution?.signer_title);
  // The period and the reason are short and centred; a break inside "1-2. ders" would
  // make the column narrower but no row shorter.
  const centred = new Set([0, 4]);
  const cell = (text: string, i: number) => (centred.has(i) ? { text, alignment: "center", noWrap: true } : { text });
  const table = {
    table: {
      headerRows: 1,
      widths: ["auto", "auto", "*", "*", "auto", "*", 70],
      body: [
        headers(t).map((text, i) => ({ ...cell(text, i), bold: true })),
        ...plan.lines.map((line) => line.map(cell)),
      ],
    },
    layout: thinGridLayout,
  };
  return {
    pageSize: "A4",
    pageOrientation: "portrait",
    pageMargins: [28, 28, 28, 28],
    defaultStyle: { font: "Roboto", fontSize: 9 },
    content: [
      ...name.map((text) => ({ text, alignment: "center", bold: true, fontSize: 12 })),
      { text: t("print.output.substitute.title"), alignment: "center", bold: true, margin: [0, 2, 0, 2] },
      { text: plan.longDate, alignment: "center", margin: [0, 0, 0, 8] },
      plan.lines.length > 0 ? table : { text: t("pages.substitutions.noLesson"), alignment: "center", margin: [0, 20, 0, 0] },
      ...(signer.length > 0 ? [{ stack: signer, alignment: "right", margin: [0, 24, 0, 0] }] : []),
    ],
  };
}

const THIN = { style: "thin" } as const;
const BORDERS = { top: THIN, left: THIN, bottom: THIN, right: THIN };
const WIDTHS = [12, 12, 22, 22, 12, 22, 18];

export async function planWorkbook(plan: DayPlan, t: TFunction): Promise<Uint8Array> {
  const wb = await newWorkbook();
  const ws = wb.addWorksheet(t("print.output.substitute.sheet"));
  WIDTHS.forEach((w, i) => (ws.getColumn(i + 1).width = w));
  const banner = (row: number, text: string, font?: Partial<ExcelJS.Font>) => {
    ws.mergeCells(row, 1, row, WIDTHS.length);
    const cell = ws.getCell(row, 1);
    cell.value = text;
    if (font) cell.font = font;
    cell.alignment = { horizontal: "center", vertical: "middle" };
  };
  banner(1, present(plan.institution?.name, t("print.output.substitute.title")).join(" — "), { bold: true, size: 12 });
  banner(2, plan.longDate);
  headers(t).forEach((text, i) => {
    const cell = ws.getCell(4, i + 1);
    cell.value = text;
    cell.font = { bold: true };
    cell.border = BORDERS;
    cell.alignment = { horizontal: "center", vertical: "middle", wrapText: true };
  });
  plan.lines.forEach((line, r) =>
    line.forEach((text, i) => {
      const cell = ws.getCell(5 + r, i + 1);
      cell.value = text;
      cell.border = BORDERS;
      cell.alignment = { vertical: "middle", wrapText: true };
    }),
  );
  const signer = present(plan.institution?.signer_name, plan.institution?.signer_title);
  if (signer.length > 0) {
    const cell = ws.getCell(4 + plan.lines.length + 2, WIDTHS.length);
    cell.value = signer.join(" / ");
    cell.alignment = { horizontal: "right" };
  }
  return bytesOf(wb);
}

export type PlanAction = "pdf" | "excel" | "print";

export const planFileName = (plan: DayPlan, t: TFunction, ext: "pdf" | "xlsx") => `${t("print.output.substitute.title")} ${plan.date}.${ext}`;

// True when a file was written or the document went to the printer.
export async function runPlanAction(action: PlanAction, plan: DayPlan, t: TFunction): Promise<boolean> {
  if (action === "excel") return saveFileAs(planFileName(plan, t, "xlsx"), await planWorkbook(plan, t), EXCEL_FILTER);
  const doc = planDocument(plan, t);
  if (action === "pdf") return saveFileAs(planFileName(plan, t, "pdf"), await pdfBytes(doc), PDF_FILTER);
  await printPdf(doc);
  return true;
}
