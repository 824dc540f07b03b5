// "Yazdır": the choice between one timetable per item and one sheet of all items, each
// leading to the print screen with its kind.
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { Routes } from "@/app/paths";
import { Dialog } from "@/components/ui/dialog";

export function PrintDialog({ scheduleId, open, onOpenChange }: { scheduleId: number; open: boolean; onOpenChange(open: boolean): void }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const choice = (kind: "hand" | "carsaf", title: string, hint: string) => (
    <button
      type="button"
      data-track={`print.entry.${kind}`}
      className="flex w-full flex-col items-start rounded-lg border p-3 text-left hover:bg-accent"
      onClick={() => navigate(`${Routes.SCHEDULE_PRINT(scheduleId)}?kind=${kind}`)}
    >
      <span className="font-medium">{title}</span>
      <span className="text-xs text-muted-foreground">{hint}</span>
    </button>
  );
  return (
    <Dialog open={open} onOpenChange={onOpenChange} title={t("schedule.printTitle")} description={t("schedule.printDesc")} closeLabel={t("common.close")}>
      <div className="grid gap-2 sm:grid-cols-2">
        {choice("hand", t("schedule.printHand"), t("schedule.printHandHint"))}
        {choice("carsaf", t("schedule.printCarsaf"), t("schedule.printCarsafHint"))}
      </div>
    </Dialog>
  );
}
