// The substitution desk: a day's absences, the lesson blocks that need a decision, their
// candidates, and the absences themselves.
import { useQuery } from "@tanstack/react-query";
import { call } from "../command";
import { QueryKeys } from "../queryKeys";
import { goneById, toastText, useCommandMutation } from "./mutate";

export type AbsenceReason = "R" | "M" | "I" | "G" | "D";
export type SlotStatus = "pending" | "assigned" | "no_sub" | "other_teacher";

export interface SubstitutionDayAbsence {
  absence_id: number;
  teacher_id: number | null;
  teacher_label: string;
  reason: AbsenceReason;
  from_period: number | null;
  to_period: number | null;
  note: string | null;
}

export interface DayDuty {
  teacher_id: number;
  teacher_label: string;
  location: string;
  time_slot: string;
}

export interface SubstituteCandidate {
  teacher_id: number;
  code: string;
  label: string;
  badges: string[];
  day_lessons: number;
  month_subs: number;
}

export interface SubstitutionDayRow {
  id: number | null;
  absence_id: number;
  hour: number;
  hours: number;
  class_subject_id: number | null;
  class_subject_ids: number[];
  class_label: string;
  subject_label: string;
  absent_label: string;
  status: SlotStatus;
  substitute_teacher_id: number | null;
  substitute_label: string | null;
  other_teacher_ids: number[];
  stale: boolean;
  candidates: SubstituteCandidate[];
  // The choice the slot holds while it covers nothing: its substitute teaches a lesson of
  // his own at the block in the timetable in force that day.
  held_choice: { teacher_id: number; label: string; own_class_label: string } | null;
}

export interface SubstitutionDay {
  date: string;
  schedule_id: number | null;
  frozen: boolean;
  holiday: string | null;
  absences: SubstitutionDayAbsence[];
  duties: DayDuty[];
  rows: SubstitutionDayRow[];
}

export interface FillResult {
  assigned: number;
  pending: number;
}

export interface AbsenceInput {
  teacher_id: number;
  start_date: string;
  end_date: string;
  reason: AbsenceReason;
  note: string | null;
  exclude_dates: string[];
  from_period: number | null;
  to_period: number | null;
}

// One stored absence, as the absence commands answer.
export interface TeacherAbsence {
  id: number;
  teacher_id: number | null;
  teacher_label: string;
  start_date: string;
  end_date: string;
  reason: AbsenceReason;
  from_period: number | null;
  to_period: number | null;
  note: string | null;
  created_at: string;
  updated_at: string;
}

const dayKey = (date: string) => [...QueryKeys.substitutions, "day", date] as const;

// Whatever changes an absence or a slot changes every cached day, the absence lists and the
// timesheet months that count them.
const ABSENCES = ["teacher-absences"] as const;
const SUBSTITUTION_USERS = [QueryKeys.substitutions, ABSENCES, QueryKeys.puantaj("").slice(0, 1)];

// The absences that touch a window of dates.
// `enabled` false while the range is still being typed: only a whole range is read.
export function useTeacherAbsences(from: string, to: string, enabled = true) {
  return useQuery({
    queryKey: [...ABSENCES, from, to],
    queryFn: () => call<TeacherAbsence[]>("list_teacher_absences", { from, to }),
    enabled,
  });
}

// How many substitution slots an absence has; a change of the absence may remove them.
export function useAbsenceSlotCount(id: number | null) {
  return useQuery({
    queryKey: [...ABSENCES, "slots", id],
    queryFn: () => call<number>("count_substitutions_of_absence", { id }),
    enabled: id !== null,
  });
}

// How many of its teacher's choices as substitute the absence's change to `input` (null:
// its deletion) would release, since each would come back beside another lesson he was
// given at the same hour meanwhile. Asked afresh whenever it is shown.
// `moment`, for a change: as the update will be sent, so that the lessons said to be given
// are weighed as the change weighs them.
export function useClashingChoices(id: number, input: AbsenceInput | null, enabled: boolean, moment?: RecordMoment) {
  return useQuery({
    queryKey: [...ABSENCES, "clashing", id, input, moment],
    queryFn: () => call<number>("count_clashing_choices", input ? { id, input, ...moment } : { id }),
    enabled,
    staleTime: 0,
    gcTime: 0,
  });
}

// One stored slot, as list_substitutions answers (the fields read here).
export interface StoredSubstitution {
  id: number;
  absence_id: number;
  date: string;
  hour: number;
  hours: number;
  substitute_teacher_id: number | null;
  status: SlotStatus;
  class_label: string;
  subject_label: string;
  // The absences of the substitute that take the lesson's hours and say he gave it all
  // the same, by id.
  said_given_by: number[];
}

// The stored slots of a window of dates; none is asked for while `enabled` is false.
export function useSubstitutionsBetween(from: string, to: string, enabled: boolean) {
  return useQuery({
    queryKey: [...QueryKeys.substitutions, "between", from, to],
    queryFn: () => call<StoredSubstitution[]>("list_substitutions", { from, to }),
    enabled,
  });
}

export function useSubstitutionDay(date: string, today: string) {
  return useQuery({
    queryKey: [...dayKey(date), today],
    queryFn: () => call<SubstitutionDay>("get_substitution_day", { date, today }),
  });
}

export interface SlotDecision {
  absence_id: number;
  date: string;
  hour: number;
  class_subject_id: number | null;
  status: Exclude<SlotStatus, "pending">;
  substitute_teacher_id: number | null;
  today: string;
}

export function useSetSubstitution() {
  return useCommandMutation({
    key: ["set_substitution"],
    run: (input: SlotDecision) => call<unknown>("set_substitution", { input }),
    refreshes: SUBSTITUTION_USERS,
  });
}

export function useClearSubstitution() {
  return useCommandMutation({
    key: ["clear_substitution"],
    run: (id: number) => call<void>("clear_substitution", { id }),
    refreshes: SUBSTITUTION_USERS,
  });
}

export function useFillSubstitutionDay() {
  return useCommandMutation({
    key: ["fill_substitution_day"],
    run: ({ date, today, current_period }: { date: string; today: string; current_period?: number }) =>
      call<FillResult>("fill_substitution_day", { date, today, current_period: current_period ?? null }),
    refreshes: SUBSTITUTION_USERS,
    success: (r) =>
      r.pending > 0
        ? toastText("toasts.dayFilledPartial", { assigned: r.assigned, pending: r.pending })
        : r.assigned > 0
          ? toastText("toasts.dayFilled", { count: r.assigned })
          : toastText("toasts.dayFilledNone"),
  });
}

// When an absence is recorded or changed: the interface's date, the period of it in
// progress or next, and the stored slots of days before it whose lesson the teacher gave.
export interface RecordMoment {
  today: string;
  current_period: number | null;
  gave_slot_ids: number[];
}

export function useCreateTeacherAbsence() {
  return useCommandMutation({
    key: ["create_teacher_absence"],
    // With the interface's date and the period of it in progress or next, by the clock:
    // the lessons its teacher had already given as substitute then stay his; of the days
    // before, those the user says he gave.
    run: ({ input, ...moment }: { input: AbsenceInput } & RecordMoment) =>
      call<TeacherAbsence[]>("create_teacher_absence", { input, ...moment }),
    refreshes: SUBSTITUTION_USERS,
    success: (rows) =>
      rows.length === 1 ? toastText("toasts.absenceCreated") : toastText("toasts.absencesAdded", { count: rows.length }),
  });
}

export function useDeleteTeacherAbsence() {
  return useCommandMutation({
    key: ["delete_teacher_absence"],
    run: (id: number) => call<void>("delete_teacher_absence", { id }),
    refreshes: SUBSTITUTION_USERS,
    gone: goneById,
    success: () => toastText("toasts.absenceDeleted"),
  });
}

export function useUpdateTeacherAbsence() {
  return useCommandMutation({
    key: ["update_teacher_absence"],
    // With the moment of the change, as for a new absence.
    run: ({ id, input, ...moment }: { id: number; input: AbsenceInput } & RecordMoment) =>
      call<TeacherAbsence>("update_teacher_absence", { id, input, ...moment }),
    refreshes: SUBSTITUTION_USERS,
    gone: goneById,
    success: () => toastText("toasts.absenceUpdated"),
  });
}
