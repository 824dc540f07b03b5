// A start and an end date typed in the interface language; a start moved past the end
// takes the end with it.
import { useTranslation } from "react-i18next";
import { Button } from "@/components/ui/button";
import { DateInput } from "@/components/ui/dateInput";
import { isRealDay } from "@/lib/schoolDays";

export interface Range {
  start: string;
  end: string;
}

export function nextRange(range: Range, change: Partial<Range>): Range {
  const next = { ...range, ...change };
  if (change.start !== undefined && isRealDay(next.start) && isRealDay(next.end) && next.start > next.end) next.end = next.start;
  return next;
}

export const rangeValid = (r: Range) => isRealDay(r.start) && isRealDay(r.end) && r.start <= r.end;

export function DateRangeFields({ value, onChange }: { value: Range; onChange(next: Range): void }) {
  const { t } = useTranslation();
  return (
    <div className="grid grid-cols-2 gap-3">
      <label className="space-y-1 text-sm">
        <span className="font-medium">{t("common.start")}</span>
        <DateInput value={value.start} onValueChange={(start) => onChange(nextRange(value, { start }))} aria-label={t("common.start")} />
      </label>
      <label className="space-y-1 text-sm">
        <span className="font-medium">{t("common.end")}</span>
        <DateInput value={value.end} onValueChange={(end) => onChange(nextRange(value, { end }))} aria-label={t("common.end")} />
      </label>
    </div>
  );
}

// "Vazgeç" and the dialog's own action, shared by the dialogs that take a range.
export function RangeDialogFooter({ label, ready, onSave, onClose }: { label: string; ready: boolean; onSave(): void; onClose(): void }) {
  const { t } = useTranslation();
  return (
    <>
      <Button variant="outline" onClick={onClose}>
        {t("common.cancel")}
      </Button>
      <Button disabled={!ready} onClick={onSave}>
        {label}
      </Button>
    </>
  );
}
