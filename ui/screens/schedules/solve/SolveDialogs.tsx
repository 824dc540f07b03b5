// Every dialog of the solve flow of one version, opened by what the flow stores or by the
// solve menu.
import { useTranslation } from "react-i18next";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import type { AuditFocus } from "@/lib/findings/kinds";
import { AuditDialog, FindingList } from "./AuditDialog";
import { PartialOfferDialog, TimeoutOfferDialog } from "./OfferDialogs";
import { PrecheckDialog } from "./PrecheckDialog";
import { CompactDialog, PartialResultDialog } from "./ResultDialogs";
import { patchSolveState, useSolveState } from "./solveStore";
import { SolverSettingsDialog } from "./SolverSettingsDialog";
import type { SolveFlow } from "./useSolveFlow";

function SoftHoursDialog({ scheduleId, onFocus }: { scheduleId: number; onFocus(focus: AuditFocus): void }) {
  const { t } = useTranslation();
  const soft = useSolveState(scheduleId).softUsed;
  const clear = () => patchSolveState(scheduleId, { softUsed: null });
  const count = (soft ?? []).reduce((n, f) => n + (Array.isArray(f.hours) ? f.hours.length : 0), 0);
  return (
    <Dialog
      open={soft !== null}
      onOpenChange={(next) => !next && clear()}
      title={t("schedule.audit.softUsedTitle")}
      description={t("schedule.audit.softUsedDesc", { count })}
      closeLabel={t("common.close")}
      footer={
        <Button data-track="schedule.soft_used.ok" onClick={clear}>
          {t("schedule.audit.softUsedOk")}
        </Button>
      }
    >
      <FindingList
        findings={soft ?? []}
        track="schedule.soft_used.focus"
        onPick={(f) => {
          clear();
          onFocus(f.focus);
        }}
      />
      <p className="mt-3 text-xs text-muted-foreground">{t("schedule.audit.softUsedFootnote")}</p>
    </Dialog>
  );
}

export function SolveDialogs({
  scheduleId,
  flow,
  auditOpen,
  settingsOpen,
  onCloseMenuDialog,
  onFocus = () => {},
}: {
  scheduleId: number;
  flow: SolveFlow;
  auditOpen: boolean;
  settingsOpen: boolean;
  onCloseMenuDialog(): void;
  onFocus?(focus: AuditFocus): void;
}) {
  return (
    <>
      <PrecheckDialog scheduleId={scheduleId} flow={flow} />
      <PartialOfferDialog scheduleId={scheduleId} flow={flow} />
      <TimeoutOfferDialog scheduleId={scheduleId} flow={flow} />
      <PartialResultDialog scheduleId={scheduleId} flow={flow} />
      <CompactDialog scheduleId={scheduleId} flow={flow} />
      <SoftHoursDialog scheduleId={scheduleId} onFocus={onFocus} />
      <AuditDialog scheduleId={scheduleId} open={auditOpen} onClose={onCloseMenuDialog} onFocus={onFocus} />
      <SolverSettingsDialog open={settingsOpen} onClose={onCloseMenuDialog} />
    </>
  );
}
