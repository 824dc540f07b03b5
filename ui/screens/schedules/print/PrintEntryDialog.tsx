// The first question of printing a timetable version: individual sheets or the master
// sheet. The answer opens the print page with the kind in its address.
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { FileText, Table2 } from "lucide-react";
import { Dialog } from "@/components/ui/dialog";
import { Routes } from "@/app/paths";

export function printPageAddress(scheduleId: number, kind: "hand" | "carsaf"): string {
  return `${Routes.SCHEDULE_PRINT(scheduleId)}?kind=${kind}`;
}

export function PrintEntryDialog({ scheduleId, open, onOpenChange }: { scheduleId: number; open: boolean; onOpenChange(open: boolean): void }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const choose = (kind: "hand" | "carsaf") => {
    onOpenChange(false);
    navigate(printPageAddress(scheduleId, kind));
  };
  const choices = [
    { kind: "hand" as const, Icon: FileText, title: t("print.handTitle"), desc: t("print.handDesc") },
    { kind: "carsaf" as const, Icon: Table2, title: t("print.carsafTitle"), desc: t("print.carsafDesc") },
  ];
  return (
    <Dialog open={open} onOpenChange={onOpenChange} title={t("print.print")} description={t("print.selectDocType")} closeLabel={t("common.close")}>
      <div className="grid grid-cols-2 gap-3">
        {choices.map(({ kind, Icon, title, desc }) => (
          <button
            key={kind}
            type="button"
            data-track={`print.entry.${kind}`}
            onClick={() => choose(kind)}
            className="flex flex-col items-center gap-2 rounded-lg border p-5 text-center hover:bg-accent"
          >
            <Icon className="size-8 text-muted-foreground" aria-hidden />
            <span className="font-medium">{title}</span>
            <span className="text-xs text-muted-foreground">{desc}</span>
          </button>
        ))}
      </div>
    </Dialog>
  );
}
