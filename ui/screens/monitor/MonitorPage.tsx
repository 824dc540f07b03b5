// "/monitor": the staff room's live board of where every teacher is now and who is on duty
// today, from the timetable and the roster in force today and today's substitution day.
import { useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { Trans, useTranslation } from "react-i18next";
import { Link } from "react-router";
import { RefreshCw } from "lucide-react";
import { PageHeader } from "@/app/PageHeader";
import { Routes } from "@/app/paths";
import { Button } from "@/components/ui/button";
import { cn } from "@/components/ui/cn";
import { useDutyLocations } from "@/lib/api/dutyLocations";
import { useDutyAssignments, useDutySchedule, useDutyTimeSlots } from "@/lib/api/dutySchedules";
import { usePrintData } from "@/lib/api/print";
import { useInForce, useSchedules } from "@/lib/api/schedules";
import { useSchoolHours, useSchoolPeriodTimes } from "@/lib/api/schoolHours";
import { useSubstitutionDay } from "@/lib/api/substitutions";
import { useTeachers } from "@/lib/api/teachers";
import { formatClock, longWeekday } from "@/lib/dateText";
import { currentLanguage } from "@/lib/i18n";
import { weekdayOf } from "@/lib/schoolDays";
import { todayIso } from "@/lib/text";
import { AbsentDutyMark } from "@/screens/days/AbsentDutyMark";
import {
  absentCodesOf,
  buildBoard,
  coveredPeriodsOf,
  currentPeriod,
  minutesOf,
  missingTimes,
  periodSpans,
  todayDuties,
  withSubstitutes,
} from "./monitorModel";

const CLOCK_MS = 30_000;

function useClock(): [Date, () => void] {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const id = setInterval(() => setNow(new Date()), CLOCK_MS);
    return () => clearInterval(id);
  }, []);
  return [now, () => setNow(new Date())];
}
export default function MonitorPage() {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  const [now, rereadClock] = useClock();
  const today = todayIso(now);
  const weekday = weekdayOf(today);
  const minutes = minutesOf(now);

  const schedules = useSchedules();
  const inForce = useInForce(today);
  const scheduleId = inForce.data?.schedule?.id ?? 0;
  const rosterId = inForce.data?.duty_schedule?.id ?? 0;
  const pages = usePrintData(scheduleId, "teacher");
  const times = useSchoolPeriodTimes();
  const hours = useSchoolHours();
  const teachers = useTeachers();
  const day = useSubstitutionDay(today, today);
  const roster = useDutySchedule(rosterId);
  const cells = useDutyAssignments(rosterId);
  const slots = useDutyTimeSlots(rosterId);
  const locations = useDutyLocations();

  // The board follows the desk: today's substitution day is read again at every tick of
  // the clock and on "Yenile" (which re-reads the clock), not only once per date.
  const firstTick = useRef(true);
  const refetchDay = day.refetch;
  useEffect(() => {
    if (firstTick.current) {
      firstTick.current = false;
      return;
    }
    void refetchDay();
  }, [now, refetchDay]);
  const refresh = () => {
    rereadClock();
    for (const q of [pages, times, hours, schedules, inForce, roster, cells, slots, locations, teachers]) void q.refetch();
  };

  const spans = useMemo(() => periodSpans(times.data ?? []), [times.data]);
  const codeById = useMemo(() => new Map((teachers.data ?? []).map((x) => [x.id, x.code])), [teachers.data]);
  const nameOf = useMemo(() => {
    const names = new Map((teachers.data ?? []).map((x) => [x.code, x.name]));
    return (code: string) => names.get(code);
  }, [teachers.data]);
  const current = currentPeriod(spans, minutes);
  const currentIndex = current?.period ?? null;
  const absences = useMemo(() => absentCodesOf(day.data, codeById), [day.data, codeById]);
  const board = useMemo(
    () =>
      withSubstitutes(
        buildBoard({
          pages: pages.data?.entities ?? [],
          spans,
          weekday,
          now: minutes,
          absentCodes: absences,
          coveredPeriods: coveredPeriodsOf(day.data, codeById),
        }),
        day.data,
        codeById,
        currentIndex,
      ),
    [pages.data, spans, weekday, minutes, absences, day.data, codeById, currentIndex],
  );
  const inClass = board.inClass;
  const duties = useMemo(
    () =>
      todayDuties({
        date: today,
        weekday,
        roster: rosterId === 0 ? null : { effective_from: roster.data?.effective_from ?? null, cycle_weeks: roster.data?.cycle_weeks ?? null },
        cells: cells.data ?? [],
        teachers: teachers.data ?? [],
        locations: locations.data ?? [],
        slots: slots.data ?? [],
        day: day.data,
      }),
    [today, weekday, rosterId, roster.data, cells.data, teachers.data, locations.data, slots.data, day.data],
  );
  const loadingPages = scheduleId > 0 && pages.isPending;
  const empty = loadingPages ? t("pages.monitor.loading") : t("pages.monitor.noRecords");
  // A teacher away for some periods only leaves the card empty before and after them: the
  // day is not without absences then.
  const noAbsence = absences.size > 0 ? t("pages.monitor.noAbsenceNow") : t("pages.monitor.noAbsence");
  const timesMissing = times.data !== undefined && hours.data !== undefined && missingTimes(hours.data.hours, spans, weekday);

  const statusLine = (): ReactNode => {
    if (day.data?.holiday) return <span>{t("pages.monitor.holiday", { name: day.data.holiday })}</span>;
    const link = { lnk: <Link to={Routes.SCHEDULES} className="font-medium underline underline-offset-2" /> };
    if (schedules.data && schedules.data.length === 0)
      return (
        <span data-status="no-schedule">
          <Trans i18nKey="pages.monitor.noScheduleHint" components={link} />
        </span>
      );
    if (inForce.data && !inForce.data.schedule)
      return (
        <span data-status="no-in-force">
          <Trans i18nKey="pages.monitor.noInForce" components={link} />
        </span>
      );
    if (timesMissing)
      return (
        <span className="text-red-700 dark:text-red-400" data-status="missing-times">
          {t("pages.monitor.hoursMissingWarning")}
        </span>
      );
    return null;
  };

  const clock = formatClock(now, lang);
  const weekdayName = longWeekday(todayIso(now), lang);
  const periodText = current
    ? `${t("pages.monitor.periodOrdinal", { n: current.period + 1 })}${current.startText ? ` ${current.startText}–${current.endText ?? ""}` : ""}`
    : t("pages.monitor.outOfClass");
  const reason = (r: string) => t(`pages.substitutions.reasons.${r}` as "pages.substitutions.reasons.R");

  return (
    <div>
      <PageHeader
        title={t("pages.monitor.title")}
        description={t("pages.monitor.description")}
        side={inForce.data?.schedule?.name}
        helpKey="monitor"
      />
      <div className="space-y-4 px-6 pb-6">
        <div className="flex flex-wrap items-center gap-3 text-sm">
          <div className="min-w-0 flex-1">{statusLine()}</div>
          <div className="flex items-center gap-2">
            <span className="font-medium tabular-nums" data-clock>
              {clock} · {weekdayName} · {periodText}
            </span>
            <Button variant="outline" size="sm" onClick={refresh} data-track="monitor.refresh">
              <RefreshCw className={cn("size-4", pages.isFetching && "animate-spin")} aria-hidden />
              {t("pages.monitor.refresh")}
            </Button>
          </div>
        </div>
        <div className="grid gap-4 md:grid-cols-2 xl:grid-cols-3">
          <Card id="inClass" title={t("pages.monitor.cards.inClass")} count={inClass.length} columns={[t("pages.monitor.columns.teacher"), t("pages.monitor.columns.class"), t("pages.monitor.columns.subject")]} empty={empty}>
            {inClass.map((e) => (
              <tr key={`${e.code}${e.substitute ? "+" : ""}`} data-teacher={e.code} data-substitute={e.substitute || undefined}>
                <td className="font-medium" title={nameOf(e.code)}>
                  {e.substitute ? `${e.code} (${t("pages.monitor.asSubstitute")})` : e.code}
                </td>
                <td>{e.classLabel}</td>
                <td>{e.subject}</td>
              </tr>
            ))}
          </Card>
          <Card id="absent" title={t("pages.monitor.cards.absent")} count={board.absent.length} columns={[t("pages.monitor.columns.teacher"), t("pages.monitor.columns.reason")]} empty={loadingPages ? empty : noAbsence}>
            {board.absent.map((a) => (
              <tr key={a.code} data-teacher={a.code}>
                <td className="font-medium" title={nameOf(a.code)}>
                  {a.code}
                </td>
                <td>{reason(a.reason)}</td>
              </tr>
            ))}
          </Card>
          <CodeCard id="free" title={t("pages.monitor.cards.free")} codes={board.free} empty={empty} nameOf={nameOf} />
          <CodeCard id="notStarted" title={t("pages.monitor.cards.notStarted")} codes={board.notStarted} empty={empty} nameOf={nameOf} />
          <CodeCard id="finished" title={t("pages.monitor.cards.finished")} codes={board.finished} empty={empty} nameOf={nameOf} />
          <CodeCard id="noLessons" title={t("pages.monitor.cards.noLessons")} codes={board.noLessons} empty={empty} nameOf={nameOf} />
          <Card
            id="duty"
            title={t("pages.monitor.cards.onDuty")}
            count={duties.length}
            columns={[t("pages.monitor.columns.teacher"), t("pages.monitor.columns.location"), t("pages.monitor.columns.slot")]}
            empty={rosterId === 0 ? t("pages.monitor.noDutySchedule") : t("pages.monitor.noDutyToday")}
          >
            {duties.map((d, i) => (
              <tr key={i} data-teacher={d.teacher} className={cn(d.absence && "bg-red-50 dark:bg-red-950/40")}>
                <td className="font-medium" title={nameOf(d.teacher)}>
                  {d.teacher}
                  {d.absence && <AbsentDutyMark absence={d.absence} />}
                </td>
                <td>{d.location}</td>
                <td>{d.slot}</td>
              </tr>
            ))}
          </Card>
        </div>
      </div>
    </div>
  );
}

function CodeCard({
  id,
  title,
  codes,
  empty,
  nameOf,
}: {
  id: string;
  title: string;
  codes: readonly string[];
  empty: string;
  nameOf(code: string): string | undefined;
}) {
  const { t } = useTranslation();
  return (
    <Card id={id} title={title} count={codes.length} columns={[t("pages.monitor.columns.teacher")]} empty={empty}>
      {codes.map((code) => (
        <tr key={code} data-teacher={code}>
          <td className="font-medium" title={nameOf(code)}>
            {code}
          </td>
        </tr>
      ))}
    </Card>
  );
}

function Card({ id, title, count, columns, empty, children }: { id: string; title: string; count: number; columns: string[]; empty: string; children: ReactNode }) {
  return (
    <section className="flex max-h-96 flex-col rounded-lg border" data-card={id} aria-label={title}>
      <h2 className="flex items-center gap-2 border-b px-3 py-2 text-sm font-semibold">
        {title}
        <span className="ml-auto rounded-full bg-muted px-2 py-0.5 text-xs tabular-nums" data-count>
          {count}
        </span>
      </h2>
      <div className="min-h-0 flex-1 overflow-y-auto">
        {count === 0 ? (
          <p className="px-3 py-3 text-sm text-muted-foreground" data-empty>
            {empty}
          </p>
        ) : (
          <table className="w-full text-sm [&_td]:px-3 [&_td]:py-1 [&_th]:px-3 [&_th]:py-1">
            <thead className="sticky top-0 bg-background text-left text-xs text-muted-foreground">
              <tr>
                {columns.map((c) => (
                  <th key={c} className="font-medium">
                    {c}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody className="divide-y">{children}</tbody>
          </table>
        )}
      </div>
    </section>
  );
}
