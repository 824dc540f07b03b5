// The start and end inputs of a version or roster, each with its hint, which the check's
// error replaces. With history the start is frozen (a click tells why) and the end may
// only move to today or later. For timetables a changed start warns of the substitution
// records that the change will touch.
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { DateInput } from "@/components/ui/dateInput";
import { Field } from "@/components/ui/input";
import { cn } from "@/components/ui/cn";
import { useSubstitutionsFrom } from "@/lib/api/schedules";
import type { ValidityError } from "@/lib/validity";

export type ValidityKind = "schedule" | "dutySchedule";

export function ValidityFields({
  kind,
  start,
  end,
  onChange,
  error,
  hasHistory,
  storedStart,
  isNew,
  today,
  onLockedStart,
}: {
  kind: ValidityKind;
  start: string;
  end: string;
  onChange(part: { start?: string; end?: string }): void;
  error: ValidityError | null;
  hasHistory: boolean;
  storedStart: string | null;
  isNew: boolean;
  today: string;
  onLockedStart(): void;
}) {
  const { t } = useTranslation();
  const errorOn = (field: ValidityError["field"]) =>
    error?.field === field ? t(`common.validity.err.${error.code}`) : undefined;
  const startError = errorOn("effective_from");
  const endError = errorOn("effective_to");
  const startHint = hasHistory ? t(`common.validity.lockedHint.${kind}`) : t(`common.validity.fromHint.${kind}`);
  const endHint = hasHistory ? t("common.validity.endOnlyForward") : t(`common.validity.toHint.${kind}`);
  const changedStart = start !== "" && (isNew || start !== (storedStart ?? "")) ? start : null;
  const after = useSubstitutionsFrom(kind === "schedule" ? changedStart : null);
  const afterCount = after.isSuccess ? after.data.length : 0;
  const minEnd = hasHistory ? today : start || undefined;

  return (
    <>
      <DateField
        id="validity-from"
        label={t("common.validity.from")}
        value={start}
        error={startError}
        hint={startHint}
        frozen={hasHistory}
        onFrozenClick={onLockedStart}
        onChange={(value) => onChange({ start: value })}
      >
        {afterCount > 0 && (
          <p className="text-xs text-warning" data-subs-after>
            {t("common.validity.subsAfter", { count: afterCount })}
          </p>
        )}
      </DateField>
      <DateField
        id="validity-to"
        label={t("common.validity.to")}
        value={end}
        min={minEnd}
        error={endError}
        hint={endHint}
        onChange={(value) => onChange({ end: value })}
      />
    </>
  );
}

// One date input with its hint below, which an error replaces. A frozen input keeps its
// value and answers a click (or Enter) with the reason instead.
function DateField({
  id,
  label,
  value,
  min,
  error,
  hint,
  frozen = false,
  onFrozenClick,
  onChange,
  children,
}: {
  id: string;
  label: string;
  value: string;
  min?: string;
  error: string | undefined;
  hint: string;
  frozen?: boolean;
  onFrozenClick?(): void;
  onChange(value: string): void;
  children?: ReactNode;
}) {
  return (
    <Field id={id} label={label}>
      <DateInput
        id={id}
        value={value}
        data-min={min}
        readOnly={frozen}
        aria-disabled={frozen || undefined}
        aria-invalid={error !== undefined || undefined}
        aria-describedby={`${id}-hint`}
        className={cn(frozen && "cursor-not-allowed opacity-50")}
        onClick={frozen ? onFrozenClick : undefined}
        onKeyDown={frozen ? (e) => e.key === "Enter" && onFrozenClick?.() : undefined}
        onValueChange={(next) => !frozen && onChange(next)}
      />
      <p id={`${id}-hint`} className={cn("text-xs", error ? "text-destructive" : "text-muted-foreground")}>
        {error ?? hint}
      </p>
      {children}
    </Field>
  );
}
