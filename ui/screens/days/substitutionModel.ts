// What the substitution desk derives from a day: period labels, the counter, and which
// rows and actions it offers.
import type { TFunction } from "i18next";
import type { StoredSubstitution, SubstitutionDay, SubstitutionDayRow, TeacherAbsence } from "@/lib/api/substitutions";
import { periodOf } from "@/lib/hours";
import { datesBetween } from "@/lib/schoolDays";

// The 1-based periods of a block: one, or the first and last.
export function periodSpan(row: Pick<SubstitutionDayRow, "hour" | "hours">): { n: number } | { from: number; to: number } {
  const p = periodOf(row.hour) + 1;
  return row.hours <= 1 ? { n: p } : { from: p, to: p + row.hours - 1 };
}

// The periods of a block as the cards and dialogs write them: "5. ders", or "5-6. ders".
export function periodsText(t: TFunction, row: Pick<SubstitutionDayRow, "hour" | "hours">): string {
  const span = periodSpan(row);
  return "n" in span ? t("pages.substitutions.period", span) : t("pages.substitutions.periodRange", span);
}

// The same of an absence's (0-based, both included) periods.
export const absencePeriodsText = (t: TFunction, from: number, to: number) => periodsText(t, { hour: from, hours: to - from + 1 });

export function dayCounter(rows: readonly SubstitutionDayRow[]): { assigned: number; total: number } {
  const live = rows.filter((r) => !r.stale);
  return { assigned: live.filter((r) => r.status !== "pending").length, total: live.length };
}

export function liveRows(day: SubstitutionDay) {
  return day.rows.filter((r) => !r.stale);
}

// Offered only where the server fills: a day that is not frozen, no holiday, with a timetable
// in force (without one, the day's stored rows remain, but nothing can be filled) and rows.
export const canFill = (day: SubstitutionDay) => !day.frozen && !day.holiday && day.schedule_id !== null && liveRows(day).length > 0;

// Why the stored decisions of a day that is not frozen can only be shown as records, with
// no action: without a timetable in force (the new school year cleared the timetables but
// keeps the substitution records), or on a holiday (marked in the calendar after they were
// taken), nobody is worked out as a substitute, so a decision taken back could not be put
// back. Null when they can be changed.
export type RecordsOnlyReason = "noTimetable" | "holiday";

export function recordsOnlyReason(day: SubstitutionDay): RecordsOnlyReason | null {
  if (day.frozen || day.rows.length === 0) return null;
  if (day.schedule_id === null) return "noTimetable";
  return day.holiday ? "holiday" : null;
}

export const recordsOnly = (day: SubstitutionDay) => recordsOnlyReason(day) !== null;

// Loaded, nothing to show, and no timetable in force on the date.
export const noTimetable = (day: SubstitutionDay) =>
  day.schedule_id === null && !day.frozen && !day.holiday && day.rows.length === 0;

export const BADGE_KEYS = ["duty", "same_class", "same_subject", "same_group", "free_day", "soft_blocked"] as const;

// How a teacher with a duty on the day is absent: for the whole day, or only for some
// periods (then the duty may fall outside them). None when the teacher is not absent.
export type DutyAbsence = "day" | "periods";

export function dutyAbsenceOf(day: SubstitutionDay | undefined, teacherId: number): DutyAbsence | undefined {
  const own = (day?.absences ?? []).filter((a) => a.teacher_id === teacherId);
  if (own.length === 0) return undefined;
  return own.some((a) => a.from_period === null || a.to_period === null) ? "day" : "periods";
}

// The days and (0-based) periods an absence takes; no periods: the whole of each day.
// (`reaches` below tells whether a stored slot lies in them.) A stored absence has its id.
export interface AbsenceReach {
  dates: ReadonlySet<string>;
  periods: { from: number; to: number } | null;
  id?: number;
}

const reaches = (reach: AbsenceReach, slot: StoredSubstitution) => {
  if (!reach.dates.has(slot.date)) return false;
  if (!reach.periods) return true;
  const first = periodOf(slot.hour);
  const last = first + Math.max(slot.hours, 1) - 1;
  return first <= reach.periods.to && last >= reach.periods.from;
};

// Whether another stored absence of the substitute already took the slot from him: it
// reaches the block without saying that he gave it. One that says he gave it leaves him
// the lesson, which the absence being recorded can still take.
const takenByOther = (others: readonly AbsenceReach[], slot: StoredSubstitution) =>
  others.some((o) => reaches(o, slot) && !(o.id !== undefined && slot.said_given_by.includes(o.id)));

// The lessons the teacher covers as substitute in what a new or changed absence takes,
// counted apart as the absence leaves them: one of a day before `today` can no longer be
// given to anyone, so it goes uncovered that day and unpaid unless it is `over` (said
// given), whatever the stored absence said of it, since its days past read as the user
// says now; one of today or later that the stored absence did not take yet waits for a new
// substitute. Not counted either: a lesson that another stored absence of the teacher
// already took (`others`), and one of today that is `over` when the absence is recorded,
// which keeps its substitute.
export interface LostSubstitutions {
  past: number;
  coming: number;
}

export function substitutionsLost(
  slots: readonly StoredSubstitution[],
  teacherId: number,
  next: AbsenceReach,
  before: AbsenceReach | null,
  today: string,
  { others = [], over = () => false }: { others?: readonly AbsenceReach[]; over?(slot: StoredSubstitution): boolean } = {},
): LostSubstitutions {
  const lost = slots.filter(
    (s) =>
      s.status === "assigned" &&
      s.substitute_teacher_id === teacherId &&
      reaches(next, s) &&
      !(s.date >= today && before && reaches(before, s)) &&
      !takenByOther(others, s) &&
      !over(s),
  );
  const past = lost.filter((s) => s.date < today).length;
  return { past, coming: lost.length - past };
}

// The lessons of days before `today` that the teacher covers as substitute in what the
// absence takes, and no other absence of his took from him: whether he gave them is for the
// user to say, in date and hour order.
export function blocksToConfirm(
  slots: readonly StoredSubstitution[],
  teacherId: number,
  next: AbsenceReach,
  others: readonly AbsenceReach[],
  today: string,
): StoredSubstitution[] {
  return slots
    .filter((s) => s.status === "assigned" && s.substitute_teacher_id === teacherId && s.date < today && reaches(next, s) && !takenByOther(others, s))
    .sort((a, b) => (a.date === b.date ? a.hour - b.hour : a.date < b.date ? -1 : 1));
}

// The days and periods a stored absence takes.
export function reachOf(absence: Pick<TeacherAbsence, "id" | "start_date" | "end_date" | "from_period" | "to_period">): AbsenceReach {
  return {
    id: absence.id,
    dates: new Set(datesBetween(absence.start_date, absence.end_date)),
    periods: absence.from_period !== null && absence.to_period !== null ? { from: absence.from_period, to: absence.to_period } : null,
  };
}
