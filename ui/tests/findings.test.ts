import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import i18next, { type i18n as I18n } from "i18next";
import { describe, expect, it } from "vitest";
import { auditSections, auditSentence } from "@/lib/findings/audit";
import { AUDIT_KINDS, PRECHECK_KINDS, type AuditFinding, type PrecheckIssue } from "@/lib/findings/kinds";
import { precheckSentence } from "@/lib/findings/precheck";
import type { Wording } from "@/lib/findings/wording";
import { initTexts } from "@/lib/i18n";
import tr from "@/lib/locales/tr";
import { AUDIT_SAMPLES, PRECHECK_SAMPLES, book } from "./findingSamples";

// A wording over a fresh texts instance that records every key it is asked for.
function wording(texts: I18n, asked: Set<string>): Wording {
  return {
    t(key, values) {
      asked.add(key);
      return String(texts.t(key as never, values as never));
    },
    has: (key) => texts.exists(key),
    book,
    days: {
      long: texts.t("days.long", { returnObjects: true }) as string[],
      short: texts.t("days.short", { returnObjects: true }) as string[],
    },
  };
}

const texts = { tr: initTexts(i18next.createInstance(), "tr"), en: initTexts(i18next.createInstance(), "en") };
const asked = new Set<string>();
const words = { tr: wording(texts.tr, asked), en: wording(texts.en, asked) };

// A sentence that lost a value or a key shows it: braces, a key path or the kind word.
function expectWorded(text: string, kind: string) {
  expect(text).not.toMatch(/\{\{|\}\}|schedule\.|undefined|NaN|null/);
  expect(text).not.toBe(kind);
  expect(text.length).toBeGreaterThan(8);
}

describe("the kinds", () => {
  it("are the native pre-check's kinds, in its order", () => {
    const header = readFileSync(resolve(process.cwd(), "../core/precheck/issues.h"), "utf8");
    const native = [...header.matchAll(/ORV_ISSUE_KIND\("(\w+)"\)/g)].map((m) => m[1]);
    expect(native.length).toBe(47);
    expect([...PRECHECK_KINDS]).toEqual(native);
  });

  it("number 26 in the audit", () => {
    expect(new Set(AUDIT_KINDS).size).toBe(26);
  });
});

describe.each(["tr", "en"] as const)("every finding worded in %s", (lang) => {
  it.each(PRECHECK_KINDS.map((k) => [k]))("pre-check %s", (kind) => {
    const samples = PRECHECK_SAMPLES[kind];
    expect(samples.length).toBeGreaterThan(0);
    for (const issue of samples) expectWorded(precheckSentence(issue, words[lang]), kind);
  });

  it.each(AUDIT_KINDS.map((k) => [k]))("audit %s", (kind) => {
    const samples = AUDIT_SAMPLES[kind];
    expect(samples.length).toBeGreaterThan(0);
    for (const finding of samples) expectWorded(auditSentence(finding, words[lang]), kind);
  });
});

describe("the keys", () => {
  // Runs after the tables above have filled `asked`.
  it("asked for all exist, and every finding key of the catalogue is reached by a sample", () => {
    for (const lang of ["tr", "en"] as const) {
      for (const issue of Object.values(PRECHECK_SAMPLES).flat()) precheckSentence(issue, words[lang]);
      for (const finding of Object.values(AUDIT_SAMPLES).flat()) auditSentence(finding, words[lang]);
    }
    // English keeps a counted text under its plural forms only.
    const has = (i: I18n, k: string) => i.exists(k) || i.exists(k, { count: 1 });
    const missing = [...asked].filter((k) => !has(texts.tr, k) || !has(texts.en, k));
    expect(missing).toEqual([]);
    const catalogue = [
      ...Object.keys(tr.schedule.precheck.finding).map((k) => `schedule.precheck.finding.${k}`),
      ...Object.keys(tr.schedule.audit.finding).map((k) => `schedule.audit.finding.${k}`),
    ];
    expect(catalogue.filter((k) => !asked.has(k))).toEqual([]);
  });
});

const sayTr = (issue: PrecheckIssue) => precheckSentence(issue, words.tr);
const sample = <K extends keyof typeof PRECHECK_SAMPLES>(kind: K, i: number) => PRECHECK_SAMPLES[kind][i];

describe("forms chosen by the fields", () => {
  it.each([
    [
      "a placed daily maximum",
      sample("teacher_daily_max_pinned", 1),
      "Ayşe Yılmaz günde en fazla 4 saat ders verebiliyor, ama Çarşamba gününe 5 saat dersi yerleşmiş.",
    ],
    [
      "one lock off the class hours, one hour",
      sample("lock_off_class_hours", 0),
      "Sınıfın ders saatleri dışında kalan kilit: 5-A · Matematik (Pzt 7. saat). Bu saat artık sınıfın ders saati değil.",
    ],
    [
      "six locks: four listed, two counted",
      sample("lock_off_class_hours", 5),
      "Sınıfın ders saatleri dışında kalan kilitler: 5-A · Matematik (Pzt 7. saat), 5-A · Türkçe (Pzt 7. saat), 5-A · Matematik (Pzt 7. saat), 5-A · Fen (Grup 1) (Pzt 7. saat) ve 2 ders daha. Bu saatler artık sınıfın ders saati değil.",
    ],
    [
      "locks and placements mixed",
      sample("lock_off_class_hours", 4),
      "Sınıfın ders saatleri dışında kalan kilit ve yerleşimler: 5-A · Matematik (Pzt 7–8. saat), 5-A · Türkçe (Sal 7. saat). Bu saatler artık sınıfın ders saati değil.",
    ],
    ["a class short of hours, no culprit: one sentence", sample("class_capacity", 0), "5-A sınıfının 32 saat dersi var ama programda 30 uygun saat var."],
    [
      "a class short of hours with a culprit: two sentences",
      sample("class_capacity", 1),
      "5-A sınıfının 32 saat dersi var ama programda 30 uygun saat var. Ayşe Yılmaz bu gruplamanın birden çok grubunda ders veriyor (Fen (Grup 1), Türkçe — 4 saat); bu dersler aynı saate konamaz.",
    ],
    [
      "a minimum gap of 4 days uses its suffixed count, classes in natural order",
      sample("lesson_min_gap_no_fit", 0),
      "Matematik (5-A, 5-B): Dersin 3 bloğu var (2+2+1). Genel Ayarlar'daki \"Farklı günlere yerleşen dersler arası en az boşluk: 4 gün\" ayarı yüzünden bloklar arasında 4'er gün boşluk olmalı. Bunun için 9 gün gerekiyor ama haftada 5 gün var.",
    ],
    [
      "one hour short of teachers",
      sample("hour_teacher_shortage", 0),
      "Pazartesi 3. saatte 5 şubenin dersi olmalı ama o saatte derse girebilecek öğretmenler en çok 4 şubeye yetiyor.",
    ],
    [
      "the classes of the whole school",
      sample("teacher_supply_shortage", 3),
      "Pazartesi günü tüm sınıfların (6 sınıf) her saatine ders konmalı (haftalık ders saatleri programdaki yerlerine eşit, boş saat kalamaz): toplam 36 saat. Ama o gün müsait öğretmenler, bu sınıflardaki dersleriyle en çok 30 saati doldurabiliyor; öğretmen aynı saatte tek sınıfa girer, bir ders de haftalık saatini ve bir günde tek bloğunu aşamaz.",
    ],
    [
      "a lesson not found in the master data, worded by its row",
      sample("teacher_lessons_no_room", 0),
      "Ayşe Yılmaz öğretmeninin 5-A Matematik ve 5-B Türkçe dersleri haftada toplam 8 saat; ama yasak saatler, kilitler ve yerleşik dersler düşülünce bu derslerin girebileceği yalnız 6 saat kalıyor. Öğretmen aynı saatte tek derse girebildiği için bu dersler sığmıyor.",
    ],
  ])("%s", (_name, issue, expected) => {
    expect(sayTr(issue)).toBe(expected);
  });

  it("writes a gap without a suffixed count as the number itself", () => {
    expect(sayTr(sample("lesson_min_gap_no_fit", 1))).toContain("bloklar arasında 12 gün boşluk olmalı");
  });

  it("joins the days of an overload with 'ya da' and names the lessons of one class", () => {
    const text = sayTr(sample("lesson_min_gap_days_overload", 3));
    expect(text).toContain("her biri Pazartesi, Çarşamba ya da Cuma gününe en az bir blok koymak zorunda.");
    expect(sayTr(sample("lesson_min_gap_days_overload", 4))).toMatch(/^5-A: Matematik dersi yalnız Pazartesi ve Çarşamba günlerine konabiliyor\. Bu iki günde 10 saat/);
  });

  it("names an id the master data no longer has with # and the id", () => {
    expect(sayTr({ kind: "teacher_capacity", teacher_id: 77, required: 3, available: 1, pinned: 0 })).toBe(
      "#77 öğretmenin 3 saat dersi var ama 1 saat müsait.",
    );
  });

  it("gives English its own sentences", () => {
    expect(precheckSentence(sample("teacher_daily_max_pinned", 1), words.en)).toBe(
      "Ayşe Yılmaz may teach at most 4 hours a day, but the lessons placed on Wednesday take 5 hours.",
    );
  });
});

describe("English nouns after a number", () => {
  const sayEn = (f: PrecheckIssue) => precheckSentence(f, words.en);
  const sayAuditEn = (f: AuditFinding) => auditSentence(f, words.en);
  const hours = (c: number) => (c === 1 ? "1 hour" : `${c} hours`);
  const days = (c: number) => (c === 1 ? "1 day" : `${c} days`);
  const audit = (kind: string, fields: Record<string, unknown>) => ({ ...AUDIT_SAMPLES[kind as keyof typeof AUDIT_SAMPLES][0], ...fields }) as AuditFinding;
  const pre = (kind: keyof typeof PRECHECK_SAMPLES, i: number, fields: Record<string, unknown>) => ({ ...sample(kind, i), ...fields }) as PrecheckIssue;

  // Each with the counted numbers at 1, then at 2.
  it.each([1, 2])("take their singular or plural form from the number (%i)", (c) => {
    const cases: [string, string][] = [
      [sayEn(pre("teacher_capacity", 0, { required: c, available: c })), `Ayşe Yılmaz has ${hours(c)} of lessons but is available for ${hours(c)}.`],
      [
        sayEn(pre("lesson_no_room", 0, { required: c, available: c })),
        `5-A / Matematik needs ${hours(c)} a week, but the blocked hours, the locks and the placed lessons leave it only ${c} suitable ${c === 1 ? "hour" : "hours"}.`,
      ],
      [
        sayEn(pre("teacher_daily_max_pinned", 0, { daily_max: c, pinned: c })),
        `Ayşe Yılmaz may teach at most ${hours(c)} a day, but the lessons locked on Wednesday take ${hours(c)}.`,
      ],
      [
        sayEn(pre("lesson_days_infeasible", 0, { required: c, available: c })),
        `5-A / Matematik must go on ${c} separate ${c === 1 ? "day" : "days"} by its weekly pattern, but it has only ${c} suitable ${c === 1 ? "day" : "days"}.`,
      ],
      [
        sayEn(pre("teacher_weekly_free_pinned", 0, { max_free: c, forced: c })),
        `Ayşe Yılmaz has a rule of at most ${c} free ${c === 1 ? "hour" : "hours"} a week, but the locked lessons alone make at least ${c} free ${c === 1 ? "hour" : "hours"}.`,
      ],
      [sayAuditEn(audit("lesson_missing", { placed: 0, needed: c })), `5-A Matematik: 0 of ${hours(c)} placed, ${hours(c)} missing.`],
      [sayAuditEn(audit("lesson_over", { placed: c, needed: c })), `5-A Matematik: ${hours(c)} placed although it has ${hours(c)} a week.`],
      [sayAuditEn(audit("teacher_max_days", { days: c, max_days: 0 })), `Ayşe Yılmaz: teaches on ${days(c)}; at most 0 allowed.`],
      [sayAuditEn(audit("teacher_weekly_free", { free: c, max_free: 0 })), `Ayşe Yılmaz: ${c} free ${c === 1 ? "hour" : "hours"} a week; at most 0 allowed.`],
      [sayAuditEn(audit("teacher_daily_max", { day_hours: c, daily_max: 0 })), `Ayşe Yılmaz — Monday: ${c} ${c === 1 ? "lesson" : "lessons"}; at most 0 allowed.`],
      [sayAuditEn(audit("min_gap", { min_gap: c })), `5-A Matematik: the blocks on Monday and Tuesday must be at least ${days(c)} apart.`],
    ];
    for (const [text, expected] of cases) expect(text).toBe(expected);
    // A list cut after four names the rest with its noun.
    const locks = sample("lock_off_class_hours", 5) as PrecheckIssue & { items: unknown[] };
    expect(sayEn({ ...locks, items: locks.items.slice(0, 4 + c) } as PrecheckIssue)).toContain(`and ${c} more ${c === 1 ? "lesson" : "lessons"}.`);
    const gap = sample("lesson_min_gap_no_fit", 0) as PrecheckIssue & { rule: Record<string, unknown> };
    expect(sayEn({ ...gap, rule: { ...gap.rule, min_gap: c } } as PrecheckIssue)).toContain(`: ${days(c)}" in the General Settings its blocks must be ${days(c)} apart`);
  });

  // Every number of every sample set to 1, then to 2: no plural noun after a 1, no
  // singular after a 2, in any sentence.
  const everyNumber = <T,>(value: T, to: number): T =>
    typeof value === "number"
      ? (to as T)
      : Array.isArray(value)
        ? (value.map((v) => everyNumber(v, to)) as T)
        : value && typeof value === "object"
          ? (Object.fromEntries(Object.entries(value).map(([k, v]) => [k, everyNumber(v, to)])) as T)
          : value;
  it.each([
    // "#1" is the name of an id the master data does not have, not a number.
    [1, /(?<![#\w])1 (?:[a-z]+ )?(?:hours|days|lessons|classes|blocks|teachers)\b/],
    [2, /(?<![#\w])2 (?:[a-z]+ )?(?:hour|day|lesson|class|block|teacher)\b(?! hours?\b)(?![-'])/],
  ])("agree with the number in every sentence (%i)", (c, wrong) => {
    const texts = [
      ...Object.values(PRECHECK_SAMPLES).flat().map((f) => [f.kind, sayEn(everyNumber(f, c))]),
      ...Object.values(AUDIT_SAMPLES).flat().map((f) => [f.kind, sayAuditEn(everyNumber(f, c))]),
    ];
    for (const [kind, text] of texts) {
      expectWorded(text, kind);
      expect(text, `${kind}: ${text}`).not.toMatch(wrong);
    }
  });

  it("leave Turkish as it is: one form after any number", () => {
    const issue = pre("teacher_capacity", 0, { required: 1, available: 2 });
    expect(sayTr(issue)).toBe("Ayşe Yılmaz öğretmenin 1 saat dersi var ama 2 saat müsait.");
    expect([1, 2].map((count) => texts.tr.t("schedule.counted.hours", { count }))).toEqual(["1 saat", "2 saat"]);
  });
});

describe("audit wording and sections", () => {
  const sayAudit = (f: AuditFinding) => auditSentence(f, words.tr);

  it.each([
    [AUDIT_SAMPLES.teacher_max_gap[0], "Ayşe Yılmaz — Çarşamba: 2. ve 6. ders arasında 3 boş saat; en çok 1 olabilir."],
    [AUDIT_SAMPLES.off_grid[0], "5-A Matematik: Pazartesi 7, Pazartesi 8, Salı 7, Çarşamba 7 +2 artık ders saati değil; bu yerleşim programda görünmüyor."],
    [AUDIT_SAMPLES.no_teacher[0], "#999: öğretmeni belirlenmemiş."],
    [AUDIT_SAMPLES.soft_hour_used[4], "5-A Matematik: Ayşe Yılmaz için mümkünse boş saatte — Pazartesi 2."],
    [AUDIT_SAMPLES.no_split_boundary[0], "5-A Matematik: Pazartesi 4. ve 5. saat arasındaki bölünmez sınırı aşıyor."],
  ])("%#", (finding, expected) => {
    expect(sayAudit(finding)).toBe(expected);
  });

  it("groups the findings in the fixed section order, only sections that have some", () => {
    const findings = [
      AUDIT_SAMPLES.soft_hour_used[0],
      AUDIT_SAMPLES.lesson_missing[0],
      AUDIT_SAMPLES.group_split[0],
      AUDIT_SAMPLES.teacher_daily_max[0],
      AUDIT_SAMPLES.class_conflict[0],
    ];
    expect(auditSections(findings).map((s) => [s.section, s.findings.map((f) => f.kind)])).toEqual([
      ["conflicts", ["group_split", "class_conflict"]],
      ["violations", ["teacher_daily_max"]],
      ["missing", ["lesson_missing"]],
      ["soft", ["soft_hour_used"]],
    ]);
  });
});
