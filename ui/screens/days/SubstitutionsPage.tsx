// "/substitutions": the daily substitution desk.
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate, useSearchParams } from "react-router";
import { Pencil, Trash2 } from "lucide-react";
import { PageHeader } from "@/app/PageHeader";
import { Routes } from "@/app/paths";
import { ConfirmPopover } from "@/components/list/ConfirmPopover";
import { Button } from "@/components/ui/button";
import {
  useDeleteTeacherAbsence,
  useFillSubstitutionDay,
  useSubstitutionDay,
  useTeacherAbsences,
  type SubstitutionDay,
  type TeacherAbsence,
} from "@/lib/api/substitutions";
import { currentLanguage } from "@/lib/i18n";
import { addDays, isRealDay } from "@/lib/schoolDays";
import { send } from "@/lib/telemetry";
import { useToday } from "@/lib/useToday";
import { AbsenceDialog } from "./AbsenceDialog";
import { AbsentDutyMark } from "./AbsentDutyMark";
import { DeletionClashNotice } from "./ClashNotice";
import { DayPlanButtons } from "./DayPlanButtons";
import { longDate } from "@/lib/dateText";
import { LockedDayGuard, LockedDayNote, useAskOnLockedDay } from "./lockedMonth";
import { usePeriodClock } from "./periodClock";
import { RowCard } from "./RowCard";
import { absencePeriodsText, canFill, dayCounter, dutyAbsenceOf, liveRows, noTimetable, recordsOnlyReason } from "./substitutionModel";

export default function SubstitutionsPage() {
  const today = useToday();
  const [params, setParams] = useSearchParams();
  const [date, setDate] = useState(today);
  // A date handed over in the address is taken once, then dropped from it; one that names
  // no real day is ignored.
  useEffect(() => {
    const asked = params.get("date");
    if (asked === null) return;
    if (isRealDay(asked)) setDate(asked);
    const next = new URLSearchParams(params);
    next.delete("date");
    setParams(next, { replace: true });
  }, [params, setParams]);
  return (
    <LockedDayGuard date={date}>
      <Desk date={date} setDate={setDate} today={today} />
    </LockedDayGuard>
  );
}

// The desk inside its guard, which asks before a change on a day of a locked timesheet.
function Desk({ date, setDate, today }: { date: string; setDate(date: string): void; today: string }) {
  const { t, i18n } = useTranslation();
  const [absenceOpen, setAbsenceOpen] = useState(false);
  const lang = currentLanguage(i18n);
  const day = useSubstitutionDay(date, today);
  const fill = useFillSubstitutionDay();
  const clock = usePeriodClock();
  const ask = useAskOnLockedDay();
  return (
    <div>
      <PageHeader
        title={t("pages.substitutions.title")}
        description={t("pages.substitutions.desc")}
        helpKey="substitutions"
        actions={
          <Button onClick={() => ask(() => setAbsenceOpen(true))} data-track="vekil.devamsizlik_ac">
            {t("pages.substitutions.addAbsence")}
          </Button>
        }
      />
      <div className="space-y-4 px-6 pb-6">
        <div className="flex flex-wrap items-center gap-2">
          <Button variant="outline" size="sm" onClick={() => setDate(addDays(date, -1))}>
            {t("pages.substitutions.prevDay")}
          </Button>
          <span className="font-medium" data-shown-date={date}>
            {longDate(date, lang)}
          </span>
          <Button variant="outline" size="sm" onClick={() => setDate(addDays(date, 1))}>
            {t("pages.substitutions.nextDay")}
          </Button>
          {date !== today && (
            <Button variant="ghost" size="sm" onClick={() => setDate(today)}>
              {t("pages.substitutions.today")}
            </Button>
          )}
          {day.data && (
            <span className="ml-auto flex items-center gap-2">
              {liveRows(day.data).length > 0 && (
                <>
                  <span className="text-sm text-muted-foreground" data-counter>
                    {t("pages.substitutions.counter", dayCounter(day.data.rows))}
                  </span>
                  <DayPlanButtons day={day.data} />
                </>
              )}
              {canFill(day.data) && (
                <Button
                  disabled={fill.isPending}
                  data-track="vekil.gunu_doldur"
                  onClick={() =>
                    ask(() =>
                      fill.mutate(
                        // Today, the lessons already over are left to the user.
                        { date, today, current_period: date === today ? clock.read()?.current : undefined },
                        { onSuccess: (r) => send("vekil", { name: "fill_day", meta: { assigned: r.assigned, pending: r.pending } }) },
                      ),
                    )
                  }
                >
                  {t("pages.substitutions.fillDay")}
                </Button>
              )}
            </span>
          )}
        </div>
        <LockedDayNote date={date} />
        {day.data && <DayView day={day.data} today={today} />}
      </div>
      <AbsenceDialog open={absenceOpen} onOpenChange={setAbsenceOpen} date={date} />
    </div>
  );
}

// What the desk says of a day whose decisions are records only, and where they can be
// made changeable again.
const RECORDS_ONLY = {
  noTimetable: { text: "pages.substitutions.recordsOnly", link: "nav.schedules", route: Routes.SCHEDULES },
  holiday: { text: "pages.substitutions.recordsOnlyHoliday", link: "nav.calendar", route: Routes.CALENDAR },
} as const;

function DayView({ day, today }: { day: SubstitutionDay; today: string }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState<Set<string>>(new Set());
  const remove = useDeleteTeacherAbsence();
  const stored = useTeacherAbsences(day.date, day.date, !day.holiday);
  const [editing, setEditing] = useState<TeacherAbsence | null>(null);
  const navigate = useNavigate();
  const ask = useAskOnLockedDay();
  if (noTimetable(day))
    return (
      <div className="space-y-3 rounded-lg border p-4 text-sm">
        <p>{t("pages.substitutions.noSchedule")}</p>
        <Button variant="outline" onClick={() => navigate(Routes.SCHEDULES)}>
          {t("nav.schedules")}
        </Button>
      </div>
    );
  const recordsReason = recordsOnlyReason(day);
  const records = recordsReason !== null;
  const live = day.rows.filter((r) => !r.stale);
  const stale = day.rows.filter((r) => r.stale);
  const toggle = (key: string) =>
    setOpen((prev) => {
      const next = new Set(prev);
      if (next.has(key)) next.delete(key);
      else next.add(key);
      return next;
    });
  return (
    <div className="space-y-3">
      {day.frozen && (
        <p className="rounded-md bg-muted px-3 py-2 text-sm" data-badge="frozen">
          {t("pages.substitutions.frozen")}
        </p>
      )}
      {recordsReason && (
        <div className="space-y-2 rounded-md border px-3 py-2 text-sm" data-badge="records-only" data-reason={recordsReason}>
          <p>{t(RECORDS_ONLY[recordsReason].text)}</p>
          <Button variant="outline" size="sm" onClick={() => navigate(RECORDS_ONLY[recordsReason].route)}>
            {t(RECORDS_ONLY[recordsReason].link)}
          </Button>
        </div>
      )}
      {day.holiday && (
        <p className="rounded-md bg-amber-100 px-3 py-2 text-sm text-amber-950" data-badge="holiday">
          {t("pages.substitutions.holiday", { name: day.holiday })}
        </p>
      )}
      <div className="flex flex-col gap-4 lg:flex-row">
        <section className="space-y-2 lg:w-80" aria-label={t("pages.substitutions.absencesTitle")}>
          <h2 className="text-sm font-semibold">{t("pages.substitutions.absencesTitle")}</h2>
          {day.absences.length === 0 && <p className="text-sm text-muted-foreground">{t("pages.substitutions.noAbsence")}</p>}
          {day.absences.map((a) => (
            <div key={a.absence_id} className="flex items-start gap-2 rounded-lg border p-3 text-sm" data-absence={a.absence_id}>
              <div className="min-w-0 flex-1">
                <div className="font-medium">{a.teacher_label}</div>
                <div className="text-xs text-muted-foreground">
                  {t(`pages.substitutions.reasons.${a.reason}`)}
                  {a.from_period !== null &&
                    a.to_period !== null &&
                    ` · ${absencePeriodsText(t, a.from_period, a.to_period)}`}
                </div>
                {a.note && <div className="mt-1 text-xs">{a.note}</div>}
              </div>
              {/* A holiday's records are shown as they are: no lesson is held that day. */}
              {!day.holiday && (
                <>
                  <Button
                    variant="ghost"
                    size="icon"
                    aria-label={`${t("common.edit")}: ${a.teacher_label}`}
                    disabled={!stored.data?.some((x) => x.id === a.absence_id)}
                    onClick={() => ask(() => setEditing(stored.data?.find((x) => x.id === a.absence_id) ?? null))}
                    data-track="vekil.devamsizlik_duzenle"
                  >
                    <Pencil className="size-4" aria-hidden />
                  </Button>
                  <ConfirmPopover
                    message={t("pages.substitutions.deleteAbsenceConfirm")}
                    detail={
                      <>
                        <LockedDayNote date={day.date} />
                        <DeletionClashNotice absenceId={a.absence_id} />
                      </>
                    }
                    confirmLabel={t("common.delete")}
                    onConfirm={() => remove.mutate(a.absence_id)}
                  >
                    <Button variant="ghost" size="icon" aria-label={`${t("common.delete")}: ${a.teacher_label}`}>
                      <Trash2 className="size-4" aria-hidden />
                    </Button>
                  </ConfirmPopover>
                </>
              )}
            </div>
          ))}
          {day.duties.length > 0 && (
            <div className="space-y-1 pt-2 text-sm" data-duties>
              <h3 className="font-semibold">{t("pages.substitutions.dutiesTitle")}</h3>
              {day.duties.map((d, i) => (
                <div key={i} data-duty-teacher={d.teacher_id}>
                  {d.teacher_label} — {d.location} · {d.time_slot}
                  <AbsentDutyMark absence={dutyAbsenceOf(day, d.teacher_id) ?? "day"} />
                </div>
              ))}
              <p className="text-xs text-muted-foreground">{t("pages.substitutions.dutiesHint")}</p>
            </div>
          )}
        </section>
        <section className="flex-1 space-y-2" aria-label={t("pages.substitutions.lessonsTitle")}>
          <h2 className="text-sm font-semibold">{t("pages.substitutions.lessonsTitle")}</h2>
          {live.length === 0 && <p className="text-sm text-muted-foreground">{t("pages.substitutions.noLesson")}</p>}
          {live.map((row) => {
            const key = `${row.absence_id}:${row.hour}:${row.class_subject_id}`;
            return <RowCard key={key} row={row} day={day} today={today} open={open.has(key)} onToggle={() => toggle(key)} readOnly={records} />;
          })}
          {stale.length > 0 && (
            <div className="space-y-2 pt-3" data-stale>
              <h3 className="text-sm font-semibold">{t("pages.substitutions.staleTitle")}</h3>
              <p className="text-xs text-muted-foreground">{t("pages.substitutions.staleHint")}</p>
              {stale.map((row) => (
                <RowCard key={`stale${row.id}`} row={row} day={day} today={today} open={false} onToggle={() => {}} readOnly />
              ))}
            </div>
          )}
        </section>
      </div>
      <AbsenceDialog open={editing !== null} onOpenChange={(o) => !o && setEditing(null)} date={day.date} absence={editing} />
    </div>
  );
}
