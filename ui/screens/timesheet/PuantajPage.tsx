// "/puantaj": the monthly timesheet of every teacher, in codes or in hours, with its lock.
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { Link, useNavigate, useSearchParams } from "react-router";
import { Lock } from "lucide-react";
import { toast } from "sonner";
import { PageHeader } from "@/app/PageHeader";
import { Routes } from "@/app/paths";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import { useInstitution } from "@/lib/api/institution";
import { isMonth, useLockPuantajMonth, usePuantajMonth, useUnlockPuantajMonth, type PuantajMonth } from "@/lib/api/puantaj";
import { errorText } from "@/lib/command";
import { EXCEL_FILTER, saveFileAs } from "@/lib/files";
import { currentLanguage } from "@/lib/i18n";
import { prefs } from "@/lib/prefs";
import { formatDate, longDate } from "@/lib/dateText";
import { useToday } from "@/lib/useToday";
import { pdfBytes } from "@/print/pdf";
import { printPdf } from "@/print/pdfPages";
import { AbsenceDialog } from "@/screens/days/AbsenceDialog";
import { PuantajGrid, type GridTarget } from "./PuantajGrid";
import { PuantajPopover } from "./PuantajPopovers";
import { exportFileName, puantajPdfDocument, puantajWorkbook } from "./puantajExport";
import { futureSchoolDays, legendParts, shiftMonth, totalsLine, type PuantajView } from "./puantajModel";

const PDF_FILTER = { name: "PDF", extensions: ["pdf"] };

export default function PuantajPage() {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  const today = useToday();
  const current = today.slice(0, 7);
  const [params, setParams] = useSearchParams();
  const [month, setMonth] = useState(current);
  const [view, setViewState] = useState<PuantajView>(() => prefs.puantajView.read());
  const [target, setTarget] = useState<GridTarget | null>(null);
  const [absenceFor, setAbsenceFor] = useState<{ teacherId: number; date: string } | null>(null);
  const [asking, setAsking] = useState<"lock" | "unlock" | null>(null);
  // A month handed over in the address is taken once, then dropped from it; one that names
  // no real month is ignored.
  useEffect(() => {
    const asked = params.get("month");
    if (asked === null) return;
    if (isMonth(asked)) setMonth(asked);
    const next = new URLSearchParams(params);
    next.delete("month");
    setParams(next, { replace: true });
  }, [params, setParams]);
  useEffect(() => setTarget(null), [month]);
  const data = usePuantajMonth(month, today);
  const lock = useLockPuantajMonth();
  const unlock = useUnlockPuantajMonth();
  const shown = data.data;
  const locked = shown?.lock ?? null;
  const monthName = formatDate(month, lang, "monthYear");
  const setView = (next: PuantajView) => {
    setViewState(next);
    prefs.puantajView.write(next);
  };

  const onTarget = (next: GridTarget) => {
    if (!shown) return;
    const cell = next.kind === "cell" ? shown.teachers[next.row].cells[next.day] : null;
    if (cell && cell.absence_id === null) {
      setAbsenceFor({ teacherId: shown.teachers[next.row].teacher_id, date: shown.days[next.day].date });
      return;
    }
    setTarget(next);
  };

  return (
    <div>
      <PageHeader title={t("pages.puantaj.title")} description={t("pages.puantaj.desc")} helpKey="puantaj" />
      <div className="space-y-3 px-6 pb-6">
        <div className="flex flex-wrap items-center gap-2">
          <Button variant="outline" size="sm" onClick={() => setMonth(shiftMonth(month, -1))}>
            {t("pages.puantaj.prevMonth")}
          </Button>
          <span className="min-w-32 text-center font-medium capitalize" data-shown-month={month}>
            {monthName}
          </span>
          <Button variant="outline" size="sm" onClick={() => setMonth(shiftMonth(month, 1))}>
            {t("pages.puantaj.nextMonth")}
          </Button>
          {month !== current && (
            <Button variant="ghost" size="sm" onClick={() => setMonth(current)}>
              {t("pages.puantaj.thisMonth")}
            </Button>
          )}
          {locked && (
            <span className="flex items-center gap-1 rounded-md bg-muted px-2 py-1 text-xs font-medium" data-locked-badge>
              <Lock className="size-3" aria-hidden />
              {t("pages.puantaj.lockedShort")}
            </span>
          )}
          <div className="ml-auto flex flex-wrap items-center gap-2">
            <div className="flex rounded-md border p-0.5" role="group">
              {(["code", "hours"] as const).map((v) => (
                <Button key={v} size="sm" variant={view === v ? "default" : "ghost"} aria-pressed={view === v} className="h-7" onClick={() => setView(v)}>
                  {t(`pages.puantaj.view.${v}`)}
                </Button>
              ))}
            </div>
            <Exports month={shown} view={view} />
            {locked ? (
              <Button variant="outline" size="sm" data-track="puantaj.kilit_ac" onClick={() => setAsking("unlock")}>
                {t("pages.puantaj.unlock")}
              </Button>
            ) : (
              <Button size="sm" data-track="puantaj.kilitle" disabled={!shown || month > current} onClick={() => setAsking("lock")}>
                {t("pages.puantaj.lock")}
              </Button>
            )}
          </div>
        </div>
        {locked && (
          <p className="rounded-md bg-muted px-3 py-2 text-sm" data-banner="locked">
            {t("pages.puantaj.lockedBanner", {
              through: longDate(locked.locked_through, lang),
              at: formatDate(locked.created_at.slice(0, 10), lang, "numeric"),
            })}
          </p>
        )}
        {shown && shown.no_schedule_days > 0 && (
          <p className="rounded-md bg-amber-100 px-3 py-2 text-sm text-amber-950" data-banner="no-schedule">
            {t("pages.puantaj.noScheduleDays", { count: shown.no_schedule_days })}{" "}
            <Link className="font-medium underline" to={Routes.SCHEDULES}>
              {t("nav.schedules")}
            </Link>
          </p>
        )}
        {data.isPending ? (
          <p className="text-sm text-muted-foreground">{t("common.loading")}</p>
        ) : !shown ? null : shown.teachers.length === 0 ? (
          <NoTeachers />
        ) : (
          <>
            <PuantajGrid key={shown.month} month={shown} view={view} popoverOpen={target !== null} onTarget={onTarget} />
            <Legend locked={locked !== null} />
            <PuantajPopover month={shown} target={target} onClose={() => setTarget(null)} />
          </>
        )}
      </div>
      <AbsenceDialog
        open={absenceFor !== null}
        onOpenChange={(open) => !open && setAbsenceFor(null)}
        date={absenceFor?.date ?? today}
        teacherId={absenceFor?.teacherId ?? null}
      />
      {shown && (
        <LockQuestion
          kind={asking}
          month={shown}
          monthName={monthName}
          isCurrent={month === current}
          busy={lock.isPending || unlock.isPending}
          onClose={() => setAsking(null)}
          onConfirm={() => {
            const done = { onSuccess: () => setAsking(null) };
            if (asking === "lock") lock.mutate({ month, today }, done);
            else unlock.mutate(month, done);
          }}
        />
      )}
    </div>
  );
}

function NoTeachers() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  return (
    <div className="space-y-3 rounded-lg border p-4 text-sm">
      <p>{t("pages.puantaj.noTeachers")}</p>
      <Button variant="outline" onClick={() => navigate(Routes.TEACHERS)}>
        {t("nav.teachers")}
      </Button>
    </div>
  );
}

function Legend({ locked }: { locked: boolean }) {
  const { t } = useTranslation();
  const parts = legendParts(t, "");
  return (
    <div className="space-y-1 text-xs text-muted-foreground" data-legend>
      <p className="flex flex-wrap items-center gap-x-2">
        {parts.map((p, i) => (
          <span key={i} className="flex items-center gap-1">
            {i === parts.length - 2 && <span className="inline-block size-1.5 rounded-full bg-current" aria-hidden />}
            {p}
            {i < parts.length - 1 && <span aria-hidden> ·</span>}
          </span>
        ))}
        {locked && <span className="font-medium text-foreground"> · {t("pages.puantaj.legend.locked")}</span>}
      </p>
      <p>{totalsLine(t)}</p>
    </div>
  );
}

function Exports({ month, view }: { month: PuantajMonth | undefined; view: PuantajView }) {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  const institution = useInstitution();
  const [running, setRunning] = useState<"pdf" | "excel" | "print" | null>(null);
  const ready = !!month && month.teachers.length > 0 && running === null;
  const run = async (kind: "pdf" | "excel" | "print") => {
    if (!month) return;
    const input = { month, view, institution: institution.data, lang, t };
    setRunning(kind);
    try {
      if (kind === "pdf") await saveFileAs(exportFileName(month.month, "pdf"), await pdfBytes(puantajPdfDocument(input)), PDF_FILTER);
      else if (kind === "excel") await saveFileAs(exportFileName(month.month, "xlsx"), await puantajWorkbook(input), EXCEL_FILTER);
      else await printPdf(puantajPdfDocument(input));
    } catch (error) {
      toast.error(errorText(error));
    } finally {
      setRunning(null);
    }
  };
  return (
    <>
      <Button variant="outline" size="sm" disabled={!ready} data-track="puantaj.pdf" onClick={() => void run("pdf")}>
        PDF
      </Button>
      <Button variant="outline" size="sm" disabled={!ready} data-track="puantaj.excel" onClick={() => void run("excel")}>
        Excel
      </Button>
      <Button variant="outline" size="sm" disabled={!ready} data-track="puantaj.yazdir" onClick={() => void run("print")}>
        {t("print.print")}
      </Button>
    </>
  );
}

function LockQuestion({
  kind,
  month,
  monthName,
  isCurrent,
  busy,
  onClose,
  onConfirm,
}: {
  kind: "lock" | "unlock" | null;
  month: PuantajMonth;
  monthName: string;
  isCurrent: boolean;
  busy: boolean;
  onClose(): void;
  onConfirm(): void;
}) {
  const { t } = useTranslation();
  const future = futureSchoolDays(month);
  const lock = kind === "lock";
  return (
    <Dialog
      open={kind !== null}
      onOpenChange={(open) => !open && onClose()}
      title={lock ? t("pages.puantaj.lockTitle", { month: monthName }) : t("pages.puantaj.unlockTitle", { month: monthName })}
      closeLabel={t("common.close")}
      footer={
        <>
          <Button variant="outline" onClick={onClose}>
            {t("common.cancel")}
          </Button>
          <Button
            variant={lock ? "default" : "destructive"}
            disabled={busy}
            data-track={lock ? "puantaj.kilitle_onayla" : "puantaj.kilit_ac_onayla"}
            onClick={onConfirm}
          >
            {lock ? t("pages.puantaj.lock") : t("pages.puantaj.unlock")}
          </Button>
        </>
      }
    >
      <div className="space-y-3 text-sm">
        <p>{lock ? t("pages.puantaj.lockBody") : t("pages.puantaj.unlockBody")}</p>
        {lock && isCurrent && future > 0 && (
          <p className="rounded-md bg-amber-100 px-3 py-2 text-amber-950" data-lock-warning>
            {t("pages.puantaj.lockCurrentWarn", { count: future })}
          </p>
        )}
      </div>
    </Dialog>
  );
}
