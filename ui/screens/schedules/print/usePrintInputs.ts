// Everything a print document needs besides its entities and template: the institution,
// the period times and the sheets' footers (homerooms, clubs, duties, class lessons).
import { useMemo } from "react";
import { useQuery } from "@tanstack/react-query";
import { useTranslation } from "react-i18next";
import { call } from "@/lib/command";
import { QueryKeys } from "@/lib/queryKeys";
import { useInstitution } from "@/lib/api/institution";
import { useSchoolPeriodTimes } from "@/lib/api/schoolHours";
import { useTeachers } from "@/lib/api/teachers";
import { useClasses } from "@/lib/api/classes";
import { useSubjects } from "@/lib/api/subjects";
import { useLessons } from "@/lib/api/lessons";
import { useDutySchedules } from "@/lib/api/dutySchedules";
import { buildPrintExtras, dutyTexts, type DutyAssignment, type DutyLocation } from "@/print/extras";
import type { PeriodTime } from "@/print/handLayout";

// A build without the duty-roster commands has no duties to print.
async function orNone<T>(load: Promise<T[]>): Promise<T[]> {
  try {
    return await load;
  } catch {
    return [];
  }
}

export function usePrintInputs(dutyScheduleId: number | null) {
  const { t } = useTranslation();
  const institution = useInstitution();
  const times = useSchoolPeriodTimes();
  const teachers = useTeachers();
  const classes = useClasses();
  const subjects = useSubjects();
  const lessons = useLessons();
  const rosters = useDutySchedules();
  const roster = (rosters.data ?? []).find((r) => r.id === dutyScheduleId) ?? null;
  const locations = useQuery({
    queryKey: QueryKeys.dutyLocations,
    queryFn: () => orNone(call<DutyLocation[]>("list_duty_locations")),
    enabled: roster !== null,
  });
  const assignments = useQuery({
    queryKey: QueryKeys.dutyAssignments(roster?.id ?? 0),
    queryFn: () => orNone(call<DutyAssignment[]>("list_duty_assignments", { duty_schedule_id: roster?.id })),
    enabled: roster !== null,
  });

  const periodTimes = useMemo(() => new Map<number, PeriodTime>((times.data ?? []).map((p) => [p.period, p])), [times.data]);
  const extras = useMemo(
    () =>
      buildPrintExtras({
        teachers: teachers.data ?? [],
        classes: classes.data ?? [],
        subjectOrder: (subjects.data ?? []).map((s) => s.id),
        lessons: lessons.data ?? [],
        duties: (id) =>
          roster
            ? dutyTexts((assignments.data ?? []).filter((a) => a.teacher_id === id), locations.data ?? [], roster.cycle_weeks, t)
            : [],
      }),
    [teachers.data, classes.data, subjects.data, lessons.data, roster, assignments.data, locations.data, t],
  );
  const record = institution.data ?? null;
  return useMemo(() => ({ institution: record, periodTimes, extras }), [record, periodTimes, extras]);
}
