// Print templates: one per language, document kind and entity type, kept in the
// interface's preferences. Whatever is read back is checked field by field: a missing or
// malformed field takes its default, numbers are held to the ranges the editor offers and
// the formatted text is sanitised again.
import type { TFunction } from "i18next";
import { formatMomentDay } from "@/lib/dateText";
import { prefs } from "@/lib/prefs";
import { sanitizeRichText } from "./richText";
import type { DocKind, EntityType } from "./printData";

export interface TitleLine {
  id: string;
  text: string;
}
export interface KeyValueLine {
  id: string;
  key: string;
  value: string;
}

export interface PrintTemplate {
  titles: TitleLine[];
  keyValues: KeyValueLine[];
  bodyHtml: string;
  carsafTitle: string;
  carsafPaper: "A4" | "A3";
  carsafOverflow: "fit" | "split" | "none";
  fontSize: number;
  margin: number;
  sectionGap: number;
  copies: number;
  handOrientation: "portrait" | "landscape";
  showPeriodTimes: boolean;
  showPeriodNumber: boolean;
  periodNumberLabel: string;
  showTotalHours: boolean;
  showSignature: boolean;
  showHomeroom: boolean;
  showSocialClub: boolean;
  showLessons: boolean;
  dutyScheduleId: number | null;
}

export type TemplateMap = Record<string, PrintTemplate>;
export type TemplateLanguage = "tr" | "en";

// The ranges of the editor's number fields; stored and typed values are held to them.
export const RANGES = {
  fontSize: { min: 1, max: 24 },
  margin: { min: 0, max: 120 },
  sectionGap: { min: 0, max: 80 },
  copies: { min: 1, max: 20 },
} as const;
export type RangedField = keyof typeof RANGES;

export function clampField(field: RangedField, value: unknown, fallback: number): number {
  const n = typeof value === "number" ? value : typeof value === "string" && value.trim() !== "" ? Number(value) : NaN;
  if (!Number.isFinite(n)) return fallback;
  const { min, max } = RANGES[field];
  const v = field === "copies" ? Math.trunc(n) : n;
  return Math.min(max, Math.max(min, v));
}

export function newRowId(): string {
  const c = globalThis.crypto as Crypto | undefined;
  if (c && typeof c.randomUUID === "function") return c.randomUUID();
  return Math.random().toString(36).slice(2) + Math.random().toString(36).slice(2);
}

// The date and school year a new template names: today's, not fixed texts, the date as the
// template's language writes it. A school year runs from September to the next summer.
export function dateTexts(today: Date, lang: TemplateLanguage = "tr"): { date: string; yearFrom: number; yearTo: number } {
  const y = today.getFullYear();
  const from = today.getMonth() >= 8 ? y : y - 1;
  return { date: formatMomentDay(today, lang, "numeric"), yearFrom: from, yearTo: from + 1 };
}

export function templateLanguage(lang: string): TemplateLanguage {
  return lang.startsWith("en") ? "en" : "tr";
}

export function templateKey(lang: string, kind: DocKind, type: EntityType): string {
  return `${templateLanguage(lang)}:${kind}:${type}`;
}

export function defaultTemplate(
  kind: DocKind,
  type: EntityType,
  t: TFunction,
  today: Date = new Date(),
  lang: TemplateLanguage = "tr",
): PrintTemplate {
  const d = dateTexts(today, lang);
  const hand = kind === "hand";
  return {
    titles: [
      { id: newRowId(), text: t("print.template.title1") },
      { id: newRowId(), text: t("print.template.title2") },
    ],
    keyValues: [
      { id: newRowId(), key: t("print.template.subjectKey"), value: t("print.template.subjectValue") },
      { id: newRowId(), key: t("print.template.dateKey"), value: d.date },
      { id: newRowId(), key: t(`entityType.${type}`), value: t("print.template.nameValue") },
    ],
    bodyHtml: t("print.template.bodyHtml", { yearFrom: d.yearFrom, yearTo: d.yearTo, date: d.date }),
    carsafTitle: t("print.template.carsafTitle"),
    carsafPaper: "A4",
    carsafOverflow: "fit",
    fontSize: hand ? 8 : 5,
    margin: hand ? 20 : 5,
    sectionGap: hand ? 15 : 5,
    copies: 1,
    handOrientation: "portrait",
    showPeriodTimes: true,
    showPeriodNumber: false,
    periodNumberLabel: t("print.template.periodNumberLabel"),
    showTotalHours: true,
    showSignature: type !== "class",
    showHomeroom: true,
    showSocialClub: true,
    showLessons: true,
    dutyScheduleId: null,
  };
}

const isObj = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);
const str = (v: unknown, d: string) => (typeof v === "string" ? v : d);
const bool = (v: unknown, d: boolean) => (typeof v === "boolean" ? v : d);
function oneOf<T extends string>(v: unknown, values: readonly T[], d: T): T {
  return (values as readonly unknown[]).includes(v) ? (v as T) : d;
}

function titleLines(v: unknown, d: TitleLine[]): TitleLine[] {
  if (!Array.isArray(v)) return d;
  return v.filter(isObj).map((x) => ({ id: str(x.id, "") || newRowId(), text: str(x.text, "") }));
}

function keyValueLines(v: unknown, d: KeyValueLine[]): KeyValueLine[] {
  if (!Array.isArray(v)) return d;
  return v.filter(isObj).map((x) => ({ id: str(x.id, "") || newRowId(), key: str(x.key, ""), value: str(x.value, "") }));
}

// A stored (or edited) template laid over the default, every field checked.
export function normalizeTemplate(stored: unknown, base: PrintTemplate): PrintTemplate {
  const s = isObj(stored) ? stored : {};
  const duty = s.dutyScheduleId;
  return {
    titles: titleLines(s.titles, base.titles),
    keyValues: keyValueLines(s.keyValues, base.keyValues),
    bodyHtml: typeof s.bodyHtml === "string" ? sanitizeRichText(s.bodyHtml) : base.bodyHtml,
    carsafTitle: str(s.carsafTitle, base.carsafTitle),
    carsafPaper: oneOf(s.carsafPaper, ["A4", "A3"], base.carsafPaper),
    carsafOverflow: oneOf(s.carsafOverflow, ["fit", "split", "none"], base.carsafOverflow),
    fontSize: clampField("fontSize", s.fontSize, base.fontSize),
    margin: clampField("margin", s.margin, base.margin),
    sectionGap: clampField("sectionGap", s.sectionGap, base.sectionGap),
    copies: clampField("copies", s.copies, base.copies),
    handOrientation: oneOf(s.handOrientation, ["portrait", "landscape"], base.handOrientation),
    showPeriodTimes: bool(s.showPeriodTimes, base.showPeriodTimes),
    showPeriodNumber: bool(s.showPeriodNumber, base.showPeriodNumber),
    periodNumberLabel: str(s.periodNumberLabel, base.periodNumberLabel),
    showTotalHours: bool(s.showTotalHours, base.showTotalHours),
    showSignature: bool(s.showSignature, base.showSignature),
    showHomeroom: bool(s.showHomeroom, base.showHomeroom),
    showSocialClub: bool(s.showSocialClub, base.showSocialClub),
    showLessons: bool(s.showLessons, base.showLessons),
    dutyScheduleId: typeof duty === "number" && Number.isInteger(duty) && duty > 0 ? duty : null,
  };
}

const KINDS: readonly DocKind[] = ["hand", "carsaf"];
const TYPES: readonly EntityType[] = ["class", "teacher", "classroom"];

// Each stored entry over the default of its kind and type, in the language its key names
// (the default texts of an English key are English). Keys without a kind or a type go.
export function loadPrintTemplates(defaults: (lang: TemplateLanguage, kind: DocKind, type: EntityType) => PrintTemplate): TemplateMap {
  const out: TemplateMap = {};
  for (const [key, value] of Object.entries(prefs.printTemplates.read())) {
    const [lang, kind, type] = key.split(":");
    if (!(KINDS as readonly string[]).includes(kind) || !(TYPES as readonly string[]).includes(type)) continue;
    const language = templateLanguage(lang ?? "");
    out[key] = normalizeTemplate(value, defaults(language, kind as DocKind, type as EntityType));
  }
  return out;
}

export function savePrintTemplates(map: TemplateMap): void {
  prefs.printTemplates.write(map);
}

export function templateFor(map: TemplateMap, key: string, fallback: () => PrintTemplate): PrintTemplate {
  return map[key] ?? fallback();
}

// The editor's tabs, and the fields each one's reset and copy tools carry.
export type Section = "genel" | "baslik" | "bilgi" | "metin" | "tablo" | "altbilgi";

export function sectionFields(section: Section, kind: DocKind): (keyof PrintTemplate)[] {
  const hand = kind === "hand";
  switch (section) {
    case "genel":
      return hand
        ? ["fontSize", "margin", "sectionGap", "copies", "handOrientation"]
        : ["fontSize", "margin", "sectionGap", "carsafPaper", "carsafOverflow"];
    case "baslik":
      return hand ? ["titles"] : ["carsafTitle"];
    case "bilgi":
      return hand ? ["keyValues"] : [];
    case "metin":
      return hand ? ["bodyHtml"] : [];
    case "tablo":
      return hand ? ["showPeriodTimes", "showPeriodNumber", "periodNumberLabel"] : [];
    case "altbilgi":
      return hand ? ["showTotalHours", "showSignature", "showHomeroom", "showSocialClub", "showLessons", "dutyScheduleId"] : [];
  }
}

export function sectionsOf(kind: DocKind): Section[] {
  return kind === "hand" ? ["genel", "baslik", "bilgi", "metin", "tablo", "altbilgi"] : ["genel", "baslik"];
}

// `target` with the section's fields of `source`; copied rows get ids of their own.
export function withSection(target: PrintTemplate, source: PrintTemplate, section: Section, kind: DocKind): PrintTemplate {
  const next: PrintTemplate = { ...target };
  for (const field of sectionFields(section, kind)) {
    (next as unknown as Record<string, unknown>)[field] = source[field];
  }
  if (sectionFields(section, kind).includes("titles")) next.titles = source.titles.map((x) => ({ ...x, id: newRowId() }));
  if (sectionFields(section, kind).includes("keyValues")) next.keyValues = source.keyValues.map((x) => ({ ...x, id: newRowId() }));
  return next;
}

// Variables of the texts, with their token in each language.
export interface PrintVariable {
  id: "entity_name" | "institution_name" | "signer_name" | "signer_title" | "lesson_number";
  tokens: Record<TemplateLanguage, string>;
  label: string;
  scope: "document" | "entity";
}

export const PRINT_VARIABLES: readonly PrintVariable[] = [
  { id: "entity_name", tokens: { tr: "[ad]", en: "[name]" }, label: "print.vars.name", scope: "entity" },
  { id: "institution_name", tokens: { tr: "[kurum_adı]", en: "[institution_name]" }, label: "print.vars.institution", scope: "document" },
  { id: "signer_name", tokens: { tr: "[yetkili_adı]", en: "[signer_name]" }, label: "print.vars.signerName", scope: "document" },
  { id: "signer_title", tokens: { tr: "[yetkili_ünvanı]", en: "[signer_title]" }, label: "print.vars.signerTitle", scope: "document" },
  { id: "lesson_number", tokens: { tr: "[ders_numarasi]", en: "[lesson_number]" }, label: "print.vars.lessonNumber", scope: "entity" },
];

export interface InstitutionTexts {
  name: string;
  signer_name: string;
  signer_title: string;
}

export interface VariableValues {
  entityName: string;
  institution: InstitutionTexts | null | undefined;
}

function replaceAll(text: string, tokens: Record<TemplateLanguage, string>, value: string): string {
  return text.split(tokens.tr).join(value).split(tokens.en).join(value);
}

export function resolveVariables(text: string, v: VariableValues): string {
  const values: Record<PrintVariable["id"], string | null> = {
    entity_name: v.entityName,
    institution_name: v.institution?.name ?? "",
    signer_name: v.institution?.signer_name ?? "",
    signer_title: v.institution?.signer_title ?? "",
    lesson_number: null,
  };
  let out = text;
  for (const variable of PRINT_VARIABLES) {
    const value = values[variable.id];
    if (value !== null) out = replaceAll(out, variable.tokens, value);
  }
  return out;
}

export function resolvePeriodLabel(label: string, period: number): string {
  const lesson = PRINT_VARIABLES.find((x) => x.id === "lesson_number")!;
  const text = replaceAll(label, lesson.tokens, String(period + 1)).trim();
  return text || String(period + 1);
}
