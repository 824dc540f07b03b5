// The solver's settings: its time limit in minutes, kept in the preferences for every
// timetable and every solve.
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import { prefs, TIME_LIMIT_MAX, TIME_LIMIT_MIN } from "@/lib/prefs";
import { MinutesInput } from "./MinutesInput";

export function SolverSettingsDialog({ open, onClose }: { open: boolean; onClose(): void }) {
  const { t } = useTranslation();
  const [minutes, setMinutes] = useState(() => prefs.solverTimeLimitMin.read());
  useEffect(() => {
    if (open) setMinutes(prefs.solverTimeLimitMin.read());
  }, [open]);
  const save = (value = minutes) => {
    prefs.solverTimeLimitMin.write(value);
    onClose();
  };
  const range = { min: TIME_LIMIT_MIN, max: TIME_LIMIT_MAX };
  return (
    <Dialog
      open={open}
      onOpenChange={(next) => !next && onClose()}
      title={t("schedule.solverSettings.title")}
      description={t("schedule.solverSettings.description")}
      closeLabel={t("common.close")}
      footer={
        <>
          <Button variant="outline" data-track="schedule.solver_settings_cancel" onClick={onClose}>
            {t("common.cancel")}
          </Button>
          <Button data-track="schedule.solver_settings_save" onClick={() => save()}>
            {t("common.save")}
          </Button>
        </>
      }
    >
      <label htmlFor="solver-minutes" className="mb-2 block text-sm font-medium">
        {t("schedule.solverSettings.timeLabel")}
      </label>
      <MinutesInput id="solver-minutes" value={minutes} onChange={setMinutes} onEnter={save} autoFocus />
      <p className="mt-2 text-xs text-muted-foreground">{t("schedule.solverSettings.timeHint", range)}</p>
    </Dialog>
  );
}
