// Export and template downloads of a list: the workbook goes through the save dialog. A
// failure shows its error text (it never passes for a success) and is recorded.
import { toast } from "sonner";
import { ApiError, errorText } from "@/lib/command";
import { EXCEL_FILTER, saveFileAs } from "@/lib/files";
import { reportError, send } from "@/lib/telemetry";
import { buildWorkbook, exportFileName, type CellValue, type Translate } from "./exportList";
import type { ListKey } from "./listDescriptors";

// True only when the file was written.
export async function saveWorkbook(
  list: ListKey,
  rows: readonly CellValue[][],
  t: Translate,
  template: boolean,
  save: typeof saveFileAs = saveFileAs,
): Promise<boolean> {
  try {
    const bytes = await buildWorkbook(list, rows, t);
    return await save(exportFileName(list, t, template), bytes, EXCEL_FILTER);
  } catch (error) {
    if (!(error instanceof ApiError)) reportError("JS_ERROR", error, { name: `export:${list}` });
    toast.error(errorText(error));
    return false;
  }
}

export async function exportList(list: ListKey, rows: readonly CellValue[][], t: Translate): Promise<void> {
  if (await saveWorkbook(list, rows, t, false)) {
    send("export", { name: `${list}.xlsx`, status: "success", meta: { count: rows.length } });
  }
}

