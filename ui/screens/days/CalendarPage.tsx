// "/calendar": the days of a school year on which no lessons are held.
import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { Trash2 } from "lucide-react";
import { toast } from "sonner";
import { PageHeader } from "@/app/PageHeader";
import { ConfirmPopover } from "@/components/list/ConfirmPopover";
import { Button } from "@/components/ui/button";
import { Input } from "@/components/ui/input";
import { Popover, PopoverContent, PopoverTrigger } from "@/components/ui/popover";
import { cn } from "@/components/ui/cn";
import { useAddCalendarDays, useAddOfficialHolidays, useCalendarDays, useDeleteCalendarDays } from "@/lib/api/calendar";
import { useSchoolHours } from "@/lib/api/schoolHours";
import { dayOf } from "@/lib/hours";
import { currentLanguage } from "@/lib/i18n";
import { send } from "@/lib/telemetry";
import { formatDate, longDate, weekdayNames } from "@/lib/dateText";
import { useToday } from "@/lib/useToday";
import {
  dayRuns,
  monthCells,
  officialYearToOffer,
  schoolYearMonths,
  schoolYearOf,
  schoolYearRange,
  weekdayOf,
  type CalendarDay,
} from "@/lib/schoolDays";
import { AddRangeDialog } from "./AddRangeDialog";

const KIND_MARK = { official: "bg-amber-200 text-amber-950", school: "bg-sky-200 text-sky-950" } as const;

export default function CalendarPage() {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  const today = useToday();
  const [year, setYear] = useState(() => schoolYearOf(today));
  const [rangeOpen, setRangeOpen] = useState(false);
  const range = schoolYearRange(year);
  const days = useCalendarDays(range.from, range.to);
  const hours = useSchoolHours();
  const official = useAddOfficialHolidays();
  const list = useMemo(() => days.data ?? [], [days.data]);
  const byDate = useMemo(() => new Map(list.map((d) => [d.date, d])), [list]);
  const runs = useMemo(() => dayRuns(list), [list]);
  const schoolWeekdays = useMemo(() => new Set((hours.data?.hours ?? []).map(dayOf)), [hours.data]);
  const offer = days.data ? officialYearToOffer(year, list) : null;
  const addOfficial = (y: number) =>
    official.mutate(y, {
      onSuccess: (r) => {
        send("calendar", { name: "official", meta: { year: y, added: r.added } });
        if (!r.religious_known) toast.warning(t("pages.calendar.religiousUnknown"));
      },
    });
  return (
    <div>
      <PageHeader
        title={t("pages.calendar.title")}
        description={t("pages.calendar.desc")}
        helpKey="calendar"
        actions={
          <>
            {offer !== null && (
              <Button variant="outline" disabled={official.isPending} onClick={() => addOfficial(offer)} data-track="takvim.resmi_ekle">
                {t("pages.calendar.addOfficial", { year: offer })}
              </Button>
            )}
            <Button onClick={() => setRangeOpen(true)} data-track="takvim.aralik_ekle">
              {t("pages.calendar.addRange")}
            </Button>
          </>
        }
      />
      <div className="space-y-4 px-6 pb-6">
        <div className="flex flex-wrap items-center gap-2">
          <Button variant="outline" size="sm" onClick={() => setYear(year - 1)}>
            {t("pages.calendar.prevYear")}
          </Button>
          <span className="font-medium" data-school-year>
            {t("pages.calendar.schoolYear", { from: year, to: year + 1 })}
          </span>
          <Button variant="outline" size="sm" onClick={() => setYear(year + 1)}>
            {t("pages.calendar.nextYear")}
          </Button>
          {year !== schoolYearOf(today) && (
            <Button variant="ghost" size="sm" onClick={() => setYear(schoolYearOf(today))}>
              {t("pages.calendar.thisYear")}
            </Button>
          )}
          <span className="ml-auto flex items-center gap-3 text-xs">
            <span className="flex items-center gap-1">
              <span className={cn("size-3 rounded", KIND_MARK.official)} /> {t("pages.calendar.kinds.official")}
            </span>
            <span className="flex items-center gap-1">
              <span className={cn("size-3 rounded", KIND_MARK.school)} /> {t("pages.calendar.kinds.school")}
            </span>
          </span>
        </div>
        <div className="flex flex-col gap-4 xl:flex-row">
          <div className="grid flex-1 grid-cols-[repeat(auto-fill,minmax(14rem,1fr))] gap-3">
            {schoolYearMonths(year).map((month) => (
              <MonthBlock key={month} month={month} lang={lang} byDate={byDate} today={today} schoolWeekdays={schoolWeekdays} />
            ))}
          </div>
          <section className="xl:w-80" aria-label={t("pages.calendar.listTitle")}>
            <h2 className="mb-2 text-sm font-semibold">{t("pages.calendar.listTitle")}</h2>
            {days.isPending ? (
              <p className="text-sm text-muted-foreground">{t("common.loading")}</p>
            ) : runs.length === 0 ? (
              <p className="text-sm text-muted-foreground">{t("pages.calendar.empty")}</p>
            ) : (
              <ul className="divide-y rounded-lg border" data-day-runs>
                {runs.map((run) => (
                  <RunLine key={run.from} run={run} lang={lang} />
                ))}
              </ul>
            )}
            <p className="mt-2 text-xs text-muted-foreground">{t("pages.calendar.halfDayNote")}</p>
          </section>
        </div>
      </div>
      <AddRangeDialog open={rangeOpen} onOpenChange={setRangeOpen} today={today} />
    </div>
  );
}

function RunLine({ run, lang }: { run: ReturnType<typeof dayRuns>[number]; lang: "tr" | "en" }) {
  const { t } = useTranslation();
  const remove = useDeleteCalendarDays();
  const dates =
    run.from === run.to
      ? formatDate(run.from, lang, "dayMonth")
      : `${formatDate(run.from, lang, "dayMonth")} – ${formatDate(run.to, lang, "dayMonth")}`;
  return (
    <li className="flex items-center gap-2 px-3 py-2 text-sm" data-run={run.from}>
      <span className={cn("size-3 shrink-0 rounded", KIND_MARK[run.kind])} />
      <div className="min-w-0 flex-1">
        <div className="font-medium break-words" title={run.name} data-run-name>
          {run.name}
        </div>
        <div className="text-xs text-muted-foreground">
          {dates} · {t("pages.calendar.days", { count: run.count })} · {t(`pages.calendar.kinds.${run.kind}`)}
        </div>
      </div>
      <ConfirmPopover
        message={t("pages.calendar.removeConfirm", { name: run.name, count: run.count })}
        confirmLabel={t("common.delete")}
        onConfirm={() => remove.mutate({ from: run.from, to: run.to, count: run.count })}
      >
        <Button variant="ghost" size="icon" aria-label={t("common.delete")} data-track="takvim.sil">
          <Trash2 className="size-4" aria-hidden />
        </Button>
      </ConfirmPopover>
    </li>
  );
}

function MonthBlock({
  month,
  lang,
  byDate,
  today,
  schoolWeekdays,
}: {
  month: string;
  lang: "tr" | "en";
  byDate: Map<string, CalendarDay>;
  today: string;
  schoolWeekdays: Set<number>;
}) {
  const { lead, dates } = monthCells(month);
  const letters = weekdayNames(lang).map((w) => w.slice(0, 1));
  return (
    <section className="rounded-lg border p-2" data-month={month}>
      <h3 className="mb-1 text-sm font-semibold capitalize">{formatDate(month, lang, "monthYear")}</h3>
      <div className="grid grid-cols-7 gap-0.5 text-center text-xs">
        {letters.map((l, i) => (
          <span key={i} className={cn("py-0.5 text-muted-foreground", !schoolWeekdays.has(i) && "opacity-50")}>
            {l}
          </span>
        ))}
        {Array.from({ length: lead }, (_, i) => (
          <span key={`lead${i}`} />
        ))}
        {dates.map((date) => (
          <DayCell key={date} date={date} lang={lang} day={byDate.get(date)} today={today} schoolDay={schoolWeekdays.has(weekdayOf(date))} />
        ))}
      </div>
    </section>
  );
}

function DayCell({
  date,
  lang,
  day,
  today,
  schoolDay,
}: {
  date: string;
  lang: "tr" | "en";
  day: CalendarDay | undefined;
  today: string;
  schoolDay: boolean;
}) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const [name, setName] = useState("");
  const add = useAddCalendarDays();
  const remove = useDeleteCalendarDays();
  const mark = () => {
    if (name.trim() === "") return;
    add.mutate({ start_date: date, end_date: date, name: name.trim() }, { onSuccess: () => setOpen(false) });
  };
  return (
    <Popover
      open={open}
      onOpenChange={(next) => {
        setOpen(next);
        if (next) setName("");
      }}
    >
      <PopoverTrigger asChild>
        <button
          type="button"
          title={day?.name}
          data-date={date}
          data-kind={day?.kind}
          className={cn(
            "rounded py-0.5 hover:bg-accent",
            day && KIND_MARK[day.kind],
            !day && !schoolDay && "text-muted-foreground opacity-50",
            date === today && "ring-2 ring-primary",
            open && "outline-2 outline-foreground",
          )}
        >
          {Number(date.slice(8))}
        </button>
      </PopoverTrigger>
      <PopoverContent side="bottom">
        <div className="space-y-2 text-sm" data-day-popover={date}>
          <p className="font-medium">{longDate(date, lang)}</p>
          {day ? (
            <>
              <p>
                {day.name} · {t(`pages.calendar.kinds.${day.kind}`)}
              </p>
              {day.kind === "official" && <p className="text-xs text-muted-foreground">{t("pages.calendar.officialWarn")}</p>}
              <div className="flex justify-end">
                <Button
                  variant="destructive"
                  size="sm"
                  disabled={remove.isPending}
                  onClick={() => remove.mutate({ from: date, to: date, count: 1 }, { onSuccess: () => setOpen(false) })}
                >
                  {t("pages.calendar.unmark")}
                </Button>
              </div>
            </>
          ) : (
            <>
              <Input
                aria-label={t("common.name")}
                value={name}
                maxLength={100}
                placeholder={t("pages.calendar.namePlaceholder")}
                onChange={(e) => setName(e.target.value)}
                onKeyDown={(e) => {
                  if (e.key === "Enter") mark();
                }}
              />
              <div className="flex justify-end">
                <Button size="sm" disabled={name.trim() === "" || add.isPending} onClick={mark}>
                  {t("pages.calendar.mark")}
                </Button>
              </div>
            </>
          )}
        </div>
      </PopoverContent>
    </Popover>
  );
}
