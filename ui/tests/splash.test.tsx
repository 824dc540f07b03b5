import { act, fireEvent, render } from "@testing-library/react";
import { I18nextProvider } from "react-i18next";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Splash } from "@/app/Splash";
import { makeTexts } from "./texts";

// The window module is the native side's; here it only has to answer.
vi.mock("@/lib/native", () => ({
  loadWindowModule: () => Promise.resolve({ getCurrentWindow: () => ({ show: () => Promise.resolve() }) }),
}));

// The start-up screen's own clock, on the test's fake timers: the end-to-end check sees it
// cover the first draw, fade and go, and this one when.
describe("the start-up screen", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const splash = () => document.querySelector<HTMLElement>('[data-testid="splash"]');

  const renderSplash = () =>
    render(
      <I18nextProvider i18n={makeTexts("tr")}>
        <Splash />
      </I18nextProvider>,
    );

  // Until its fade has ended, however late: on a busy machine both would fall due at once.
  it.each([
    [0, "1"],
    [2599, "1"],
    [2600, "0"],
    [2999, "0"],
    [3000, "0"],
    [60_000, "0"],
  ] as const)("after %i ms shows opacity %s", async (ms, opacity) => {
    renderSplash();
    expect(splash()?.textContent).toContain("Brenu Orvanta'ya Hoş Geldiniz");
    await act(async () => {
      await vi.advanceTimersByTimeAsync(ms);
    });
    expect(splash()?.style.opacity ?? null).toBe(opacity);
  });

  it("goes when its own fade ends, not when the progress bar's does", async () => {
    renderSplash();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(2600);
    });
    const bar = splash()!.querySelector('[role="progressbar"] > div')!;
    fireEvent.transitionEnd(bar, { propertyName: "opacity" });
    fireEvent.transitionEnd(splash()!, { propertyName: "transform" });
    expect(splash()).not.toBeNull();
    fireEvent.transitionEnd(splash()!, { propertyName: "opacity" });
    expect(splash()).toBeNull();
  });
});
