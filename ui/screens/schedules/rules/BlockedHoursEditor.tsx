// The blocked-hours painter of one scope: a two-button switch between hard ("Yasak") and
// soft ("Mümkünse boş") painting, the week of selectable hours with the inherited and
// other-kind hours shown but not paintable, a legend, and, for a teacher or class, the
// flexibility line that follows the painting.
import { useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { HourGrid } from "@/components/HourGrid";
import { Button } from "@/components/ui/button";
import { cn } from "@/components/ui/cn";
import { ApiError, errorText } from "@/lib/command";
import { ruleTargetGone, sayRuleTargetGone, setBlockedHours, useBlockedHoursRefresh, type BlockedHourRow, type FlexibilityRow } from "@/lib/api/scheduleRules";
import { sameHours } from "@/lib/hours";
import { buildMaps, flexibility, ownAndInherited, paintable, scopeArgs, type BlockedScope, type PaintMode } from "./blockedHours";
import { LatestWriter } from "./latestWriter";

export interface BlockedHoursEditorProps {
  scheduleId: number;
  scope: BlockedScope;
  selectable: readonly number[];
  rows: readonly BlockedHourRow[];
  flex?: { row: FlexibilityRow | undefined; entity: "teacher" | "class" };
  oldEngine?: boolean;
  label: string;
}

interface Lists {
  hard: number[];
  soft: number[];
}

export function BlockedHoursEditor(props: BlockedHoursEditorProps) {
  const { t } = useTranslation();
  const [mode, setMode] = useState<PaintMode>("hard");
  const [shown, setShown] = useState<Lists | null>(null);
  const qc = useQueryClient();
  const refresh = useBlockedHoursRefresh(props.scheduleId);
  const maps = useMemo(() => buildMaps(props.rows), [props.rows]);
  const hard = ownAndInherited(props.scope, maps.hard);
  const soft = ownAndInherited(props.scope, maps.soft);
  const stored: Lists = { hard: hard.own, soft: soft.own };
  const lists = shown ?? stored;
  const args = scopeArgs(props.scope);
  const writer = useRef<LatestWriter<Lists> | null>(null);
  writer.current ??= new LatestWriter<Lists>(
    (v) =>
      setBlockedHours(props.scheduleId, args, v.hard, v.soft).catch((error: unknown) => {
        if (error instanceof ApiError && ruleTargetGone(error)) sayRuleTargetGone(qc, props.scheduleId);
        else toast.error(errorText(error));
        throw error;
      }),
    async (_ok, idle) => {
      await refresh();
      if (idle && !writer.current?.pending) setShown(null);
    },
  );

  if (props.selectable.length === 0) return <p className="text-sm text-muted-foreground">{t("schedule.config.subject.noSchoolHours")}</p>;

  const scopeHours = { ownHard: lists.hard, ownSoft: lists.soft, inheritedHard: hard.inherited, inheritedSoft: soft.inherited };
  const canPaint = paintable(mode, props.selectable, scopeHours);
  const selectable = new Set(props.selectable);
  const inheritedShown = [...hard.inherited, ...soft.inherited].some((h) => selectable.has(h));
  const change = (next: number[]) => {
    const v = mode === "hard" ? { hard: next, soft: lists.soft } : { hard: lists.hard, soft: next };
    if (sameHours(v.hard, lists.hard) && sameHours(v.soft, lists.soft)) return;
    setShown(v);
    writer.current!.write(v);
  };
  const inSelectable = (hs: readonly number[]) => hs.filter((h) => selectable.has(h));

  return (
    <div className="space-y-2" data-testid="blocked-hours" data-mode={mode}>
      <div className="flex items-center gap-2 text-xs">
        <span>{t("schedule.config.blockedModeLabel")}</span>
        <div className="flex rounded-md border p-0.5">
          {(["hard", "soft"] as const).map((m) => (
            <Button key={m} size="sm" variant={mode === m ? "default" : "ghost"} aria-pressed={mode === m} data-track={`schedule.config.blocked_mode.${m}`} onClick={() => setMode(m)}>
              {t(m === "hard" ? "schedule.config.blockedModeHard" : "schedule.config.blockedModeSoft")}
            </Button>
          ))}
        </div>
      </div>
      <HourGrid
        label={props.label}
        available={canPaint}
        value={mode === "hard" ? lists.hard : lists.soft}
        onChange={change}
        tone={mode === "hard" ? "danger" : "warn"}
        danger={inSelectable(hard.inherited)}
        warnFaint={inSelectable(soft.inherited.filter((h) => !hard.inherited.includes(h)))}
        warn={mode === "hard" ? inSelectable(lists.soft) : undefined}
        dangerSolid={mode === "soft" ? inSelectable(lists.hard) : undefined}
        size="small"
      />
      <div className="flex flex-wrap gap-3 text-xs text-muted-foreground">
        <span className="flex items-center gap-1">
          <span className="size-3 rounded bg-red-500" /> {t("schedule.config.blockedLegendOwn")}
        </span>
        <span className="flex items-center gap-1">
          <span className="size-3 rounded bg-amber-400" /> {t("schedule.config.blockedLegendSoft")}
        </span>
        {inheritedShown && (
          <span className="flex items-center gap-1">
            <span className="size-3 rounded bg-red-200" /> {t("schedule.config.blockedLegendInherited")}
          </span>
        )}
      </div>
      <p className="text-xs text-muted-foreground">{t("schedule.config.blockedSoftHint")}</p>
      {props.oldEngine && (mode === "soft" || lists.soft.length > 0) && <p className="text-xs text-amber-700">{t("schedule.config.blockedSoftOldEngine")}</p>}
      {props.flex?.row && <FlexibilityLine row={props.flex.row} entity={props.flex.entity} ownHard={lists.hard} mode={mode} />}
    </div>
  );
}

export function FlexibilityLine({ row, entity, ownHard, mode }: { row: FlexibilityRow; entity: "teacher" | "class"; ownHard: readonly number[]; mode: PaintMode }) {
  const { t } = useTranslation();
  const f = flexibility(row, ownHard);
  return (
    <div data-testid="flexibility-line" className="text-xs">
      <p>
        {t("schedule.config.flex.load", { n: f.load })} · {t("schedule.config.flex.available", { n: f.available })} ·{" "}
        <span data-testid="flexibility-slack" className={cn(f.slack === 0 && "text-amber-600", f.slack < 0 && "font-semibold text-red-600")}>
          {t("schedule.config.flex.slack", { n: f.slack })}
        </span>
      </p>
      {f.slack < 0 && <p className="text-red-600">{t(`schedule.config.flex.${entity}Over`, { n: -f.slack })}</p>}
      {f.slack === 0 && mode === "hard" && <p className="text-amber-600">{t(`schedule.config.flex.${entity}Zero`)}</p>}
    </div>
  );
}
