// The pre-check's hard obstacles in words, with the way on: fix the data, place what fits
// or solve anyway. It keeps showing the last findings while it closes.
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { Routes } from "@/app/paths";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import type { PrecheckIssue } from "@/lib/findings/kinds";
import { precheckSentence } from "@/lib/findings/precheck";
import { useWording } from "@/lib/findings/useWording";
import { flag, ids, rows } from "@/lib/findings/wording";
import { HourSupplyTable } from "./HourSupplyTable";
import { patchSolveState, useSolveState } from "./solveStore";
import { fromPlacement, type SolveFlow } from "./useSolveFlow";

// The label of the button that clears a finding's locks and placements off the class hours.
export function clearOffHoursLabel(finding: PrecheckIssue): string {
  const items = rows(finding, "items");
  const hours = items.reduce((n, i) => n + ids(i, "hours").length, 0);
  const allPlaced = items.length > 0 && items.every((i) => flag(i, "from_placement"));
  if (allPlaced && hours === 1) return "clearOffHoursPlacementOne";
  if (allPlaced) return "clearOffHoursPlacements";
  if (hours === 1) return "clearOffHoursOne";
  return "clearOffHours";
}

function Finding({ issue, flow, busy, setBusy }: { issue: PrecheckIssue; flow: SolveFlow; busy: boolean; setBusy(b: boolean): void }) {
  const { t } = useTranslation();
  const wording = useWording();
  const [detail, setDetail] = useState(false);
  return (
    <li className="rounded-md border px-3 py-2 text-sm">
      <p>{precheckSentence(issue, wording)}</p>
      {issue.kind === "hour_teacher_shortage" && (
        <>
          <Button variant="ghost" size="sm" className="mt-1" data-track="schedule.precheck_hour_detail" onClick={() => setDetail(!detail)}>
            {detail ? t("schedule.precheck.hideDetail") : t("schedule.precheck.showDetail")}
          </Button>
          {detail && <HourSupplyTable finding={issue} />}
        </>
      )}
      {issue.kind === "lock_off_class_hours" && (
        <Button
          variant="outline"
          size="sm"
          className="mt-2"
          data-track="schedule.precheck_clear_off_hours"
          disabled={busy}
          onClick={() => {
            setBusy(true);
            void flow.clearOffHours(issue).finally(() => setBusy(false));
          }}
        >
          {t(`schedule.precheck.${clearOffHoursLabel(issue)}` as never)}
        </Button>
      )}
    </li>
  );
}

export function PrecheckDialog({ scheduleId, flow }: { scheduleId: number; flow: SolveFlow }) {
  const { t } = useTranslation();
  const wording = useWording();
  const navigate = useNavigate();
  const block = useSolveState(scheduleId).block;
  const [busy, setBusy] = useState(false);
  // The last findings stay in view while the dialog closes.
  const last = useRef(block);
  useEffect(() => {
    if (block) last.current = block;
  }, [block]);
  const shown = block ?? last.current;
  const findings = shown?.findings ?? [];
  const onlyNoLessons = findings.length > 0 && findings.every((f) => f.kind === "no_lessons");
  const clear = () => patchSolveState(scheduleId, { block: null });
  const close = () => {
    if (!busy) clear();
  };
  const partialSupported = flow.gates.partial;

  if (onlyNoLessons) {
    return (
      <Dialog
        open={block !== null}
        onOpenChange={(next) => !next && close()}
        title={t("schedule.precheck.noLessonsTitle")}
        description={precheckSentence(findings[0], wording)}
        closeLabel={t("common.close")}
        footer={
          <Button
            data-track="schedule.precheck_lesson_planning"
            onClick={() => {
              clear();
              navigate(Routes.LESSON_PLANNING());
            }}
          >
            {t("schedule.precheck.goLessonPlanning")}
          </Button>
        }
      >
        {null}
      </Dialog>
    );
  }
  return (
    <Dialog
      open={block !== null}
      onOpenChange={(next) => !next && close()}
      title={t("schedule.precheck.title")}
      description={partialSupported ? t("schedule.precheck.intro") : t("schedule.precheck.introForce")}
      closeLabel={t("common.close")}
      footer={
        <>
          <Button variant="outline" data-track="schedule.precheck_cancel" onClick={close}>
            {t("common.cancel")}
          </Button>
          {partialSupported ? (
            <Button
              data-track="schedule.precheck_place_partial"
              onClick={() => {
                const scope = shown?.scope ?? null;
                clear();
                void flow.partial(scope);
              }}
            >
              {t("schedule.precheck.placePartial")}
            </Button>
          ) : (
            <Button
              data-track="schedule.precheck_solve_anyway"
              onClick={() => {
                const scope = shown?.scope ?? null;
                clear();
                void flow.solve(scope, true);
              }}
            >
              {t("schedule.precheck.solveAnyway")}
            </Button>
          )}
        </>
      }
    >
      <ul className="space-y-2" data-testid="precheck-findings">
        {findings.map((f, i) => (
          <Finding key={i} issue={f} flow={flow} busy={busy} setBusy={setBusy} />
        ))}
      </ul>
      {fromPlacement(findings) && <p className="mt-3 text-sm text-muted-foreground">{t("schedule.precheck.placementHint")}</p>}
    </Dialog>
  );
}
