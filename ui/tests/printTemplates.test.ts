import { describe, expect, it } from "vitest";
import { makeTexts } from "./texts";
import {
  dateTexts,
  defaultTemplate,
  loadPrintTemplates,
  normalizeTemplate,
  resolvePeriodLabel,
  resolveVariables,
  withSection,
  type TemplateLanguage,
} from "@/print/templates";
import { htmlToParagraphs, sanitizeRichText } from "@/print/richText";
import type { DocKind, EntityType } from "@/print/printData";

const tr = makeTexts("tr").t;
const en = makeTexts("en").t;
const defaults = (lang: TemplateLanguage, kind: DocKind, type: EntityType) => defaultTemplate(kind, type, lang === "en" ? en : tr);

describe("stored templates", () => {
  it("move from the old store under the Turkish key, keep their fields and fill the missing ones", () => {
    localStorage.setItem("print-templates-v2", JSON.stringify({ "hand:class": { fontSize: 11 }, "hand:nonsense": {} }));
    const map = loadPrintTemplates(defaults);
    expect(Object.keys(map)).toEqual(["tr:hand:class"]);
    expect(map["tr:hand:class"].fontSize).toBe(11);
    expect(map["tr:hand:class"].dutyScheduleId).toBeNull();
    expect(map["tr:hand:class"].titles.map((x) => x.text)).toEqual(["T.C.", "[kurum_adı]"]);
    expect(localStorage.getItem("print-templates-v2")).toBeNull();
  });

  it("read back an English key with English defaults", () => {
    localStorage.setItem("print-templates-v3", JSON.stringify({ "en:carsaf:teacher": { margin: 9 } }));
    const tpl = loadPrintTemplates(defaults)["en:carsaf:teacher"];
    expect([tpl.margin, tpl.carsafTitle, tpl.fontSize]).toEqual([9, "WEEKLY TIMETABLE", 5]);
  });

  it.each([
    ["fontSize", 0, 1],
    ["fontSize", 99, 24],
    ["margin", 150, 120],
    ["margin", -4, 0],
    ["sectionGap", 81, 80],
    ["copies", 2.7, 2],
    ["copies", 40, 20],
    ["fontSize", "abc", 8],
  ])("hold %s = %s to %s", (field, value, expected) => {
    const base = defaultTemplate("hand", "class", tr);
    expect(normalizeTemplate({ [field]: value }, base)[field as "margin"]).toBe(expected);
  });

  it("never keep scripts, event handlers or foreign styles in the text", () => {
    const html =
      '<div style="text-align:right;position:fixed" onclick="alert(1)">a<script>alert(2)</script></div><img src=x onerror="alert(3)"><b>b</b><a href="javascript:x">c</a>';
    const clean = normalizeTemplate({ bodyHtml: html }, defaultTemplate("hand", "class", tr)).bodyHtml;
    expect(clean).toBe('<div style="text-align:right">a</div><b>b</b>c');
    expect(sanitizeRichText("<iframe srcdoc='x'></iframe><p>ok</p>")).toBe("<p>ok</p>");
  });

  it("date a new template today, in today's school year", () => {
    expect(dateTexts(new Date(2031, 9, 3))).toEqual({ date: "03.10.2031", yearFrom: 2031, yearTo: 2032 });
    expect(dateTexts(new Date(2031, 5, 26))).toEqual({ date: "26.06.2031", yearFrom: 2030, yearTo: 2031 });
    expect(dateTexts(new Date(2031, 9, 3), "en")).toEqual({ date: "10/03/2031", yearFrom: 2031, yearTo: 2032 });
    expect(defaultTemplate("hand", "teacher", en, new Date(2031, 9, 3), "en").keyValues[1].value).toBe("10/03/2031");
    const tpl = defaultTemplate("hand", "teacher", tr, new Date(2031, 9, 3));
    expect(tpl.keyValues[1].value).toBe("03.10.2031");
    expect(tpl.bodyHtml).toContain("2031 - 2032 Öğretim Yılı, 03.10.2031 tarihinden");
    expect([tpl.showSignature, defaultTemplate("hand", "class", tr).showSignature]).toEqual([true, false]);
  });
});

describe("template texts", () => {
  const institution = { name: "Atatürk Lisesi", signer_name: "Ş. Işık", signer_title: "Müdür" };
  it("replace the tokens of both languages, the lesson number only in the period label", () => {
    expect(resolveVariables("[ad] / [name] · [kurum_adı] [signer_title] [ders_numarasi]", { entityName: "9-A", institution })).toBe(
      "9-A / 9-A · Atatürk Lisesi Müdür [ders_numarasi]",
    );
    expect(resolvePeriodLabel("[ders_numarasi]. Ders", 2)).toBe("3. Ders");
    expect(resolvePeriodLabel("  ", 4)).toBe("5");
  });

  it("become paragraphs with their alignment and emphasis", () => {
    const p = htmlToParagraphs('<div>A <b>B</b></div><div style="text-align:right"><u>C</u><br>[ad]</div><p><span style="font-weight:700">D</span></p>', (s) =>
      s.replace("[ad]", "X"),
    );
    expect(p).toEqual([
      { alignment: "left", text: [{ text: "A ", bold: false, italics: false }, { text: "B", bold: true, italics: false }] },
      {
        alignment: "right",
        text: [
          { text: "C", bold: false, italics: false, decoration: "underline" },
          { text: "\n", bold: false, italics: false },
          { text: "X", bold: false, italics: false },
        ],
      },
      { alignment: "left", text: [{ text: "D", bold: true, italics: false }] },
    ]);
  });

  it("copy one section to another template with rows of their own", () => {
    const cls = { ...defaultTemplate("hand", "class", tr), fontSize: 12, margin: 30, showLessons: false };
    const teacher = defaultTemplate("hand", "teacher", tr);
    const out = withSection(teacher, cls, "genel", "hand");
    expect([out.fontSize, out.margin, out.showLessons, out.titles]).toEqual([12, 30, true, teacher.titles]);
    const titled = withSection(teacher, cls, "baslik", "hand");
    expect(titled.titles.map((x) => x.text)).toEqual(cls.titles.map((x) => x.text));
    expect(titled.titles[0].id).not.toBe(cls.titles[0].id);
    const carsaf = { ...defaultTemplate("carsaf", "class", tr), carsafTitle: "X", fontSize: 9 };
    const reset = withSection(carsaf, defaultTemplate("carsaf", "class", tr), "baslik", "carsaf");
    expect([reset.carsafTitle, reset.fontSize]).toEqual(["HAFTALIK DERS PROGRAMI", 9]);
  });
});
