import i18next from "i18next";
import { describe, expect, it, vi } from "vitest";
import { chooseLanguage, initTexts } from "@/lib/i18n";

describe("the language at start-up", () => {
  it.each([
    ["en", "tr-TR", "en"],
    ["tr", "en-US", "tr"],
    [null, "tr-TR", "tr"],
    [null, "TR", "tr"],
    [null, "de-DE", "en"],
    ["de", "tr", "tr"],
    ["de", "fr", "en"],
    [null, undefined, "en"],
  ])("stored %j with browser %j gives %j", (stored, browser, lang) => {
    expect(chooseLanguage(stored, browser)).toBe(lang);
  });

  it("writes nothing until the language is changed, then the choice and the root language", async () => {
    const texts = initTexts(i18next.createInstance(), "tr");
    expect(localStorage.getItem("lang")).toBeNull();
    expect(document.documentElement.lang).toBe("tr");
    await texts.changeLanguage("en");
    expect(localStorage.getItem("lang")).toBe("en");
    expect(document.documentElement.lang).toBe("en");
    expect(texts.t("nav.home")).toBe("Home");
  });
});

describe("look-ups", () => {
  const tr = initTexts(i18next.createInstance(), "tr");
  const en = initTexts(i18next.createInstance(), "en");

  it("fill placeholders and return arrays whole", () => {
    expect(tr.t("common.newX", { name: tr.t("entityType.subject") })).toBe("Yeni Ders");
    expect(tr.t("days.short", { returnObjects: true })).toEqual(["Pzt", "Sal", "Çar", "Per", "Cum", "Cmt", "Paz"]);
  });

  it("choose English plural forms by count; one Turkish form serves every count", () => {
    en.addResource("en", "translation", "x.added_one", "{{count}} class added.");
    en.addResource("en", "translation", "x.added_other", "{{count}} classes added.");
    tr.addResource("tr", "translation", "x.added", "{{count}} sınıf eklendi.");
    const t = (i: typeof en, count: number) => String(i.t("x.added" as never, { count } as never));
    expect([0, 1, 2].map((n) => t(en, n))).toEqual(["0 classes added.", "1 class added.", "2 classes added."]);
    expect([0, 1, 2].map((n) => t(tr, n))).toEqual(["0 sınıf eklendi.", "1 sınıf eklendi.", "2 sınıf eklendi."]);
  });

  it("show the English text for a key missing in Turkish", () => {
    en.addResource("en", "translation", "only.english", "Only here");
    tr.addResource("en", "translation", "only.english", "Only here");
    expect(tr.t("only.english" as never)).toBe("Only here");
  });
});

describe("faults of the texts", () => {
  const tr = initTexts(i18next.createInstance(), "tr");
  tr.addResource("tr", "translation", "x.named", "Yeni {{name}}");
  const told = (look: () => string) => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    try {
      const shown = look();
      return { shown, told: warn.mock.calls.map((c) => String(c[0])) };
    } finally {
      warn.mockRestore();
    }
  };

  it.each([
    ["a key in no language", () => String(tr.t("no.such" as never)), "no.such", ['[texts] missing key "no.such"']],
    ["a key with a default", () => String(tr.t(["no.such", "no.other"] as never, { defaultValue: "Hata" } as never)), "Hata", []],
    ["a placeholder not given", () => String(tr.t("x.named" as never)), "Yeni {{name}}", ['[texts] no value for {{name}} in "Yeni {{name}}"']],
    ["a placeholder given as undefined", () => String(tr.t("x.named" as never, { name: undefined } as never)), "Yeni ", [
      '[texts] no value for {{name}} in "Yeni {{name}}"',
    ]],
    ["a found text with its value", () => String(tr.t("x.named" as never, { name: "Ders" } as never)), "Yeni Ders", []],
  ])("%s: shows what it always did and is told only when it is a fault", (_, look, shown, lines) => {
    expect(told(look)).toEqual({ shown, told: lines });
  });
});
