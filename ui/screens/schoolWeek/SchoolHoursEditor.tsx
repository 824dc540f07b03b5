// The school week: the hours of lessons on the grid and the clock times of each period.
// The screen and its dialog share it; each copies the stored values once and keeps the
// user's changes until they are saved.
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { HourGrid } from "@/components/HourGrid";
import { TimeInput } from "@/components/ui/timeInput";
import {
  useSchoolHours,
  useSchoolPeriodTimes,
  useSetSchoolPeriodTimes,
  useUpdateSchoolHours,
} from "@/lib/api/schoolHours";
import { sortedHours } from "@/lib/hours";
import {
  hasTimeProblems,
  hoursChanged,
  periodRowCount,
  periodTimeProblems,
  timesChanged,
  timesFromStored,
  timesToSend,
  weekUniverse,
  type PeriodTimes,
} from "./schoolWeekModel";

export function useSchoolHoursEditor() {
  const hoursQuery = useSchoolHours();
  const timesQuery = useSchoolPeriodTimes();
  const [selected, setSelected] = useState<number[] | null>(null);
  const [times, setTimes] = useState<PeriodTimes | null>(null);
  const updateHours = useUpdateSchoolHours();
  const setPeriodTimes = useSetSchoolPeriodTimes();

  useEffect(() => {
    if (selected === null && hoursQuery.data) setSelected(sortedHours(hoursQuery.data.hours));
  }, [hoursQuery.data, selected]);
  useEffect(() => {
    if (times === null && timesQuery.data) setTimes(timesFromStored(timesQuery.data));
  }, [timesQuery.data, times]);

  const hours = selected ?? [];
  const periodTimes = times ?? {};
  const rows = periodRowCount(hours);
  const changed =
    (hoursQuery.data !== undefined && hoursChanged(hours, hoursQuery.data.hours)) ||
    (timesQuery.data !== undefined && timesChanged(periodTimes, timesQuery.data));
  const saving = updateHours.isPending || setPeriodTimes.isPending;
  // A refused time is shown on its field; nothing is saved while one is there.
  const invalid = hasTimeProblems(periodTimes, rows);

  // Both commands at once; true only when both succeeded. What was stored becomes the
  // screen's state: times of rows no longer shown are not kept, so nothing is left
  // counting as a change after a save.
  const save = async (): Promise<boolean> => {
    if (invalid) return false;
    const [storedHours, storedTimes] = await Promise.allSettled([
      updateHours.mutateAsync(hours),
      setPeriodTimes.mutateAsync(timesToSend(periodTimes, rows)),
    ]);
    if (storedHours.status === "fulfilled") setSelected(sortedHours(storedHours.value.hours));
    if (storedTimes.status === "fulfilled") setTimes(timesFromStored(storedTimes.value));
    return storedHours.status === "fulfilled" && storedTimes.status === "fulfilled";
  };

  return {
    ready: selected !== null && times !== null,
    hours,
    setHours: (next: number[]) => setSelected(next),
    times: periodTimes,
    setTime: (period: number, which: "start" | "end", value: string) =>
      setTimes((old) => {
        const base = old ?? {};
        const row = base[period] ?? { start: "", end: "" };
        return { ...base, [period]: { ...row, [which]: value } };
      }),
    rows,
    changed,
    saving,
    invalid,
    save,
  };
}

export type SchoolHoursEditorState = ReturnType<typeof useSchoolHoursEditor>;

const TIME_INPUT = "min-w-0 flex-1 px-1.5 text-center tabular-nums";

export function SchoolHoursEditor({ editor }: { editor: SchoolHoursEditorState }) {
  const { t } = useTranslation();
  const { hours, rows } = editor;
  return (
    <div className="flex flex-col gap-4 lg:flex-row lg:items-start">
      <section className="min-w-0 flex-1 rounded-xl border bg-card p-4" aria-labelledby="school-hours-active">
        <div className="mb-1 flex items-center justify-between gap-2">
          <h2 id="school-hours-active" className="text-sm font-semibold">
            {t("pages.schoolHours.activeHours")}
          </h2>
          <span className="text-xs text-muted-foreground" data-testid="school-hours-count">
            {t("pages.schoolHours.hoursSelected", { count: hours.length })}
          </span>
        </div>
        <p className="mb-3 text-xs text-muted-foreground">{t("pages.schoolHours.activeHoursHint")}</p>
        <HourGrid
          available={weekUniverse(hours)}
          value={hours}
          onChange={editor.setHours}
          size="medium"
          label={t("pages.schoolHours.activeHours")}
        />
      </section>
      <section className="w-full rounded-xl border bg-card p-4 lg:w-[320px] lg:shrink-0" aria-labelledby="school-hours-times">
        <h2 id="school-hours-times" className="text-sm font-semibold">
          {t("pages.schoolHours.periodTimes")}
        </h2>
        <p className="mb-3 text-xs text-muted-foreground">{t("pages.schoolHours.periodTimesHint")}</p>
        {rows === 0 ? (
          <p className="text-sm text-muted-foreground">{t("pages.schoolHours.selectFirst")}</p>
        ) : (
          <ul className="space-y-2">
            {Array.from({ length: rows }, (_, period) => {
              const n = period + 1;
              const row = editor.times[period] ?? { start: "", end: "" };
              const problems = periodTimeProblems(row);
              const problem = problems.start ?? problems.end;
              const errorId = `period-time-error-${period}`;
              return (
                <li key={period} data-period-row={period}>
                  <div className="flex items-center gap-2">
                    <span className="w-12 shrink-0 text-sm">{t("pages.schoolHours.periodLabel", { n })}</span>
                    <TimeInput
                      className={TIME_INPUT}
                      value={row.start}
                      placeholder={t("common.timePlaceholder")}
                      aria-label={t("pages.schoolHours.periodStart", { n })}
                      error={problems.start !== undefined}
                      errorId={errorId}
                      onValueChange={(v) => editor.setTime(period, "start", v)}
                    />
                    <span aria-hidden>–</span>
                    <TimeInput
                      className={TIME_INPUT}
                      value={row.end}
                      placeholder={t("common.timePlaceholder")}
                      aria-label={t("pages.schoolHours.periodEnd", { n })}
                      error={problems.end !== undefined}
                      errorId={errorId}
                      onValueChange={(v) => editor.setTime(period, "end", v)}
                    />
                  </div>
                  {problem && (
                    <p id={errorId} className="mt-1 pl-14 text-xs text-destructive" data-time-error={problem}>
                      {t(`pages.schoolHours.${problem}`)}
                    </p>
                  )}
                </li>
              );
            })}
          </ul>
        )}
      </section>
    </div>
  );
}
