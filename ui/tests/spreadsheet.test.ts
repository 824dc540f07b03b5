// Spreadsheets written and read with exceljs: exports, templates, cell texts, and files
// that must be refused before they can hurt.
import ExcelJS from "exceljs";
import { crc32, deflateRawSync } from "node:zlib";
import { beforeEach, describe, expect, it, vi } from "vitest";

const { toastError, sent } = vi.hoisted(() => ({ toastError: vi.fn(), sent: vi.fn() }));
vi.mock("sonner", () => ({ toast: { error: toastError, success: vi.fn() } }));
vi.mock("@/lib/telemetry", () => ({ send: sent, reportError: vi.fn() }));

import { buildWorkbook, exportFileName, exportRows, TEMPLATE_ROWS } from "@/screens/masterData/io/exportList";
import { scanSheet } from "@/screens/masterData/io/importRules";
import { MAX_DATA_ROWS } from "@/screens/masterData/io/readLimits";
import { cellText, readFirstSheet } from "@/screens/masterData/io/readSheet";
import { saveWorkbook } from "@/screens/masterData/io/saveList";
import i18next from "i18next";
import { initTexts } from "@/lib/i18n";
import { makeTexts } from "./texts";

// A zip of one deflated entry, packed by Node's zlib: JSZip's own deflate takes most of a
// minute over the hundred megabytes of a zip bomb, zlib a fraction of a second.
function zipOfOneEntry(name: string, content: Uint8Array): Uint8Array {
  const packed = deflateRawSync(content, { level: 9 });
  const fileName = new TextEncoder().encode(name);
  const crc = crc32(content);
  const local = new DataView(new ArrayBuffer(30));
  local.setUint32(0, 0x04034b50, true);
  local.setUint16(4, 20, true);
  local.setUint16(8, 8, true); // deflate
  local.setUint32(14, crc, true);
  local.setUint32(18, packed.length, true);
  local.setUint32(22, content.length, true);
  local.setUint16(26, fileName.length, true);
  const central = new DataView(new ArrayBuffer(46));
  central.setUint32(0, 0x02014b50, true);
  central.setUint16(4, 20, true);
  central.setUint16(6, 20, true);
  central.setUint16(10, 8, true);
  central.setUint32(16, crc, true);
  central.setUint32(20, packed.length, true);
  central.setUint32(24, content.length, true);
  central.setUint16(28, fileName.length, true);
  const centralAt = 30 + fileName.length + packed.length;
  const centralSize = 46 + fileName.length;
  const end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, 0x06054b50, true);
  end.setUint16(8, 1, true);
  end.setUint16(10, 1, true);
  end.setUint32(12, centralSize, true);
  end.setUint32(16, centralAt, true);
  const parts = [new Uint8Array(local.buffer), fileName, packed, new Uint8Array(central.buffer), fileName, new Uint8Array(end.buffer)];
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

// The error texts come from the interface's own texts instance.
const texts = initTexts(i18next, "tr");
const t = (key: string) => String(texts.t(key as never));

async function bytesOf(build: (wb: ExcelJS.Workbook) => void): Promise<Uint8Array> {
  const wb = new ExcelJS.Workbook();
  build(wb);
  return new Uint8Array((await wb.xlsx.writeBuffer()) as ArrayBuffer);
}

beforeEach(() => {
  toastError.mockReset();
  sent.mockReset();
});

describe("export", () => {
  it("writes the header texts, widths, a styled header row and the rows", async () => {
    const classes = [{ id: 4, name: "9-A" }];
    const rows = exportRows.teachers(
      [
        { name: "Ayşe", code: "AY", branch: "Fizik", homeroom_class_id: 4, social_club: null },
        { name: "Can", code: "CN", branch: null, homeroom_class_id: 99, social_club: "Satranç" },
      ],
      classes,
    );
    const bytes = await buildWorkbook("teachers", rows, t);
    const wb = new ExcelJS.Workbook();
    await wb.xlsx.load(bytes as unknown as ArrayBuffer);
    const ws = wb.worksheets[0];
    expect(ws.name).toBe("Öğretmenler");
    expect(ws.getRow(1).values).toEqual([undefined, "Ad", "Kısa Ad", "Branş", "Sınıf Öğretmeni", "Sosyal Kulübü"]);
    expect(ws.columns.map((c) => c.width)).toEqual([28, 14, 20, 16, 24]);
    const head = ws.getRow(1).getCell(1);
    expect(head.font?.bold).toBe(true);
    expect(head.fill).toMatchObject({ type: "pattern", pattern: "solid", fgColor: { argb: "FFEEEEEE" } });
    expect(head.border?.left?.style).toBe("thin");
    expect(head.alignment?.vertical).toBe("middle");
    expect(ws.getRow(2).values).toEqual([undefined, "Ayşe", "AY", "Fizik", "9-A", ""]);
    // A homeroom whose class is not in the list writes nothing.
    expect(ws.getRow(3).getCell(4).value).toBe("");
  });

  it("writes classes with their hour counts, which an import never reads", async () => {
    const bytes = await buildWorkbook("classes", exportRows.classes([{ name: "9-A", hours: [0, 1, 2] }]), t);
    const read = await readFirstSheet(bytes);
    expect(read).toEqual({ kind: "rows", rows: [["Ad", "Haftalık Ders Saati"], ["9-A", "3"]] });
    if (read.kind === "rows") expect(scanSheet("classes", read.rows).valid).toEqual([{ name: "9-A" }]);
  });

  it.each(["subjects", "teachers", "classes", "classrooms", "duty_locations"] as const)(
    "makes a %s template that imports its own example row",
    async (list) => {
      const read = await readFirstSheet(await buildWorkbook(list, [TEMPLATE_ROWS[list]], t));
      expect(read.kind).toBe("rows");
      if (read.kind !== "rows") return;
      const scan = scanSheet(list, read.rows);
      expect(scan.headersUnrecognized).toBe(false);
      expect(scan.valid).toHaveLength(1);
    },
  );

  it("names files in the interface language", () => {
    expect(exportFileName("teachers", t)).toBe("ogretmenler.xlsx");
    expect(exportFileName("subjects", t, true)).toBe("dersler-sablon.xlsx");
    const en = makeTexts("en");
    expect(exportFileName("duty_locations", (k) => String(en.t(k as never)), true)).toBe("duty-locations-template.xlsx");
  });
});

describe("saving a workbook", () => {
  it("shows the error text of a failed write and reports no success", async () => {
    const save = vi.fn().mockRejectedValue(new Error("Disk dolu"));
    expect(await saveWorkbook("classrooms", [["A", "B"]], t, false, save)).toBe(false);
    expect(toastError).toHaveBeenCalledWith("Disk dolu");
  });

  it("shows the unexpected-error text for a plain rejection", async () => {
    const save = vi.fn().mockRejectedValue("permission denied");
    expect(await saveWorkbook("classrooms", [], t, true, save)).toBe(false);
    expect(toastError).toHaveBeenCalledWith("Beklenmeyen bir hata.");
  });

  it("says whether the file was written", async () => {
    const save = vi.fn().mockResolvedValueOnce(false).mockResolvedValueOnce(true);
    expect(await saveWorkbook("classrooms", [], t, false, save)).toBe(false);
    expect(await saveWorkbook("classrooms", [], t, false, save)).toBe(true);
    expect(save.mock.calls[0][0]).toBe("derslikler.xlsx");
    expect(save.mock.calls[0][2]).toEqual({ name: "Excel", extensions: ["xlsx"] });
    expect(toastError).not.toHaveBeenCalled();
  });
});

describe("cell texts", () => {
  it.each([
    [{ value: null }, ""],
    [{ value: "  9-A " }, "9-A"],
    [{ value: 5 }, "5"],
    [{ value: true }, "true"],
    [{ value: new Date(Date.UTC(2026, 8, 14)) }, "2026-09-14"],
    [{ value: { richText: [{ text: "Mate" }, { text: "matik" }] } }, "Matematik"],
    [{ value: { formula: "A1&B1", result: "Fizik" } }, "Fizik"],
    [{ value: { formula: "1+1", result: 2 } }, "2"],
    [{ value: { formula: "1/0", result: { error: "#DIV/0!" } } }, ""],
    [{ value: { text: "Okul sitesi", hyperlink: "https://example.org" } }, "Okul sitesi"],
    [{ value: { error: "#N/A" }, text: "#N/A" }, "#N/A"],
  ])("reads %j", (cell, text) => {
    expect(cellText(cell)).toBe(text);
  });
});

describe("hostile files", () => {
  it("refuses what is no zip, a cut-off file and a file over the size limit", async () => {
    const good = await bytesOf((wb) => wb.addWorksheet("S").addRow(["Ad", "Kod"]));
    expect(await readFirstSheet(new TextEncoder().encode("Ad;Kod\nAli;AL\n"))).toEqual({ kind: "unreadable" });
    expect(await readFirstSheet(good.subarray(0, Math.floor(good.length / 2)))).toEqual({ kind: "unreadable" });
    expect(await readFirstSheet(new Uint8Array(11 * 1024 * 1024))).toEqual({ kind: "tooLarge" });
  });

  it("stops unpacking a zip bomb at the limit, whatever its entries claim", async () => {
    const bytes = zipOfOneEntry("xl/worksheets/sheet1.xml", new Uint8Array(110 * 1024 * 1024));
    expect(bytes.length).toBeLessThan(1024 * 1024);
    expect(await readFirstSheet(bytes)).toEqual({ kind: "tooLarge" });
  }, 60_000);

  it("refuses a sheet with more rows than an import takes", async () => {
    const bytes = await bytesOf((wb) => {
      const ws = wb.addWorksheet("S");
      ws.addRow(["Ad", "Kod"]);
      ws.getCell(MAX_DATA_ROWS + 2, 1).value = "son";
    });
    expect(await readFirstSheet(bytes)).toEqual({ kind: "tooLarge" });
  });

  it("reads only the first sheet, and no further than the header's columns", async () => {
    const bytes = await bytesOf((wb) => {
      const ws = wb.addWorksheet("Bir");
      ws.addRow(["Ad", "Kod"]);
      ws.addRow(["Fen Lab", "FL", "fazla"]);
      wb.addWorksheet("İki").addRow(["x"]);
    });
    expect(await readFirstSheet(bytes)).toEqual({ kind: "rows", rows: [["Ad", "Kod"], ["Fen Lab", "FL"]] });
  });
});
