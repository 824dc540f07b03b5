// The lesson-limit field of the roster's distribution rules stands inside a sentence of the
// texts, which hands it children: it must render as a plain number field in both languages.
import { render } from "@testing-library/react";
import { I18nextProvider, Trans } from "react-i18next";
import { describe, expect, it } from "vitest";
import { CommitNumber } from "@/screens/duty/CommitNumber";
import { makeTexts } from "./texts";

describe("a number field inside a sentence", () => {
  it.each([
    // The field's place in the sentence is the gap between the words.
    ["tr", "Günde saatten az dersi olan günler", "Ders saati sınırı"],
    ["en", "Days with fewer than lessons", "Lesson limit"],
  ] as const)("renders in %s", (lang, sentence, label) => {
    const texts = makeTexts(lang);
    const { container } = render(
      <I18nextProvider i18n={texts}>
        <Trans
          i18nKey="duty.settings.rules.fewLessonDays"
          components={{ num: <CommitNumber aria-label={texts.t("duty.settings.rules.thresholdAria")} min={2} max={8} value={3} onCommit={() => {}} /> }}
        />
      </I18nextProvider>,
    );
    const input = container.querySelector("input")!;
    expect(input.getAttribute("aria-label")).toBe(label);
    expect(input.childNodes).toHaveLength(0);
    expect(container.textContent?.replace(/\s+/g, " ")).toBe(sentence);
    expect(input.value).toBe("3");
  });
});
