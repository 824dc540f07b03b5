// The popovers of the grid: a cell with its absence (delete it, open its day on the
// substitution desk) and a day header (mark or unmark a single holiday). One popover,
// anchored at whatever element was clicked.
import { useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { Link } from "react-router";
import { Routes } from "@/app/paths";
import { Button } from "@/components/ui/button";
import { Input } from "@/components/ui/input";
import { Popover, PopoverAnchor, PopoverContent } from "@/components/ui/popover";
import { useAddCalendarDays, useDeleteCalendarDays } from "@/lib/api/calendar";
import { useAbsenceSubstitutionCount, useTeacherAbsences, type PuantajMonth } from "@/lib/api/puantaj";
import { useDeleteTeacherAbsence } from "@/lib/api/substitutions";
import { currentLanguage } from "@/lib/i18n";
import { formatDate, longDate } from "@/lib/dateText";
import { DeletionClashNotice } from "@/screens/days/ClashNotice";
import { absencePeriodsText } from "@/screens/days/substitutionModel";
import type { GridTarget } from "./PuantajGrid";

export function PuantajPopover({ month, target, onClose }: { month: PuantajMonth; target: GridTarget | null; onClose(): void }) {
  const anchor = useRef<{ getBoundingClientRect(): DOMRect } | null>(null);
  anchor.current = target ? { getBoundingClientRect: () => target.anchor.getBoundingClientRect() } : null;
  return (
    <Popover open={target !== null} onOpenChange={(open) => !open && onClose()}>
      <PopoverAnchor virtualRef={anchor} />
      {target && (
        <PopoverContent side="bottom" className="w-80">
          {target.kind === "cell" ? (
            <CellBody key={`${target.row}:${target.day}`} month={month} row={target.row} day={target.day} onClose={onClose} />
          ) : (
            <DayBody key={target.day} month={month} day={target.day} onClose={onClose} />
          )}
        </PopoverContent>
      )}
    </Popover>
  );
}

function CellBody({ month, row, day, onClose }: { month: PuantajMonth; row: number; day: number; onClose(): void }) {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  const teacher = month.teachers[row];
  const d = month.days[day];
  const cell = teacher.cells[day];
  const first = month.days[0].date;
  const last = month.days[month.days.length - 1].date;
  const absences = useTeacherAbsences(first, last, cell.absence_id !== null);
  const absence = absences.data?.find((a) => a.id === cell.absence_id);
  const [asking, setAsking] = useState(false);
  const count = useAbsenceSubstitutionCount(cell.absence_id ?? 0, asking && cell.absence_id !== null);
  const remove = useDeleteTeacherAbsence();
  const dates = (a: { start_date: string; end_date: string }) =>
    a.start_date === a.end_date
      ? formatDate(a.start_date, lang, "dayMonthYear")
      : `${formatDate(a.start_date, lang, "dayMonthYear")} – ${formatDate(a.end_date, lang, "dayMonthYear")}`;
  return (
    <div className="space-y-2 text-sm" data-cell-popover={`${teacher.teacher_id}:${d.date}`}>
      <div>
        <div className="font-semibold">{teacher.label}</div>
        <div className="text-xs text-muted-foreground">{longDate(d.date, lang)}</div>
      </div>
      {!absence ? (
        <p className="text-muted-foreground">{t("common.loading")}</p>
      ) : (
        <div className="space-y-0.5" data-absence-details>
          <div className="font-medium">
            {t(`pages.substitutions.reasons.${absence.reason}`)}
            {absence.from_period !== null &&
              absence.to_period !== null &&
              ` · ${absencePeriodsText(t, absence.from_period, absence.to_period)}`}
          </div>
          <div className="text-xs text-muted-foreground">{dates(absence)}</div>
          {absence.note && <div className="text-xs">{absence.note}</div>}
        </div>
      )}
      {d.kind === "school" && (
        <p className="text-xs tabular-nums">
          {t("pages.puantaj.tip.hours", { planned: cell.planned, absent: cell.absent, sub: cell.sub, actual: cell.planned - cell.absent + cell.sub })}
        </p>
      )}
      {asking ? (
        <div className="space-y-2 rounded-md border p-2" role="alertdialog">
          <p>{count.isSuccess ? t("pages.puantaj.cell.deleteConfirm", { count: count.data }) : t("common.loading")}</p>
          <DeletionClashNotice absenceId={cell.absence_id!} />
          <div className="flex justify-end gap-2">
            <Button size="sm" variant="outline" onClick={() => setAsking(false)}>
              {t("common.cancel")}
            </Button>
            <Button
              size="sm"
              variant="destructive"
              disabled={!count.isSuccess || remove.isPending}
              onClick={() => remove.mutate(cell.absence_id!, { onSuccess: onClose })}
            >
              {t("common.delete")}
            </Button>
          </div>
        </div>
      ) : (
        <div className="flex items-center justify-between gap-2">
          <Link className="text-xs text-primary underline" to={`${Routes.SUBSTITUTIONS}?date=${d.date}`}>
            {t("pages.puantaj.cell.openDay")}
          </Link>
          <Button size="sm" variant="destructive" onClick={() => setAsking(true)}>
            {t("pages.puantaj.cell.deleteAbsence")}
          </Button>
        </div>
      )}
    </div>
  );
}

function DayBody({ month, day, onClose }: { month: PuantajMonth; day: number; onClose(): void }) {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  const d = month.days[day];
  const [name, setName] = useState("");
  const add = useAddCalendarDays();
  const remove = useDeleteCalendarDays();
  const mark = () => {
    const trimmed = name.trim();
    if (trimmed === "" || add.isPending) return;
    add.mutate({ start_date: d.date, end_date: d.date, name: trimmed }, { onSuccess: onClose });
  };
  return (
    <div className="space-y-2 text-sm" data-day-popover={d.date}>
      <p className="font-semibold">{longDate(d.date, lang)}</p>
      {d.kind === "holiday" ? (
        <>
          <p>{d.holiday_name}</p>
          <p className="text-xs text-muted-foreground">{t("pages.puantaj.day.holidayHint")}</p>
          <div className="flex justify-end">
            <Button
              size="sm"
              variant="destructive"
              disabled={remove.isPending}
              onClick={() => remove.mutate({ from: d.date, to: d.date, count: 1 }, { onSuccess: onClose })}
            >
              {t("pages.puantaj.day.unmark")}
            </Button>
          </div>
        </>
      ) : (
        <>
          <Input
            autoFocus
            value={name}
            maxLength={100}
            aria-label={t("pages.puantaj.day.holidayName")}
            placeholder={t("pages.puantaj.day.holidayName")}
            onChange={(e) => setName(e.target.value)}
            onKeyDown={(e) => e.key === "Enter" && mark()}
          />
          <div className="flex justify-end">
            <Button size="sm" disabled={name.trim() === "" || add.isPending} onClick={mark}>
              {t("pages.puantaj.day.markHoliday")}
            </Button>
          </div>
        </>
      )}
      <Link className="text-xs text-primary underline" to={Routes.CALENDAR}>
        {t("nav.calendar")}
      </Link>
    </div>
  );
}
