import { render } from "@testing-library/react";
import { I18nextProvider } from "react-i18next";
import { describe, expect, it } from "vitest";
import { ValidityBadge } from "@/components/validity/ValidityBadge";
import type { ValidityState } from "@/lib/validity";
import { makeTexts } from "./texts";

function badge(lang: "tr" | "en", validity: ValidityState, withDates: boolean, hasHistory = false) {
  const { container } = render(
    <I18nextProvider i18n={makeTexts(lang)}>
      <ValidityBadge validity={validity} withDates={withDates} hasHistory={hasHistory} />
    </I18nextProvider>,
  );
  const el = container.querySelector("[data-validity]")!;
  return { text: el.textContent, locked: el.querySelector('[aria-label="Kilitli"], [aria-label="Locked"]') !== null };
}

const current = { state: "current", from: "2025-09-01", shownTo: "2026-01-31" } as const;
const since = { state: "current", from: "2025-09-01", shownTo: null } as const;
const upcoming = { state: "upcoming", from: "2026-02-01", shownTo: null } as const;
const past = { state: "past", from: "2024-09-01", shownTo: "2025-06-30" } as const;
const draft = { state: "draft", from: null, shownTo: null } as const;

describe("the status badge", () => {
  it.each([
    ["tr", current, true, "Kullanımda · 1 Eyl – 31 Oca"],
    ["tr", since, true, "Kullanımda · 1 Eyl itibarıyla"],
    ["tr", upcoming, true, "Kullanıma girecek · 1 Şub"],
    ["tr", past, true, "Geçmiş · 1 Eyl – 30 Haz"],
    ["tr", draft, true, "Taslak"],
    ["tr", current, false, "Kullanımda"],
    ["tr", upcoming, false, "Kullanıma girecek"],
    ["tr", past, false, "Geçmiş"],
    ["en", since, true, "In use · since Sep 1"],
    ["en", past, false, "Past"],
  ] as const)("in %s, %j with dates %s reads %j", (lang, validity, withDates, text) => {
    expect(badge(lang, validity, withDates).text).toBe(text);
  });

  it.each([
    [current, true],
    [past, true],
    [upcoming, true],
    [draft, false],
  ] as const)("with history, %j carries the lock: %s", (validity, locked) => {
    expect(badge("tr", validity, false, true).locked).toBe(locked);
    expect(badge("tr", validity, false, false).locked).toBe(false);
  });
});
