import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { prefs, readRaw, resetPrefsMemory, writeRaw } from "@/lib/prefs";

beforeEach(() => resetPrefsMemory());
afterEach(() => vi.restoreAllMocks());

describe("stored values and their defaults", () => {
  it.each([
    ["solver-time-limit-min", "45", () => prefs.solverTimeLimitMin.read(), 30],
    ["solver-time-limit-min", "2", () => prefs.solverTimeLimitMin.read(), 3],
    ["solver-time-limit-min", "7.6", () => prefs.solverTimeLimitMin.read(), 7],
    ["solver-time-limit-min", "abc", () => prefs.solverTimeLimitMin.read(), 5],
    ["solver-time-limit-min", null, () => prefs.solverTimeLimitMin.read(), 5],
    ["puantaj-view", "days", () => prefs.puantajView.read(), "code"],
    ["puantaj-view", "hours", () => prefs.puantajView.read(), "hours"],
    ["sheet-zoom", "2", () => prefs.sheetZoom.read(), 1],
    ["sheet-zoom", "0.3", () => prefs.sheetZoom.read(), 1],
    ["sheet-zoom", "x", () => prefs.sheetZoom.read(), 1],
    ["sheet-zoom", "0.67", () => prefs.sheetZoom.read(), 0.67],
    ["theme", "blue", () => prefs.theme.read(), "system"],
    ["theme", "dark", () => prefs.theme.read(), "dark"],
    ["lang", "de", () => prefs.lang.read(), null],
    ["schedule-all-view", null, () => prefs.scheduleAllView.read(), "sheet"],
    ["bridge-auto-upload", null, () => prefs.bridgeAutoUpload.read(), false],
  ])("%s = %j reads as %j", (key, stored, read, expected) => {
    if (stored !== null) localStorage.setItem(key, stored);
    expect(read()).toBe(expected);
  });
});

describe("the solver time limit", () => {
  it("is read once, then kept in memory and announced on change", () => {
    localStorage.setItem("solver-time-limit-min", "10");
    expect(prefs.solverTimeLimitMin.read()).toBe(10);
    localStorage.setItem("solver-time-limit-min", "20");
    expect(prefs.solverTimeLimitMin.read()).toBe(10);
    const heard = vi.fn();
    const off = prefs.solverTimeLimitMin.subscribe(heard);
    prefs.solverTimeLimitMin.write(12);
    expect(heard).toHaveBeenCalledTimes(1);
    expect(prefs.solverTimeLimitMin.read()).toBe(12);
    expect(localStorage.getItem("solver-time-limit-min")).toBe("12");
    off();
  });
});

describe("print templates", () => {
  it("move from the retired key under the language tr on first read", () => {
    localStorage.setItem("print-templates-v2", JSON.stringify({ "hand:class": { title: "A" }, "carsaf:teacher": {} }));
    expect(prefs.printTemplates.read()).toEqual({ "tr:hand:class": { title: "A" }, "tr:carsaf:teacher": {} });
    expect(localStorage.getItem("print-templates-v2")).toBeNull();
    expect(JSON.parse(localStorage.getItem("print-templates-v3")!)).toEqual({
      "tr:hand:class": { title: "A" },
      "tr:carsaf:teacher": {},
    });
  });

  it("leave the retired key alone once the new one exists", () => {
    localStorage.setItem("print-templates-v3", JSON.stringify({ "en:hand:class": {} }));
    localStorage.setItem("print-templates-v2", JSON.stringify({ "hand:class": {} }));
    expect(prefs.printTemplates.read()).toEqual({ "en:hand:class": {} });
    expect(localStorage.getItem("print-templates-v2")).not.toBeNull();
  });

  it("read as empty when nothing usable is stored", () => {
    localStorage.setItem("print-templates-v3", "[1,2]");
    expect(prefs.printTemplates.read()).toEqual({});
  });
});

describe("a storage that cannot be used", () => {
  it("gives defaults, and this run's writes from memory, without a message", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new DOMException("denied", "SecurityError");
    });
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    expect(prefs.theme.read()).toBe("system");
    expect(() => prefs.theme.write("dark")).not.toThrow();
    expect(prefs.theme.read()).toBe("dark");
    expect(() => writeRaw("whats-new-seen", "7")).not.toThrow();
    expect(readRaw("whats-new-seen")).toBe("7");
  });
});

describe("a full storage", () => {
  it("keeps this run's value over the stored one", () => {
    localStorage.setItem("theme", "light");
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    prefs.theme.write("dark");
    expect(prefs.theme.read()).toBe("dark");
  });
});
