import { describe, expect, it } from "vitest";
import { ApiError } from "@/lib/command";
import type { GridSnapshot } from "@/lib/api/scheduleGrid";
import { makeNames } from "@/screens/schedules/editor/names";
import { diffSnapshots, GridHistory, HISTORY_LIMIT, type HistoryPorts, type PendingConfirm } from "@/screens/schedules/editor/history/gridHistory";
import { changeText, confirmLines } from "@/screens/schedules/editor/history/historyTexts";
import { makeTexts } from "./texts";

const snap = (assignments: number[] = [], class_locks: number[] = []): GridSnapshot => ({
  assignments,
  class_locks,
  teacher_locks: [],
  classroom_locks: [],
  status: "draft",
});

// A grid held in memory, changed by the steps and restored by the history as the native
// side would; every port call is recorded.
function fixture(options: { confirm?: boolean; restoreError?: unknown } = {}) {
  let grid = snap();
  const told: string[] = [];
  const asked: PendingConfirm[] = [];
  const ports: HistoryPorts = {
    snapshot: async () => structuredClone(grid),
    restore: async (s) => {
      if (options.restoreError) throw options.restoreError;
      grid = structuredClone(s);
    },
    confirm: async (p) => {
      asked.push(p);
      return options.confirm ?? true;
    },
    applied: (direction, label) => told.push(`${direction}:${label}`),
    nothingToDo: () => told.push("nothing"),
    historyLost: () => told.push("lost"),
    failed: () => told.push("failed"),
    disabled: () => false,
  };
  const history = new GridHistory(ports);
  const place = (cs: number, hour: number) =>
    history.run("place", async () => {
      grid = { ...grid, assignments: [...grid.assignments, cs, hour] };
    });
  return { history, told, asked, place, grid: () => grid, setGrid: (g: GridSnapshot) => (grid = g) };
}

describe("the undo and redo history", () => {
  it("keeps only the last fifty of fifty-one steps", async () => {
    const f = fixture();
    for (let i = 0; i < HISTORY_LIMIT + 1; i++) await f.place(1, i);
    expect(f.history.getState().undo).toHaveLength(HISTORY_LIMIT);
    for (let i = 0; i < HISTORY_LIMIT + 1; i++) await f.history.undo();
    // The first placement is no longer undoable: it stays.
    expect(f.grid().assignments).toEqual([1, 0]);
    expect(f.history.getState().redo).toHaveLength(HISTORY_LIMIT);
  });

  it("restores the grid exactly, locks included, both ways", async () => {
    const f = fixture();
    await f.place(1, 0);
    await f.history.run("lock", async () => void f.setGrid({ ...f.grid(), class_locks: [5, 0] }));
    const after = structuredClone(f.grid());
    await f.history.undo();
    expect(f.grid()).toEqual(snap([1, 0]));
    await f.history.undo();
    expect(f.grid()).toEqual(snap());
    await f.history.redo();
    await f.history.redo();
    expect(f.grid()).toEqual(after);
    expect(f.told).toEqual(["undo:lock", "undo:place", "redo:place", "redo:lock"]);
  });

  it("drops the entry of a failed change and keeps what could still be redone", async () => {
    const f = fixture();
    await f.place(1, 0);
    await f.history.undo();
    await expect(f.history.run("place", async () => Promise.reject(new Error("refused")))).rejects.toThrow("refused");
    expect(f.history.getState().undo).toHaveLength(0);
    expect(f.history.getState().redo).toHaveLength(1);
  });

  it("empties the redo stack on a new change after an undo", async () => {
    const f = fixture();
    await f.place(1, 0);
    await f.history.undo();
    await f.place(2, 1);
    expect(f.history.getState().redo).toHaveLength(0);
  });

  it("drops an entry whose grid is already there, saying so", async () => {
    const f = fixture();
    await f.place(1, 0);
    f.setGrid(snap()); // another window undid it already
    await f.history.undo();
    expect(f.told).toEqual(["nothing"]);
    expect(f.history.getState().undo).toHaveLength(0);
    expect(f.history.getState().redo).toHaveLength(0);
  });

  it("asks before reversing a large step, and a no leaves everything as it was", async () => {
    const f = fixture({ confirm: false });
    await f.history.run("solve", async () => void f.setGrid(snap([1, 0, 2, 1])));
    await f.history.undo();
    expect(f.asked.map((p) => [p.direction, p.label, p.diff.removed.length])).toEqual([["undo", "solve", 2]]);
    expect(f.grid().assignments).toEqual([1, 0, 2, 1]);
    expect(f.history.getState().undo).toHaveLength(1);
  });

  it.each([
    ["FK_VIOLATION", "lost", 0],
    ["NOT_FOUND", "lost", 0],
    ["HOUR_NOT_IN_SCHOOL_HOURS", "failed", 1],
  ])("a restore refused with %s", async (code, said, left) => {
    const f = fixture({ restoreError: new ApiError("restore_schedule_grid", { error_code: code }) });
    await f.place(1, 0);
    await f.history.undo();
    expect(f.told).toEqual([said]);
    expect(f.history.getState().undo).toHaveLength(left);
  });

  it("runs one operation at a time, so each snapshot shows the grid before its own change", async () => {
    const f = fixture();
    let release!: () => void;
    const slow = f.history.run("place", () => new Promise<void>((r) => (release = () => {
      f.setGrid(snap([1, 0]));
      r();
    })));
    const second = f.place(2, 1);
    await new Promise((r) => setTimeout(r, 0));
    expect(f.history.getState().busy).toBe(true);
    release();
    await Promise.all([slow, second]);
    expect(f.history.getState().undo.map((e) => e.snapshot.assignments)).toEqual([[], [1, 0]]);
    expect(f.history.getState().busy).toBe(false);
  });
});

describe("the words of a history step", () => {
  const t = makeTexts("tr").t;
  const names = makeNames({
    classes: [
      { id: 1, name: "9-A", hours: [], sort_order: null },
      { id: 2, name: "10-A", hours: [], sort_order: null },
      { id: 3, name: "9-B", hours: [], sort_order: null },
    ],
    teachers: [],
    classrooms: [],
    subjects: [{ id: 7, name: "Matematik", code: "MAT", weekly_hours: 4, pattern: [], group_name: null, sort_order: null }],
    classSubjects: [1, 2, 3].map((c) => ({ id: 10 + c, class_id: c, subject_id: 7, group_id: null, parallel_link_id: null, weekly_hours: null, pattern: null })),
  });

  it.each([
    ["one removed", snap([11, 2]), snap(), "9-A · Pzt 3 · Matematik kaldırıldı"],
    ["one put back", snap(), snap([11, 102]), "9-A · Sal 3 · Matematik geri kondu"],
    ["a shared lesson put back", snap(), snap([12, 0, 11, 0, 13, 0]), "Pzt 1 · Matematik (9-A, 9-B, 10-A) geri kondu"],
    ["a lesson not known", snap([99, 0]), snap(), "#99 · Pzt 1 · ? kaldırıldı"],
    ["locks only", snap([], [1, 0, 1, 1]), snap(), "2 hücrenin kilidi açıldı"],
    ["locks both ways", snap([], [1, 0]), snap([], [2, 0]), "1 kilit açıldı, 1 hücre kilitlendi"],
    ["several hours", snap([11, 0, 11, 1]), snap(), "2 ders saati kaldırıldı"],
    ["both ways", snap([11, 0]), snap([11, 5]), "1 ders saati kaldırıldı, 1 geri kondu"],
  ])("%s", (_, now, target, text) => {
    expect(changeText(diffSnapshots(now, target), names, t)).toBe(text);
  });

  it.each([
    ["one lock opened", snap([], [1, 0]), snap(), "1 cell unlocked"],
    ["two locks opened", snap([], [1, 0, 1, 1]), snap(), "2 cells unlocked"],
    ["one lock set", snap(), snap([], [1, 0]), "1 cell locked"],
  ])("in English, %s", (_, now, target, text) => {
    expect(changeText(diffSnapshots(now, target), names, makeTexts("en").t)).toBe(text);
  });

  it("counts one lesson hour in the singular in English", () => {
    const lines = confirmLines(diffSnapshots(snap([11, 0]), snap([11, 1, 11, 2, 11, 3, 11, 4, 11, 5, 11, 6])), names, makeTexts("en").t);
    expect(lines.slice(0, 2)).toEqual(["To take out: 1 lesson hour", "To put in: 6 lesson hours"]);
  });

  it("lists at most five lines and the rest as a count when more than six hours change", () => {
    const many = snap([11, 0, 11, 1, 11, 2, 11, 3, 11, 4, 11, 5, 11, 6]);
    const lines = confirmLines(diffSnapshots(many, snap([], [1, 0])), names, t);
    expect(lines[0]).toBe("Yerinden alınacak: 7 ders saati");
    expect(lines.slice(1, 6)).toHaveLength(5);
    expect(lines[1]).toBe("− 9-A · Pzt 1 · Matematik");
    expect(lines.slice(6)).toEqual(["… ve 2 daha", "Geri gelecek kilit: 1"]);
    const few = confirmLines(diffSnapshots(snap([11, 0]), snap([12, 0])), names, t);
    expect(few).toEqual(["− 9-A · Pzt 1 · Matematik", "+ 10-A · Pzt 1 · Matematik"]);
  });
});
