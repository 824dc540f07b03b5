// An absence recorded over a range of days, some of which may be left out; opened from
// the substitution desk with its shown date, and from the timesheet with a teacher too.
// Given a stored absence it changes that one in place: an absence is never split then, so
// it offers no days to leave out. Recorded after the day began, the absence of today starts
// at the period in progress (one of several days is then stored as today's periods and the
// days after, and when only the first is stored the dialog says so and a retry sends the
// rest); the lessons the teacher covered as substitute on days already past are listed,
// for the user to say which were given.
import { useEffect, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/ui/button";
import { cn } from "@/components/ui/cn";
import { Dialog } from "@/components/ui/dialog";
import { Input } from "@/components/ui/input";
import { closeAfterWrite } from "@/lib/api/mutate";
import { useSchoolHours } from "@/lib/api/schoolHours";
import { useTeachers } from "@/lib/api/teachers";
import { periodCount } from "@/lib/hours";
import {
  useAbsenceSlotCount,
  useClashingChoices,
  useCreateTeacherAbsence,
  useSubstitutionsBetween,
  useTeacherAbsences,
  useUpdateTeacherAbsence,
  type AbsenceInput,
  type AbsenceReason,
  type TeacherAbsence,
} from "@/lib/api/substitutions";
import { formatDayMonth, shortDay, shortWeekday } from "@/lib/dateText";
import { currentLanguage } from "@/lib/i18n";
import { datesBetween } from "@/lib/schoolDays";
import { sortByName } from "@/lib/sorting";
import { blankToNull, todayIso } from "@/lib/text";
import { absenceParts } from "./absenceParts";
import { DateRangeFields, RangeDialogFooter, rangeValid, type Range } from "./DateRange";
import { ClashNotice } from "./ClashNotice";
import { PartlyStored, storedDays, type PartlyStoredAbsence } from "./PartlyStored";
import { ALL_PERIODS_OVER, blockOver, usePeriodClock } from "./periodClock";
import { blocksToConfirm, periodsText, reachOf, substitutionsLost, type AbsenceReach } from "./substitutionModel";

const REASONS: AbsenceReason[] = ["R", "M", "I", "G", "D"];
// The last period offered before the school's week is known, or when it has none.
const FALLBACK_PERIODS = 8;

export function AbsenceDialog({
  open,
  onOpenChange,
  date,
  teacherId = null,
  absence = null,
}: {
  open: boolean;
  onOpenChange(open: boolean): void;
  date: string;
  teacherId?: number | null;
  absence?: TeacherAbsence | null;
}) {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  const teachers = useTeachers();
  const create = useCreateTeacherAbsence();
  const update = useUpdateTeacherAbsence();
  const slots = useAbsenceSlotCount(open && absence ? absence.id : null);
  // A new absence in two parts is sent one after the other: saving until the last answers.
  const [sending, setSending] = useState(false);
  const saving = create.isPending || update.isPending || sending;
  const [teacher, setTeacher] = useState<number | null>(teacherId);
  const [range, setRange] = useState<Range>({ start: date, end: date });
  const [excluded, setExcluded] = useState<Set<string>>(new Set());
  const [reason, setReason] = useState<AbsenceReason>("R");
  const [chosenLimited, setLimited] = useState<boolean | null>(null);
  // Unchanged, the range is the school's whole day, once its hours are known; for an
  // absence from today recorded after the day began, from the period now in progress or next.
  const [chosenPeriods, setPeriods] = useState<{ from: number; to: number } | null>(null);
  const lastPeriod = periodCount(useSchoolHours().data?.hours ?? []) || FALLBACK_PERIODS;
  const today = todayIso();
  const clock = usePeriodClock();
  const now = clock.read();
  const fromNow =
    range.start === today && now !== null && now.began && now.current < ALL_PERIODS_OVER && now.current < lastPeriod ? now.current + 1 : null;
  const limited = chosenLimited ?? (absence === null && fromNow !== null);
  const periods = chosenPeriods ?? { from: fromNow ?? 1, to: lastPeriod };
  // The lessons of days already past that the teacher gave, by stored slot; chosen, or
  // what the stored slots say when a stored absence is changed.
  const [chosenGave, setGave] = useState<Set<number> | null>(null);
  // What was stored of a new absence whose later part was refused; its days are not sent
  // again for the same teacher.
  const [partly, setPartly] = useState<PartlyStoredAbsence | null>(null);
  const [note, setNote] = useState("");
  // Read again on every opening; a stored absence that the cache refreshes while the
  // dialog is open does not overwrite what is being typed.
  const editedId = absence?.id ?? null;
  useEffect(() => {
    if (!open) return;
    const partial = absence !== null && absence.from_period !== null && absence.to_period !== null;
    setTeacher(absence ? absence.teacher_id : teacherId);
    setRange(absence ? { start: absence.start_date, end: absence.end_date } : { start: date, end: date });
    setExcluded(new Set());
    setReason(absence?.reason ?? "R");
    setLimited(absence ? partial : null);
    setPeriods(partial ? { from: (absence?.from_period ?? 0) + 1, to: (absence?.to_period ?? 0) + 1 } : null);
    setNote(absence?.note ?? "");
    setGave(null);
    setPartly(null);
  }, [open, date, teacherId, editedId]);
  const whole = rangeValid(range);
  const dates = useMemo(() => (whole ? datesBetween(range.start, range.end) : []), [range, whole]);
  const single = dates.length === 1;
  const stored = useMemo(() => (partly && partly.teacher === teacher ? storedDays(partly) : new Set<string>()), [partly, teacher]);
  // A new absence of several days from today, recorded after the day began: today from a
  // period, the days after whole.
  const fromToday = !absence && !single && dates.length > 1 && fromNow !== null && !excluded.has(today) && !stored.has(today);
  const todayLimited = fromToday && limited;
  const parts = useMemo(
    () =>
      teacher === null || absence
        ? []
        : absenceParts({
            base: { teacher_id: teacher, reason, note: blankToNull(note) },
            dates,
            excluded,
            stored,
            periods: limited ? { from: periods.from - 1, to: periods.to - 1 } : null,
            todayFrom: todayLimited ? { today, from: periods.from - 1, to: lastPeriod - 1 } : null,
          }),
    [teacher, absence, reason, note, dates, excluded, stored, limited, periods.from, periods.to, todayLimited, today, lastPeriod],
  );
  const ready = teacher !== null && !saving && (absence ? dates.length > 0 : parts.length > 0);
  // The lessons the teacher covers as substitute in the days and periods chosen: said
  // before saving, since afterwards those of today on wait for a new substitute, and those
  // of days past not said to be given go uncovered and unpaid.
  const covered = useSubstitutionsBetween(range.start, range.end, open && teacher !== null && dates.length > 0);
  // The teacher's other absences on these days: a lesson they made wait is not lost again.
  const absencesThen = useTeacherAbsences(range.start, range.end, open && whole);
  const reach = useMemo(() => {
    if (teacher === null || !covered.data || !absencesThen.data) return null;
    const next: AbsenceReach = {
      dates: new Set(dates.filter((d) => absence !== null || (!excluded.has(d) && !stored.has(d)))),
      periods: single && limited ? { from: periods.from - 1, to: periods.to - 1 } : null,
    };
    const others = absencesThen.data.filter((a) => a.teacher_id === teacher && a.id !== absence?.id).map(reachOf);
    return { next, others, slots: covered.data, teacher };
  }, [covered.data, absencesThen.data, teacher, dates, excluded, stored, single, limited, periods.from, periods.to, absence]);
  const toConfirm = useMemo(() => (reach ? blocksToConfirm(reach.slots, reach.teacher, reach.next, reach.others, today) : []), [reach, today]);
  const gave = useMemo(
    () => chosenGave ?? new Set(absence ? toConfirm.filter((s) => s.said_given_by.includes(absence.id)).map((s) => s.id) : []),
    [chosenGave, absence, toConfirm],
  );
  const toggleGave = (id: number) => {
    const next = new Set(gave);
    if (next.has(id)) next.delete(id);
    else next.add(id);
    setGave(next);
  };
  const lost = useMemo(() => {
    if (!reach) return { past: 0, coming: 0 };
    const { next, others } = reach;
    const before: AbsenceReach | null =
      absence && absence.teacher_id === teacher
        ? {
            dates: new Set(datesBetween(absence.start_date, absence.end_date)),
            periods: absence.from_period !== null && absence.to_period !== null ? { from: absence.from_period, to: absence.to_period } : null,
          }
        : null;
    // Recorded now: the lessons of today over by then, or before the period the absence
    // starts from today, keep their substitute, and those of days before that the user
    // says were given.
    const over = (s: { id: number; date: string; hour: number; hours: number }) =>
      s.date < today ? gave.has(s.id) : blockOver(s.date, s.hour, s.hours, today, now) || (todayLimited && s.date === today && (s.hour % 100) + Math.max(s.hours, 1) - 1 < periods.from - 1);
    return substitutionsLost(reach.slots, reach.teacher, next, before, today, { others, over });
  }, [reach, absence, today, now?.current, gave, todayLimited, periods.from]);
  const codeOf = (id: number | null) => teachers.data?.find((x) => x.id === id)?.code ?? "";
  const teacherCode = codeOf(teacher);
  const changeRange = (next: Range) => {
    setRange(next);
    setExcluded(new Set());
  };
  const toggle = (d: string) =>
    setExcluded((prev) => {
      const next = new Set(prev);
      if (next.has(d)) next.delete(d);
      else next.add(d);
      return next;
    });
  // The change of a stored absence (a new one goes as `parts`).
  const input: AbsenceInput | null =
    teacher === null
      ? null
      : {
          teacher_id: teacher,
          start_date: range.start,
          end_date: range.end,
          reason,
          note: blankToNull(note),
          exclude_dates: [],
          from_period: single && limited ? periods.from - 1 : null,
          to_period: single && limited ? periods.to - 1 : null,
        };
  // A change that gives the teacher back lessons they were taken off, where they were given
  // another lesson at the same hour meanwhile: those stay waiting.
  const gaveSlotIds = useMemo(() => toConfirm.filter((s) => gave.has(s.id)).map((s) => s.id), [toConfirm, gave]);
  const clashing = useClashingChoices(absence?.id ?? 0, input, open && absence !== null && input !== null && whole, {
    today,
    current_period: now?.current ?? null,
    gave_slot_ids: gaveSlotIds,
  });
  const save = async () => {
    if (!ready || !input) return;
    const moment = { today: todayIso(), current_period: clock.read()?.current ?? null, gave_slot_ids: gaveSlotIds };
    if (absence) {
      update.mutate({ id: absence.id, input, ...moment }, closeAfterWrite(() => onOpenChange(false)));
      return;
    }
    setSending(true);
    const rows = partly && partly.teacher === teacher ? [...partly.rows] : [];
    try {
      for (const [i, part] of parts.entries()) {
        try {
          rows.push(...(await create.mutateAsync({ input: part.input, ...moment })));
        } catch (error) {
          // The refusal itself is told by the write; what was stored before it is said here.
          if (rows.length > 0) setPartly({ teacher: part.input.teacher_id, rows, refused: { days: parts.slice(i).flatMap((p) => p.days), error } });
          return;
        }
      }
      onOpenChange(false);
    } finally {
      setSending(false);
    }
  };
  const period = (value: number, set: (n: number) => void, label: string) => (
    <Input
      type="number"
      min={1}
      max={100}
      className="w-20"
      aria-label={label}
      value={value}
      onChange={(e) => set(Math.min(100, Math.max(1, Number(e.target.value) || 1)))}
    />
  );
  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={absence ? t("pages.substitutions.editAbsence") : t("pages.substitutions.addAbsence")}
      description={t("pages.substitutions.addAbsenceDesc")}
      closeLabel={t("common.close")}
      onSubmit={save}
      footer={
        <RangeDialogFooter label={absence ? t("common.save") : t("common.create")} ready={ready} onSave={save} onClose={() => onOpenChange(false)} />
      }
    >
      <div className="space-y-4 text-sm">
        {absence && (slots.data ?? 0) > 0 && (
          <p className="rounded-md bg-amber-100 px-3 py-2 text-xs text-amber-950" data-slot-warning>
            {t("pages.substitutions.editSlotsHint", { count: slots.data })}
          </p>
        )}
        {(lost.coming > 0 || lost.past > 0) && (
          <div className="space-y-1 rounded-md bg-amber-100 px-3 py-2 text-xs text-amber-950" data-held-warning>
            {lost.coming > 0 && (
              <p>
                {t(single && range.start === today ? "pages.substitutions.heldSubsToday" : "pages.substitutions.heldSubsDays", {
                  code: teacherCode,
                  count: lost.coming,
                })}
              </p>
            )}
            {lost.past > 0 && <p>{t("pages.substitutions.heldSubsPast", { code: teacherCode, count: lost.past })}</p>}
          </div>
        )}
        {absence && (clashing.data ?? 0) > 0 && <ClashNotice count={clashing.data ?? 0} />}
        {partly && <PartlyStored partly={partly} code={codeOf(partly.teacher)} />}
        <label className="block space-y-1">
          <span className="font-medium">{t("pages.substitutions.teacher")}</span>
          <select
            className="h-9 w-full rounded-md border bg-background px-2"
            value={teacher ?? ""}
            onChange={(e) => setTeacher(e.target.value === "" ? null : Number(e.target.value))}
            data-track="vekil.devamsizlik_ogretmen"
          >
            <option value="">{t("pages.substitutions.choosePlaceholder")}</option>
            {sortByName(teachers.data ?? [], (x) => x.name).map((x) => (
              <option key={x.id} value={x.id}>
                {x.code} {x.name}
              </option>
            ))}
          </select>
        </label>
        <DateRangeFields value={range} onChange={changeRange} />
        {dates.length > 1 && !absence && (
          <div className="space-y-1">
            <span className="font-medium">{t("pages.substitutions.days")}</span>
            <p className="text-xs text-muted-foreground">{t("pages.substitutions.daysHint")}</p>
            <div className="flex flex-wrap gap-1">
              {dates.map((d) => {
                // A day stored before a later part was refused: neither sent again nor untickable.
                const done = stored.has(d);
                return (
                  <button
                    key={d}
                    type="button"
                    disabled={done}
                    title={done ? t("pages.substitutions.dayStored") : undefined}
                    aria-pressed={done ? undefined : !excluded.has(d)}
                    data-day-toggle={done ? undefined : d}
                    data-day-stored={done ? d : undefined}
                    onClick={() => toggle(d)}
                    className={cn(
                      "rounded-md border px-2 py-1 text-center text-xs",
                      done
                        ? "border-emerald-700 bg-emerald-100 text-emerald-950"
                        : excluded.has(d)
                          ? "text-muted-foreground line-through"
                          : "bg-primary text-primary-foreground",
                    )}
                  >
                    <div>{formatDayMonth(d, lang)}</div>
                    <div>{shortWeekday(d, lang)}</div>
                  </button>
                );
              })}
            </div>
          </div>
        )}
        <div className="space-y-1">
          <span className="font-medium">{t("pages.substitutions.reason")}</span>
          <div className="flex flex-wrap gap-1" role="group">
            {REASONS.map((r) => (
              <Button key={r} size="sm" variant={reason === r ? "default" : "outline"} aria-pressed={reason === r} onClick={() => setReason(r)}>
                {t(`pages.substitutions.reasons.${r}`)}
              </Button>
            ))}
          </div>
        </div>
        {fromToday && (
          <div className="space-y-2" data-today-from>
            <label className="flex items-center gap-2">
              <input type="checkbox" checked={limited} onChange={(e) => setLimited(e.target.checked)} />
              {t("pages.substitutions.todayFrom")}
            </label>
            {limited && (
              <div className="flex items-center gap-2">
                {period(periods.from, (from) => setPeriods({ ...periods, from: Math.min(from, lastPeriod) }), t("pages.substitutions.fromPeriod"))}
                <span>{t("pages.substitutions.todayFromSuffix", { last: lastPeriod })}</span>
              </div>
            )}
          </div>
        )}
        {toConfirm.length > 0 && (
          <div className="space-y-1" data-past-blocks>
            <span className="font-medium">{t("pages.substitutions.pastBlocksTitle")}</span>
            <p className="text-xs text-muted-foreground">{t("pages.substitutions.pastBlocksHint", { code: teacherCode })}</p>
            {toConfirm.map((s) => (
                <label key={s.id} className="flex items-center gap-2 text-xs" data-past-block={s.id}>
                  <input type="checkbox" checked={gave.has(s.id)} onChange={() => toggleGave(s.id)} />
                  <span>
                    {`${shortDay(s.date, lang)} · `}
                    {periodsText(t, s)}
                    {` · ${s.class_label} ${s.subject_label} · `}
                    {t("pages.substitutions.gaveLesson")}
                  </span>
                </label>
            ))}
          </div>
        )}
        {single && (
          <div className="space-y-2">
            <label className="flex items-center gap-2">
              <input type="checkbox" checked={limited} onChange={(e) => setLimited(e.target.checked)} />
              {t("pages.substitutions.onlyPeriods")}
            </label>
            {limited && (
              <div className="flex items-center gap-2">
                {period(periods.from, (from) => setPeriods({ ...periods, from }), t("pages.substitutions.fromPeriod"))}
                <span>–</span>
                {period(periods.to, (to) => setPeriods({ ...periods, to }), t("pages.substitutions.toPeriod"))}
                <span className="whitespace-nowrap" data-period-suffix>
                  {t("pages.substitutions.periodSuffix")}
                </span>
              </div>
            )}
          </div>
        )}
        <label className="block space-y-1">
          <span className="font-medium">{t("pages.substitutions.note")}</span>
          <Input value={note} maxLength={200} onChange={(e) => setNote(e.target.value)} />
        </label>
      </div>
    </Dialog>
  );
}
