// Individual timetables ("hand" sheets): one sheet per entity, and the layouts that put
// two short sheets on one page, one above the other in portrait or side by side in
// landscape, after measuring how high each sheet comes out.
import type { TFunction } from "i18next";
import { cellAt, cellLessons, daysAndPeriods, assignedCount, type EntityType, type PrintEntity } from "./printData";
import { htmlToParagraphs } from "./richText";
import { resolvePeriodLabel, resolveVariables, type InstitutionTexts, type PrintTemplate } from "./templates";
import { measurePdfPositions, thinGridLayout, type Content, type DocDefinition } from "./pdf";

export const A4 = { width: 595.28, height: 841.89 };
export const A3 = { width: 841.89, height: 1190.55 };

export interface PeriodTime {
  start_time: string | null;
  end_time: string | null;
}

export interface LessonRow {
  subject: string;
  hours: number;
  teacher: string | null;
  classroom: string | null;
  group: string | null;
}

export interface TeacherExtras {
  homeroom: string | null;
  socialClub: string | null;
  duties: string[];
}

export interface PrintExtras {
  teachers: Map<number, TeacherExtras>;
  classLessons: Map<number, LessonRow[]>;
}

export interface SheetContext {
  type: EntityType;
  template: PrintTemplate;
  institution: InstitutionTexts | null | undefined;
  periodTimes: Map<number, PeriodTime>;
  extras: PrintExtras;
  t: TFunction;
}

function namedDay(t: TFunction, list: "days.long" | "days.short", day: number): string {
  const names = t(list, { returnObjects: true }) as unknown;
  const name = Array.isArray(names) ? names[day] : undefined;
  return typeof name === "string" && name ? name : t("print.output.dayFallback", { n: day + 1 });
}

export const dayName = (t: TFunction, day: number) => namedDay(t, "days.long", day);

// "Pzt", "Sal", … where a document has no room for the whole name; never one letter, which
// in Turkish would leave Pazartesi, Perşembe and Pazar alike.
export const shortDayName = (t: TFunction, day: number) => namedDay(t, "days.short", day);

function periodHeader(period: number, ctx: SheetContext): Content {
  const tpl = ctx.template;
  const label = tpl.showPeriodNumber ? resolvePeriodLabel(tpl.periodNumberLabel, period) : String(period + 1);
  const time = ctx.periodTimes.get(period);
  if (tpl.showPeriodTimes && time?.start_time && time?.end_time) {
    const times = `${time.start_time}\n${time.end_time}`;
    if (tpl.showPeriodNumber) {
      return { style: "th", stack: [{ text: label, bold: true }, { text: times, bold: false, margin: [0, 3, 0, 0] }] };
    }
    return { style: "th", text: times, bold: false };
  }
  return { style: "th", text: label };
}

const SEPARATOR = { text: "- - - - -", fontSize: 5, color: "#9a9a9a" };

function lessonsContent(lessons: string[][]): Content {
  // One lesson is one text: the fewer blocks, the faster a long document is laid out.
  if (lessons.length <= 1) return { text: (lessons[0] ?? []).join("\n"), alignment: "center" };
  const stack: Content[] = [];
  lessons.forEach((lines, i) => {
    if (i > 0) stack.push(SEPARATOR);
    stack.push({ text: lines.join("\n") });
  });
  return { stack, alignment: "center" };
}

function weekTable(entity: PrintEntity, ctx: SheetContext): Content {
  const days = daysAndPeriods([entity]);
  const periods = [...new Set(days.flatMap((d) => d.periods))].sort((a, b) => a - b);
  const header = [{ text: "", style: "th" }, ...days.map((d) => ({ text: dayName(ctx.t, d.day), style: "th" }))];
  const rows = periods.map((p) => [
    periodHeader(p, ctx),
    ...days.map((d) => (d.periods.includes(p) ? lessonsContent(cellLessons(cellAt(entity, d.day, p), ctx.type)) : { text: "" })),
  ]);
  return {
    table: { headerRows: 1, widths: ["auto", ...days.map(() => "*")], body: [header, ...rows] },
    layout: thinGridLayout,
  };
}

const labelled = (label: string, value: string, margin: number[] = [0, 0, 0, 0]): Content => ({
  text: [{ text: `${label}: `, bold: true }, { text: value }],
  margin,
});

function lessonsTable(rows: LessonRow[], t: TFunction): Content {
  const withGroup = rows.some((r) => r.group);
  const head = [
    t("print.output.lessons.subject"),
    ...(withGroup ? [t("print.output.lessons.group")] : []),
    t("print.output.lessons.hds"),
    t("print.output.lessons.teacher"),
    t("print.output.lessons.classroom"),
  ];
  const hdsColumn = withGroup ? 2 : 1;
  const cell = (text: string, col: number, bold = false) => ({ text, bold, ...(col === hdsColumn ? { alignment: "center" } : {}) });
  const body = [
    head.map((h, i) => cell(h, i, true)),
    ...rows.map((r) =>
      [r.subject, ...(withGroup ? [r.group || "-"] : []), String(r.hours), r.teacher || "-", r.classroom || "-"].map((x, i) => cell(x, i)),
    ),
  ];
  return { table: { widths: head.map(() => "*"), body }, layout: "noBorders" };
}

// One entity's sheet as one block that never breaks across pages.
export function buildHandSheet(entity: PrintEntity, ctx: SheetContext): Content {
  const tpl = ctx.template;
  const f = tpl.fontSize;
  const g = tpl.sectionGap;
  const vars = (s: string) => resolveVariables(s, { entityName: entity.name, institution: ctx.institution });
  const stack: Content[] = [];

  const titles = tpl.titles.map((x) => vars(x.text)).filter((s) => s.trim() !== "");
  if (titles.length) {
    stack.push({
      stack: titles.map((text, i) => ({ text, bold: true, alignment: "center", fontSize: i === 0 ? f + 2 : f + 1 })),
      margin: [0, 0, 0, g],
    });
  }

  const infos = tpl.keyValues.filter((kv) => kv.key.trim() !== "" || kv.value.trim() !== "");
  if (infos.length) {
    const rows: Content[] = [];
    for (let i = 0; i < infos.length; i += 2) {
      const line = (kv: (typeof infos)[number] | undefined) =>
        kv ? labelled(vars(kv.key), vars(kv.value), [0, 1, 0, 1]) : { text: "" };
      rows.push({ columns: [line(infos[i]), line(infos[i + 1])], columnGap: 16 });
    }
    stack.push({ stack: rows, margin: [0, 0, 0, g] });
  }

  const paragraphs = htmlToParagraphs(tpl.bodyHtml, vars);
  if (paragraphs.length) stack.push({ stack: paragraphs, margin: [0, 0, 0, g] });

  stack.push(weekTable(entity, ctx));

  const total = labelled(ctx.t("print.output.totalHours"), String(assignedCount(entity)));
  const lessons = ctx.type === "class" && tpl.showLessons ? ctx.extras.classLessons.get(entity.id) ?? [] : [];
  let totalPlaced = false;
  if (lessons.length) {
    if (tpl.showTotalHours) {
      stack.push({ ...(total as object), margin: [0, 12, 0, 0] });
      totalPlaced = true;
    }
    stack.push({ ...(lessonsTable(lessons, ctx.t) as object), margin: [0, totalPlaced ? 6 : g, 0, 0] });
  }

  const left: Content[] = [];
  if (tpl.showTotalHours && !totalPlaced) left.push(total);
  if (ctx.type === "teacher") {
    const x = ctx.extras.teachers.get(entity.id);
    if (tpl.showHomeroom) left.push(labelled(ctx.t("print.output.homeroom"), x?.homeroom || "-"));
    if (tpl.showSocialClub) left.push(labelled(ctx.t("print.output.socialClub"), x?.socialClub || "-"));
    if (tpl.dutyScheduleId !== null) left.push(labelled(ctx.t("print.output.duty"), x?.duties.length ? x.duties.join(", ") : "-"));
  }
  const spaced = left.map((c, i) => (i === 0 ? c : { ...(c as object), margin: [0, 2, 0, 0] }));
  const right: Content = tpl.showSignature
    ? { alignment: "right", stack: [{ text: ctx.t("print.output.signature") }, { text: "....../....../......", margin: [0, 3, 0, 0] }] }
    : { text: "" };
  if (spaced.length || tpl.showSignature) stack.push({ columns: [{ stack: spaced }, right], margin: [0, 12, 0, 0] });

  return { stack, unbreakable: true };
}

export function buildPdfDocument(tpl: PrintTemplate, content: Content[], t: TFunction, pageSize?: { width: number; height: number }): DocDefinition {
  return {
    pageSize: pageSize ?? "A4",
    pageOrientation: !pageSize && tpl.handOrientation === "landscape" ? "landscape" : "portrait",
    pageMargins: [tpl.margin, tpl.margin, tpl.margin, tpl.margin],
    defaultStyle: { fontSize: tpl.fontSize },
    styles: { th: { bold: true, alignment: "center" } },
    content: content.length ? content : [{ text: t("print.output.noData") }],
  };
}

export function simpleHandLayout(sheets: Content[], tpl: PrintTemplate, t: TFunction): DocDefinition {
  const spaced = sheets.map((s, i) => (i < sheets.length - 1 ? { stack: [s], margin: [0, 0, 0, 24] } : s));
  return buildPdfDocument(tpl, spaced, t);
}

interface Measured {
  // The height of each sheet on its page, or null when it runs over a page.
  heights: (number | null)[];
}

// Each distinct sheet on pages of its own, followed by a tiny white marker; a sheet's
// height is where its marker starts, when the marker lies on the sheet's first page.
// Copies of a sheet are measured once: laying out is most of the cost of a long document.
async function measureSheets(all: Content[], tpl: PrintTemplate, t: TFunction, pageSize?: { width: number; height: number }): Promise<Measured | null> {
  const keys = all.map((s) => JSON.stringify(s));
  const firstOf = new Map<string, number>();
  const sheets: Content[] = [];
  keys.forEach((key, i) => {
    if (!firstOf.has(key)) {
      firstOf.set(key, sheets.length);
      sheets.push(all[i]);
    }
  });
  const content = sheets.flatMap((s, i) => [
    i === 0 ? s : { stack: [s], pageBreak: "before" },
    { text: " ", fontSize: 1, color: "#ffffff", id: `end-${i}` },
  ]);
  const doc = buildPdfDocument(tpl, content, t, pageSize);
  const positions = await measurePdfPositions(doc);
  const heights: (number | null)[] = [];
  let startPage = 1;
  for (let i = 0; i < sheets.length; i += 1) {
    const end = positions.get(`end-${i}`);
    if (!end) return null;
    heights.push(end.page === startPage ? end.top - tpl.margin : null);
    startPage = end.page + 1;
  }
  return { heights: keys.map((key) => heights[firstOf.get(key) ?? 0]) };
}

export async function layoutHandPortrait(sheets: Content[], tpl: PrintTemplate, t: TFunction): Promise<DocDefinition> {
  if (sheets.length < 2) return simpleHandLayout(sheets, tpl, t);
  let measured: Measured | null;
  try {
    measured = await measureSheets(sheets, tpl, t, A4);
  } catch {
    measured = null;
  }
  if (!measured) return simpleHandLayout(sheets, tpl, t);
  const u = A4.height - 2 * tpl.margin;
  const pages: Content[] = [];
  for (let i = 0; i < sheets.length; i += 1) {
    const h1 = measured.heights[i];
    const h2 = measured.heights[i + 1];
    const br = pages.length > 0 ? { pageBreak: "before" } : {};
    if (i + 1 < sheets.length && h1 !== null && h2 !== null && h1 + h2 + 12 <= u) {
      pages.push({ stack: [sheets[i], { stack: [sheets[i + 1]], margin: [0, u - h1 - h2 - 2, 0, 0] }], ...br });
      i += 1;
    } else {
      pages.push({ stack: [sheets[i]], ...br });
    }
  }
  return buildPdfDocument({ ...tpl, handOrientation: "portrait" }, pages, t);
}

export async function layoutHandLandscape(sheets: Content[], tpl: PrintTemplate, t: TFunction): Promise<{ doc: DocDefinition; notFit: boolean }> {
  const m = tpl.margin;
  const c = (A4.height - 4 * m) / 2;
  let measured: Measured | null;
  try {
    measured = await measureSheets(sheets, tpl, t, { width: c + 2 * m, height: A4.width });
  } catch {
    measured = null;
  }
  if (!measured) return { doc: simpleHandLayout(sheets, tpl, t), notFit: false };
  const fits = measured.heights.map((h) => h !== null);
  const pages: Content[] = [];
  let notFit = false;
  let firstOrientation: "portrait" | "landscape" = "landscape";
  for (let i = 0; i < sheets.length; i += 1) {
    const brk = pages.length > 0;
    if (fits[i]) {
      const pair = i + 1 < sheets.length && fits[i + 1];
      const block = {
        columns: [
          { width: c, stack: [sheets[i]] },
          { width: c, stack: pair ? [sheets[i + 1]] : [] },
        ],
        columnGap: 2 * m,
        ...(brk ? { pageBreak: "before", pageOrientation: "landscape" } : {}),
      };
      if (!brk) firstOrientation = "landscape";
      pages.push(block);
      if (pair) i += 1;
    } else {
      notFit = true;
      // Too tall for half a page: a portrait page of its own, where it may run over pages.
      const sheet = sheets[i] as { stack: Content[] };
      pages.push({ stack: sheet.stack, ...(brk ? { pageBreak: "before", pageOrientation: "portrait" } : {}) });
      if (!brk) firstOrientation = "portrait";
    }
  }
  const doc = buildPdfDocument({ ...tpl, handOrientation: firstOrientation }, pages, t);
  return { doc, notFit };
}
