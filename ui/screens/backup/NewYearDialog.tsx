// The new-school-year dialog: lock last year's timesheet months, take a backup, then choose
// what to delete. Its state lives only while it is open; every opening starts at step 1.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { Check, TriangleAlert } from "lucide-react";
import { Routes } from "@/app/paths";
import type { DialogProps } from "@/app/shellUi";
import { Button } from "@/components/ui/button";
import { cn } from "@/components/ui/cn";
import { Dialog } from "@/components/ui/dialog";
import { Input } from "@/components/ui/input";
import { useCreateBackup } from "@/lib/api/backups";
import { useDutySchedules } from "@/lib/api/dutySchedules";
import { useNewYearSummary, useResetForNewYear } from "@/lib/api/newYear";
import { usePuantajLocks } from "@/lib/api/puantaj";
import { useSchedules } from "@/lib/api/schedules";
import { errorText } from "@/lib/command";
import { currentLanguage } from "@/lib/i18n";
import { formatDate } from "@/lib/dateText";
import { useToday } from "@/lib/useToday";
import {
  anySelected,
  effectiveSelection,
  forcedOption,
  INITIAL_CUSTOM,
  NEW_YEAR_OPTIONS,
  PRESETS,
  unlockedMonths,
  type NewYearCounts,
  type NewYearOptions,
  type Preset,
} from "./newYearModel";

type Step = 1 | 2 | 3 | "done";
const NAME_MAX = 100;

export default function NewYearDialog({ open, onOpenChange }: DialogProps) {
  const { t } = useTranslation();
  const today = useToday();
  const [step, setStep] = useState<Step>(1);
  const [name, setName] = useState(today);
  const [backup, setBackup] = useState<string | null>(null);
  const [preset, setPreset] = useState<Preset>("schedules");
  const [custom, setCustom] = useState<NewYearOptions>(INITIAL_CUSTOM);
  const [confirming, setConfirming] = useState(false);
  const [answer, setAnswer] = useState<NewYearCounts | null>(null);
  const create = useCreateBackup();
  const reset = useResetForNewYear();
  const navigate = useNavigate();
  const selection = effectiveSelection(preset, custom);
  const close = () => onOpenChange(false);

  const takeBackup = () => {
    const trimmed = name.trim();
    if (trimmed === "" || create.isPending) return;
    create.mutate(trimmed, {
      onSuccess: () => {
        setBackup(trimmed);
        setStep(3);
      },
    });
  };
  const runReset = () =>
    reset.mutate(selection, {
      onSuccess: (counts) => {
        setConfirming(false);
        setAnswer(counts);
        setStep("done");
      },
      onError: () => setConfirming(false),
    });

  const footer =
    step === 1 ? (
      <MonthsFooter today={today} onNext={() => setStep(2)} onGo={(month) => (close(), navigate(Routes.PUANTAJ(month)))} />
    ) : step === 2 ? (
      <>
        <Button variant="outline" onClick={() => setStep(1)}>
          {t("settings.newYear.back")}
        </Button>
        {backup === null ? (
          <Button disabled={name.trim() === "" || create.isPending} data-track="yeni_yil.yedek_al" onClick={takeBackup}>
            {t("settings.newYear.takeBackup")}
          </Button>
        ) : (
          <Button onClick={() => setStep(3)}>{t("settings.newYear.next")}</Button>
        )}
      </>
    ) : step === 3 ? (
      <>
        <Button variant="outline" onClick={() => setStep(2)}>
          {t("settings.newYear.back")}
        </Button>
        <Button
          variant="destructive"
          disabled={!anySelected(selection) || reset.isPending || backup === null}
          data-track="yeni_yil.temizle"
          onClick={() => setConfirming(true)}
        >
          {t("settings.newYear.clean")}
        </Button>
      </>
    ) : (
      <Button onClick={() => (close(), navigate(Routes.HOME))}>{t("settings.newYear.goHome")}</Button>
    );

  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={t("settings.newYear.dialogTitle")}
      closeLabel={t("common.close")}
      className="h-[min(36rem,85vh)]"
      footer={footer}
    >
      <div className="space-y-4 text-sm" data-new-year-step={step}>
        <Steps step={step} backupTaken={backup !== null} />
        <p className="text-muted-foreground">
          {t(
            step === 1
              ? "settings.newYear.puantajStep"
              : step === 2
                ? "settings.newYear.backupStep"
                : step === 3
                  ? "settings.newYear.chooseStep"
                  : "settings.newYear.doneText",
          )}
        </p>
        {step === 1 && <MonthsStep today={today} onGo={(month) => (close(), navigate(Routes.PUANTAJ(month)))} />}
        {step === 2 &&
          (backup === null ? (
            <label className="block space-y-1">
              <span className="font-medium">{t("settings.newYear.backupNameLabel")}</span>
              <Input
                autoFocus
                value={name}
                maxLength={NAME_MAX}
                onChange={(e) => setName(e.target.value)}
                onKeyDown={(e) => e.key === "Enter" && takeBackup()}
              />
            </label>
          ) : (
            <Box tone="ok" title={t("settings.newYear.backupDone", { name: backup })} text={t("settings.newYear.backupDoneHint")} />
          ))}
        {step === 3 && backup !== null && (
          <ChooseStep
            preset={preset}
            custom={custom}
            selection={selection}
            onPreset={(next) => {
              if (next === "custom" && preset !== "custom") setCustom(selection);
              setPreset(next);
            }}
            onCustom={setCustom}
          />
        )}
        {step === "done" && answer && (
          <ul className="space-y-1" data-done-list>
            {NEW_YEAR_OPTIONS.filter((o) => selection[o]).map((o) => (
              <li key={o} className="flex items-center gap-2">
                <Check className="size-4 text-emerald-600" aria-hidden />
                {t(`settings.newYear.opt.${o}`)}: {t(`settings.newYear.count.${o}`, { count: answer[o] })}
              </li>
            ))}
          </ul>
        )}
      </div>
      <Dialog
        open={confirming}
        onOpenChange={setConfirming}
        title={t("settings.newYear.confirmTitle")}
        closeLabel={t("common.close")}
        footer={
          <>
            <Button variant="outline" onClick={() => setConfirming(false)}>
              {t("common.cancel")}
            </Button>
            <Button variant="destructive" disabled={reset.isPending} data-track="yeni_yil.onayla" onClick={runReset}>
              {t("settings.newYear.clean")}
            </Button>
          </>
        }
      >
        <p className="text-sm">{t("settings.newYear.confirmText", { backup: backup ?? "" })}</p>
      </Dialog>
    </Dialog>
  );
}

function Steps({ step, backupTaken }: { step: Step; backupTaken: boolean }) {
  const { t } = useTranslation();
  const order = [1, 2, 3] as const;
  const labels = { 1: "settings.newYear.steps.puantaj", 2: "settings.newYear.steps.backup", 3: "settings.newYear.steps.clean" } as const;
  return (
    <ol className="flex items-center gap-2" data-steps>
      {order.map((s) => {
        const done = step === "done" || (typeof step === "number" && s < step) || (s === 2 && backupTaken);
        const current = step === s;
        return (
          <li
            key={s}
            aria-current={current ? "step" : undefined}
            data-step-done={done || undefined}
            className={cn("flex items-center gap-1 rounded-full border px-3 py-1 text-xs", current && "border-primary bg-primary text-primary-foreground")}
          >
            {done ? <Check className="size-3" aria-hidden /> : <span>{s}</span>}
            {t(labels[s])}
          </li>
        );
      })}
    </ol>
  );
}

function Box({ tone, title, text, children }: { tone: "ok" | "warn" | "error"; title: string; text?: string; children?: React.ReactNode }) {
  const colours = { ok: "border-emerald-300 bg-emerald-50 text-emerald-950", warn: "border-amber-300 bg-amber-50 text-amber-950", error: "border-red-300 bg-red-50 text-red-950" };
  return (
    <div className={cn("space-y-2 rounded-lg border p-3", colours[tone])} data-box={tone} role={tone === "error" ? "alert" : undefined}>
      <p className="flex items-center gap-2 font-medium">
        {tone === "ok" ? <Check className="size-4" aria-hidden /> : <TriangleAlert className="size-4" aria-hidden />}
        {title}
      </p>
      {text && <p>{text}</p>}
      {children}
    </div>
  );
}

// The three lists the months come from. A list that failed is reported as such, never read
// as an empty one: that would show every month as locked.
function useMonthLists(today: string) {
  const schedules = useSchedules();
  const duties = useDutySchedules();
  const locks = usePuantajLocks();
  const lists = [schedules, duties, locks];
  const failed = lists.find((q) => q.isError);
  const loading = lists.some((q) => q.isPending);
  const months =
    schedules.data && duties.data && locks.data
      ? unlockedMonths([schedules.data, duties.data], locks.data.map((l) => l.month), today)
      : null;
  const retry = () => lists.filter((q) => q.isError).forEach((q) => void q.refetch());
  return { months, loading, error: failed?.error ?? null, retry };
}

function MonthsStep({ today, onGo }: { today: string; onGo(month: string): void }) {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  const { months, loading, error, retry } = useMonthLists(today);
  if (error)
    return (
      <Box tone="error" title={t("settings.newYear.listFailed", { error: errorText(error) })}>
        <Button size="sm" variant="outline" onClick={retry}>
          {t("common.tryAgain")}
        </Button>
      </Box>
    );
  if (loading || !months) return <p className="text-muted-foreground">…</p>;
  if (months.length === 0) return <Box tone="ok" title={t("settings.newYear.allLockedTitle")} text={t("settings.newYear.allLockedHint")} />;
  return (
    <Box tone="warn" title={t("settings.newYear.unlockedTitle", { count: months.length })} text={t("settings.newYear.lockPuantajHint")}>
      <ul className="divide-y rounded-md border border-amber-200 bg-background" data-unlocked-months>
        {months.map((m) => (
          <li key={m} className="flex items-center justify-between px-3 py-1.5" data-month={m}>
            <span className="capitalize">{formatDate(m, lang, "monthYear")}</span>
            <Button size="sm" variant="ghost" data-track="yeni_yil.ay_ac" onClick={() => onGo(m)}>
              {t("settings.newYear.openMonth")}
            </Button>
          </li>
        ))}
      </ul>
    </Box>
  );
}

function MonthsFooter({ today, onNext, onGo }: { today: string; onNext(): void; onGo(month: string): void }) {
  const { t } = useTranslation();
  const { months, loading, error } = useMonthLists(today);
  if (error || (months && months.length > 0))
    return (
      <>
        {months && months.length > 0 && (
          <Button variant="outline" data-track="yeni_yil.puantaja_git" onClick={() => onGo(months[0])}>
            {t("settings.newYear.goPuantaj")}
          </Button>
        )}
        <Button variant={error ? "outline" : "default"} data-track="yeni_yil.kilitlemeden_devam" onClick={onNext}>
          {t("settings.newYear.continueUnlocked")}
        </Button>
      </>
    );
  return (
    <Button disabled={loading || !months} onClick={onNext}>
      {t("settings.newYear.next")}
    </Button>
  );
}

function ChooseStep({
  preset,
  custom,
  selection,
  onPreset,
  onCustom,
}: {
  preset: Preset;
  custom: NewYearOptions;
  selection: NewYearOptions;
  onPreset(p: Preset): void;
  onCustom(next: NewYearOptions): void;
}) {
  const { t } = useTranslation();
  const summary = useNewYearSummary(true);
  const counts = summary.data;
  const countText = (o: (typeof NEW_YEAR_OPTIONS)[number]) => (counts ? t(`settings.newYear.count.${o}`, { count: counts[o] }) : "…");
  const toDelete = counts ? NEW_YEAR_OPTIONS.filter((o) => selection[o] && counts[o] > 0).map(countText) : [];
  return (
    <div className="space-y-3">
      <div role="radiogroup" className="space-y-2">
        {PRESETS.map((p) => (
          <label key={p} className={cn("flex cursor-pointer items-start gap-2 rounded-lg border p-2", preset === p && "border-primary bg-accent")}>
            <input type="radio" name="new-year-preset" className="mt-1" checked={preset === p} onChange={() => onPreset(p)} data-track={`yeni_yil.hazir.${p}`} />
            <span>
              <span className="block font-medium">{t(`settings.newYear.preset.${p}`)}</span>
              <span className="block text-xs text-muted-foreground">{t(`settings.newYear.preset.${p}Hint`)}</span>
            </span>
          </label>
        ))}
      </div>
      {preset === "custom" && (
        <ul className="space-y-1" data-custom-options>
          {NEW_YEAR_OPTIONS.map((o) => {
            const forced = forcedOption(custom, o);
            return (
              <li key={o}>
                <label className={cn("flex items-start gap-2 rounded-md p-1", forced && "opacity-70")} data-option={o}>
                  <input
                    type="checkbox"
                    className="mt-1"
                    checked={selection[o]}
                    disabled={forced}
                    onChange={(e) => onCustom({ ...custom, [o]: e.target.checked })}
                  />
                  <span className="min-w-0 flex-1">
                    <span className="flex justify-between gap-2">
                      <span className="font-medium">{t(`settings.newYear.opt.${o}`)}</span>
                      <span className="text-xs text-muted-foreground tabular-nums">{countText(o)}</span>
                    </span>
                    <span className="block text-xs text-muted-foreground">{t(`settings.newYear.opt.${o}Hint`)}</span>
                  </span>
                </label>
              </li>
            );
          })}
        </ul>
      )}
      {summary.isError && (
        <Box tone="error" title={t("settings.newYear.summaryFailed", { error: errorText(summary.error) })}>
          <Button size="sm" variant="outline" onClick={() => void summary.refetch()}>
            {t("common.tryAgain")}
          </Button>
        </Box>
      )}
      <div className="space-y-1 rounded-md bg-muted px-3 py-2 text-xs" data-to-delete>
        <p>
          <span className="font-medium">{t("settings.newYear.toDelete")}</span>{" "}
          {counts ? (toDelete.length ? toDelete.join(", ") : t("settings.newYear.nothingToDelete")) : "…"}
        </p>
        <p className="text-muted-foreground">{t("settings.newYear.keep")}</p>
      </div>
    </div>
  );
}
