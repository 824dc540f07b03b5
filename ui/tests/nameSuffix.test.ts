// The program's name takes the suffix its last vowel asks for wherever a Turkish text puts
// one on it: every such form comes from the one file of the name's forms.
import { describe, expect, it } from "vitest";
import tr from "@/lib/locales/tr";
import * as forms from "@/lib/locales/name.tr";

function texts(value: unknown, path: string, out: [string, string][]): [string, string][] {
  if (typeof value === "string") out.push([path, value]);
  else if (Array.isArray(value)) value.forEach((v, i) => texts(v, `${path}.${i}`, out));
  else if (value && typeof value === "object") for (const [k, v] of Object.entries(value)) texts(v, path ? `${path}.${k}` : k, out);
  return out;
}

describe("the program's name with a suffix", () => {
  const known = new Set<string>(Object.values(forms));
  const suffixed = new RegExp(`${forms.APP_NAME}['’]\\p{L}+`, "gu");
  const used = texts(tr, "", []).flatMap(([key, text]) => [...text.matchAll(suffixed)].map((m) => [key, m[0]] as const));

  it("is written in some texts", () => {
    expect(used.map(([key]) => key)).toContain("feedback.welcome.body");
  });

  it.each(used)("%s writes %s, a form of the name's own file", (_key, form) => {
    expect(known.has(form)).toBe(true);
  });
});
