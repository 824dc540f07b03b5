// The solve controls of the editor: "Çöz" and the menu of the other solve actions, which
// give way to "Durdur" while any solve of the version runs; the status of a preview run,
// and the tiles of placed and unplaced hours and of the solve time.
import { ChevronDown } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import { Menu, MenuContent, MenuItem, MenuTrigger } from "@/components/ui/menu";
import { cn } from "@/components/ui/cn";
import type { SolveScope } from "@/lib/api/solve";
import { formatDecimal } from "@/lib/numberFormat";
import { SolveDialogs } from "./SolveDialogs";
import { patchSolveState, useSolveState, type MenuDialog } from "./solveStore";
import { useSolveFlow } from "./useSolveFlow";

// The entity open in the editor, which "Yeniden Dağıt" redistributes.
export interface OpenEntity {
  kind: "teacher" | "class" | "classroom";
  id: number;
  code: string;
  name: string;
  hasLessons: boolean;
}

export interface SolveTotals {
  placed: number;
  unplaced: number;
}

// "m:ss"
export function clockText(ms: number): string {
  const seconds = Math.floor(ms / 1000);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
}

// A finished run under a minute is given in seconds with decimals: a pre-check that stops
// a solve takes a fraction of a second, which "0:00" would show as no time at all.
export function durationText(ms: number, language: string, seconds: (value: string) => string): string {
  if (ms >= 60_000) return clockText(ms);
  return seconds(formatDecimal(ms / 1000, ms < 1000 ? 3 : 1, language));
}

function useElapsed(startedAt: number | null, last: number | null): string {
  const { t, i18n } = useTranslation();
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (startedAt === null) return;
    const timer = setInterval(() => setNow(Date.now()), 500);
    return () => clearInterval(timer);
  }, [startedAt]);
  if (startedAt !== null) return clockText(Math.max(0, now - startedAt));
  return last === null ? "—" : durationText(last, i18n.language, (value) => t("schedule.solver.seconds", { value }));
}

// A tile is as wide as its label at least ("Yerleşmeyen" is one word): the row wraps
// instead of the label running out of its box.
function Tile({ label, value, tone }: { label: string; value: string; tone?: "green" | "amber" }) {
  return (
    <div className="min-w-fit flex-1 rounded-lg border px-3 py-2">
      <div className="text-xs text-muted-foreground">{label}</div>
      <div
        className={cn(
          "text-lg font-semibold tabular-nums",
          tone === "green" && "text-green-700 dark:text-green-400",
          tone === "amber" && "text-amber-600 dark:text-amber-400",
        )}
      >
        {value}
      </div>
    </div>
  );
}

// `bar`: the buttons alone, for the bottom bar of a narrow screen. `dialogs`: whether this
// group carries the solve dialogs; when the group shows twice, exactly one of them does.
export function SolveGroup({
  scheduleId,
  totals,
  entity,
  onFocus,
  bar = false,
  dialogs = true,
}: {
  scheduleId: number;
  totals: SolveTotals;
  entity?: OpenEntity | null;
  onFocus?: Parameters<typeof SolveDialogs>[0]["onFocus"];
  bar?: boolean;
  dialogs?: boolean;
}) {
  const { t } = useTranslation();
  const flow = useSolveFlow(scheduleId);
  const state = useSolveState(scheduleId);
  const dialog = state.menuDialog;
  const setDialog = (menuDialog: MenuDialog | null) => patchSolveState(scheduleId, { menuDialog });
  const [status, setStatus] = useState("");
  const elapsed = useElapsed(state.startedAt, state.lastDurationMs);
  useEffect(() => {
    // The status keeps its last text while it folds away.
    if (state.running === "partial") setStatus(t("schedule.partial.searching"));
    if (state.running === "compact") setStatus(t("schedule.compact.running"));
  }, [state.running, t]);
  const running = state.running !== null;
  const missing = flow.engineMissing;
  const redistributeScope: SolveScope | null = entity ? { kind: entity.kind, id: entity.id } : null;

  const controls = running ? (
    <Button
      variant="destructive"
      className="w-full"
      data-track="schedule.cancel"
      disabled={state.cancelling}
      onClick={() => void flow.cancel()}
    >
      {state.cancelling ? t("schedule.solver.cancelling") : t("schedule.solver.stop")}
    </Button>
  ) : (
    <div className="flex">
      <Button
        className="flex-1 rounded-r-none"
        data-track="schedule.solve"
        disabled={missing}
        onClick={() => void flow.solve(null, false, true)}
      >
        {t("schedule.solver.solve")}
      </Button>
      <Menu>
        <MenuTrigger asChild>
          <Button
            className="rounded-l-none border-l border-l-primary-foreground/30 px-2"
            data-track="schedule.solve_menu"
            aria-label={t("schedule.solver.moreActions")}
            title={t("schedule.solver.moreActions")}
          >
            <ChevronDown className="size-4" aria-hidden />
          </Button>
        </MenuTrigger>
        <MenuContent>
          <MenuItem
            track="schedule.fill_unplaced"
            disabled={missing || totals.unplaced === 0}
            onSelect={() => void flow.solve({ kind: "fill_unplaced" }, false, true)}
          >
            {t("schedule.solver.fillUnplaced")}
          </MenuItem>
          <MenuItem
            track="schedule.redistribute"
            disabled={missing || !entity?.hasLessons}
            onSelect={() => setDialog("redistribute")}
          >
            {entity ? t("schedule.solver.redistributeNamed", { code: entity.code }) : t("schedule.detail.redistribute")}
          </MenuItem>
          <MenuItem
            track="schedule.compact"
            disabled={missing || totals.unplaced > 0 || !flow.gates.compact}
            onSelect={() => void flow.compact()}
          >
            {t("schedule.solver.compactGaps")}
          </MenuItem>
          <MenuItem track="schedule.audit" onSelect={() => setDialog("audit")}>
            {t("schedule.detail.audit")}
          </MenuItem>
          <MenuItem track="schedule.solver_settings" onSelect={() => setDialog("settings")}>
            {t("schedule.detail.settings")}
          </MenuItem>
        </MenuContent>
      </Menu>
    </div>
  );
  const dialogsPart = dialogs && (
    <>
      {entity && (
        <Dialog
          open={dialog === "redistribute"}
          onOpenChange={(next) => !next && setDialog(null)}
          title={t("schedule.detail.redistributeTitle", { name: entity.name })}
          description={t("schedule.detail.redistributeBody")}
          closeLabel={t("common.close")}
          footer={
            <>
              <Button variant="outline" onClick={() => setDialog(null)}>
                {t("common.cancel")}
              </Button>
              <Button
                disabled={running || missing}
                onClick={() => {
                  setDialog(null);
                  void flow.solve(redistributeScope, false);
                }}
              >
                {t("schedule.detail.redistribute")}
              </Button>
            </>
          }
        >
          {null}
        </Dialog>
      )}
      <SolveDialogs
        scheduleId={scheduleId}
        flow={flow}
        auditOpen={dialog === "audit"}
        settingsOpen={dialog === "settings"}
        onCloseMenuDialog={() => setDialog(null)}
        onFocus={onFocus}
      />
    </>
  );
  if (bar)
    return (
      <div role="group" className="flex min-w-36 items-center" aria-label={t("schedule.solver.solve")} data-testid="solve-bar">
        {controls}
        {dialogsPart}
      </div>
    );

  return (
    <section className="space-y-3" aria-label={t("schedule.solver.solve")}>
      {missing && <p className="text-sm text-muted-foreground">{t("schedule.solver.engineMissing")}</p>}
      {controls}
      <div
        role="status"
        className={cn(
          "overflow-hidden rounded-md bg-muted text-sm text-muted-foreground transition-all",
          state.running === "partial" || state.running === "compact" ? "max-h-20 px-3 py-2" : "max-h-0",
        )}
      >
        {status}
      </div>
      <div className="flex flex-wrap gap-2">
        <Tile label={t("schedule.solver.placed")} value={String(totals.placed)} tone="green" />
        <Tile
          label={t("schedule.solver.unplaced")}
          value={String(totals.unplaced)}
          tone={totals.unplaced > 0 ? "amber" : undefined}
        />
        <Tile label={t(state.stoppedAtPrecheck && !running ? "schedule.solver.precheckDuration" : "schedule.solver.duration")} value={elapsed} />
      </div>
      {dialogsPart}
    </section>
  );
}
