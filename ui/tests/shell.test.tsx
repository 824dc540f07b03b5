import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { QueryClientProvider } from "@tanstack/react-query";
import { I18nextProvider } from "react-i18next";
import { createMemoryRouter, RouterProvider, type RouteObject } from "react-router";
import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("@/lib/bridge", () => ({ invoke: vi.fn() }));

import { invoke } from "@/lib/bridge";
import { createQueryClient } from "@/lib/queryClient";
import { shellChildren } from "@/app/screens";
import { Shell } from "@/app/Shell";
import { useAccountUi, useNewYearUi } from "@/app/shellUi";
import { ThemeProvider } from "@/app/theme";
import { makeTexts } from "./texts";

const invokeMock = vi.mocked(invoke);
const texts = makeTexts("tr");

function Boom(): never {
  throw new Error("screen failed");
}

function mount(path: string, extra: RouteObject[] = []) {
  const router = createMemoryRouter([{ path: "/", element: <Shell />, children: [...shellChildren, ...extra] }], {
    initialEntries: [path],
  });
  render(
    <I18nextProvider i18n={texts}>
      <ThemeProvider>
        <QueryClientProvider client={createQueryClient()}>
          <RouterProvider router={router} />
        </QueryClientProvider>
      </ThemeProvider>
    </I18nextProvider>,
  );
  return router;
}

beforeEach(() => {
  invokeMock.mockReset();
  invokeMock.mockImplementation(async (cmd) => {
    if (cmd === "report_telemetry_event") return null;
    throw `Command ${cmd} not found`;
  });
});

describe("the shell", () => {
  it("shows the home entry and the three groups in order", () => {
    mount("/");
    const groups = [...document.querySelectorAll("[data-nav-group] h2")].map((h) => h.textContent);
    expect(groups).toEqual(["Temel Veriler", "Planlama", "Sistem"]);
    expect(screen.getByRole("link", { name: "Ana Sayfa" }).getAttribute("aria-current")).toBe("page");
    // Every screen of the sidebar is built: its entries are links.
    expect(screen.getByRole("link", { name: "Öğretmenler" }).getAttribute("href")).toBe("/teachers");
    expect(screen.getByRole("link", { name: "Puantaj" }).getAttribute("href")).toBe("/puantaj");
    expect(screen.getByRole("link", { name: "İzleme" }).getAttribute("href")).toBe("/monitor");
  });

  it("toggles the sidebar with Ctrl+B and Cmd+B", () => {
    mount("/");
    const frame = () => document.querySelector('[data-sidebar="frame"]')!.getAttribute("data-state");
    expect(frame()).toBe("expanded");
    fireEvent.keyDown(window, { key: "b", ctrlKey: true });
    expect(frame()).toBe("collapsed");
    fireEvent.keyDown(window, { key: "B", metaKey: true });
    expect(frame()).toBe("expanded");
    fireEvent.keyDown(window, { key: "b" });
    expect(frame()).toBe("expanded");
  });

  it("sends an old lesson address to lesson planning, replacing the entry", async () => {
    const router = mount("/assignments/teachers");
    await waitFor(() => expect(router.state.location.pathname).toBe("/lesson-planning"));
    expect(router.state.historyAction).toBe("REPLACE");
  });

  it("sends an unknown address home, replacing the entry", async () => {
    const router = mount("/puantaj");
    await waitFor(() => expect(router.state.location.pathname).toBe("/puantaj"));
    expect(document.querySelector("[data-nav-group]")).not.toBeNull();
    await act(() => router.navigate("/no-such-screen"));
    await waitFor(() => expect(router.state.location.pathname).toBe("/"));
    expect(router.state.historyAction).toBe("REPLACE");
  });

  it("contains a screen that throws and recovers on the next screen", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const router = mount("/broken", [{ path: "broken", element: <Boom /> }]);
    expect(await screen.findByText("Bu sayfada beklenmeyen bir hata oluştu")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Sayfayı yenile" }).dataset.track).toBe("error.reload");
    expect(screen.getByRole("button", { name: "Ana sayfa" }).dataset.track).toBe("error.go_home");
    const reported = invokeMock.mock.calls
      .map(([, a]) => a as Record<string, unknown>)
      .find((a) => a.errorCode === "JS_RENDER_ERROR");
    expect(reported?.meta).toMatchObject({ message: "screen failed" });
    expect(String((reported?.meta as Record<string, unknown>).component_stack)).toMatch(/Boom/);
    // The sidebar still works, and choosing another entry shows that screen.
    fireEvent.click(screen.getByRole("link", { name: "Ana Sayfa" }));
    await waitFor(() => expect(router.state.location.pathname).toBe("/"));
    expect(screen.queryByText("Bu sayfada beklenmeyen bir hata oluştu")).toBeNull();
  });

  it("shows what is in force at the foot of the sidebar", async () => {
    invokeMock.mockImplementation(async (cmd) => {
      if (cmd === "get_in_force")
        return {
          schedule: { id: 4, name: "Güz Dönemi", effective_from: "2026-09-14", effective_to: null },
          duty_schedule: null,
          next_schedule: null,
          next_duty_schedule: null,
        };
      if (cmd === "list_schedules") return [{ id: 4, name: "Güz Dönemi" }];
      if (cmd === "list_duty_schedules") return [];
      return null;
    });
    mount("/");
    expect(await screen.findByText("Güz Dönemi")).toBeTruthy();
    expect(screen.getByText("Nöbet çizelgesi yok")).toBeTruthy();
    const date = invokeMock.mock.calls.find(([c]) => c === "get_in_force")?.[1] as { date: string };
    expect(date.date).toMatch(/^\d{4}-\d{2}-\d{2}$/);
  });

  it("hides the in-force summary when its commands fail", async () => {
    mount("/");
    await act(async () => {});
    expect(screen.queryByText("Kullanımda")).toBeNull();
  });
});

describe("shell contexts", () => {
  it.each([
    ["useAccountUi", () => useAccountUi()],
    ["useNewYearUi", () => useNewYearUi()],
  ])("%s throws outside its provider", (_name, hook) => {
    function Probe() {
      hook();
      return null;
    }
    vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => render(<Probe />)).toThrow(/must be used inside/);
  });
});
