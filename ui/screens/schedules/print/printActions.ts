// The print dialog's three outputs of a selection: a workbook, a PDF file, or the PDF on
// the printer; each successful one is recorded as an "export" usage event.
import type { TFunction } from "i18next";
import { saveFileAs, EXCEL_FILTER, PDF_FILTER } from "@/lib/files";
import { send } from "@/lib/telemetry";
import { buildPrintDocument, type DocumentInput } from "@/print/documents";
import { pdfBytes } from "@/print/pdf";
import { printPdf } from "@/print/pdfPages";
import { handSheetsWorkbook, masterSheetWorkbook } from "@/print/workbooks";

export type PrintAction = "excel" | "pdf" | "print";

export function exportFileName(input: Pick<DocumentInput, "kind" | "type">, t: TFunction, ext: "xlsx" | "pdf"): string {
  return `${t(`entityType.${input.type}`)}_${input.kind === "hand" ? "el_programlari" : "carsaf"}.${ext}`;
}

// True when something was written or handed to the printer.
export async function runPrintAction(action: PrintAction, input: DocumentInput, copies: number): Promise<boolean> {
  const { t } = input;
  let done: boolean;
  if (action === "excel") {
    const bytes =
      input.kind === "hand" ? await handSheetsWorkbook(input.entities, input.type, t) : await masterSheetWorkbook(input.entities, input.type, t);
    done = await saveFileAs(exportFileName(input, t, "xlsx"), bytes, EXCEL_FILTER);
  } else {
    const { doc } = await buildPrintDocument(input, input.kind === "hand" ? copies : 1);
    if (action === "pdf") {
      done = await saveFileAs(exportFileName(input, t, "pdf"), await pdfBytes(doc), PDF_FILTER);
    } else {
      await printPdf(doc);
      done = true;
    }
  }
  if (done) {
    send("export", {
      name: `${input.kind}.${action}`,
      status: "success",
      meta: { action, doc_kind: input.kind, entity_type: input.type, count: input.entities.length, copies: input.kind === "hand" ? copies : 1 },
    });
  }
  return done;
}
