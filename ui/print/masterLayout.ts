// The master sheet ("çarşaf"): every entity of a type as one row of a landscape table
// whose columns are the week's periods. In "fit" mode the font size is chosen so that
// the table is as wide as the paper and needs no more pages than at the threshold size;
// in "split" mode the days are split into parts that each fit; in "none" it is left wide.
import type { TFunction } from "i18next";
import { cellAt, cellLines, daysAndPeriods, type DayPeriods, type EntityType, type PrintEntity } from "./printData";
import { resolveVariables, type InstitutionTexts, type PrintTemplate } from "./templates";
import { thinGridLayout, type Content, type DocDefinition } from "./pdf";
import { A3, A4, dayName, type PeriodTime } from "./handLayout";
import type { WidthOf } from "./textWidth";

export const MASTER = {
  minFont: 1,
  maxFitFont: 12,
  threshold: 5,
  padX: 2,
  padY: 1,
  line: 0.5,
  safety: 1.03,
  lineHeight: 1.171875,
  rowHeight: 1.171875 * 1.03,
};

export interface MasterReport {
  fontSize: number;
  overflow: boolean;
  parts: number;
}

export interface MasterInput {
  entities: PrintEntity[];
  type: EntityType;
  template: PrintTemplate;
  institution: InstitutionTexts | null | undefined;
  periodTimes: Map<number, PeriodTime>;
  t: TFunction;
  widthOf: WidthOf;
}

// Parts of the week that each pass `fits`: whole days while they fit together, a day too
// wide on its own cut into runs of periods.
export function splitDaysToFit(days: DayPeriods[], fits: (group: DayPeriods[]) => boolean): DayPeriods[][] {
  const parts: DayPeriods[][] = [];
  let open: DayPeriods[] = [];
  for (const day of days) {
    if (fits([...open, day])) {
      open.push(day);
      continue;
    }
    if (open.length) parts.push(open);
    open = [];
    if (fits([day])) {
      open = [day];
      continue;
    }
    let rest = day.periods;
    while (rest.length) {
      let k = 1;
      while (k < rest.length && fits([{ day: day.day, periods: rest.slice(0, k + 1) }])) k += 1;
      const run = { day: day.day, periods: rest.slice(0, k) };
      rest = rest.slice(k);
      if (rest.length) parts.push([run]);
      else open = [run];
    }
  }
  if (open.length) parts.push(open);
  return parts.length ? parts : [days];
}

const floor1 = (v: number) => Math.floor(v * 10 + 1e-9) / 10;
const columnsOf = (group: DayPeriods[]) => group.reduce((n, d) => n + d.periods.length, 0);

export function layoutMasterSheet(input: MasterInput): { doc: DocDefinition; report: MasterReport } {
  const { entities, type, template: tpl, t, widthOf } = input;
  const paper = tpl.carsafPaper === "A3" ? A3 : A4;
  const page = { width: paper.height, height: paper.width };
  const W = page.width - 2 * tpl.margin;
  const H = page.height - 2 * tpl.margin;
  const days = daysAndPeriods(entities);
  const mode = tpl.carsafOverflow;

  const times = (p: number) => {
    const x = input.periodTimes.get(p);
    return x?.start_time && x?.end_time ? { start: x.start_time, end: x.end_time } : null;
  };
  const allPeriods = [...new Set(days.flatMap((d) => d.periods))];
  const headerLines = allPeriods.some((p) => times(p)) ? 2 : 1;
  const widest = (texts: string[], bold: boolean) =>
    texts.reduce((w, s) => Math.max(w, ...s.split(/\s+/).map((word) => widthOf(word, bold))), 0);

  const codeWidth = MASTER.safety * entities.reduce((w, e) => Math.max(w, widthOf(e.code || e.name, true)), 0);
  const headerWords = allPeriods.map((p) => (times(p) ? { text: `${times(p)!.start} ${times(p)!.end}`, bold: false } : { text: String(p + 1), bold: true }));
  const lines = new Map<PrintEntity, Map<string, string[]>>();
  const cellTexts: string[] = [];
  for (const e of entities) {
    const m = new Map<string, string[]>();
    for (const d of days)
      for (const p of d.periods) {
        const l = cellLines(cellAt(e, d.day, p), type);
        m.set(`${d.day}:${p}`, l);
        if (l.length) cellTexts.push(l.join(" "));
      }
    lines.set(e, m);
  }
  const m0 =
    MASTER.safety *
    Math.max(
      widest(headerWords.filter((h) => h.bold).map((h) => h.text), true),
      widest(headerWords.filter((h) => !h.bold).map((h) => h.text), false),
      widest(cellTexts, false),
    );
  const columnWidth = (group: DayPeriods[]) =>
    group.reduce((w, d) => Math.max(w, (MASTER.safety * widthOf(dayName(t, d.day), true)) / Math.max(1, d.periods.length)), m0);
  const tableWidth = (group: DayPeriods[], s: number, q = MASTER.padX) => {
    const n = columnsOf(group);
    return s * (codeWidth + n * columnWidth(group)) + 2 * q * (n + 1) + MASTER.line * (n + 2);
  };
  const rowLines = (e: PrintEntity, group: DayPeriods[]) =>
    Math.max(1, ...group.flatMap((d) => d.periods.map((p) => lines.get(e)!.get(`${d.day}:${p}`)!.length)));

  let font = tpl.fontSize;
  let parts: DayPeriods[][] = [days];
  const n = columnsOf(days);
  if (mode === "fit" && n > 0) {
    const fixed = 2 * MASTER.padX * (n + 1) + MASTER.line * (n + 2);
    const v = (W - fixed) / (codeWidth + n * columnWidth(days));
    if (v <= MASTER.threshold) {
      font = Math.max(MASTER.minFont, floor1(v));
    } else {
      const pagesAt = (s: number) => {
        const row = (k: number) => k * s * 1.20703125 + 2 * MASTER.padY + MASTER.line;
        const header = row(1) + row(headerLines);
        let y = (s + 4) * 1.20703125 + tpl.sectionGap + header;
        let pages = 1;
        for (const e of entities) {
          const h = row(rowLines(e, days));
          if (y + h > H) {
            pages += 1;
            y = header;
          }
          y += h;
        }
        return pages;
      };
      const top = Math.min(MASTER.maxFitFont, v);
      const atThreshold = pagesAt(MASTER.threshold);
      if (pagesAt(top) <= atThreshold) font = top;
      else {
        let lo = MASTER.threshold;
        let hi = top;
        for (let i = 0; i < 20; i += 1) {
          const mid = (lo + hi) / 2;
          if (pagesAt(mid) <= atThreshold) lo = mid;
          else hi = mid;
        }
        font = lo;
      }
      font = floor1(font);
    }
  } else if (mode === "split") {
    parts = splitDaysToFit(days, (group) => tableWidth(group, font) <= W);
  }
  const overflow = mode !== "fit" && parts.some((part) => columnsOf(part) > 0 && tableWidth(part, font) > W);

  const shared = parts.length > 1;
  let sharedColumn = 0;
  if (shared) {
    const most = parts.reduce((a, b) => (columnsOf(b) > columnsOf(a) ? b : a));
    const k = columnsOf(most);
    const fill = (W - (font * codeWidth + 2 * MASTER.padX + MASTER.line) - k * (2 * MASTER.padX + MASTER.line) - MASTER.line) / k;
    sharedColumn = Math.max(font * Math.max(...parts.map(columnWidth)), fill);
  }

  const title = resolveVariables(tpl.carsafTitle, { entityName: "", institution: input.institution });
  const periodHeader = (p: number) => {
    const x = times(p);
    return x ? { text: `${x.start}\n${x.end}`, style: "th", bold: false } : { text: String(p + 1), style: "th" };
  };
  const table = (part: DayPeriods[]): Content => {
    const k = columnsOf(part);
    const row1: Content[] = [{ text: "", rowSpan: 2 }];
    for (const d of part) {
      row1.push({ text: dayName(t, d.day), colSpan: d.periods.length, style: "th" });
      for (let i = 1; i < d.periods.length; i += 1) row1.push({});
    }
    const row2: Content[] = [{}, ...part.flatMap((d) => d.periods.map(periodHeader))];
    const body = entities.map((e) => [
      { text: e.code || e.name, style: "rowHeader", noWrap: true },
      ...part.flatMap((d) => d.periods.map((p) => ({ text: lines.get(e)!.get(`${d.day}:${p}`)!.join("\n"), alignment: "center" }))),
    ]);
    return {
      table: {
        headerRows: 2,
        widths: ["auto", ...Array.from({ length: k }, () => (shared ? sharedColumn : "*"))],
        ...(shared ? { heights: (row: number) => (row < 2 ? "auto" : font * MASTER.lineHeight * rowLines(entities[row - 2], days)) } : {}),
        body: [row1, row2, ...body],
      },
      layout: {
        ...thinGridLayout,
        paddingLeft: () => MASTER.padX,
        paddingRight: () => MASTER.padX,
        paddingTop: () => MASTER.padY,
        paddingBottom: () => MASTER.padY,
      },
    };
  };
  const content = parts.flatMap((part, i) => [
    { text: title, alignment: "center", bold: true, fontSize: font + 4, margin: [0, 0, 0, tpl.sectionGap], ...(i > 0 ? { pageBreak: "before" } : {}) },
    entities.length ? table(part) : { text: t("print.output.noData") },
  ]);
  const doc: DocDefinition = {
    pageSize: page,
    pageMargins: [tpl.margin, tpl.margin, tpl.margin, tpl.margin],
    defaultStyle: { fontSize: font },
    styles: { th: { bold: true, alignment: "center" }, rowHeader: { bold: true } },
    content,
  };
  return { doc, report: { fontSize: font, overflow, parts: parts.length } };
}
