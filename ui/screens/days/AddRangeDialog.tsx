// Days without lessons added over a range in one go: breaks, administrative leave.
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { Dialog } from "@/components/ui/dialog";
import { Input } from "@/components/ui/input";
import { useAddCalendarDays } from "@/lib/api/calendar";
import { send } from "@/lib/telemetry";
import { DateRangeFields, RangeDialogFooter, rangeValid, type Range } from "./DateRange";

export function AddRangeDialog({ open, onOpenChange, today }: { open: boolean; onOpenChange(open: boolean): void; today: string }) {
  const { t } = useTranslation();
  const [range, setRange] = useState<Range>({ start: today, end: today });
  const [name, setName] = useState("");
  const add = useAddCalendarDays();
  useEffect(() => {
    if (open) {
      setRange({ start: today, end: today });
      setName("");
    }
  }, [open, today]);
  const ready = name.trim() !== "" && rangeValid(range) && !add.isPending;
  const save = () => {
    if (!ready) return;
    add.mutate(
      { start_date: range.start, end_date: range.end, name: name.trim() },
      {
        onSuccess: (rows) => {
          send("calendar", { name: "add_range", meta: { days: rows.length } });
          onOpenChange(false);
        },
      },
    );
  };
  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={t("pages.calendar.addRange")}
      description={t("pages.calendar.addRangeDesc")}
      closeLabel={t("common.close")}
      onSubmit={save}
      footer={<RangeDialogFooter label={t("common.add")} ready={ready} onSave={save} onClose={() => onOpenChange(false)} />}
    >
      <div className="space-y-3">
        <DateRangeFields value={range} onChange={setRange} />
        <label className="block space-y-1 text-sm">
          <span className="font-medium">{t("common.name")}</span>
          <Input value={name} maxLength={100} placeholder={t("pages.calendar.namePlaceholder")} onChange={(e) => setName(e.target.value)} />
          <span className="block text-xs text-muted-foreground">{t("pages.calendar.rangeHint")}</span>
        </label>
      </div>
    </Dialog>
  );
}
