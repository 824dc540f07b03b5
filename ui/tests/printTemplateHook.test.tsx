import { renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { I18nextProvider } from "react-i18next";
import { describe, expect, it } from "vitest";
import { usePrintTemplates } from "@/screens/schedules/print/usePrintTemplates";
import { makeTexts } from "./texts";

describe("the print page's templates", () => {
  it("give a template never stored as one object from render to render, so the preview is built once", () => {
    localStorage.clear();
    const texts = makeTexts("tr");
    const wrapper = ({ children }: { children: ReactNode }) => <I18nextProvider i18n={texts}>{children}</I18nextProvider>;
    const hook = renderHook(() => usePrintTemplates(), { wrapper });
    const first = hook.result.current.get("hand", "class");
    hook.rerender();
    expect(hook.result.current.get("hand", "class")).toBe(first);
    expect(hook.result.current.get("carsaf", "teacher")).toBe(hook.result.current.get("carsaf", "teacher"));
    // A stored edit is what is given from then on.
    hook.result.current.put("hand", "class", { ...first, fontSize: first.fontSize + 1 });
    hook.rerender();
    expect(hook.result.current.get("hand", "class").fontSize).toBe(first.fontSize + 1);
  });
});
