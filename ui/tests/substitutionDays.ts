// Substitution days and their rows for the tests of the screens that read them: a pending
// one-hour block of Ali's mathematics in 9-A on Monday 16 March 2026, changed as a case needs.
import type { SubstitutionDay, SubstitutionDayRow } from "@/lib/api/substitutions";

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
