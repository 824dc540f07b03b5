import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { makeTexts } from "./texts";
import { cellLines, type GridCell, type PrintEntity } from "@/print/printData";
import { buildHandSheet, layoutHandLandscape, layoutHandPortrait, type SheetContext } from "@/print/handLayout";
import { layoutMasterSheet, splitDaysToFit } from "@/print/masterLayout";
import { estimatedWidth } from "@/print/textWidth";
import { loadPdfGenerator, loadedFontFiles, measurePdfPositions, pdfBytes, usePdfGenerator, type DocDefinition } from "@/print/pdf";
import { defaultTemplate } from "@/print/templates";
import { dutyTexts } from "@/print/extras";
import { uniqueSheetName } from "@/print/workbooks";

const t = makeTexts("tr").t;


const lesson = (over: Partial<Extract<GridCell, { kind: "assigned" }>> = {}): GridCell => ({
  kind: "assigned",
  class_name: "9-A",
  subject_name: "Fizik",
  subject_code: "FİZ",
  group_name: null,
  teachers: [{ name: "Şule Işık", code: "ŞI" }],
  parallel: [],
  conflicts: [],
  ...over,
});

function entity(id: number, days: number, periods: number, cell: (d: number, p: number) => GridCell = () => lesson()): PrintEntity {
  const cells: Record<string, GridCell> = {};
  for (let d = 0; d < days; d += 1) for (let p = 0; p < periods; p += 1) cells[String(d * 100 + p)] = cell(d, p);
  return { id, name: `Sınıf ${id}`, code: `K${id}`, cells };
}

const pageCount = (bytes: Uint8Array) => (new TextDecoder("latin1").decode(bytes).match(/\/Type \/Page\b/g) ?? []).length;

function ctx(over: Partial<SheetContext> = {}): SheetContext {
  return {
    type: "class",
    template: defaultTemplate("hand", "class", t),
    institution: { name: "Okul", signer_name: "A", signer_title: "B" },
    periodTimes: new Map(),
    extras: { teachers: new Map(), classLessons: new Map() },
    t,
    ...over,
  };
}

describe("lesson lines", () => {
  it.each([
    ["class", lesson({ group_name: "A" }), ["FİZ · A", "ŞI"]],
    ["teacher", lesson({ group_name: "A" }), ["FİZ", "9-A · A"]],
    ["class", lesson({ conflicts: [lesson() as never] }), ["FİZ (+1)", "ŞI"]],
    ["classroom", lesson({ class_name: "", group_name: "B", subject_code: "" }), ["Fizik", "B"]],
    ["class", lesson({ parallel: [{ ...(lesson({ subject_code: "KİM", group_name: "B" }) as object) } as never], group_name: "A" }), ["FİZ · A", "ŞI", "KİM · B", "ŞI"]],
    ["class", { kind: "free" } as GridCell, []],
  ] as const)("on a %s sheet", (type, cell, lines) => {
    expect(cellLines(cell, type)).toEqual(lines);
  });
});

describe("splitting days to fit", () => {
  const days = [0, 1, 2].map((day) => ({ day, periods: [0, 1, 2, 3] }));
  const upTo = (n: number) => (g: { periods: number[] }[]) => g.reduce((s, d) => s + d.periods.length, 0) <= n;
  it.each([
    [12, [[0, 1, 2]]],
    [8, [[0, 1], [2]]],
    [5, [[0], [1], [2]]],
  ])("at most %i periods a part", (n, expected) => {
    expect(splitDaysToFit(days, upTo(n)).map((part) => part.map((d) => d.day))).toEqual(expected);
  });
  it("cuts a day too wide by periods, the last run opening the next part", () => {
    expect(splitDaysToFit(days, upTo(3)).map((p) => p.map((d) => `${d.day}:${d.periods.join("")}`))).toEqual([
      ["0:012"],
      ["0:3"],
      ["1:012"],
      ["1:3"],
      ["2:012"],
      ["2:3"],
    ]);
    expect(splitDaysToFit([], upTo(3))).toEqual([[]]);
  });
});

describe("hand layouts", () => {
  it("put two half-page sheets on one portrait page, three on two", async () => {
    const c = ctx();
    const sheets = [1, 2, 3].map((i) => buildHandSheet(entity(i, 5, 4), c));
    expect(pageCount(await pdfBytes(await layoutHandPortrait(sheets.slice(0, 2), c.template, t)))).toBe(1);
    expect(pageCount(await pdfBytes(await layoutHandPortrait(sheets, c.template, t)))).toBe(2);
  });

  it("give a sheet taller than a page its own pages and still pair the short ones after it", async () => {
    const c = ctx();
    const tall = buildHandSheet(entity(9, 5, 40), c);
    const short = [1, 2].map((i) => buildHandSheet(entity(i, 5, 4), c));
    const doc = await layoutHandPortrait([tall, ...short], c.template, t);
    const pages = pageCount(await pdfBytes(doc));
    const alone = pageCount(await pdfBytes(await layoutHandPortrait([tall], c.template, t)));
    expect(pages).toBe(alone + 1);
  });

  it("print both groups of a division in one cell, a dashed line between them, in readable Turkish letters", async () => {
    const c = ctx();
    const cell = lesson({ group_name: "A", parallel: [{ ...(lesson({ subject_code: "KİM", group_name: "B" }) as object) } as never] });
    const bytes = await pdfBytes(await layoutHandPortrait([buildHandSheet(entity(1, 1, 1, () => cell), c)], c.template, t));
    const dir = mkdtempSync(join(tmpdir(), "print-test-"));
    writeFileSync(join(dir, "a.pdf"), bytes);
    const text = execFileSync("pdftotext", [join(dir, "a.pdf"), "-"]).toString("utf8");
    rmSync(dir, { recursive: true });
    for (const want of ["FİZ · A", "KİM · B", "ŞI", "Toplam Ders Saati: 1"]) expect(text).toContain(want);
    // The small separator's blanks may be read back closed up.
    expect(text).toMatch(/FİZ · A\s+ŞI\s+(- ?){4}-\s+KİM · B/);
  });

  // The real generator, noting each document's number of blocks and the pages it came out with.
  async function countingGenerator(run: (seen: { blocks: number; pages: number }[]) => Promise<void>) {
    const real = await loadPdfGenerator();
    const seen: { blocks: number; pages: number }[] = [];
    usePdfGenerator(
      {
        createPdf: (doc: DocDefinition) => {
          const out = real.createPdf(doc);
          return {
            getBuffer: async () => {
              const bytes = await out.getBuffer();
              seen.push({ blocks: (doc.content as unknown[]).length, pages: pageCount(bytes) });
              return bytes;
            },
          };
        },
      },
      loadedFontFiles(),
    );
    try {
      await run(seen);
    } finally {
      usePdfGenerator(real, loadedFontFiles());
    }
  }

  it("are measured on every page while the measuring pass draws only the first", async () => {
    await countingGenerator(async (seen) => {
      const c = ctx();
      const content = [1, 2, 3].map((i) => ({
        stack: [{ ...(buildHandSheet(entity(i, 5, 4), c) as object), id: `s${i}` }],
        pageBreak: i > 1 ? "before" : undefined,
      }));
      const positions = await measurePdfPositions({ content, pageMargins: [30, 30, 30, 30] });
      expect([1, 2, 3].map((i) => positions.get(`s${i}`))).toEqual([1, 2, 3].map((page) => ({ page, top: 30 })));
      expect(seen.map((s) => s.pages)).toEqual([1]);
    });
  });

  it("measure copies of a sheet once and still pair every copy", async () => {
    await countingGenerator(async (seen) => {
      const c = ctx();
      const copies = [1, 1, 1, 2].map((i) => buildHandSheet(entity(i, 5, 4), c));
      const doc = await layoutHandPortrait(copies, c.template, t);
      // Two distinct sheets, each with its end marker.
      expect(seen.map((s) => s.blocks)).toEqual([4]);
      expect(pageCount(await pdfBytes(doc))).toBe(2);
    });
  });

  it("report a landscape sheet too tall for half a page", async () => {
    const c = ctx({ template: { ...defaultTemplate("hand", "class", t), handOrientation: "landscape" } });
    const ok = await layoutHandLandscape([1, 2].map((i) => buildHandSheet(entity(i, 5, 3), c)), c.template, t);
    expect(ok.notFit).toBe(false);
    expect(pageCount(await pdfBytes(ok.doc))).toBe(1);
    const tall = await layoutHandLandscape([buildHandSheet(entity(9, 5, 30), c)], c.template, t);
    expect(tall.notFit).toBe(true);
  });
});

describe("master sheet", () => {
  const forty = Array.from({ length: 40 }, (_, i) => entity(i + 1, 5, 8));
  const input = (over: Partial<ReturnType<typeof defaultTemplate>>) => ({
    entities: forty,
    type: "class" as const,
    template: { ...defaultTemplate("carsaf", "class", t), ...over },
    institution: null,
    periodTimes: new Map(),
    t,
    widthOf: estimatedWidth,
  });

  it("fits 40 classes of 5 × 8 periods on A4 between 1 and 12 pt", async () => {
    const { doc, report } = layoutMasterSheet(input({}));
    expect(report.fontSize).toBeGreaterThanOrEqual(1);
    expect(report.fontSize).toBeLessThanOrEqual(12);
    expect([report.overflow, report.parts]).toEqual([false, 1]);
    expect(pageCount(await pdfBytes(doc))).toBeGreaterThan(0);
  });

  it("splits a wide week at 10 pt by days, and warns when one period is too wide", async () => {
    const split = layoutMasterSheet(input({ carsafOverflow: "split", fontSize: 10 }));
    expect(split.report.parts).toBeGreaterThan(1);
    expect(split.report.overflow).toBe(false);
    expect(pageCount(await pdfBytes(split.doc))).toBeGreaterThanOrEqual(split.report.parts);
    const wide = [entity(1, 5, 8, () => lesson({ subject_code: "X".repeat(150) }))];
    const huge = layoutMasterSheet({ ...input({ carsafOverflow: "split", fontSize: 10 }), entities: wide });
    expect([huge.report.overflow, huge.report.parts]).toEqual([true, 40]);
    const none = layoutMasterSheet(input({ carsafOverflow: "none", fontSize: 10 }));
    expect([none.report.overflow, none.report.parts]).toEqual([true, 1]);
  });
});

describe("sheet names and duties", () => {
  it("make workbook sheet names unique", () => {
    const used = new Set<string>();
    expect(["9/A", "9:A", "  ", "a".repeat(40), "A".repeat(40)].map((c) => uniqueSheetName(c, used, "Sayfa"))).toEqual([
      "9 A",
      "9 A 2",
      "Sayfa",
      "a".repeat(28),
      `${"A".repeat(28)} 2`,
    ]);
  });

  it("write one list per week only when the weeks differ", () => {
    const locations = [{ id: 2, name: "Bahçe" }, { id: 1, name: "Kantin" }];
    const week = (w: number, loc: number, day: number) => ({ teacher_id: 1, duty_location_id: loc, week: w, day });
    expect(dutyTexts([week(0, 1, 0), week(0, 2, 0), week(1, 1, 2)], locations, 2, t)).toEqual([
      "1. Hafta: Bahçe - Pazartesi, Kantin - Pazartesi",
      "2. Hafta: Kantin - Çarşamba",
    ]);
    expect(dutyTexts([week(0, 1, 0), week(1, 1, 0)], locations, 2, t)).toEqual(["Kantin - Pazartesi"]);
    expect(dutyTexts([week(0, 7, 9)], locations, 1, t)).toEqual(["#7 - Gün 10"]);
  });
});

describe("the preview's entities", () => {
  it("take at most 60 sheets with the copies counted, the chosen one alone, and every one for the master sheet", async () => {
    const { previewEntities, docKindOf } = await import("@/screens/schedules/print/PrintPage");
    const fifty = Array.from({ length: 50 }, (_, i) => entity(i + 1, 1, 1));
    expect(previewEntities("hand", fifty, null, 3)).toHaveLength(20);
    expect(previewEntities("hand", fifty, null, 20)).toHaveLength(3);
    expect(previewEntities("hand", fifty, 7, 3).map((e) => e.id)).toEqual([7]);
    expect(previewEntities("carsaf", fifty, 7, 1)).toHaveLength(50);
    expect(["carsaf", "hand", "CARSAF", null].map(docKindOf)).toEqual(["carsaf", "hand", "hand", "hand"]);
  });
});
