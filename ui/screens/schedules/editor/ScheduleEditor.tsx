// The timetable editor of one version: the header with the view tabs, history buttons,
// print and settings; the overview of all entities or one entity's week; the entity list
// and the unplaced lessons beside it (in a bottom sheet on narrow screens).
import { useEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { Printer, Redo2, Settings, Undo2 } from "lucide-react";
import { PageHeader } from "@/app/PageHeader";
import { Routes } from "@/app/paths";
import { MissingRecord, recordMissing } from "@/components/MissingRecord";
import { Button } from "@/components/ui/button";
import { Sheet } from "@/components/ui/sheet";
import { NARROW_QUERY, useMediaQuery } from "@/components/ui/sidebar";
import { Tooltip } from "@/components/ui/tooltip";
import { ValidityBadge } from "@/components/validity/ValidityBadge";
import { useSchedule, useSchedules } from "@/lib/api/schedules";
import { useScheduleSheet, type EntityKind } from "@/lib/api/scheduleGrid";
import { prefs } from "@/lib/prefs";
import { useToday } from "@/lib/useToday";
import { validityState } from "@/lib/validity";
import { RulesDialog } from "../rules/RulesDialog";
import { totals } from "./editorModel";
import type { OpenEntity } from "../solve/SolveGroup";
import { patchSolveState } from "../solve/solveStore";
import { EditorSolveContext, SolveSlot, type AuditFocus } from "./editorSolve";
import { entityFigures } from "./entityFigures";
import { EntityView } from "./EntityView";
import { HistoryProvider, useGridHistory } from "./history/HistoryProvider";
import { Overview, type SheetPaint } from "./Overview";
import { PrintEntryDialog } from "../print/PrintEntryDialog";
import { EntityList, UnplacedPanel } from "./SidePanels";
import { useEditorData, type EditorModel } from "./useEditorData";
import { useGridActions } from "./useGridActions";

const KINDS: EntityKind[] = ["teacher", "class", "classroom"];

export function ScheduleEditor({ scheduleId }: { scheduleId: number }) {
  const { t } = useTranslation();
  const schedule = useSchedule(scheduleId);
  const model = useEditorData(scheduleId);
  // The overview's first sheet is asked for with the master data, not after it.
  useScheduleSheet(scheduleId, "teacher", prefs.scheduleAllView.read() === "sheet");
  const [solving, setSolving] = useState(false);
  const [selected, setSelected] = useState<ReadonlySet<number>>(new Set());
  const focusRef = useRef<(target: AuditFocus) => void>(() => undefined);
  // A menu dialog left open when the editor goes does not greet its next opening.
  useEffect(() => () => patchSolveState(scheduleId, { menuDialog: null }), [scheduleId]);
  if (recordMissing(scheduleId, schedule.error))
    return <MissingRecord title={t("pages.schedules.missingTitle")} list={Routes.SCHEDULES} backLabel={t("pages.schedules.backToList")} />;
  if (schedule.isError) return <p className="px-6 py-4 text-sm text-muted-foreground">{t("errors.NOT_FOUND")}</p>;
  if (!schedule.data) return <p className="px-6 py-4 text-sm text-muted-foreground">{t("common.loading")}</p>;
  // The version's name shows at once; the grid follows when its data is in.
  if (!model)
    return (
      <div>
        <PageHeader title={schedule.data.name} helpKey="scheduleDetail" />
        <p className="px-6 text-sm text-muted-foreground">{t("common.loading")}</p>
      </div>
    );
  return (
    <EditorSolveContext.Provider value={{ scheduleId, solving, setSolving, focus: (target) => focusRef.current(target) }}>
      <HistoryProvider scheduleId={scheduleId} disabled={solving} names={model.names} onApplied={() => setSelected(new Set())}>
        <EditorBody
          key={scheduleId}
          scheduleId={scheduleId}
          name={schedule.data.name}
          model={model}
          solving={solving}
          selected={selected}
          setSelected={setSelected}
          focusRef={focusRef}
        />
      </HistoryProvider>
    </EditorSolveContext.Provider>
  );
}

function HistoryButtons({ solving }: { solving: boolean }) {
  const { t } = useTranslation();
  const h = useGridHistory();
  if (!h) return null;
  const tip = (dir: "undo" | "redo", label: string | undefined, key: string) =>
    label
      ? String(t(`schedule.history.${dir}Tip` as never, { action: t(`schedule.history.label.${label}` as never), key } as never))
      : String(t(`schedule.history.${dir}` as never, { key } as never));
  const undoTip = tip("undo", h.undoLabel, "Ctrl+Z");
  const redoTip = tip("redo", h.redoLabel, "Ctrl+Y");
  return (
    <>
      <Tooltip text={undoTip}>
        <span>
          <Button variant="outline" size="icon" aria-label={undoTip} data-testid="undo" disabled={!h.canUndo || h.busy || solving} onClick={h.undo}>
            <Undo2 className="size-4" />
          </Button>
        </span>
      </Tooltip>
      <Tooltip text={redoTip}>
        <span>
          <Button variant="outline" size="icon" aria-label={redoTip} data-testid="redo" disabled={!h.canRedo || h.busy || solving} onClick={h.redo}>
            <Redo2 className="size-4" />
          </Button>
        </span>
      </Tooltip>
    </>
  );
}

interface BodyProps {
  scheduleId: number;
  name: string;
  model: EditorModel;
  solving: boolean;
  selected: ReadonlySet<number>;
  setSelected(s: ReadonlySet<number>): void;
  focusRef: React.RefObject<(target: AuditFocus) => void>;
}

function EditorBody({ scheduleId, name, model, solving, selected, setSelected, focusRef }: BodyProps) {
  const { t } = useTranslation();
  const today = useToday();
  const schedules = useSchedules();
  const narrow = useMediaQuery(NARROW_QUERY);
  const history = useGridHistory();
  const actions = useGridActions(scheduleId, model.names, solving);
  const [kind, setKind] = useState<EntityKind>("teacher");
  const [entityId, setEntityId] = useState<number | null>(null);
  const [armed, setArmed] = useState<number | null>(null);
  const [panelHour, setPanelHour] = useState<number | null>(null);
  const [paint, setPaint] = useState<SheetPaint | null>(null);
  const [printOpen, setPrintOpen] = useState(false);
  const [rulesOpen, setRulesOpen] = useState(false);
  const [listsOpen, setListsOpen] = useState(false);

  const entities = model.entities[kind];
  const figures = useMemo(() => entityFigures(kind, entities.map((e) => e.id), model.data, model.placed), [kind, entities, model]);
  const sum = useMemo(() => totals(model.data, model.placed), [model]);
  const entity = entities.find((e) => e.id === entityId) ?? null;
  const row = schedules.data?.find((s) => s.id === scheduleId);
  const openEntity = useMemo<OpenEntity | null>(
    () => (entity ? { kind, id: entity.id, code: entity.code, name: entity.name, hasLessons: (figures.get(entity.id)?.lessons.length ?? 0) > 0 } : null),
    [entity, kind, figures],
  );

  // A solve disarms; so does a change of entity.
  useEffect(() => {
    if (solving) {
      setArmed(null);
      setPaint(null);
    }
  }, [solving]);

  const open = (id: number | null) => {
    setEntityId(id);
    setArmed(null);
    setPaint(null);
    setPanelHour(null);
    setSelected(new Set());
  };
  const switchKind = (k: EntityKind) => {
    setKind(k);
    open(null);
  };
  focusRef.current = (target) => {
    setKind(target.view);
    open(target.entity_id);
    setSelected(new Set(target.hours));
    const first = [...target.hours].sort((a, b) => a - b)[0];
    if (first !== undefined)
      setTimeout(() => document.querySelector(`[data-testid="week-grid"] [data-hour="${first}"]`)?.scrollIntoView({ block: "center" }), 250);
  };

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (!(e.ctrlKey || e.metaKey) || !history) return;
      const el = document.activeElement;
      if (el instanceof HTMLInputElement || el instanceof HTMLTextAreaElement || el instanceof HTMLSelectElement) return;
      if (document.querySelector('[role="dialog"]')) return;
      const key = e.key.toLowerCase();
      if (key === "z" && !e.shiftKey) history.undo();
      else if (key === "y" || (key === "z" && e.shiftKey)) history.redo();
      else return;
      e.preventDefault();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [history]);

  // Opening an entity from the bottom sheet closes it, so that the entity is seen.
  const openFromList = (id: number) => {
    setListsOpen(false);
    open(id);
  };
  const side = (
    <div className="space-y-3">
      <EntityList kind={kind} entities={entities} figures={figures} onOpen={openFromList} />
      <UnplacedPanel
        entities={entities}
        figures={figures}
        hasLessons={model.data.classSubjects.length > 0}
        onOpen={openFromList}
        onPick={(id, lesson) => {
          setListsOpen(false);
          if (entity === null && !narrow) {
            setPaint({ row: id, lesson: lesson.classSubjectId });
            return;
          }
          open(id);
          setArmed(lesson.classSubjectId);
        }}
      />
    </div>
  );

  return (
    <div>
      <PageHeader
        title={name}
        helpKey="scheduleDetail"
        description={undefined}
        actions={
          <>
            <HistoryButtons solving={solving} />
            <Button variant="outline" size="sm" data-track="schedule.print" onClick={() => setPrintOpen(true)}>
              <Printer className="size-4" /> {t("schedule.detail.print")}
            </Button>
            <Button variant="outline" size="sm" data-track="schedule.config" onClick={() => setRulesOpen(true)}>
              <Settings className="size-4" /> {t("schedule.config.open")}
            </Button>
          </>
        }
      />
      <div className="space-y-3 px-6 pb-6">
        <div className="flex flex-wrap items-center gap-3">
          {row && <ValidityBadge validity={validityState(row, schedules.data ?? [], today)} withDates hasHistory={row.has_history} />}
          <div role="tablist" className="flex rounded-md border p-0.5">
            {KINDS.map((k) => (
              <Button key={k} role="tab" aria-selected={kind === k} size="sm" variant={kind === k ? "default" : "ghost"} onClick={() => switchKind(k)}>
                {t(`schedule.tabs.${k}`)}
              </Button>
            ))}
          </div>
        </div>
        <div className="flex gap-4">
          <div className="min-w-0 flex-1">
            {entity ? (
              <EntityView
                scheduleId={scheduleId}
                kind={kind}
                entity={entity}
                model={model}
                actions={actions}
                solving={solving}
                selected={selected}
                setSelected={setSelected}
                panelHour={panelHour}
                setPanelHour={setPanelHour}
                armed={armed}
                setArmed={setArmed}
                onBack={() => open(null)}
              />
            ) : (
              <Overview
                scheduleId={scheduleId}
                kind={kind}
                entities={entities}
                figures={figures}
                model={model}
                actions={actions}
                solving={solving}
                unplaced={sum.unplaced}
                paint={paint}
                setPaint={setPaint}
                onOpen={open}
              />
            )}
          </div>
          {!narrow && (
            <aside className="w-64 shrink-0">
              <SolveSlot totals={sum} entity={openEntity} />
              {side}
            </aside>
          )}
        </div>
      </div>
      {narrow && (
        <div className="sticky bottom-0 flex items-center gap-3 border-t bg-background px-4 py-2 text-sm" data-testid="editor-bottom-bar">
          <SolveSlot totals={sum} entity={openEntity} bar />
          <span>{t("schedule.panels.narrow", { placed: sum.placed, unplaced: sum.unplaced })}</span>
          <Button size="sm" variant="outline" className="ml-auto" data-track="schedule.panels" onClick={() => setListsOpen(true)}>
            {t("schedule.detail.panels")}
          </Button>
        </div>
      )}
      {narrow && (
        <Sheet open={listsOpen} onOpenChange={setListsOpen} side="bottom" title={t("schedule.detail.panels")} closeLabel={t("common.close")}>
          <SolveSlot totals={sum} entity={openEntity} dialogs={false} />
          {side}
        </Sheet>
      )}
      <PrintEntryDialog scheduleId={scheduleId} open={printOpen} onOpenChange={setPrintOpen} />
      {rulesOpen && <RulesDialog scheduleId={scheduleId} open onOpenChange={setRulesOpen} />}
    </div>
  );
}
