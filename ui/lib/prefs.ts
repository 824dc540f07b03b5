// The interface's own preferences in the web view's local storage. School data never goes
// here. Every access is guarded: when the storage cannot be used, a read gives the value
// written earlier in this run (or the default) and a write is kept in memory only.

type Listener = () => void;

// Values whose write did not reach the storage; they win over it for the rest of the run.
const memory = new Map<string, string | null>();

function storage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

export function readRaw(key: string): string | null {
  if (memory.has(key)) return memory.get(key) ?? null;
  try {
    return storage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function writeRaw(key: string, value: string | null): void {
  try {
    const s = storage();
    if (!s) throw new Error("no storage");
    if (value === null) s.removeItem(key);
    else s.setItem(key, value);
    memory.delete(key);
  } catch {
    // storage full or disabled: the value of this run stays in memory
    memory.set(key, value);
  }
}

// Forgets what this run kept in memory (tests).
export function resetPrefsMemory(): void {
  memory.clear();
  timeLimitCache = undefined;
}

function listeners() {
  const set = new Set<Listener>();
  return {
    subscribe(fn: Listener) {
      set.add(fn);
      return () => void set.delete(fn);
    },
    notify() {
      for (const fn of [...set]) fn();
    },
  };
}

function choice<T extends string>(key: string, values: readonly T[], fallback: T) {
  return {
    key,
    read(): T {
      const v = readRaw(key);
      return (values as readonly string[]).includes(v ?? "") ? (v as T) : fallback;
    },
    write(value: T) {
      writeRaw(key, value);
    },
  };
}

function flag(key: string) {
  return {
    key,
    read(): boolean {
      return readRaw(key) === "1";
    },
    write(on: boolean) {
      writeRaw(key, on ? "1" : null);
    },
  };
}

export type Theme = "light" | "dark" | "system";
export const SHEET_ZOOM_STEPS = [0.4, 0.5, 0.67, 0.8, 0.9, 1, 1.1, 1.25, 1.5] as const;
export const TIME_LIMIT_MIN = 3;
export const TIME_LIMIT_MAX = 30;
export const TIME_LIMIT_DEFAULT = 5;

// The stored text is read as a whole number ("7.6" is 7), then held to 3..30.
export function parseTimeLimit(text: string | null): number {
  const n = text === null ? Number.NaN : Number.parseInt(text, 10);
  if (!Number.isFinite(n)) return TIME_LIMIT_DEFAULT;
  return Math.min(TIME_LIMIT_MAX, Math.max(TIME_LIMIT_MIN, n));
}

// A stored zoom outside 0.4..1.5 or not a number gives 1; inside, the nearest step.
export function parseSheetZoom(text: string | null): number {
  const n = text === null || text.trim() === "" ? Number.NaN : Number(text);
  if (!Number.isFinite(n) || n < 0.4 || n > 1.5) return 1;
  return SHEET_ZOOM_STEPS.reduce((best, s) => (Math.abs(s - n) < Math.abs(best - n) ? s : best), 1);
}

let timeLimitCache: number | undefined;
const timeLimitListeners = listeners();
const whatsNewListeners = listeners();

const TEMPLATES_KEY = "print-templates-v3";
const RETIRED_TEMPLATES_KEY = "print-templates-v2";

function parseObject(text: string | null): Record<string, unknown> | null {
  if (text === null) return null;
  try {
    const v: unknown = JSON.parse(text);
    return v && typeof v === "object" && !Array.isArray(v) ? (v as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

export const prefs = {
  lang: {
    key: "lang",
    read(): "tr" | "en" | null {
      const v = readRaw("lang");
      return v === "tr" || v === "en" ? v : null;
    },
    write(lang: "tr" | "en") {
      writeRaw("lang", lang);
    },
  },
  theme: choice<Theme>("theme", ["light", "dark", "system"], "system"),
  whatsNewSeen: {
    key: "whats-new-seen",
    read(): string | null {
      return readRaw("whats-new-seen");
    },
    write(id: string) {
      writeRaw("whats-new-seen", id);
      whatsNewListeners.notify();
    },
    subscribe: whatsNewListeners.subscribe,
  },
  lowCoreWarned: flag("low-core-warned"),
  bridgeConsent: flag("bridge-consent"),
  bridgeAutoUpload: {
    key: "bridge-auto-upload",
    read(): boolean {
      return readRaw("bridge-auto-upload") === "1";
    },
    write(on: boolean) {
      writeRaw("bridge-auto-upload", on ? "1" : "0");
    },
  },
  solverTimeLimitMin: {
    key: "solver-time-limit-min",
    read(): number {
      if (timeLimitCache === undefined) timeLimitCache = parseTimeLimit(readRaw("solver-time-limit-min"));
      return timeLimitCache;
    },
    write(minutes: number) {
      const v = parseTimeLimit(String(Math.trunc(minutes)));
      timeLimitCache = v;
      writeRaw("solver-time-limit-min", String(v));
      timeLimitListeners.notify();
    },
    subscribe: timeLimitListeners.subscribe,
  },
  lessonReadinessOpen: {
    key: "lesson-readiness-open",
    read(): boolean {
      return readRaw("lesson-readiness-open") === "1";
    },
    write(open: boolean) {
      writeRaw("lesson-readiness-open", open ? "1" : "0");
    },
  },
  lessonReadinessBlockersSeen: flag("lesson-readiness-blockers-seen"),
  puantajView: choice<"hours" | "code">("puantaj-view", ["hours", "code"], "code"),
  scheduleAllView: choice<"sheet" | "cards">("schedule-all-view", ["sheet", "cards"], "sheet"),
  sheetZoom: {
    key: "sheet-zoom",
    read(): number {
      return parseSheetZoom(readRaw("sheet-zoom"));
    },
    write(zoom: number) {
      writeRaw("sheet-zoom", String(parseSheetZoom(String(zoom))));
    },
  },
  // Saved print templates by "language:kind:entity". The older store had no language in its
  // keys; everything in it was made in Turkish, so it moves under "tr:" on first read.
  printTemplates: {
    key: TEMPLATES_KEY,
    read(): Record<string, unknown> {
      const current = parseObject(readRaw(TEMPLATES_KEY));
      if (current) return current;
      if (readRaw(TEMPLATES_KEY) === null) {
        const old = parseObject(readRaw(RETIRED_TEMPLATES_KEY));
        if (old) {
          const moved = Object.fromEntries(Object.entries(old).map(([k, v]) => [`tr:${k}`, v]));
          writeRaw(TEMPLATES_KEY, JSON.stringify(moved));
          writeRaw(RETIRED_TEMPLATES_KEY, null);
          return moved;
        }
      }
      return {};
    },
    write(templates: Record<string, unknown>) {
      writeRaw(TEMPLATES_KEY, JSON.stringify(templates));
    },
  },
};
