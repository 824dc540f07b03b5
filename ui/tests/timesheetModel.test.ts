import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import ExcelJS from "exceljs";
import { describe, expect, it } from "vitest";
import type { PuantajCell, PuantajDay, PuantajMonth } from "@/lib/api/puantaj";
import { isMonth } from "@/lib/api/puantaj";
import { pdfBytes } from "@/print/pdf";
import { puantajPdfDocument, puantajWorkbook } from "@/screens/timesheet/puantajExport";
import { cellStatus, cellText, cellTone, columnSums, exportCellText, legendLine, puantajLetters, REASONS, shiftMonth, totalColumns } from "@/screens/timesheet/puantajModel";
import { lowerTr } from "@/lib/text";
import { makeTexts } from "./texts";

const tr = makeTexts("tr").t;
const en = makeTexts("en").t;
const trLetters = puantajLetters(tr);

const day = (kind: PuantajDay["kind"], over: Partial<PuantajDay> = {}): PuantajDay => ({ date: "2026-03-16", weekday: 0, kind, holiday_name: null, ...over });
const cell = (over: Partial<PuantajCell> = {}): PuantajCell => ({ code: "1", partial: false, planned: 5, absent: 0, sub: 0, duty: 0, absence_id: null, ...over });

describe("cell texts", () => {
  it.each([
    ["holiday in both views", day("holiday", { holiday_name: "Bayram" }), cell({ code: "" }), "T", "T"],
    ["worked school day", day("school"), cell(), "1", "5"],
    ["nothing planned", day("school"), cell({ code: "-", planned: 0 }), "-", "0"],
    ["reason I shows İ", day("school"), cell({ code: "I", absent: 5 }), "İ", "0"],
    ["partial absence", day("school"), cell({ code: "I", partial: true, planned: 6, absent: 2 }), "İ", "4"],
    ["substitution only", day("school"), cell({ planned: 0, sub: 2 }), "1", "2"],
    ["no timetable, nothing", day("no_schedule"), cell({ code: "", planned: 0 }), "", ""],
    ["no timetable, a substitution", day("no_schedule"), cell({ planned: 0, sub: 1 }), "1", "1"],
    ["weekend", day("off"), cell({ code: "", planned: 0 }), "", ""],
    ["future", day("future"), cell({ code: "", planned: 0 }), "", ""],
  ])("%s", (_name, d, c, code, hours) => {
    expect(cellText(d, c, "code", trLetters)).toBe(code);
    expect(cellText(d, c, "hours", trLetters)).toBe(hours);
  });

  it("marks partial and substitution days in the exports' code view only", () => {
    const c = cell({ code: "I", partial: true, sub: 1 });
    expect(exportCellText(day("school"), c, "code", trLetters)).toBe("İ•+");
    expect(exportCellText(day("school"), c, "hours", trLetters)).toBe("6");
    expect(exportCellText(day("off"), c, "code", trLetters)).toBe("");
  });

  it("colours reasons, fully dropped days and empty figures", () => {
    expect(cellTone(day("school"), cell({ code: "R" }), "code")).toBe("reason-R");
    expect(cellTone(day("school"), cell({ code: "R", absent: 5 }), "hours")).toBe("dropped");
    expect(cellTone(day("school"), cell({ code: "I", partial: true, absent: 2 }), "hours")).toBe(null);
    expect(cellTone(day("school"), cell({ code: "-", planned: 0 }), "code")).toBe("dim");
    expect(cellTone(day("school"), cell({ code: "-", planned: 0 }), "hours")).toBe("dim");
    expect(cellTone(day("holiday"), cell({ code: "" }), "hours")).toBe("holiday");
  });
});

describe("tooltip status", () => {
  it.each([
    [day("holiday", { holiday_name: "Bayram" }), cell({ code: "" }), "Tatil: Bayram", "Holiday: Bayram"],
    [day("off"), cell({ code: "" }), "Okul günü değil", "Not a school day"],
    [day("future"), cell({ code: "" }), "Henüz gelmedi", "Not yet"],
    [day("school"), cell({ code: "I", partial: true }), "İzinli (kısmi)", "On leave (partial)"],
    [day("school"), cell({ code: "R" }), "Raporlu", "Sick leave"],
    [day("school"), cell(), "Geldi", "Present"],
    [day("school"), cell({ code: "-", planned: 0 }), "Dersi ve nöbeti yok", "No lessons and no duty"],
  ])("%#", (d, c, turkish, english) => {
    expect(cellStatus(d, c, tr)).toBe(turkish);
    expect(cellStatus(d, c, en)).toBe(english);
  });
});

const totals = (over: Partial<PuantajMonth["teachers"][number]["totals"]> = {}) => ({
  worked_days: 3,
  absent_days: { r: 1, m: 0, i: 2, g: 0, d: 1 },
  planned: 20,
  absent: 6,
  sub: 2,
  actual: 16,
  duties: 1,
  ...over,
});

describe("totals", () => {
  it("keeps the full set wide and folds the reasons on narrow screens", () => {
    expect(totalColumns(tr, false).map((c) => c.short)).toEqual(["Ç", "R", "M", "İ", "G", "D", "Plan", "Düşen", "Vekil", "Fiilen", "Nöbet"]);
    const narrow = totalColumns(tr, true);
    expect(narrow.map((c) => c.short)).toEqual(["Ç", "Dev.", "Fiilen", "Nöbet"]);
    expect(narrow[1].value(totals())).toBe(4);
  });

  it("sums every column over the teachers", () => {
    const rows = [totals(), totals({ worked_days: 10, duties: 0 })].map((t, i) => ({ teacher_id: i, label: "", code: "", cells: [], totals: t }));
    expect(columnSums(rows, totalColumns(tr, false))).toEqual([13, 2, 0, 4, 0, 2, 40, 12, 4, 32, 1]);
  });

  it("writes the legend with the reason words in lower case", () => {
    expect(legendLine(tr)).toBe(
      "1 çalıştı · R raporlu · M mazeretli · İ izinli · G görevli · D diğer · T tatil · − dersi yok · • kısmi devamsız · + vekillik verdi",
    );
  });
});

// One set of letters per language: each letter is one of its own word's, no two alike, and
// the cells, the totals' heads and the legend all write it.
describe.each([
  ["tr", tr, "İ"],
  ["en", en, "L"],
] as const)("the letters in %s", (_lang, t, leave) => {
  const letters = puantajLetters(t);
  const upper = (text: string) => text.toLocaleUpperCase(_lang === "tr" ? "tr-TR" : "en-US");
  const words: Record<string, string> = { ...Object.fromEntries(REASONS.map((r) => [r, t(`pages.substitutions.reasons.${r}`)])), holiday: t("pages.puantaj.legend.holiday") };

  it("take each letter from its own word and keep them apart", () => {
    const all = { ...letters.reason, holiday: letters.holiday };
    for (const [key, letter] of Object.entries(all)) expect(upper(words[key]), key).toContain(letter);
    expect(new Set([...Object.values(all), "1", "-"]).size).toBe(8);
  });

  it("write the same letters in the cells, the totals and the legend", () => {
    expect(cellText(day("school"), cell({ code: "I", absent: 5 }), "code", letters)).toBe(leave);
    expect(cellText(day("holiday"), cell({ code: "" }), "code", letters)).toBe(letters.holiday);
    expect(totalColumns(t, false).slice(1, 6).map((c) => c.short)).toEqual(REASONS.map((r) => letters.reason[r]));
    const legend = legendLine(t);
    for (const r of REASONS) expect(legend).toContain(`${letters.reason[r]} ${lowerTr(words[r])}`);
    expect(legend).toContain(`${letters.holiday} ${words.holiday}`);
  });
});

describe("months", () => {
  it.each([
    ["2026-03", true],
    ["2026-12", true],
    ["2026-13", false],
    ["2026-00", false],
    ["2026-3", false],
    ["2026/03", false],
    ["", false],
  ])("%s is a month: %s", (text, ok) => expect(isMonth(text)).toBe(ok));

  it("moves across years", () => {
    expect(shiftMonth("2026-01", -1)).toBe("2025-12");
    expect(shiftMonth("2025-12", 1)).toBe("2026-01");
    expect(shiftMonth("2026-03", 0)).toBe("2026-03");
  });
});

// A month of three days: a school day with a partial absence, a Saturday, a holiday.
const month: PuantajMonth = {
  month: "2026-03",
  days: [day("school", { date: "2026-03-06", weekday: 4 }), day("off", { date: "2026-03-07", weekday: 5 }), day("holiday", { date: "2026-03-08", weekday: 6, holiday_name: "Bayram" })],
  teachers: [
    { teacher_id: 1, label: "Ali Yılmaz", code: "AY", cells: [cell({ code: "I", partial: true, planned: 6, absent: 2, sub: 1 }), cell({ code: "", planned: 0 }), cell({ code: "", planned: 0 })], totals: totals() },
  ],
  lock: { month: "2026-03", locked_through: "2026-03-08", created_at: "2026-03-09T10:00:00.000Z" },
  no_schedule_days: 0,
};
const institution = { name: "Atatürk Lisesi", signer_name: "Ayşe Kaya", signer_title: "Müdür" };

interface PdfWord {
  text: string;
  xMin: number;
  xMax: number;
  yMin: number;
  yMax: number;
}

// Every word of a PDF with its box, as the PDF reader finds them.
function pdfWords(bytes: Uint8Array): PdfWord[] {
  const dir = mkdtempSync(join(tmpdir(), "puantaj-pdf-"));
  try {
    writeFileSync(join(dir, "m.pdf"), bytes);
    const boxes = execFileSync("pdftotext", ["-bbox", join(dir, "m.pdf"), "-"]).toString("utf8");
    return [...boxes.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)].map((m) => ({
      xMin: Number(m[1]),
      yMin: Number(m[2]),
      xMax: Number(m[3]),
      yMax: Number(m[4]),
      text: m[5].replace(/&amp;/g, "&").replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, '"'),
    }));
  } finally {
    rmSync(dir, { recursive: true });
  }
}

describe("exports", () => {
  it("lays the PDF out on landscape A4 with two header rows and the foot row", () => {
    const doc = puantajPdfDocument({ month, view: "code", institution, lang: "tr", t: tr }) as Record<string, any>;
    expect([doc.pageSize, doc.pageOrientation, doc.pageMargins, doc.defaultStyle.fontSize]).toEqual(["A4", "landscape", 20, 6.5]);
    const table = doc.content.find((c: any) => c.table).table;
    expect(table.headerRows).toBe(2);
    expect(table.widths).toEqual([90, "*", "*", "*", ...Array(11).fill({ width: 20, elasticWidth: true })]);
    // The short day names, never one letter ("C" would be Friday and Saturday alike).
    expect(table.body[1].slice(1, 4).map((c: any) => [c.text, c.fillColor])).toEqual([["Cum", undefined], ["Cmt", "#EEEEEE"], ["T", "#EEEEEE"]]);
    expect(table.body[2].slice(0, 2).map((c: any) => c.text)).toEqual(["Ali Yılmaz", "İ•+"]);
    expect(table.body[3][0]).toMatchObject({ text: "Toplam", bold: true });
    const texts = doc.content.map((c: any) => c.text ?? c.stack);
    expect(texts).toContainEqual("Mart 2026 Puantaj Çizelgesi");
    expect(texts).toContainEqual("8 Mart 2026 Pazar tarihine kadar kilitli.");
    expect(texts).toContainEqual(["Ayşe Kaya", "Müdür"]);
  });

  it.each([
    ["tr", tr, ["Fiilen", "Nöbet", "Pzt", "Çar", "Cmt", "Paz"]],
    ["en", en, ["Taught", "Duty", "Mon", "Wed", "Sat", "Sun"]],
  ] as const)("fits a 31-day month with every totals column and the short day names on one page (%s)", async (lang, t, words) => {
    const days = Array.from({ length: 31 }, (_, i) => day("school", { date: `2026-03-${String(i + 1).padStart(2, "0")}`, weekday: i % 7 }));
    const long = { ...month, days, teachers: [{ ...month.teachers[0], label: "Mehmet Ali Karaosmanoğlu", cells: days.map(() => cell({ code: "I", partial: true, sub: 1 })) }] };
    const dir = mkdtempSync(join(tmpdir(), "puantaj-pdf-"));
    writeFileSync(join(dir, "m.pdf"), await pdfBytes(puantajPdfDocument({ month: long, view: "code", institution, lang, t })));
    const text = execFileSync("pdftotext", ["-layout", join(dir, "m.pdf"), "-"]).toString("utf8");
    // Words with their boxes: the generator lets a too wide table run off the page's edge.
    const boxes = execFileSync("pdftotext", ["-bbox", join(dir, "m.pdf"), "-"]).toString("utf8");
    const rightmost = Math.max(...[...boxes.matchAll(/xMax="([\d.]+)"/g)].map((m) => Number(m[1])));
    const pages = execFileSync("pdfinfo", [join(dir, "m.pdf")]).toString("utf8");
    rmSync(dir, { recursive: true });
    expect(pages).toMatch(/Pages:\s+1\n/);
    expect(rightmost).toBeLessThanOrEqual(841.89 - 20);
    for (const want of ["31", "Mehmet Ali Karaosmanoğlu", ...words]) expect(text).toContain(want);
  });

  // The generator breaks a word wider than its column into pieces on lines of their own
  // ("Taugh" over "t"): each heading must stand whole, on its row's one line, left of the next.
  it.each([
    ["tr", tr],
    ["en", en],
  ] as const)("sets every heading of the PDF's table whole inside its column (%s)", async (lang, t) => {
    const days = Array.from({ length: 31 }, (_, i) =>
      i === 18 ? day("holiday", { date: "2026-03-19", weekday: 3, holiday_name: "Bayram" }) : day("school", { date: `2026-03-${String(i + 1).padStart(2, "0")}`, weekday: i % 7 }),
    );
    const long = { ...month, days, lock: null, teachers: [{ ...month.teachers[0], cells: days.map(() => cell()) }] };
    const words = pdfWords(await pdfBytes(puantajPdfDocument({ month: long, view: "code", institution, lang, t })));
    const weekdays = t("days.short", { returnObjects: true }) as unknown as string[];
    const letters = puantajLetters(t);
    const firstLine = [t("entityType.teacher"), ...days.map((d) => String(Number(d.date.slice(8)))), ...totalColumns(t, false).map((c) => c.short)];
    const secondLine = days.map((d) => (d.kind === "holiday" ? letters.holiday : weekdays[d.weekday]));
    // The header lies between the title and the first teacher's row.
    const titleBottom = Math.min(...words.filter((w) => w.text === "2026").map((w) => w.yMax));
    const rowTop = words.find((w) => w.text === "Ali")!.yMin;
    const head = words.filter((w) => w.yMin > titleBottom && w.yMax < rowTop);
    const lines = [...new Set(head.map((w) => w.yMin.toFixed(1)))].sort((a, b) => Number(a) - Number(b));
    const line = (top: string) => head.filter((w) => w.yMin.toFixed(1) === top).sort((a, b) => a.xMin - b.xMin);
    expect(lines.map((top) => line(top).map((w) => w.text))).toEqual([firstLine, secondLine]);
    for (const top of lines) {
      const shown = line(top);
      for (let i = 1; i < shown.length; i += 1) expect(shown[i].xMin, `${shown[i - 1].text} before ${shown[i].text}`).toBeGreaterThan(shown[i - 1].xMax);
    }
  });

  it("writes the workbook's header, rows, numbers of the hours view and the lock date unformatted", async () => {
    const bytes = await puantajWorkbook({ month, view: "hours", institution, lang: "tr", t: tr });
    const wb = new ExcelJS.Workbook();
    await wb.xlsx.load(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer);
    const ws = wb.getWorksheet("Puantaj")!;
    expect(ws.getCell(1, 1).value).toBe("Atatürk Lisesi — Mart 2026 Puantaj Çizelgesi");
    expect([ws.getCell(3, 1).value, ws.getCell(3, 2).value, ws.getCell(4, 4).value]).toEqual(["Öğretmen", 6, "T"]);
    expect([ws.getCell(4, 2).value, ws.getCell(4, 3).value]).toEqual(["Cum", "Cmt"]);
    expect(ws.getCell(3, 5).value).toBe("Ç");
    expect(ws.getCell(3, 5).note).toBe("Çalıştığı gün");
    expect([ws.getCell(5, 1).value, ws.getCell(5, 2).value, ws.getCell(5, 4).value]).toEqual(["Ali Yılmaz (AY)", 5, "T"]);
    expect(ws.getCell(6, 1).value).toBe("Toplam");
    const texts: string[] = [];
    ws.eachRow((r) => texts.push(String(r.getCell(1).value ?? "")));
    expect(texts).toContain("2026-03-08 tarihine kadar kilitli.");
    expect(texts[texts.length - 1]).toBe("Ayşe Kaya — Müdür");
    expect([ws.getColumn(1).width, ws.getColumn(2).width, ws.getColumn(5).width]).toEqual([28, 4.4, 6]);
  });
});
