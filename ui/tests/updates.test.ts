import { describe, expect, it } from "vitest";
import { compareVersions, isOlder, progressView, safeLink } from "@/lib/versions";
import { needsAssignments, setupSteps, type SetupLists } from "@/screens/home/setupSteps";

describe("version order", () => {
  it.each([
    ["1.2", "1.10", -1],
    ["1.2.0", "1.2", 0],
    ["1.2", "1.2.0", 0],
    ["2", "1.99.99", 1],
    ["1.x.3", "1.0.3", 0],
    ["1.0.26", "1.0.9", 1],
  ])("%s against %s", (a, b, want) => {
    expect(compareVersions(a, b)).toBe(want);
  });

  it("equal versions are not older either way", () => {
    expect(isOlder("1.2.0", "1.2")).toBe(false);
    expect(isOlder("1.2", "1.2.0")).toBe(false);
    expect(isOlder("1.2", "1.10")).toBe(true);
  });
});

describe("progress display", () => {
  it.each([
    [null, 0, "gates.starting"],
    [{ phase: "download", downloaded: 5 * 1_048_576, total: 0 }, 0, "gates.downloadingPct"],
    [{ phase: "download", downloaded: 3, total: 2 }, 100, "gates.downloadingPct"],
    [{ phase: "download", downloaded: 1, total: 3 }, 33, "gates.downloadingPct"],
    [{ phase: "install", downloaded: 0, total: 0 }, 100, "gates.appUpdate.installingRestart"],
  ] as const)("%j", (progress, pct, key) => {
    const view = progressView(progress, "install");
    expect(view.pct).toBe(pct);
    expect(view.line.key).toBe(key);
  });

  it("shows megabytes with one decimal and ends the engine at extract", () => {
    const view = progressView({ phase: "download", downloaded: 1_572_864, total: 10_485_760 }, "extract", "en");
    expect(view.line).toEqual({ key: "gates.downloadingPct", pct: 15, downloaded: "1.5", total: "10.0" });
    const turkish = progressView({ phase: "download", downloaded: 1_572_864, total: 10_485_760 }, "extract", "tr");
    expect(turkish.line).toMatchObject({ downloaded: "1,5", total: "10,0" });
    expect(progressView({ phase: "extract", downloaded: 0, total: 0 }, "extract").line.key).toBe("gates.installing");
  });
});

describe("release-note links", () => {
  it.each([
    ["https://example.com/a", "https://example.com/a"],
    ["mailto:a@b.c", "mailto:a@b.c"],
    ["javascript:alert(1)", ""],
    ["/settings", ""],
    ["relative/page", ""],
    ["data:text/html,x", ""],
  ])("%s", (url, want) => {
    expect(safeLink(url)).toBe(want);
  });
});

describe("setup checklist", () => {
  const base: SetupLists = {
    hours: [0, 1, 100, 101, 400],
    subjects: 3,
    classes: 2,
    teachers: 4,
    classSubjectIds: [],
    teacherLinkClassSubjectIds: [],
    schedules: [],
    inForceId: null,
  };

  it("a school without lessons is at 4/7 with the lessons next", () => {
    const steps = setupSteps(base);
    expect(steps.filter((s) => s.done).map((s) => s.key)).toEqual(["hours", "subjects", "classes", "teachers"]);
    expect(steps.find((s) => !s.done)?.key).toBe("classSubjects");
    expect(steps[0].count).toBe(3); // three distinct days
  });

  it("one lesson without a teacher keeps the teacher step undone", () => {
    const steps = setupSteps({ ...base, classSubjectIds: [1, 2, 3], teacherLinkClassSubjectIds: [1, 1, 2] });
    const links = steps.find((s) => s.key === "teacherLinks")!;
    expect(links.done).toBe(false);
    expect(links.count).toBe(3);
    expect(setupSteps({ ...base, classSubjectIds: [1, 2], teacherLinkClassSubjectIds: [2, 1] })[5].done).toBe(true);
  });

  it("the solve step leads to the timetable in force, else the first, and counts its assignments", () => {
    const lists = {
      ...base,
      classSubjectIds: [1],
      teacherLinkClassSubjectIds: [1],
      schedules: [
        { id: 7, status: "draft" },
        { id: 9, status: "draft" },
      ],
      inForceId: 9,
    };
    expect(setupSteps(lists)[6]).toMatchObject({ to: "/schedules/9", done: false });
    expect(setupSteps({ ...lists, inForceId: null })[6].to).toBe("/schedules/7");
    expect(setupSteps({ ...lists, schedules: [], inForceId: null })[6].to).toBe("/schedules");
    expect(needsAssignments(lists)).toBe(true);
    expect(setupSteps({ ...lists, assignments: 12 })[6].done).toBe(true);
    expect(needsAssignments({ ...lists, schedules: [{ id: 7, status: "solved" }] })).toBe(false);
    expect(needsAssignments(base)).toBe(false);
  });
});

describe("low-core warning", async () => {
  const { warnLowCores } = await import("@/lib/lowCores");
  const { resetPrefsMemory } = await import("@/lib/prefs");

  it("warns once on fewer than four cores and never on four or on unknown counts", () => {
    localStorage.clear();
    resetPrefsMemory();
    expect(warnLowCores({ cpu_cores: 4 })).toBe(false);
    expect(warnLowCores({ cpu_cores: 0 })).toBe(false);
    expect(warnLowCores(undefined)).toBe(false);
    expect(warnLowCores({ cpu_cores: 2 })).toBe(true);
    expect(localStorage.getItem("low-core-warned")).toBe("1");
    // A later run reads the stored flag.
    resetPrefsMemory();
    expect(warnLowCores({ cpu_cores: 2 })).toBe(false);
  });
});
