// One lesson block of an absent teacher and what the desk can decide for it.
import { Check } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/ui/button";
import { cn } from "@/components/ui/cn";
import {
  useClearSubstitution,
  useSetSubstitution,
  type SlotDecision,
  type SubstitutionDay,
  type SubstitutionDayRow,
} from "@/lib/api/substitutions";
import { useAskOnLockedDay } from "./lockedMonth";
import { periodsText } from "./substitutionModel";

const STATUS_KEY = { pending: "pending", assigned: "assigned", no_sub: "no_sub", other_teacher: "other_teacher" } as const;

export function PeriodLabel({ row }: { row: Pick<SubstitutionDayRow, "hour" | "hours"> }) {
  const { t } = useTranslation();
  return <>{periodsText(t, row)}</>;
}

export function RowCard({
  row,
  day,
  today,
  open,
  onToggle,
  readOnly = false,
}: {
  row: SubstitutionDayRow;
  day: SubstitutionDay;
  today: string;
  open: boolean;
  onToggle(): void;
  readOnly?: boolean;
}) {
  const { t } = useTranslation();
  const set = useSetSubstitution();
  const clear = useClearSubstitution();
  const ask = useAskOnLockedDay();
  const decide = (status: SlotDecision["status"], substitute: number | null = null) =>
    ask(() =>
      set.mutate(
        {
          absence_id: row.absence_id,
          date: day.date,
          hour: row.hour,
          class_subject_id: row.class_subject_id,
          status,
          substitute_teacher_id: substitute,
          today,
        },
        { onSuccess: () => open && onToggle() },
      ),
    );
  const editable = !readOnly && !day.frozen;
  const others = row.other_teacher_ids.length;
  return (
    <div
      className={cn(
        "rounded-lg border p-3 text-sm",
        row.status === "assigned" && "border-green-600 bg-green-50 dark:bg-green-950",
        row.status === "no_sub" && "border-red-600 bg-red-50 dark:bg-red-950",
        readOnly && "opacity-60",
      )}
      data-row={`${row.hour}`}
      data-status={row.status}
    >
      <div className="flex flex-wrap items-center gap-2">
        <span className="font-semibold">
          <PeriodLabel row={row} />
        </span>
        <span>
          {row.class_label}
          {row.class_subject_ids.length > 1 && <span title={t("pages.substitutions.groupMark")}> ⧉</span>}
        </span>
        <span className="text-muted-foreground">{row.subject_label}</span>
        <span className="text-muted-foreground">· {row.absent_label}</span>
        <span className="ml-auto text-xs font-medium" data-status-word>
          {t(`pages.substitutions.status.${STATUS_KEY[row.status]}`)}
        </span>
      </div>
      {row.held_choice && (
        <p className="mt-1 rounded-md bg-amber-100 px-2 py-1 text-xs text-amber-950" data-held-choice={row.held_choice.teacher_id}>
          {t("pages.substitutions.heldOwnLesson", { name: row.held_choice.label, klass: row.held_choice.own_class_label })}
        </p>
      )}
      {row.status === "pending" && others > 0 && (
        <p className="mt-1 text-xs text-muted-foreground">{t("pages.substitutions.otherTeacherHint", { count: others })}</p>
      )}
      {row.status === "assigned" && (
        <div className="mt-2 flex items-center gap-2">
          <Check className="size-4 text-green-700" aria-hidden />
          <span data-substitute>{row.substitute_label}</span>
          {editable && row.id !== null && (
            <Button variant="ghost" size="sm" disabled={clear.isPending} onClick={() => ask(() => clear.mutate(row.id as number))}>
              {t("pages.substitutions.clear")}
            </Button>
          )}
        </div>
      )}
      {editable && row.status !== "assigned" && (
        <div className="mt-2 flex flex-wrap gap-2">
          <Button variant="outline" size="sm" onClick={onToggle} aria-expanded={open} data-track="vekil.aday_sec">
            {t("pages.substitutions.pickSubstitute")}
          </Button>
          <Button variant="outline" size="sm" disabled={set.isPending} onClick={() => decide("no_sub")} data-track="vekil.bos_gecsin">
            {t("pages.substitutions.status.no_sub")}
          </Button>
          {others > 0 && (
            <Button variant="outline" size="sm" disabled={set.isPending} onClick={() => decide("other_teacher")} data-track="vekil.diger_ogretmen">
              {t("pages.substitutions.status.other_teacher")}
            </Button>
          )}
        </div>
      )}
      {editable && open && row.status !== "assigned" && (
        <ul className="mt-2 divide-y rounded-md border" data-candidates>
          {row.candidates.length === 0 && <li className="px-3 py-2 text-muted-foreground">{t("pages.substitutions.noCandidate")}</li>}
          {row.candidates.map((c) => (
            <li key={c.teacher_id}>
              <button
                type="button"
                className="flex w-full flex-wrap items-center gap-2 px-3 py-2 text-left hover:bg-accent"
                disabled={set.isPending}
                onClick={() => decide("assigned", c.teacher_id)}
                data-candidate={c.teacher_id}
              >
                <span className="font-mono text-xs">{c.code}</span>
                <span className="font-medium">{c.label}</span>
                {c.badges.map((b) => (
                  <span
                    key={b}
                    data-badge={b}
                    className={cn(
                      "rounded px-1.5 py-0.5 text-xs",
                      b === "soft_blocked" ? "bg-amber-200 text-amber-950" : "bg-muted text-foreground",
                    )}
                  >
                    {t(`pages.substitutions.badges.${b}`, { defaultValue: b })}
                  </span>
                ))}
                <span className="ml-auto text-xs text-muted-foreground">
                  {t("pages.substitutions.dayLoad", { count: c.day_lessons })} ·{" "}
                  {t("pages.substitutions.monthSubs", { count: c.month_subs })}
                </span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
