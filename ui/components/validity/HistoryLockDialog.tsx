// Why a version or roster cannot be deleted or have its start moved: the months of its
// substitution records and its locked timesheet months, each a way to the screen where
// they can be undone.
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { useQuery } from "@tanstack/react-query";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import { Routes } from "@/app/paths";
import { useNewYearUi } from "@/app/shellUi";
import { call } from "@/lib/command";
import { currentLanguage } from "@/lib/i18n";
import { QueryKeys } from "@/lib/queryKeys";
import { formatDate } from "@/lib/dateText";
import type { ScheduleLocksInfo } from "@/lib/api/schedules";

export type HistoryKind = "schedule" | "duty";
export type HistoryReason = "delete" | "start";

const LOCKS = {
  schedule: { command: "get_schedule_locks", key: QueryKeys.scheduleLocks, texts: "pages.schedules.lock" },
  duty: { command: "get_duty_schedule_locks", key: QueryKeys.dutyScheduleLocks, texts: "pages.dutySchedules.lock" },
} as const;

function Section({ title, loading, children, empty }: { title: string; loading: boolean; empty: boolean; children: React.ReactNode }) {
  const { t } = useTranslation();
  return (
    <section className="space-y-1" aria-label={title}>
      <h3 className="text-sm font-medium">{title}</h3>
      {loading ? (
        <p className="text-sm text-muted-foreground">{t("common.loading")}</p>
      ) : empty ? (
        <p className="text-sm text-muted-foreground">{t("common.noRecords")}</p>
      ) : (
        <ul className="divide-y rounded-md border">{children}</ul>
      )}
    </section>
  );
}

export function HistoryLockDialog({
  kind,
  reason,
  target,
  onClose,
}: {
  kind: HistoryKind;
  reason: HistoryReason;
  // The version or roster asked about; none keeps the dialog closed.
  target: { id: number; name: string } | null;
  onClose(): void;
}) {
  const { t, i18n } = useTranslation();
  const navigate = useNavigate();
  const newYear = useNewYearUi();
  const lang = currentLanguage(i18n);
  const lockSource = LOCKS[kind];
  const open = target !== null;
  const info = useQuery({
    queryKey: lockSource.key(target?.id ?? 0),
    queryFn: () => call<ScheduleLocksInfo>(lockSource.command, { id: target!.id }),
    enabled: open,
  });
  const loading = !info.isSuccess;
  const subs = info.data?.substitutions_by_month ?? [];
  const months = info.data?.locked_puantaj_months ?? [];
  const go = (to: string) => {
    onClose();
    navigate(to);
  };
  const titleKey = reason === "delete" ? (`${lockSource.texts}.deleteTitle` as const) : (`${lockSource.texts}.startTitle` as const);

  return (
    <Dialog
      open={open}
      onOpenChange={(next) => !next && onClose()}
      title={t(titleKey, { name: target?.name ?? "" })}
      description={t(`${lockSource.texts}.reason` as const)}
      closeLabel={t("common.close")}
      footer={
        <Button variant="outline" onClick={onClose}>
          {t("common.close")}
        </Button>
      }
    >
      <div className="space-y-4" data-history-dialog>
        {kind === "schedule" && (
          <Section title={t("pages.schedules.lock.substitutions")} loading={loading} empty={subs.length === 0}>
            {subs.map((m) => (
              <li key={m.month}>
                <button
                  type="button"
                  className="flex w-full justify-between px-3 py-1.5 text-left text-sm hover:bg-accent"
                  data-track="schedules.lock.substitutions"
                  onClick={() => go(`${Routes.SUBSTITUTIONS}?date=${m.month}-01`)}
                >
                  <span>{formatDate(m.month, lang, "monthYear")}</span>
                  <span className="text-muted-foreground">{t("pages.schedules.lock.rowCount", { count: m.count })}</span>
                </button>
              </li>
            ))}
          </Section>
        )}
        {(kind === "duty" || months.length > 0) && (
          <Section title={t("pages.schedules.lock.puantaj")} loading={loading} empty={months.length === 0}>
            {months.map((month) => (
              <li key={month}>
                <button
                  type="button"
                  className="flex w-full justify-between px-3 py-1.5 text-left text-sm hover:bg-accent"
                  data-track="schedules.lock.puantaj"
                  onClick={() => go(Routes.PUANTAJ(month))}
                >
                  <span>{formatDate(month, lang, "monthYear")}</span>
                  <span className="text-muted-foreground">{t("common.validity.locked")}</span>
                </button>
              </li>
            ))}
          </Section>
        )}
        <p className="text-sm text-muted-foreground">{t(`${lockSource.texts}.howTo` as const)}</p>
        {newYear.available && (
          <div className="flex flex-wrap items-center gap-2 text-sm">
            <span>{t("pages.schedules.lock.newYearHint")}</span>
            <Button
              size="sm"
              variant="outline"
              data-track="schedules.lock.new_year"
              onClick={() => {
                onClose();
                newYear.openNewYear();
              }}
            >
              {t("nav.newYear")}
            </Button>
          </div>
        )}
      </div>
    </Dialog>
  );
}
