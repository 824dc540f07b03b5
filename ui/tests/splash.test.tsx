import { act, render } from "@testing-library/react";
import { I18nextProvider } from "react-i18next";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Splash } from "@/app/Splash";
import { makeTexts } from "./texts";

// The window module is the native side's; here it only has to answer.
vi.mock("@/lib/native", () => ({
  loadWindowModule: () => Promise.resolve({ getCurrentWindow: () => ({ show: () => Promise.resolve() }) }),
}));

// The start-up screen's own clock, on the test's fake timers: the end-to-end check sees it
// cover the first draw and go, and this one when.
describe("the start-up screen", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const splash = () => document.querySelector<HTMLElement>('[data-testid="splash"]');

  it.each([
    [0, "1"],
    [2599, "1"],
    [2600, "0"],
    [2999, "0"],
    [3000, null],
  ] as const)("after %i ms shows opacity %s", async (ms, opacity) => {
    render(
      <I18nextProvider i18n={makeTexts("tr")}>
        <Splash />
      </I18nextProvider>,
    );
    expect(splash()?.textContent).toContain("Brenu Orvanta'ya Hoş Geldiniz");
    await act(async () => {
      await vi.advanceTimersByTimeAsync(ms);
    });
    expect(splash()?.style.opacity ?? null).toBe(opacity);
  });
});
