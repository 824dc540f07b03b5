// The editor's undo and redo: two bounded stacks of grid snapshots and one queue.
//
// Invariants:
// 1. Every operation (a change run through the history, an undo, a redo) waits for the one
//    before it, so a snapshot always shows the grid just before the change that follows it
//    and no two restores overlap. A failed operation does not stop the queue.
// 2. `run` pushes {snapshot before, label} and empties the redo stack; if the change fails,
//    exactly that entry is taken off again.
// 3. An undo moves the top undo entry H to the redo stack as {snapshot now, H.label} only
//    once the restore of H has succeeded; a refused restore leaves both stacks as they were,
//    except when rows it names are gone: then no entry can be trusted and both are emptied.
// 4. Neither stack holds more than LIMIT entries; the oldest goes first.
//
// The class knows nothing of React or of the native side: the editor passes in how to read
// and restore a snapshot, how to ask for confirmation and what to tell the user.
import { ApiError } from "@/lib/command";
import type { GridSnapshot } from "@/lib/api/scheduleGrid";

export const HISTORY_LIMIT = 50;

export type HistoryLabel =
  | "place"
  | "remove"
  | "lock"
  | "unlock"
  | "bulkRemove"
  | "solve"
  | "redistribute"
  | "fill"
  | "applyPartial"
  | "applyCompact"
  | "clearOffHours";

export type Direction = "undo" | "redo";

// Steps whose reversal moves many hours at once: asked before they are undone or redone.
export const CONFIRMED_LABELS: ReadonlySet<HistoryLabel> = new Set([
  "bulkRemove",
  "solve",
  "redistribute",
  "fill",
  "applyPartial",
  "applyCompact",
  "clearOffHours",
]);

export interface HistoryEntry {
  snapshot: GridSnapshot;
  label: HistoryLabel;
}

export interface Pair {
  classSubjectId: number;
  hour: number;
}

export interface HistoryDiff {
  removed: Pair[];
  added: Pair[];
  locksRemoved: number;
  locksAdded: number;
}

export interface PendingConfirm {
  direction: Direction;
  label: HistoryLabel;
  diff: HistoryDiff;
}

function pairs(flat: readonly number[]): Pair[] {
  const out: Pair[] = [];
  for (let i = 0; i + 1 < flat.length; i += 2) out.push({ classSubjectId: flat[i], hour: flat[i + 1] });
  return out;
}

const pairKey = (p: Pair) => `${p.classSubjectId}:${p.hour}`;

function lockKeys(s: GridSnapshot): Set<string> {
  const keys = new Set<string>();
  const add = (letter: string, flat: readonly number[]) => {
    for (const p of pairs(flat)) keys.add(`${letter}:${p.classSubjectId}:${p.hour}`);
  };
  add("c", s.class_locks);
  add("t", s.teacher_locks);
  add("r", s.classroom_locks);
  return keys;
}

const byHourThenLesson = (a: Pair, b: Pair) => a.hour - b.hour || a.classSubjectId - b.classSubjectId;

// From `now` to `target`: what leaves the grid, what comes back, and how many locks change.
export function diffSnapshots(now: GridSnapshot, target: GridSnapshot): HistoryDiff {
  const a = new Map(pairs(now.assignments).map((p) => [pairKey(p), p]));
  const b = new Map(pairs(target.assignments).map((p) => [pairKey(p), p]));
  const removed = [...a].filter(([k]) => !b.has(k)).map(([, p]) => p).sort(byHourThenLesson);
  const added = [...b].filter(([k]) => !a.has(k)).map(([, p]) => p).sort(byHourThenLesson);
  const la = lockKeys(now);
  const lb = lockKeys(target);
  const locksRemoved = [...la].filter((k) => !lb.has(k)).length;
  const locksAdded = [...lb].filter((k) => !la.has(k)).length;
  return { removed, added, locksRemoved, locksAdded };
}

export const isEmptyDiff = (d: HistoryDiff) =>
  d.removed.length === 0 && d.added.length === 0 && d.locksRemoved === 0 && d.locksAdded === 0;

function pushBounded(stack: HistoryEntry[], entry: HistoryEntry): HistoryEntry[] {
  const next = [...stack, entry];
  return next.length > HISTORY_LIMIT ? next.slice(next.length - HISTORY_LIMIT) : next;
}

export interface HistoryPorts {
  snapshot(): Promise<GridSnapshot>;
  restore(snapshot: GridSnapshot): Promise<unknown>;
  // Resolves true to go ahead; the history shows `pending` meanwhile.
  confirm(pending: PendingConfirm): Promise<boolean>;
  // After a restore: refresh what shows the grid, clear the selection, report and tell.
  applied(direction: Direction, label: HistoryLabel, diff: HistoryDiff): void;
  nothingToDo(): void;
  historyLost(): void;
  failed(error: unknown): void;
  disabled(): boolean;
}

export interface HistoryState {
  undo: readonly HistoryEntry[];
  redo: readonly HistoryEntry[];
  busy: boolean;
}

export class GridHistory {
  private undoStack: HistoryEntry[] = [];
  private redoStack: HistoryEntry[] = [];
  private queued = 0;
  private tail: Promise<unknown> = Promise.resolve();
  private listeners = new Set<() => void>();
  private state: HistoryState = { undo: [], redo: [], busy: false };

  constructor(private readonly ports: HistoryPorts) {}

  subscribe = (fn: () => void) => {
    this.listeners.add(fn);
    return () => void this.listeners.delete(fn);
  };

  getState = () => this.state;

  private publish() {
    this.state = { undo: this.undoStack, redo: this.redoStack, busy: this.queued > 0 };
    for (const fn of this.listeners) fn();
  }

  private enqueue<T>(work: () => Promise<T>): Promise<T> {
    this.queued += 1;
    this.publish();
    const result = this.tail.then(work);
    const settle = () => {
      this.queued -= 1;
      this.publish();
    };
    this.tail = result.then(settle, settle);
    return result;
  }

  clear() {
    this.undoStack = [];
    this.redoStack = [];
    this.publish();
  }

  // Performs `change` after a snapshot of the grid before it. A failed snapshot stops the
  // change; a failed change takes its entry off again. Either failure is passed on.
  run<T>(label: HistoryLabel, change: () => Promise<T>): Promise<T> {
    return this.enqueue(async () => {
      const snapshot = await this.ports.snapshot();
      const entry: HistoryEntry = { snapshot, label };
      this.undoStack = pushBounded(this.undoStack, entry);
      const redoBefore = this.redoStack;
      this.redoStack = [];
      this.publish();
      try {
        return await change();
      } catch (error) {
        this.undoStack = this.undoStack.filter((e) => e !== entry);
        this.redoStack = redoBefore;
        this.publish();
        throw error;
      }
    });
  }

  undo() {
    return this.step("undo");
  }

  redo() {
    return this.step("redo");
  }

  private step(direction: Direction): Promise<void> {
    if (this.ports.disabled()) return Promise.resolve();
    return this.enqueue(async () => {
      const from = () => (direction === "undo" ? this.undoStack : this.redoStack);
      const top = from().at(-1);
      if (!top) return;
      let current: GridSnapshot;
      try {
        current = await this.ports.snapshot();
      } catch (error) {
        this.ports.failed(error);
        return;
      }
      const diff = diffSnapshots(current, top.snapshot);
      const pop = () => {
        const rest = from().filter((e) => e !== top);
        if (direction === "undo") this.undoStack = rest;
        else this.redoStack = rest;
      };
      if (isEmptyDiff(diff)) {
        pop();
        this.publish();
        this.ports.nothingToDo();
        return;
      }
      if (CONFIRMED_LABELS.has(top.label) && !(await this.ports.confirm({ direction, label: top.label, diff }))) return;
      try {
        await this.ports.restore(top.snapshot);
      } catch (error) {
        if (error instanceof ApiError && (error.code === "FK_VIOLATION" || error.code === "NOT_FOUND")) {
          this.undoStack = [];
          this.redoStack = [];
          this.publish();
          this.ports.historyLost();
        } else {
          this.ports.failed(error);
        }
        return;
      }
      pop();
      const back: HistoryEntry = { snapshot: current, label: top.label };
      if (direction === "undo") this.redoStack = pushBounded(this.redoStack, back);
      else this.undoStack = pushBounded(this.undoStack, back);
      this.publish();
      this.ports.applied(direction, top.label, diff);
    });
  }
}
