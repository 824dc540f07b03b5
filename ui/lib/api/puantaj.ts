// The monthly timesheet: a month (computed, or the stored one of a locked month), its lock
// and unlock, the locked months, and what the grid's popovers read about an absence.
import { useQuery } from "@tanstack/react-query";
import { call } from "../command";
import { QueryKeys } from "../queryKeys";
import { send } from "../telemetry";
import type { AbsenceReason } from "./substitutions";
import { toastText, useCommandMutation } from "./mutate";

export type PuantajDayKind = "holiday" | "off" | "future" | "no_schedule" | "school";

export interface PuantajDay {
  date: string;
  weekday: number;
  kind: PuantajDayKind;
  holiday_name: string | null;
}

export interface PuantajCell {
  code: string;
  partial: boolean;
  planned: number;
  absent: number;
  sub: number;
  duty: number;
  absence_id: number | null;
}

export interface PuantajTotals {
  worked_days: number;
  absent_days: { r: number; m: number; i: number; g: number; d: number };
  planned: number;
  absent: number;
  sub: number;
  actual: number;
  duties: number;
}

export interface PuantajTeacherRow {
  teacher_id: number;
  label: string;
  code: string;
  cells: PuantajCell[];
  totals: PuantajTotals;
}

export interface PuantajLockInfo {
  month: string;
  locked_through: string;
  created_at: string;
}

export interface PuantajMonth {
  month: string;
  days: PuantajDay[];
  teachers: PuantajTeacherRow[];
  lock: PuantajLockInfo | null;
  no_schedule_days: number;
}

export interface TeacherAbsence {
  id: number;
  teacher_id: number | null;
  reason: AbsenceReason;
  start_date: string;
  end_date: string;
  from_period: number | null;
  to_period: number | null;
  note: string | null;
}

// Four digits, "-", two digits, a month 01 to 12.
export function isMonth(text: string | null | undefined): text is string {
  return !!text && /^\d{4}-(0[1-9]|1[0-2])$/.test(text);
}

// A lock changes the month's answer and gives the versions and rosters used in it history.
const LOCK_USERS = [
  QueryKeys.puantaj("").slice(0, 1),
  QueryKeys.puantajLocks,
  QueryKeys.schedules,
  QueryKeys.schedule(0).slice(0, 1),
  QueryKeys.scheduleLocks(0).slice(0, 1),
  QueryKeys.dutySchedules,
  QueryKeys.dutySchedule(0).slice(0, 1),
  QueryKeys.dutyScheduleLocks(0).slice(0, 1),
];

export function usePuantajMonth(month: string, today: string) {
  return useQuery({
    queryKey: [...QueryKeys.puantaj(month), today],
    queryFn: () => call<PuantajMonth>("get_puantaj_month", { month, today }),
    enabled: isMonth(month),
  });
}

export function usePuantajLocks(enabled = true) {
  return useQuery({
    queryKey: QueryKeys.puantajLocks,
    queryFn: () => call<PuantajLockInfo[]>("list_puantaj_locks"),
    enabled,
  });
}

export function useLockPuantajMonth() {
  return useCommandMutation({
    key: ["lock_puantaj_month"],
    run: ({ month, today }: { month: string; today: string }) => call<PuantajMonth>("lock_puantaj_month", { month, today }),
    refreshes: LOCK_USERS,
    success: () => toastText("toasts.puantajLocked"),
    onSuccess: (m) =>
      send("puantaj", {
        name: "lock",
        meta: { teachers: m.teachers.length, school_days: m.days.filter((d) => d.kind === "school").length },
      }),
  });
}

export function useUnlockPuantajMonth() {
  return useCommandMutation({
    key: ["unlock_puantaj_month"],
    run: (month: string) => call<null>("unlock_puantaj_month", { month }),
    refreshes: LOCK_USERS,
    success: () => toastText("toasts.puantajUnlocked"),
    onSuccess: () => send("puantaj", { name: "unlock" }),
  });
}

export function useTeacherAbsences(from: string, to: string, enabled: boolean) {
  return useQuery({
    queryKey: QueryKeys.teacherAbsences(from, to),
    queryFn: () => call<TeacherAbsence[]>("list_teacher_absences", { from, to }),
    enabled,
  });
}

// Asked again each time the question is shown: the count must be the one of that moment.
export function useAbsenceSubstitutionCount(id: number, enabled: boolean) {
  return useQuery({
    queryKey: QueryKeys.absenceSubstitutionCount(id),
    queryFn: () => call<number>("count_substitutions_of_absence", { id }),
    enabled,
    staleTime: 0,
    gcTime: 0,
  });
}
