// What follows a failed solve: the offer to place what fits, and the offer after a time-out
// to place what fits or try again for longer.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import { prefs, TIME_LIMIT_MAX, TIME_LIMIT_MIN } from "@/lib/prefs";
import { MinutesInput } from "./MinutesInput";
import { patchSolveState, useSolveState } from "./solveStore";
import type { SolveFlow } from "./useSolveFlow";

export function PartialOfferDialog({ scheduleId, flow }: { scheduleId: number; flow: SolveFlow }) {
  const { t } = useTranslation();
  const offer = useSolveState(scheduleId).partialOffer;
  const close = () => patchSolveState(scheduleId, { partialOffer: null });
  return (
    <Dialog
      open={offer !== null}
      onOpenChange={(next) => !next && close()}
      title={t("schedule.partial.offerTitle")}
      description={offer?.scope ? t("schedule.partial.offerBodyScoped") : t("schedule.partial.offerBody")}
      closeLabel={t("common.close")}
      footer={
        <>
          <Button variant="outline" data-track="schedule.partial_offer_no" onClick={close}>
            {t("common.cancel")}
          </Button>
          <Button
            data-track="schedule.partial_offer_yes"
            onClick={() => {
              const scope = offer?.scope ?? null;
              close();
              void flow.partial(scope);
            }}
          >
            {t("schedule.partial.offerAction")}
          </Button>
        </>
      }
    >
      {null}
    </Dialog>
  );
}

export function TimeoutOfferDialog({ scheduleId, flow }: { scheduleId: number; flow: SolveFlow }) {
  const { t } = useTranslation();
  const offer = useSolveState(scheduleId).timeoutOffer;
  const [longer, setLonger] = useState(false);
  const [minutes, setMinutes] = useState(() => prefs.solverTimeLimitMin.read());
  const close = () => {
    setLonger(false);
    patchSolveState(scheduleId, { timeoutOffer: null });
  };
  const start = (value: number) => {
    const { scope, force } = offer ?? { scope: null, force: false };
    prefs.solverTimeLimitMin.write(value);
    close();
    void flow.solve(scope, force);
  };
  return (
    <Dialog
      open={offer !== null}
      onOpenChange={(next) => !next && close()}
      title={t("schedule.timeoutOffer.title")}
      description={t(offer?.soft ? "schedule.timeoutOffer.bodySoft" : "schedule.timeoutOffer.body", { minutes: offer?.minutes ?? 0 })}
      closeLabel={t("common.close")}
      footer={
        <>
          <Button variant="outline" data-track="schedule.timeout_close" onClick={close}>
            {t("common.close")}
          </Button>
          {!longer && (
            <Button
              variant="outline"
              data-track="schedule.timeout_longer"
              onClick={() => {
                setMinutes(prefs.solverTimeLimitMin.read());
                setLonger(true);
              }}
            >
              {t("schedule.timeoutOffer.longer")}
            </Button>
          )}
          {flow.gates.partial && (
            <Button
              autoFocus
              data-track="schedule.timeout_partial"
              onClick={() => {
                const scope = offer?.scope ?? null;
                close();
                void flow.partial(scope);
              }}
            >
              {t("schedule.timeoutOffer.placePartial")}
            </Button>
          )}
        </>
      }
    >
      {longer ? (
        <div className="flex items-end gap-3">
          <div>
            <label htmlFor="timeout-minutes" className="mb-2 block text-sm font-medium">
              {t("schedule.solverSettings.timeLabel")}
            </label>
            <MinutesInput id="timeout-minutes" value={minutes} onChange={setMinutes} onEnter={start} />
            <p className="mt-1 text-xs text-muted-foreground">
              {t("schedule.solverSettings.timeRange", { min: TIME_LIMIT_MIN, max: TIME_LIMIT_MAX })}
            </p>
          </div>
          <Button data-track="schedule.timeout_start" onClick={() => start(minutes)}>
            {t("schedule.timeoutOffer.start")}
          </Button>
        </div>
      ) : null}
    </Dialog>
  );
}
