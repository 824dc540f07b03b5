// Substitution days and their rows for the tests of the screens that read them: a pending
// one-hour block of Ali's mathematics in 9-A on Monday 16 March 2026, changed as a case needs.
import type { SubstitutionDay, SubstitutionDayAbsence, SubstitutionDayRow } from "@/lib/api/substitutions";

export const dayRow = (over: Partial<SubstitutionDayRow> = {}): SubstitutionDayRow => ({
  id: null,
  absence_id: 1,
  hour: 0,
  hours: 1,
  class_subject_id: 1,
  class_subject_ids: [1],
  class_label: "9-A",
  subject_label: "Matematik",
  absent_label: "Ali Yılmaz",
  status: "pending",
  substitute_teacher_id: null,
  substitute_label: null,
  other_teacher_ids: [],
  stale: false,
  candidates: [],
  held_choice: null,
  ...over,
});

export const substitutionDay = (over: Partial<SubstitutionDay> = {}): SubstitutionDay => ({
  date: "2026-03-16",
  schedule_id: 1,
  frozen: false,
  holiday: null,
  absences: [],
  duties: [],
  rows: [],
  ...over,
});

// A sick-leave absence of a teacher on the day, for the whole day or for a period range.
export const dayAbsence = (absence_id: number, teacher_id: number | null, from_period: number | null = null, to_period: number | null = null): SubstitutionDayAbsence => ({
  absence_id,
  teacher_id,
  teacher_label: "",
  reason: "R",
  from_period,
  to_period,
  note: null,
});
