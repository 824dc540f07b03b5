import { describe, expect, it } from "vitest";
import en from "@/lib/locales/en";
import tr from "@/lib/locales/tr";
import { ARRAY_KEYS, CATALOGUE_KEYS, HELP_SLIDES_PATTERN, PLURAL_KEYS } from "./catalogueKeys";

const required = Object.entries(CATALOGUE_KEYS).flatMap(([parent, names]) => names.map((n) => `${parent}.${n}`));
const plural = new Set(PLURAL_KEYS);

function at(root: unknown, key: string): unknown {
  return key.split(".").reduce<unknown>((n, part) => (n as Record<string, unknown> | undefined)?.[part], root);
}

// Dotted keys of every value (an array counts as one value).
function leaves(node: unknown, prefix = ""): string[] {
  if (typeof node === "string" || Array.isArray(node)) return [prefix];
  return Object.entries(node as Record<string, unknown>).flatMap(([k, v]) => leaves(v, prefix ? `${prefix}.${k}` : k));
}

const isArrayKey = (key: string) => ARRAY_KEYS.includes(key) || HELP_SLIDES_PATTERN.test(key);

// What a key must look like in one language: the forms it is stored under and their shape.
function problem(catalogue: unknown, key: string, lang: "tr" | "en"): string | undefined {
  if (plural.has(key) && lang === "en") {
    const forms = [`${key}_one`, `${key}_other`].filter((k) => typeof at(catalogue, k) !== "string");
    return forms.length ? `${key}: no ${forms.join(", ")}` : undefined;
  }
  const value = at(catalogue, key);
  if (isArrayKey(key)) return Array.isArray(value) ? undefined : `${key}: not an array`;
  return typeof value === "string" ? undefined : `${key}: ${value === undefined ? "missing" : "not a text"}`;
}

describe("the catalogue holds every key of the list", () => {
  it("reads the whole list", () => {
    expect(required.length).toBe(1902);
    expect(new Set(required).size).toBe(required.length);
    expect(PLURAL_KEYS.every((k) => required.includes(k))).toBe(true);
  });

  it.each([
    ["tr", tr],
    ["en", en],
  ] as const)("in %s, with the plural forms the language needs", (lang, catalogue) => {
    expect(required.map((k) => problem(catalogue, k, lang)).filter(Boolean)).toEqual([]);
  });

  it("keeps Turkish plurals under the bare key only", () => {
    const endings = PLURAL_KEYS.flatMap((k) => [`${k}_one`, `${k}_other`]).filter((k) => at(tr, k) !== undefined);
    expect(endings).toEqual([]);
  });

  it("gives the week seven days and every help page slides with a title and paragraphs", () => {
    for (const catalogue of [tr, en]) {
      expect(at(catalogue, "days.long")).toHaveLength(7);
      expect(at(catalogue, "days.short")).toHaveLength(7);
      for (const key of required.filter((k) => HELP_SLIDES_PATTERN.test(k))) {
        const slides = at(catalogue, key) as { title: unknown; paragraphs: unknown }[];
        expect(slides.length, key).toBeGreaterThan(0);
        for (const s of slides) {
          expect(typeof s.title, key).toBe("string");
          expect(Array.isArray(s.paragraphs) && s.paragraphs.length > 0, key).toBe(true);
        }
      }
    }
  });
});

describe("keys beyond the list", () => {
  // Not a failure: the screens need words the list does not name. Printed so that the
  // additions stay visible, grouped by parent.
  it("are listed by parent", () => {
    const listed = new Set(required);
    const extra = leaves(tr).filter((k) => !listed.has(k));
    const byParent = new Map<string, string[]>();
    for (const k of extra) {
      const cut = k.lastIndexOf(".");
      const parent = k.slice(0, cut);
      byParent.set(parent, [...(byParent.get(parent) ?? []), k.slice(cut + 1)]);
    }
    const lines = [...byParent].map(([parent, names]) => `${parent}: ${names.join(", ")}`);
    console.log(`${extra.length} keys beyond the list:\n${lines.join("\n")}`);
    expect(extra.every((k) => k.includes("."))).toBe(true);
  });
});
