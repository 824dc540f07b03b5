import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("@/lib/bridge", () => ({ invoke: vi.fn(async () => null) }));

import { invoke } from "@/lib/bridge";
import {
  clickName,
  getContext,
  installClickTracking,
  reportError,
  resetErrorReporting,
  routePattern,
  send,
  setContext,
  trackPageViews,
} from "@/lib/telemetry";
import { slug } from "@/lib/text";
import { makeTexts } from "./texts";

const invokeMock = vi.mocked(invoke);
const events = () => invokeMock.mock.calls.map(([, args]) => args as Record<string, unknown>);
const texts = makeTexts("tr");
// One text that this build's catalogue does not hold yet, for the aria-label rule.
texts.addResource("tr", "translation", "help.button", "Yardım");

beforeEach(() => {
  invokeMock.mockClear();
  resetErrorReporting();
  setContext("/");
  document.body.innerHTML = "";
});

describe("the event name rule", () => {
  it.each([
    ["nav.home", "nav.home"],
    ["label:kaydet", "label:kaydet"],
    ["query:in-force/x_1", "query:in-force/x_1"],
    ["ders ekle", undefined],
    ["dersleri_şimdi", undefined],
    ["", undefined],
    ["x".repeat(65), undefined],
    ["x".repeat(64), "x".repeat(64)],
  ])("%j is sent as name %j", (name, sent) => {
    send("ui_click", { name });
    expect(events()[0].name).toBe(sent);
    expect(events()[0]).toMatchObject({ eventType: "ui_click", context: "/" });
  });
});

describe("slugs", () => {
  it.each([
    ["Kaydet", "kaydet"],
    ["  Yeni   Öğretim Yılı ", "yeni-ogretim-yili"],
    ["İzleme", "izleme"],
    ["ISIK", "isik"],
    ["Âşık Çiçeği", "asik-cicegi"],
    ["***", "unnamed"],
    ["a".repeat(60), "a".repeat(48)],
  ])("%j → %j", (text, expected) => {
    expect(slug(text)).toBe(expected);
  });
});

describe("click names", () => {
  function el(html: string): Element {
    document.body.innerHTML = html;
    return document.body.querySelector("#t")!;
  }
  it.each([
    ['<div data-track="grid.undo"><button id="t">x</button></div>', "grid.undo"],
    ['<button id="t" data-track="  save.btn ">Kaydet</button>', "save.btn"],
    ['<button id="t" data-track="">Kaydet</button>', undefined],
    ['<button id="t">Kaydet</button>', "label:kaydet"],
    ['<button id="t">  Kaydet  </button>', "label:kaydet"],
    ['<button id="t" aria-label="Yardım"><svg></svg></button>', "label:yardim"],
    ['<button id="t">Bunu kimse çevirmedi</button>', undefined],
    ['<button id="t" disabled>Kaydet</button>', undefined],
    ['<a id="t" aria-disabled="true" href="/x">Kaydet</a>', undefined],
    ['<div data-track-ignore><button id="t">Kaydet</button></div>', undefined],
    ['<a id="t">Kaydet</a>', undefined],
    ['<div role="tab"><span id="t">Ayarlar</span></div>', "label:ayarlar"],
    ['<div><span id="t">Kaydet</span></div>', undefined],
  ])("%s → %j", (html, name) => {
    expect(clickName(el(html), texts)).toBe(name);
  });
});

describe("click tracking", () => {
  it("sends one event for two clicks 300 ms apart and two for 600 ms", () => {
    let now = 0;
    const off = installClickTracking(texts, document, () => now);
    document.body.innerHTML = '<button data-track="x.save">Kaydet</button>';
    const b = document.querySelector("button")!;
    b.click();
    now = 300;
    b.click();
    expect(events().length).toBe(1);
    now = 900;
    b.click();
    expect(events().length).toBe(2);
    expect(events()[1]).toMatchObject({ eventType: "ui_click", name: "x.save" });
    off();
  });
});

describe("page views", () => {
  function fakeRouter() {
    let fn: ((s: unknown) => void) | undefined;
    const state = (paths: string[], search = "", nav = "idle") => ({
      navigation: { state: nav },
      matches: paths.map((path) => ({ route: { path } })),
      location: { search },
    });
    const router = {
      state: state(["/", "schedules/:id"]),
      subscribe(f: (s: unknown) => void) {
        fn = f;
        return () => {};
      },
    };
    return { router, go: (paths: string[], search?: string, nav?: string) => fn!(state(paths, search, nav)) };
  }

  it("are sent once per route pattern with where they came from", () => {
    let now = 1000;
    const { router, go } = fakeRouter();
    trackPageViews(router as never, () => now);
    expect(events()).toEqual([{ eventType: "page_view", context: "/schedules/:id" }]);
    now = 1500;
    go(["/", "schedules/:id"]); // timetable 3 → 4: same pattern
    go(["/", "schedules"], "", "loading"); // still loading
    expect(events().length).toBe(1);
    now = 4000;
    go(["/", "schedules"]);
    expect(events()[1]).toEqual({
      eventType: "page_view",
      context: "/schedules",
      meta: { from: "/schedules/:id", from_ms: 3000 },
    });
    expect(getContext()).toBe("/schedules");
    go(["/schedules/:id/print"], "?kind=carsaf");
    expect(events()[2].meta).toMatchObject({ kind: "carsaf", from: "/schedules" });
  });

  it.each([
    [["/"], "/"],
    [["/", undefined], "/"],
    [["/", "schedules/:id"], "/schedules/:id"],
    [["/", "subjects/"], "/subjects"],
    [["//", "a//b"], "/a/b"],
  ])("pattern of %j is %j", (paths, pattern) => {
    expect(routePattern(paths)).toBe(pattern);
  });
});

describe("error events", () => {
  it("sends the same error once a minute and at most 20 a run", () => {
    const t0 = 1_000_000;
    reportError("JS_ERROR", new Error("same"), {}, t0);
    reportError("JS_ERROR", new Error("same"), {}, t0 + 59_000);
    expect(events().length).toBe(1);
    reportError("JS_ERROR", new Error("same"), {}, t0 + 61_000);
    expect(events().length).toBe(2);
    for (let i = 0; i < 25; i++) reportError("JS_ERROR", `distinct ${i}`, {}, t0 + 70_000);
    expect(events().length).toBe(20);
  });

  it("carries the message, cut, and the top of the stack without the origin", () => {
    const e = new Error("x".repeat(250));
    e.stack = `Error: ${"x".repeat(250)}\n    at f (${location.origin}/assets/index-a.js:1:20)\n\n    at g (${location.origin}/assets/index-a.js:2:5)\n    at h (x.js:3:1)\n    at i (x.js:4:1)`;
    reportError("JS_RENDER_ERROR", e, { name: "screen", meta: { component_stack: "at A" } });
    const ev = events()[0];
    expect(ev).toMatchObject({ eventType: "error", errorCode: "JS_RENDER_ERROR", name: "screen" });
    const meta = ev.meta as Record<string, string>;
    expect(meta.message).toBe(`${"x".repeat(199)}…`);
    expect(meta.stack_top).toBe("at f (/assets/index-a.js:1:20) | at g (/assets/index-a.js:2:5) | at h (x.js:3:1)");
    expect(meta.component_stack).toBe("at A");
  });

  it.each([
    [new TypeError(""), "TypeError"],
    ["plain text", "plain text"],
    [{ a: 1 }, '{"a":1}'],
    [undefined, "undefined"],
  ])("words %j as %j", (error, message) => {
    reportError("UNHANDLED_REJECTION", error);
    expect((events()[0].meta as Record<string, unknown>).message).toBe(message);
  });

  it("never throws even when the bridge does", () => {
    invokeMock.mockImplementationOnce(() => {
      throw new Error("bridge down");
    });
    expect(() => reportError("JS_ERROR", "x")).not.toThrow();
  });
});
