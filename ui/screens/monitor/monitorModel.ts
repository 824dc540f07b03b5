// What the staff-room board shows for one moment: the current period, where each teacher
// is (in class, free, not started, finished, no lessons today, absent), today's
// substitutes and today's duties. Pure: the clock, the timetable's teacher pages, the
// period times, the substitution day and the roster's cells come in as values.
import type { AbsenceReason, SubstitutionDay } from "@/lib/api/substitutions";
import { dutyAbsenceOf, type DutyAbsence } from "@/screens/days/substitutionModel";
import type { SchoolPeriodTime } from "@/lib/api/schoolHours";
import { dutyWeekOf } from "@/lib/dutyWeek";
import { dayOf, periodOf } from "@/lib/hours";
import type { PrintEntity } from "@/print/printData";

// Minutes since midnight of "H:MM" / "HH:MM"; null for anything that is no clock time.
export function clockMinutes(text: string | null | undefined): number | null {
  const m = /^(\d{1,2}):(\d{2})$/.exec(text ?? "");
  if (!m) return null;
  const [h, min] = [Number(m[1]), Number(m[2])];
  return h > 23 || min > 59 ? null : h * 60 + min;
}

export const minutesOf = (now: Date) => now.getHours() * 60 + now.getMinutes();

export interface PeriodSpan {
  period: number;
  start: number | null;
  end: number | null;
  startText: string | null;
  endText: string | null;
}

export function periodSpans(times: readonly SchoolPeriodTime[]): PeriodSpan[] {
  return times.map((t) => ({
    period: t.period,
    start: clockMinutes(t.start_time),
    end: clockMinutes(t.end_time),
    startText: clockMinutes(t.start_time) === null ? null : t.start_time,
    endText: clockMinutes(t.end_time) === null ? null : t.end_time,
  }));
}

// The first period, in list order, that has begun and not yet ended.
export function currentPeriod(spans: readonly PeriodSpan[], now: number): PeriodSpan | null {
  return spans.find((s) => s.start !== null && s.end !== null && s.start <= now && now < s.end) ?? null;
}

export interface InClassEntry {
  code: string;
  classLabel: string;
  subject: string;
  substitute: boolean;
}

export interface Board {
  inClass: InClassEntry[];
  free: string[];
  notStarted: string[];
  finished: string[];
  noLessons: string[];
  absent: { code: string; reason: AbsenceReason }[];
}

interface TodayLesson {
  period: number;
  classLabel: string;
  subject: string;
}

function lessonsOn(page: PrintEntity, weekday: number): TodayLesson[] {
  const out: TodayLesson[] = [];
  for (const [key, cell] of Object.entries(page.cells)) {
    const hour = Number(key);
    if (cell.kind !== "assigned" || !Number.isInteger(hour) || dayOf(hour) !== weekday) continue;
    const classLabel = cell.group_name ? `${cell.class_name} · ${cell.group_name}` : cell.class_name;
    out.push({ period: periodOf(hour), classLabel, subject: cell.subject_code });
  }
  return out.sort((a, b) => a.period - b.period);
}

// One of a teacher's absences today: its reason and the (0-based) periods it takes, none
// for the whole day.
export interface TodayAbsence {
  reason: AbsenceReason;
  from: number | null;
  to: number | null;
}

// Whether an absence keeps the teacher away at the moment: one for the whole day always;
// one of some periods from the start of its first period to the end of its last (the
// breaks between them too), and in any of its periods under way. Before and after those
// periods the teacher is in school like any other.
function awayNow(absence: TodayAbsence, byPeriod: ReadonlyMap<number, PeriodSpan>, current: PeriodSpan | null, now: number): boolean {
  const { from, to } = absence;
  if (from === null || to === null) return true;
  if (current && from <= current.period && current.period <= to) return true;
  const start = byPeriod.get(from)?.start ?? null;
  const end = byPeriod.get(to)?.end ?? null;
  return start !== null && end !== null && start <= now && now < end;
}

export interface BoardInput {
  pages: readonly PrintEntity[];
  spans: readonly PeriodSpan[];
  weekday: number;
  now: number;
  // Today's absences by teacher code, in the day's order.
  absentCodes: ReadonlyMap<string, readonly TodayAbsence[]>;
  // The periods each teacher covers today as substitute, by code: they belong to the
  // teacher's day as much as the own lessons do.
  coveredPeriods?: ReadonlyMap<string, readonly number[]>;
}

export function buildBoard({ pages, spans, weekday, now, absentCodes, coveredPeriods }: BoardInput): Board {
  const board: Board = { inClass: [], free: [], notStarted: [], finished: [], noLessons: [], absent: [] };
  const byPeriod = new Map(spans.map((s) => [s.period, s]));
  const current = currentPeriod(spans, now);
  for (const page of pages) {
    const away = absentCodes.get(page.code)?.find((a) => awayNow(a, byPeriod, current, now));
    if (away !== undefined) {
      board.absent.push({ code: page.code, reason: away.reason });
      continue;
    }
    const lessons = lessonsOn(page, weekday);
    const periods = [...lessons.map((l) => l.period), ...(coveredPeriods?.get(page.code) ?? [])];
    if (periods.length === 0) {
      board.noLessons.push(page.code);
      continue;
    }
    const start = byPeriod.get(Math.min(...periods))?.start ?? null;
    const end = byPeriod.get(Math.max(...periods))?.end ?? null;
    // Without both ends of the teacher's day the board cannot say where the teacher is.
    if (start === null || end === null) continue;
    if (now < start) board.notStarted.push(page.code);
    else if (now >= end) board.finished.push(page.code);
    else {
      const lesson = current ? lessons.find((l) => l.period === current.period) : undefined;
      if (lesson) board.inClass.push({ code: page.code, classLabel: lesson.classLabel, subject: lesson.subject, substitute: false });
      else board.free.push(page.code);
    }
  }
  return board;
}

// Today's absences by teacher code: absences of deleted teachers name nobody on the board.
export function absentCodesOf(day: SubstitutionDay | undefined, codeById: ReadonlyMap<number, string>): Map<string, TodayAbsence[]> {
  const out = new Map<string, TodayAbsence[]>();
  for (const a of day?.absences ?? []) {
    const code = a.teacher_id === null ? undefined : codeById.get(a.teacher_id);
    if (code === undefined) continue;
    out.set(code, [...(out.get(code) ?? []), { reason: a.reason, from: a.from_period, to: a.to_period }]);
  }
  return out;
}

// Today's rows that a substitute covers, with the substitute's code: the day already
// leaves out a substitute who is away at the block.
function coveringRows(day: SubstitutionDay | undefined, codeById: ReadonlyMap<number, string>) {
  const out: { code: string; row: SubstitutionDay["rows"][number] }[] = [];
  for (const row of day?.rows ?? []) {
    if (row.stale || row.status !== "assigned" || row.substitute_teacher_id === null) continue;
    const code = codeById.get(row.substitute_teacher_id);
    if (code !== undefined) out.push({ code, row });
  }
  return out;
}

// The periods each substitute covers today, by code.
export function coveredPeriodsOf(day: SubstitutionDay | undefined, codeById: ReadonlyMap<number, string>): Map<string, number[]> {
  const out = new Map<string, number[]>();
  for (const { code, row } of coveringRows(day, codeById)) {
    const first = periodOf(row.hour);
    const list = out.get(code) ?? [];
    for (let p = first; p < first + Math.max(row.hours, 1); p++) list.push(p);
    out.set(code, list);
  }
  return out;
}

// The board with today's substitutes placed: a substitute is in class only while a lesson
// covered is in progress (the current period lies in its block), listed after the board's
// own entries unless already in class, and is then in none of the other cards. Between
// and around the lessons covered, the board's day (own lessons and covered periods)
// places the substitute.
export function withSubstitutes(
  board: Board,
  day: SubstitutionDay | undefined,
  codeById: ReadonlyMap<number, string>,
  current: number | null,
): Board {
  if (current === null) return board;
  const covering = new Map<string, InClassEntry>();
  for (const { code, row } of coveringRows(day, codeById)) {
    const first = periodOf(row.hour);
    if (current < first || current >= first + Math.max(row.hours, 1)) continue;
    if (covering.has(code)) continue;
    covering.set(code, { code, classLabel: row.class_label, subject: row.subject_label, substitute: true });
  }
  const inClass = new Set(board.inClass.map((e) => e.code));
  const added = [...covering.values()].filter((e) => !inClass.has(e.code));
  const elsewhere = (codes: string[]) => codes.filter((c) => !covering.has(c));
  return {
    ...board,
    inClass: [...board.inClass, ...added],
    free: elsewhere(board.free),
    notStarted: elsewhere(board.notStarted),
    finished: elsewhere(board.finished),
    noLessons: elsewhere(board.noLessons),
  };
}

// True when some period of today's school hours has no valid start or end time.
export function missingTimes(schoolHours: readonly number[], spans: readonly PeriodSpan[], weekday: number): boolean {
  const byPeriod = new Map(spans.map((s) => [s.period, s]));
  return schoolHours
    .filter((h) => dayOf(h) === weekday)
    .some((h) => {
      const s = byPeriod.get(periodOf(h));
      return !s || s.start === null || s.end === null;
    });
}

export interface DutyCell {
  week: number;
  teacher_id: number;
  day: number;
  duty_location_id: number;
  time_slot_id: number;
}

export interface DutyLine {
  teacher: string;
  location: string;
  slot: string;
  // Set when the teacher is absent today: nobody covers the place.
  absence?: DutyAbsence;
}

export interface DutyInput {
  date: string;
  weekday: number;
  roster: { effective_from: string | null; cycle_weeks: number | null } | null;
  cells: readonly DutyCell[];
  teachers: readonly { id: number; code: string }[];
  locations: readonly { id: number; code: string }[];
  slots: readonly { id: number; name: string }[];
  day?: SubstitutionDay;
}

const withAbsence = (absence: DutyAbsence | undefined) => (absence ? { absence } : {});

// Today's cells of the roster's week, in teacher list order, then location list order.
export function todayDuties({ date, weekday, roster, cells, teachers, locations, slots, day }: DutyInput): DutyLine[] {
  if (!roster) return [];
  const week = dutyWeekOf(date, roster.effective_from, roster.cycle_weeks);
  const teacherAt = new Map(teachers.map((t, i) => [t.id, i]));
  const locationAt = new Map(locations.map((l, i) => [l.id, i]));
  const last = Number.MAX_SAFE_INTEGER;
  return cells
    .filter((c) => c.week === week && c.day === weekday)
    .sort(
      (a, b) =>
        (teacherAt.get(a.teacher_id) ?? last) - (teacherAt.get(b.teacher_id) ?? last) ||
        (locationAt.get(a.duty_location_id) ?? last) - (locationAt.get(b.duty_location_id) ?? last),
    )
    .map((c) => ({
      teacher: teachers[teacherAt.get(c.teacher_id) ?? -1]?.code ?? "?",
      location: locations[locationAt.get(c.duty_location_id) ?? -1]?.code ?? "?",
      slot: slots.find((s) => s.id === c.time_slot_id)?.name ?? "",
      ...withAbsence(dutyAbsenceOf(day, c.teacher_id)),
    }));
}
