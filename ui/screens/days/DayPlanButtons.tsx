// The desk's outputs of the shown day: the plan as a PDF file, as a workbook, or printed.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Loader2 } from "lucide-react";
import { toast } from "sonner";
import { Button } from "@/components/ui/button";
import { useInstitution } from "@/lib/api/institution";
import type { SubstitutionDay } from "@/lib/api/substitutions";
import { errorText } from "@/lib/command";
import { currentLanguage } from "@/lib/i18n";
import { planLines, runPlanAction, type PlanAction } from "./dayPlan";
import { longDate } from "@/lib/dateText";

const ACTIONS: { action: PlanAction; label: "pdf" | "excel" | "print"; track: string }[] = [
  { action: "pdf", label: "pdf", track: "vekil.pdf" },
  { action: "excel", label: "excel", track: "vekil.excel" },
  { action: "print", label: "print", track: "vekil.yazdir" },
];

export function DayPlanButtons({ day }: { day: SubstitutionDay }) {
  const { t, i18n } = useTranslation();
  const institution = useInstitution();
  const [running, setRunning] = useState<PlanAction | null>(null);
  const run = async (action: PlanAction) => {
    if (running) return;
    setRunning(action);
    try {
      // A click before the institution record has arrived waits for it: the plan's head needs it.
      const head = institution.data ?? (await institution.refetch()).data;
      const plan = { date: day.date, longDate: longDate(day.date, currentLanguage(i18n)), institution: head, lines: planLines(day, t) };
      await runPlanAction(action, plan, t);
    } catch (error) {
      toast.error(errorText(error));
    } finally {
      setRunning(null);
    }
  };
  return (
    <>
      {ACTIONS.map(({ action, label, track }) => (
        <Button key={action} variant="outline" size="sm" disabled={running !== null} onClick={() => void run(action)} data-track={track}>
          {running === action && <Loader2 className="size-4 animate-spin" aria-hidden />}
          {t(`pages.substitutions.export.${label}`)}
        </Button>
      ))}
    </>
  );
}
