// Every screen that gives its page header a help key has a help page with slides, in both
// languages: a screen that lands with a key and no slides fails here.
import { describe, expect, it } from "vitest";
import en from "@/lib/locales/en";
import tr from "@/lib/locales/tr";

const sources = import.meta.glob(["../app/**/*.tsx", "../screens/**/*.tsx", "../components/**/*.tsx"], {
  query: "?raw",
  import: "default",
  eager: true,
}) as Record<string, string>;

// `helpKey="x"`, `helpKey: "x"` and `helpKey={"x"}` as the screens write them.
const KEY = /helpKey(?:=|:\s*|=\{\s*)"([A-Za-z]+)"/g;

function helpKeysOfScreens(): Map<string, string> {
  const keys = new Map<string, string>();
  for (const [file, text] of Object.entries(sources)) for (const m of text.matchAll(KEY)) keys.set(m[1], file);
  return keys;
}

type Page = { title: string; slides: { title: string; paragraphs: string[] }[] };
const catalogues = { tr: tr.help.pages as Record<string, Page>, en: en.help.pages as Record<string, Page> };

describe("help pages", () => {
  const keys = helpKeysOfScreens();

  it("finds the help keys of the screens", () => {
    for (const key of ["home", "settings", "subjects", "lessonPlanning", "scheduleDetail", "print"]) expect(keys.has(key), key).toBe(true);
  });

  it.each([...keys].flatMap(([key, file]) => (["tr", "en"] as const).map((lang) => [key, lang, file] as const)))(
    "%s has slides in %s (%s)",
    (key, lang) => {
      const page = catalogues[lang][key];
      expect(page, `no help page "${key}"`).toBeDefined();
      expect(page.title.trim()).not.toBe("");
      expect(page.slides.length).toBeGreaterThan(0);
      for (const slide of page.slides) {
        expect(slide.title.trim()).not.toBe("");
        expect(slide.paragraphs.length).toBeGreaterThan(0);
        for (const p of slide.paragraphs) expect(p.trim()).not.toBe("");
      }
    },
  );

  it("has the same slides in both languages", () => {
    for (const key of Object.keys(catalogues.tr)) {
      expect(catalogues.en[key], key).toBeDefined();
      expect(catalogues.en[key].slides.map((s) => s.paragraphs.length), key).toEqual(catalogues.tr[key].slides.map((s) => s.paragraphs.length));
    }
  });
});
