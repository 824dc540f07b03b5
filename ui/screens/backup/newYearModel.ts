// The rules of the new-school-year dialog: which timesheet months are still to lock, and
// which groups a choice deletes (a group goes with every group that cannot stay without it).
import { addDays, mustBeDay } from "@/lib/schoolDays";

export const NEW_YEAR_OPTIONS = [
  "subjects",
  "classes",
  "teachers",
  "classrooms",
  "duty_locations",
  "teacher_links",
  "classroom_links",
  "lessons",
  "schedules",
  "duty_schedules",
] as const;

export type NewYearOption = (typeof NEW_YEAR_OPTIONS)[number];
export type NewYearOptions = Record<NewYearOption, boolean>;
export type NewYearCounts = Record<NewYearOption, number>;
export type Preset = "schedules" | "assignments" | "all" | "custom";

export const PRESETS: Preset[] = ["schedules", "assignments", "all", "custom"];

export function selectionOf(...chosen: NewYearOption[]): NewYearOptions {
  return Object.fromEntries(NEW_YEAR_OPTIONS.map((o) => [o, chosen.includes(o)])) as NewYearOptions;
}

const PRESET_SELECTION: Record<Exclude<Preset, "custom">, NewYearOptions> = {
  schedules: selectionOf("schedules", "duty_schedules"),
  assignments: selectionOf("teacher_links", "classroom_links", "schedules", "duty_schedules"),
  all: selectionOf(...NEW_YEAR_OPTIONS),
};

export const INITIAL_CUSTOM = selectionOf("schedules", "duty_schedules");

// What the native side would clear besides, in the order its rules pull groups in.
export function withDependencies(s: NewYearOptions): NewYearOptions {
  const out = { ...s };
  out.lessons = out.lessons || out.subjects || out.classes;
  out.teacher_links = out.teacher_links || out.lessons || out.teachers;
  out.classroom_links = out.classroom_links || out.lessons || out.classrooms;
  out.schedules = out.schedules || out.teacher_links || out.teachers;
  out.duty_schedules = out.duty_schedules || out.teachers || out.duty_locations;
  return out;
}

export function effectiveSelection(preset: Preset, custom: NewYearOptions): NewYearOptions {
  return preset === "custom" ? withDependencies(custom) : PRESET_SELECTION[preset];
}

// An option that the other checked options select anyway: shown checked, not changeable.
export function forcedOption(custom: NewYearOptions, option: NewYearOption): boolean {
  return withDependencies({ ...custom, [option]: false })[option];
}

export const anySelected = (s: NewYearOptions) => NEW_YEAR_OPTIONS.some((o) => s[o]);

export interface Dated {
  effective_from: string | null;
  effective_to: string | null;
}

const pad = (n: number) => String(n).padStart(2, "0");

function monthsFrom(first: string, last: string): string[] {
  const out: string[] = [];
  let [y, m] = [Number(first.slice(0, 4)), Number(first.slice(5, 7))];
  for (let guard = 0; `${String(y).padStart(4, "0")}-${pad(m)}` <= last && guard < 1200; guard += 1) {
    out.push(`${String(y).padStart(4, "0")}-${pad(m)}`);
    [y, m] = m === 12 ? [y + 1, 1] : [y, m + 1];
  }
  return out;
}

// The months in which some timetable or duty roster was in force up to today, less the
// locked ones, sorted. An entry's end is its own end or the day before the next start of
// its own list, whichever comes first.
export function unlockedMonths(lists: readonly (readonly Dated[])[], locked: readonly string[], today: string): string[] {
  mustBeDay(today);
  const months = new Set<string>();
  const current = today.slice(0, 7);
  for (const list of lists) {
    const starts = list.map((e) => e.effective_from).filter((s): s is string => s !== null);
    for (const entry of list) {
      const start = entry.effective_from;
      if (start === null || start > today) continue;
      const next = starts.filter((s) => s > start).sort()[0];
      let end = entry.effective_to;
      if (next !== undefined) {
        const before = addDays(next, -1);
        end = end === null || before < end ? before : end;
      }
      const last = end !== null && end < today ? end.slice(0, 7) : current;
      for (const m of monthsFrom(start.slice(0, 7), last)) months.add(m);
    }
  }
  const lockedSet = new Set(locked);
  return [...months].filter((m) => !lockedSet.has(m)).sort();
}
