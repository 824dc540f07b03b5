import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it } from "vitest";
import { cycleWeekOf, initialWeek, rosterDays, weekTabs } from "@/lib/dutyWeeks";
import { runLimited } from "@/lib/limitedRuns";
import { optimisticWrite } from "@/lib/optimistic";
import { committedNumber } from "@/screens/duty/CommitNumber";
import { shrinkLoss, toggleDay } from "@/screens/duty/rosterModel";
import { rosterSheetName } from "@/print/dutyWorkbook";

describe("the week of a date in a roster", () => {
  // 2025-09-03 is a Wednesday; its Monday is 2025-09-01.
  it.each([
    ["2025-09-03", 2, "2025-09-01", 0],
    ["2025-09-03", 2, "2025-09-07", 0],
    ["2025-09-03", 2, "2025-09-08", 1],
    ["2025-09-03", 2, "2025-09-15", 0],
    ["2025-09-03", 3, "2025-08-31", 2],
    ["2025-09-03", 1, "2025-09-08", 0],
    [null, 3, "2025-09-08", 0],
  ])("start %s, cycle %i: %s is week %i", (start, cycle, date, week) => {
    expect(cycleWeekOf(start, cycle, date)).toBe(week);
  });
});

describe("week tabs", () => {
  const days = [0, 1, 2, 3, 4];
  const roster = (from: string | null, to: string | null, cycle: number) => ({ effective_from: from, effective_to: to, cycle_weeks: cycle });

  it("mark today's week and date every week's school days from the reference Monday", () => {
    const tabs = weekTabs(roster("2025-09-03", null, 2), "2025-09-10", days);
    expect(tabs).toEqual([
      { week: 0, first: "2025-09-01", last: "2025-09-05", current: false },
      { week: 1, first: "2025-09-08", last: "2025-09-12", current: true },
    ]);
    expect(initialWeek(tabs)).toBe(1);
  });

  it("mark no week and open on week 0 for a roster starting later, dated from its start", () => {
    const tabs = weekTabs(roster("2026-03-04", null, 3), "2025-09-10", days);
    expect(tabs.map((t) => [t.week, t.first, t.current])).toEqual([
      [0, "2026-03-02", false],
      [1, "2026-03-09", false],
      [2, "2026-03-16", false],
    ]);
    expect(initialWeek(tabs)).toBe(0);
  });

  it("are none for one week and undated without a start", () => {
    expect(weekTabs(roster("2025-09-01", null, 1), "2025-09-10", days)).toEqual([]);
    expect(weekTabs(roster(null, null, 2), "2025-09-10", days).map((t) => [t.first, t.current])).toEqual([
      [null, false],
      [null, false],
    ]);
  });

  it("take the roster's days from the school hours and the cells, Monday to Friday without any", () => {
    expect(rosterDays([], [])).toEqual([0, 1, 2, 3, 4]);
    expect(rosterDays([0, 101, 205], [5])).toEqual([0, 1, 2, 5]);
  });
});

describe("bulk runs", () => {
  it("keep at most four calls in flight and count the failures once all have settled", async () => {
    let open = 0;
    let most = 0;
    const run = async (n: number) => {
      open += 1;
      most = Math.max(most, open);
      await new Promise((r) => setTimeout(r, n % 3));
      open -= 1;
      if (n % 5 === 1 || n % 5 === 3) throw new Error("refused");
    };
    const { failed } = await runLimited(Array.from({ length: 25 }, (_, i) => i), run);
    expect(most).toBe(4);
    expect(open).toBe(0);
    expect(failed).toBe(10);
  });

  it("answer at once for no items", async () => {
    expect(await runLimited([], async () => undefined)).toEqual({ failed: 0 });
  });
});

describe("optimistic writes", () => {
  const key = ["duty-rules", 1];
  it("show the change at once and keep it when the write succeeds", async () => {
    const qc = new QueryClient();
    qc.setQueryData(key, { n: 1 });
    let seen: unknown;
    await optimisticWrite<{ n: number }, null>(qc, key, () => ({ n: 2 }), async () => {
      seen = qc.getQueryData(key);
      return null;
    });
    expect(seen).toEqual({ n: 2 });
    expect(qc.getQueryData(key)).toEqual({ n: 2 });
  });

  it("restore the old value when the write fails, unless a later change replaced it", async () => {
    const qc = new QueryClient();
    qc.setQueryData(key, { n: 1 });
    await expect(optimisticWrite(qc, key, () => ({ n: 2 }), () => Promise.reject(new Error("no")))).rejects.toThrow("no");
    expect(qc.getQueryData(key)).toEqual({ n: 1 });
    await expect(
      optimisticWrite(qc, key, () => ({ n: 3 }), async () => {
        qc.setQueryData(key, { n: 4 });
        throw new Error("late");
      }),
    ).rejects.toThrow("late");
    expect(qc.getQueryData(key)).toEqual({ n: 4 });
  });
});

describe("the roster editor's small rules", () => {
  it("count what a shorter cycle deletes", () => {
    const cell = (week: number) => ({ id: week, duty_schedule_id: 1, week, teacher_id: 1, day: 0, duty_location_id: 1, time_slot_id: 1 });
    expect(shrinkLoss([cell(0), cell(1), cell(2), cell(2)], [{ week: 1, teacher_id: 1, day: 0 }], 1)).toEqual({ assignments: 3, locks: 1 });
    expect(shrinkLoss([cell(0)], [], 1)).toEqual({ assignments: 0, locks: 0 });
  });

  it("toggle a day for every teacher", () => {
    const some = toggleDay(new Set(["1:0"]), [1, 2], 0);
    expect([...some].sort()).toEqual(["1:0", "2:0"]);
    expect([...toggleDay(some, [1, 2], 0)]).toEqual([]);
  });

  it.each([
    ["5", 2, 8, 5],
    ["12", 2, 8, 8],
    ["0", 2, 8, 2],
    ["3.5", 0, 50, null],
    ["", 0, 50, null],
    ["abc", 0, 50, null],
  ])("read %j in %i..%i as %j", (text, min, max, value) => {
    expect(committedNumber(text, min, max)).toBe(value);
  });

  it("name sheets without the characters a sheet name refuses", () => {
    expect(rosterSheetName("1/2: Hafta [A]?*\\")).toBe("1 2  Hafta  A    ");
    expect(rosterSheetName("x".repeat(40))).toHaveLength(31);
    expect(rosterSheetName("")).toBe("Sheet");
  });
});

describe("the roster workbook", () => {
  it("has a sheet per week, the day names merged down their duties, and an empty row for a day without any", async () => {
    const { default: ExcelJS } = await import("exceljs");
    const { makeTexts } = await import("./texts");
    const t = makeTexts("tr").t;
    const { dutyRosterWorkbook } = await import("@/print/dutyWorkbook");
    const bytes = await dutyRosterWorkbook(
      {
        weeks: [
          { week: 0, name: "1. Hafta", label: "1. Hafta · 1–5 Eyl" },
          { week: 1, name: "2. Hafta", label: "2. Hafta · 8–12 Eyl" },
        ],
        days: [0, 1],
        duties: [
          { week: 0, day: 0, teacherCode: "ZB", locationCode: "KNT", order: 2 },
          { week: 0, day: 0, teacherCode: "AÇ", locationCode: "BHC", order: 0 },
          { week: 1, day: 1, teacherCode: "AÇ", locationCode: "KNT", order: 0 },
        ],
      },
      t,
    );
    const wb = new ExcelJS.Workbook();
    await wb.xlsx.load(bytes.buffer as ArrayBuffer);
    expect(wb.worksheets.map((w) => w.name)).toEqual(["1. Hafta", "2. Hafta"]);
    const ws = wb.worksheets[0];
    const rows = [1, 2, 3, 4, 5].map((r) => [1, 2, 3].map((c) => ws.getCell(r, c).value));
    expect(rows).toEqual([
      ["Nöbet Çizelgesi — 1. Hafta · 1–5 Eyl", "Nöbet Çizelgesi — 1. Hafta · 1–5 Eyl", "Nöbet Çizelgesi — 1. Hafta · 1–5 Eyl"],
      ["Gün", "Öğretmenler", "Nöbet Yerleri"],
      ["Pazartesi", "AÇ", "BHC"],
      ["Pazartesi", "ZB", "KNT"],
      ["Salı", null, null],
    ]);
    expect([3, 4, 5].map((r) => ws.getCell(r, 1).isMerged)).toEqual([true, true, false]);
    expect(ws.columns.map((c) => c.width)).toEqual([14, 30, 30]);
    expect([ws.getCell(1, 1).font?.size, ws.getRow(1).height]).toEqual([14, 22]);
    expect(ws.getCell(3, 1).fill).toMatchObject({ fgColor: { argb: "FFF7F7F7" } });
    expect(ws.getCell(5, 2).border?.top?.style).toBe("thin");
  });
});
