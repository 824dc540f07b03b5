// "Nöbet Ayarları": the roster's cycle, its distribution rules and the daily headcount per
// place. Every change is saved at once; the cycle and the rules show the change before the
// answer and go back when the write fails. A shorter cycle that would delete cells or locks
// asks first.
import { useState } from "react";
import { Trans, useTranslation } from "react-i18next";
import { toast } from "sonner";
import { Button } from "@/components/ui/button";
import { cn } from "@/components/ui/cn";
import { Dialog } from "@/components/ui/dialog";
import { Select } from "@/components/ui/input";
import {
  DEFAULT_CYCLE,
  DEFAULT_RULES,
  useDutyAssignments,
  useDutyLocationConfigs,
  useDutyLocks,
  useDutyRules,
  useDutySettingsWrites,
  useSetDutyLocationConfig,
  type DutyCycle,
  type DutyDayRule,
  type DutyRules,
  type DutySchedule,
} from "@/lib/api/dutySchedules";
import { useDutyLocations } from "@/lib/api/dutyLocations";
import { useEngineVersion, versionAtLeast } from "@/lib/api/solve";
import { errorText } from "@/lib/command";
import { CommitNumber } from "./CommitNumber";
import { shrinkLoss } from "./rosterModel";

type Section = "cycle" | "rules" | "counts";
const DAY_RULES: DutyDayRule[] = ["never", "last_resort", "any"];

function CheckRow(p: { label: string; hint: string; disabled: boolean; checked: boolean; track: string; onChange(on: boolean): void }) {
  return (
    <label className="flex items-start gap-2">
      <input type="checkbox" className="mt-0.5" disabled={p.disabled} checked={p.checked} data-track={p.track} onChange={(e) => p.onChange(e.target.checked)} />
      <span>
        {p.label}
        <span className="block text-xs text-muted-foreground">{p.hint}</span>
      </span>
    </label>
  );
}

const olderThan = (version: string | null | undefined, minimum: string) => !!version && !versionAtLeast(version, minimum);

export function DutySettingsDialog({ roster, open, onOpenChange }: { roster: DutySchedule; open: boolean; onOpenChange(open: boolean): void }) {
  const { t } = useTranslation();
  const id = roster.id;
  const [section, setSection] = useState<Section>("cycle");
  const [shrink, setShrink] = useState<{ cycle: DutyCycle; assignments: number; locks: number } | null>(null);
  const rules = useDutyRules(id);
  const configs = useDutyLocationConfigs(id).data ?? [];
  const locations = useDutyLocations().data ?? [];
  const assignments = useDutyAssignments(id).data ?? [];
  const locks = useDutyLocks(id).data ?? [];
  const engine = useEngineVersion().data;
  const writes = useDutySettingsWrites(id);
  const setConfig = useSetDutyLocationConfig(id);

  const cycle: DutyCycle = { cycle_weeks: roster.cycle_weeks, rotation: roster.rotation };
  const countOf = (locationId: number) => configs.find((c) => c.duty_location_id === locationId)?.required_count ?? 1;
  const custom: Record<Section, boolean> = {
    cycle: cycle.cycle_weeks !== DEFAULT_CYCLE.cycle_weeks || cycle.rotation !== DEFAULT_CYCLE.rotation,
    rules: !!rules.data && JSON.stringify(rules.data) !== JSON.stringify(DEFAULT_RULES),
    counts: locations.some((l) => countOf(l.id) !== 1),
  };

  const failed = (error: unknown) => toast.error(errorText(error));
  const writeCycle = (next: DutyCycle) => void writes.setCycle(next).catch(failed);
  const changeCycle = (next: DutyCycle) => {
    if (next.cycle_weeks < cycle.cycle_weeks) {
      const loss = shrinkLoss(assignments, locks, next.cycle_weeks);
      if (loss.assignments + loss.locks > 0) return setShrink({ cycle: next, ...loss });
    }
    writeCycle(next);
  };
  const changeRules = (patch: Partial<DutyRules>) => {
    if (!rules.data) return;
    void writes.setRules({ ...rules.data, ...patch }).catch(failed);
  };
  const reset = () => {
    if (section === "cycle") changeCycle(DEFAULT_CYCLE);
    else if (section === "rules") void writes.setRules(DEFAULT_RULES).catch(failed);
    else for (const l of locations) if (countOf(l.id) !== 1) setConfig.mutate({ locationId: l.id, count: 1 });
  };

  const r = rules.data ?? DEFAULT_RULES;
  const loaded = rules.data !== undefined;
  const multi = cycle.cycle_weeks > 1;
  const varyOpen = multi && cycle.rotation === "day_and_location";
  const dayRulesCustom =
    r.no_lesson_days !== DEFAULT_RULES.no_lesson_days ||
    r.few_lesson_days !== DEFAULT_RULES.few_lesson_days ||
    r.few_lesson_threshold !== DEFAULT_RULES.few_lesson_threshold ||
    r.prefer_long_day !== DEFAULT_RULES.prefer_long_day;

  const ruleChoice = (field: "no_lesson_days" | "few_lesson_days", fieldId: string, label: string) => (
    <Select
      id={fieldId}
      aria-label={label}
      className="h-8 w-auto"
      disabled={!loaded}
      value={r[field]}
      data-track={`duty.settings.${fieldId}`}
      onChange={(e) => changeRules({ [field]: e.target.value as DutyDayRule })}
    >
      {DAY_RULES.map((o) => (
        <option key={o} value={o}>
          {t(`duty.settings.rules.options.${o}`)}
        </option>
      ))}
    </Select>
  );

  return (
    <Dialog open={open} onOpenChange={onOpenChange} title={t("duty.settings.title")} description={t("duty.settings.description")} closeLabel={t("common.close")} className="w-[min(48rem,calc(100vw-2rem))]">
      <div className="flex flex-col gap-4 sm:flex-row" data-testid="duty-settings">
        <nav className="flex shrink-0 gap-1 sm:w-44 sm:flex-col" aria-label={t("duty.settings.title")}>
          {(["cycle", "rules", "counts"] as const).map((s) => (
            <button
              key={s}
              type="button"
              aria-current={section === s}
              className={cn("rounded-md px-2 py-1.5 text-left text-sm hover:bg-accent", section === s && "bg-accent font-medium")}
              onClick={() => setSection(s)}
            >
              {t(`duty.settings.${s}.title`)}
              {custom[s] && <span className="block text-[10px] text-amber-600">{t("duty.settings.custom")}</span>}
            </button>
          ))}
        </nav>
        <div className="min-w-0 flex-1 space-y-4 text-sm">
          {section === "cycle" && (
            <>
              <div className="space-y-1">
                <label htmlFor="duty-cycle-weeks" className="font-medium">
                  {t("duty.settings.cycle.length")}
                </label>
                <Select
                  id="duty-cycle-weeks"
                  className="w-auto"
                  value={cycle.cycle_weeks}
                  data-track="duty.settings.cycle_weeks"
                  onChange={(e) => changeCycle({ ...cycle, cycle_weeks: Number(e.target.value) })}
                >
                  {[1, 2, 3, 4].map((n) => (
                    <option key={n} value={n}>
                      {t("duty.settings.cycle.weeks", { count: n })}
                    </option>
                  ))}
                </Select>
                <p className="text-xs text-muted-foreground">{t("duty.settings.cycle.lengthDesc")}</p>
              </div>
              <div className="space-y-1">
                <label htmlFor="duty-cycle-rotation" className="font-medium">
                  {t("duty.settings.cycle.rotation")}
                </label>
                <Select
                  id="duty-cycle-rotation"
                  className="w-auto"
                  disabled={!multi}
                  value={cycle.rotation}
                  data-track="duty.settings.cycle_rotation"
                  onChange={(e) => changeCycle({ ...cycle, rotation: e.target.value as DutyCycle["rotation"] })}
                >
                  {(["location", "day_and_location"] as const).map((o) => (
                    <option key={o} value={o}>
                      {t(`duty.settings.cycle.rotations.${o}`)}
                    </option>
                  ))}
                </Select>
                <p className="text-xs text-muted-foreground">{multi ? t(`duty.settings.cycle.hint.${cycle.rotation}`) : t("duty.settings.cycle.hintSingle")}</p>
              </div>
              {multi && olderThan(engine, "1.0.16") && <p className="text-xs text-amber-600">{t("duty.settings.cycle.oldEngine")}</p>}
            </>
          )}
          {section === "rules" && (
            <>
              <p className="text-xs text-muted-foreground">{t("duty.settings.rules.hint")}</p>
              <CheckRow
                label={t("duty.settings.rules.preferLongDay")}
                hint={t("duty.settings.rules.preferLongDayDesc")}
                disabled={!loaded}
                checked={r.prefer_long_day}
                track="duty.settings.prefer_long_day"
                onChange={(on) => changeRules({ prefer_long_day: on })}
              />
              <CheckRow
                label={t("duty.settings.rules.varyDays")}
                hint={t("duty.settings.rules.varyDaysHint")}
                disabled={!loaded || !varyOpen}
                checked={varyOpen && r.vary_days}
                track="duty.settings.vary_days"
                onChange={(on) => changeRules({ vary_days: on })}
              />
              <div className="flex flex-wrap items-center justify-between gap-2">
                <span>
                  {t("duty.settings.rules.noLessonDays")}
                  <span className="block text-xs text-muted-foreground">{t("duty.settings.rules.noLessonDaysDesc")}</span>
                </span>
                {ruleChoice("no_lesson_days", "duty-rule-no-lesson", t("duty.settings.rules.noLessonDays"))}
              </div>
              <div className="flex flex-wrap items-center justify-between gap-2">
                <span className="flex items-center gap-1">
                  <Trans
                    i18nKey="duty.settings.rules.fewLessonDays"
                    components={{
                      num: (
                        <CommitNumber
                          aria-label={t("duty.settings.rules.thresholdAria")}
                          min={2}
                          max={8}
                          value={r.few_lesson_threshold}
                          disabled={!loaded}
                          onCommit={(n) => changeRules({ few_lesson_threshold: n })}
                        />
                      ),
                    }}
                  />
                </span>
                {ruleChoice("few_lesson_days", "duty-rule-few-lesson", t("duty.settings.rules.fewLessonDaysAria"))}
              </div>
              {dayRulesCustom && olderThan(engine, "1.0.15") && <p className="text-xs text-amber-600">{t("duty.settings.rules.oldEngine")}</p>}
            </>
          )}
          {section === "counts" && (
            <>
              <p className="text-xs text-muted-foreground">
                <Trans i18nKey="duty.settings.counts.description" components={{ b: <strong /> }} />
              </p>
              {locations.length === 0 ? (
                <p className="text-muted-foreground">{t("duty.settings.empty")}</p>
              ) : (
                <ul className="space-y-1">
                  {locations.map((l) => (
                    <li key={l.id} className="flex items-center justify-between gap-2">
                      <span>
                        {l.name} <span className="text-muted-foreground">({l.code})</span>
                      </span>
                      <CommitNumber
                        aria-label={t("duty.settings.counts.countAria", { name: l.name })}
                        min={0}
                        max={50}
                        value={countOf(l.id)}
                        onCommit={(count) => setConfig.mutate({ locationId: l.id, count })}
                      />
                    </li>
                  ))}
                </ul>
              )}
            </>
          )}
          <div className="flex justify-end border-t pt-3">
            <Button size="sm" variant="outline" disabled={!custom[section]} onClick={reset}>
              {t("duty.settings.reset")}
            </Button>
          </div>
        </div>
      </div>
      <Dialog
        open={shrink !== null}
        onOpenChange={(next) => !next && setShrink(null)}
        title={t("duty.settings.cycle.shrinkTitle")}
        description={t("duty.settings.cycle.shrinkBody", { weeks: shrink?.cycle.cycle_weeks ?? 0, assignments: shrink?.assignments ?? 0, locks: shrink?.locks ?? 0 })}
        closeLabel={t("common.close")}
        footer={
          <>
            <Button variant="outline" onClick={() => setShrink(null)}>
              {t("common.cancel")}
            </Button>
            <Button
              variant="destructive"
              data-track="duty.settings.cycle_shrink"
              onClick={() => {
                if (shrink) writeCycle(shrink.cycle);
                setShrink(null);
              }}
            >
              {t("duty.settings.cycle.shrinkConfirm")}
            </Button>
          </>
        }
      >
        {null}
      </Dialog>
    </Dialog>
  );
}
