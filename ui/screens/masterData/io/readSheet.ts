// Reads the first sheet of an .xlsx file into cell texts, with the limits that keep a
// hostile file from taking the page down: the file's size, the unpacked size of the zip's
// entries (counted while unpacking, so a lying size field does not help), the number of
// rows and columns. The zip and the workbook are read by JSZip and exceljs.
import ExcelJS from "exceljs";
import JSZip from "jszip";

import { MAX_COLUMNS, MAX_DATA_ROWS, MAX_FILE_BYTES, MAX_UNPACKED_BYTES, type SheetRead } from "./readLimits";

export type { SheetRead } from "./readLimits";

type CellLike = { value: unknown; text?: string };

function plainText(value: unknown): string | undefined {
  if (value === null || value === undefined) return "";
  if (typeof value === "string") return value;
  if (typeof value === "number" || typeof value === "boolean") return String(value);
  if (value instanceof Date) {
    const iso = Number.isNaN(value.getTime()) ? "" : value.toISOString();
    return iso.endsWith("T00:00:00.000Z") ? iso.slice(0, 10) : iso;
  }
  if (typeof value === "object" && Array.isArray((value as { richText?: unknown }).richText)) {
    return ((value as { richText: { text?: unknown }[] }).richText).map((r) => String(r.text ?? "")).join("");
  }
  return undefined;
}

// The text of one cell: rich text joined, a formula's text, number or true/false result
// (else empty), a link's display text, anything else the cell's own text; trimmed.
export function cellText(cell: CellLike): string {
  const v = cell.value;
  const plain = plainText(v);
  if (plain !== undefined) return plain.trim();
  const o = v as Record<string, unknown>;
  if ("formula" in o || "sharedFormula" in o) {
    const r = o.result;
    return typeof r === "string" || typeof r === "number" || typeof r === "boolean" ? String(r).trim() : "";
  }
  if ("hyperlink" in o) return (plainText(o.text) ?? "").trim();
  try {
    return (cell.text ?? "").trim();
  } catch {
    return "";
  }
}

// JSZip's stream of one entry's unpacked bytes (documented, but missing from its types).
interface StreamHelper {
  on(event: "data", fn: (chunk: Uint8Array) => void): StreamHelper;
  on(event: "error", fn: (error: unknown) => void): StreamHelper;
  on(event: "end", fn: () => void): StreamHelper;
  pause(): StreamHelper;
  resume(): StreamHelper;
}

// Unpacks every entry once, counting bytes, and stops at the limit.
async function unpackedWithinLimit(zip: JSZip): Promise<boolean> {
  let total = 0;
  for (const entry of Object.values(zip.files)) {
    if (entry.dir) continue;
    const ok = await new Promise<boolean>((resolve, reject) => {
      const stream = (entry as unknown as { internalStream(type: "uint8array"): StreamHelper }).internalStream("uint8array");
      stream
        .on("data", (chunk: Uint8Array) => {
          total += chunk.length;
          if (total > MAX_UNPACKED_BYTES) {
            stream.pause();
            resolve(false);
          }
        })
        .on("error", reject)
        .on("end", () => resolve(true));
      stream.resume();
    });
    if (!ok) return false;
  }
  return true;
}

export async function readFirstSheet(bytes: Uint8Array): Promise<SheetRead> {
  if (bytes.length > MAX_FILE_BYTES) return { kind: "tooLarge" };
  // Every .xlsx is a zip; anything else is refused before a parser sees it.
  if (bytes.length < 4 || bytes[0] !== 0x50 || bytes[1] !== 0x4b || bytes[2] !== 0x03 || bytes[3] !== 0x04) {
    return { kind: "unreadable" };
  }
  try {
    const zip = await JSZip.loadAsync(bytes);
    if (!(await unpackedWithinLimit(zip))) return { kind: "tooLarge" };
    const workbook = new ExcelJS.Workbook();
    await workbook.xlsx.load(bytes as unknown as ArrayBuffer);
    const sheet = workbook.worksheets[0];
    if (!sheet) return { kind: "noSheet" };
    if (sheet.rowCount > MAX_DATA_ROWS + 1) return { kind: "tooLarge" };
    const width = Math.min(sheet.getRow(1).cellCount, MAX_COLUMNS);
    const rows: string[][] = [];
    for (let r = 1; r <= sheet.rowCount; r++) {
      const row = sheet.getRow(r);
      const texts: string[] = [];
      for (let c = 1; c <= width; c++) texts.push(cellText(row.getCell(c)));
      rows.push(texts);
    }
    return { kind: "rows", rows };
  } catch {
    return { kind: "unreadable" };
  }
}
