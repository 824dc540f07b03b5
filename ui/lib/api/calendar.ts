// The school calendar: the days without lessons, official holidays and the school's own.
import { useQuery } from "@tanstack/react-query";
import { call } from "../command";
import { QueryKeys } from "../queryKeys";
import type { CalendarDay } from "../schoolDays";
import { toastText, useCommandMutation } from "./mutate";

export interface OfficialHolidaysResult {
  added: number;
  religious_known: boolean;
}

// A change of the calendar changes which days the timesheet counts and which days ask for
// substitutes.
const CALENDAR_USERS = [QueryKeys.calendar().slice(0, 1), QueryKeys.puantaj("").slice(0, 1), QueryKeys.substitutions];

export function useCalendarDays(from: string, to: string) {
  return useQuery({
    queryKey: QueryKeys.calendar(from, to),
    queryFn: () => call<CalendarDay[]>("list_calendar_days", { from, to }),
  });
}

export function useAddCalendarDays() {
  return useCommandMutation({
    key: ["add_calendar_days"],
    run: (input: { start_date: string; end_date: string; name: string }) =>
      call<CalendarDay[]>("add_calendar_days", { input }),
    refreshes: CALENDAR_USERS,
    success: (rows) => toastText("toasts.calendarAdded", { count: rows.length }),
  });
}

// The answer carries no count: the caller passes the number of days it sees in the range.
export function useDeleteCalendarDays() {
  return useCommandMutation({
    key: ["delete_calendar_days"],
    run: ({ from, to }: { from: string; to: string; count: number }) => call<void>("delete_calendar_days", { from, to }),
    refreshes: CALENDAR_USERS,
    success: (_, { count }) => toastText("toasts.calendarRemoved", { count }),
  });
}

export function useAddOfficialHolidays() {
  return useCommandMutation({
    key: ["add_official_holidays"],
    run: (year: number) => call<OfficialHolidaysResult>("add_official_holidays", { year }),
    refreshes: CALENDAR_USERS,
    success: (r) => toastText("toasts.officialAdded", { count: r.added }),
  });
}
