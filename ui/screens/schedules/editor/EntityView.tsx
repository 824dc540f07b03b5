// One entity open in the editor: its bar with the selection actions, its week grid, the
// panel of the chosen hour, and its lessons as chips that arm paint mode or are dragged
// onto the grid.
import { useEffect, useMemo } from "react";
import { useTranslation } from "react-i18next";
import { toast } from "sonner";
import { Button } from "@/components/ui/button";
import { cn } from "@/components/ui/cn";
import { useLessonPlacements, useScheduleView, type EntityKind, type GridCell } from "@/lib/api/scheduleGrid";
import { sortedHours } from "@/lib/hours";
import { CellPanel } from "./CellPanel";
import { setOpaqueDragImage } from "./dragImage";
import { editorLessons, lessonsOf, type EditorLesson } from "./editorModel";
import type { EditorModel, EntityRow } from "./useEditorData";
import type { GridActions } from "./useGridActions";
import { DRAG_TYPE, WeekGrid, type DragLesson, type Target } from "./WeekGrid";
import { TARGET_STYLE, checkState, reasons, shortReasons } from "./wording";

export interface EntityViewProps {
  scheduleId: number;
  kind: EntityKind;
  entity: EntityRow;
  model: EditorModel;
  actions: GridActions;
  solving: boolean;
  selected: ReadonlySet<number>;
  setSelected(hours: ReadonlySet<number>): void;
  panelHour: number | null;
  setPanelHour(hour: number | null): void;
  armed: number | null;
  setArmed(classSubjectId: number | null): void;
  onBack(): void;
}

const isLocked = (c: GridCell | undefined) => c?.kind === "locked_empty" || (c?.kind === "assigned" && c.is_locked);

export function EntityView(props: EntityViewProps) {
  const { t } = useTranslation();
  const { scheduleId, kind, entity, model, actions, selected, armed } = props;
  const view = useScheduleView(scheduleId, kind, entity.id);
  const cells = useMemo(() => view.data?.grid.cells ?? {}, [view.data]);
  const lessons = useMemo(() => editorLessons(lessonsOf(kind, entity.id, model.data), model.data, model.placed), [kind, entity.id, model]);
  const ids = useMemo(() => lessons.map((l) => l.classSubjectId), [lessons]);
  const placements = useLessonPlacements(scheduleId, ids);
  const checks = useMemo(() => new Map((placements.data ?? []).map((p) => [p.class_subject_id, p.hours])), [placements.data]);
  const armedLesson = lessons.find((l) => l.classSubjectId === armed) ?? null;
  const painting = armedLesson !== null;

  const check = (classSubjectId: number, hour: number): Target => {
    const c = checks.get(classSubjectId)?.[String(hour)];
    return { state: checkState(c), reasons: shortReasons(reasons(c, model.names, t), t) };
  };

  // Classes of a co-taught lesson that have it at the hour.
  const shared = useMemo(() => {
    const classOf = new Map(model.data.classSubjects.map((l) => [l.id, l.class_id]));
    const at = new Map<string, Set<number>>();
    for (const a of model.assignments) {
      const g = model.groupOf.get(a.class_subject_id);
      if (g === undefined) continue;
      const key = `${g}:${a.hour}`;
      const set = at.get(key) ?? new Set<number>();
      const cls = classOf.get(a.class_subject_id);
      if (cls !== undefined) set.add(cls);
      at.set(key, set);
    }
    return (hour: number): string[] => {
      const cell = cells[String(hour)];
      if (cell?.kind !== "assigned") return [];
      const g = model.groupOf.get(cell.class_subject_id);
      if (g === undefined) return [];
      const list = [...(at.get(`${g}:${hour}`) ?? [])];
      if (list.length < 2) return [];
      return list.sort((a, b) => model.names.classOrder(a) - model.names.classOrder(b)).map((c) => model.names.klass(c));
    };
  }, [model, cells]);

  // A complete lesson cannot stay armed.
  useEffect(() => {
    if (armed !== null && armedLesson && armedLesson.placed >= armedLesson.needed) props.setArmed(null);
  });

  const lockedHours = useMemo(() => sortedHours(Object.entries(cells).filter(([, c]) => isLocked(c)).map(([h]) => Number(h))), [cells]);
  const openHours = useMemo(() => sortedHours(Object.entries(cells).filter(([, c]) => c.kind !== "off").map(([h]) => Number(h))), [cells]);
  const assignmentId = (classSubjectId: number, hour: number) =>
    model.assignments.find((a) => a.class_subject_id === classSubjectId && a.hour === hour)?.id;

  const toggleLock = (hour: number) => {
    const next = lockedHours.includes(hour) ? lockedHours.filter((h) => h !== hour) : [...lockedHours, hour];
    void actions.setLocks(kind, entity.id, lockedHours, next);
  };
  const removeLesson = (classSubjectId: number, hour: number) => {
    const id = assignmentId(classSubjectId, hour);
    if (id !== undefined) void actions.remove(id);
  };

  const placeArmed = (hour: number) => {
    if (!armedLesson) return;
    const cell = cells[String(hour)];
    const target = check(armedLesson.classSubjectId, hour);
    if (cell?.kind === "free" && target.state !== "blocked") {
      void actions.place(armedLesson.classSubjectId, hour);
      return;
    }
    if (isLocked(cell)) toast(String(t("schedule.placement.lockedCell")));
    else if (cell?.kind !== "assigned" && target.reasons) toast(target.reasons);
  };

  const onCell = (hour: number) => {
    if (painting) return placeArmed(hour);
    if (cells[String(hour)]?.kind === "off") return;
    props.setSelected(new Set([hour]));
    props.setPanelHour(hour);
  };
  const toggle = (hour: number) => {
    const next = new Set(selected);
    if (next.has(hour)) next.delete(hour);
    else next.add(hour);
    props.setSelected(next);
  };
  const addAll = (hours: number[]) => props.setSelected(new Set([...selected, ...hours]));

  const onDrop = (hour: number, lesson: DragLesson) => {
    if (actions.guardSolving()) return;
    if (lesson.fromHour === undefined) return void actions.place(lesson.classSubjectId, hour);
    if (lesson.fromHour === hour) return;
    const from = assignmentId(lesson.classSubjectId, lesson.fromHour);
    if (from !== undefined) void actions.move(lesson.classSubjectId, from, hour);
  };
  const onDelete = (hour: number) => {
    const cell = cells[String(hour)];
    if (cell?.kind === "assigned" && cell.parallel.length === 0 && cell.conflicts.length === 0) removeLesson(cell.class_subject_id, hour);
  };

  const removeSelected = () => {
    const ids: number[] = [];
    for (const hour of selected) {
      const cell = cells[String(hour)];
      if (cell?.kind !== "assigned") continue;
      for (const l of [cell, ...cell.parallel, ...cell.conflicts]) {
        const id = assignmentId(l.class_subject_id, hour);
        if (id !== undefined && !ids.includes(id)) ids.push(id);
      }
    }
    void actions.removeMany(ids);
  };
  const chosen = [...selected].filter((h) => openHours.includes(h));

  // Escape leaves paint mode; F8 locks or unlocks the one selected hour.
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (document.querySelector('[role="dialog"]')) return;
      if (e.key === "Escape" && painting) props.setArmed(null);
      if (e.key === "F8" && !painting && selected.size === 1) {
        e.preventDefault();
        toggleLock([...selected][0]);
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  });

  const arm = (l: EditorLesson, fromKeyboard: boolean) => {
    if (l.placed >= l.needed) return;
    const next = armed === l.classSubjectId ? null : l.classSubjectId;
    props.setArmed(next);
    props.setPanelHour(null);
    props.setSelected(new Set());
    if (next !== null && fromKeyboard)
      requestAnimationFrame(() => document.querySelector<HTMLElement>('[data-testid="week-grid"] [tabindex="0"]')?.focus());
  };

  const panelCell = props.panelHour !== null ? cells[String(props.panelHour)] : undefined;
  const disabled = painting || props.solving;
  return (
    <div className="space-y-3" data-testid="entity-view">
      <div className="flex flex-wrap items-center gap-2">
        <Button variant="outline" size="sm" onClick={props.onBack}>
          {t("schedule.entity.all")}
        </Button>
        <span className="font-semibold" data-testid="entity-title">
          {entity.name}
        </span>
        <span className="text-xs text-muted-foreground">{t(`entityType.${kind}`)}</span>
        {armedLesson ? (
          <span data-testid="paint-indicator" className="flex items-center gap-1 rounded border px-2 py-0.5 text-xs">
            <span className="size-2 rounded-full" style={{ background: model.colour(armedLesson.subjectCode) }} />
            {armedLesson.subjectCode}
            {armedLesson.groupName ? ` · ${armedLesson.groupName}` : ""} {armedLesson.placed}/{armedLesson.needed} · {t("schedule.placement.escToExit")}
          </span>
        ) : (
          selected.size > 0 && <span className="text-xs">{t("common.selectedCount", { count: selected.size })}</span>
        )}
        <div className="ml-auto flex flex-wrap gap-1">
          <Button size="sm" variant="ghost" disabled={disabled} onClick={() => addAll(openHours)}>
            {t("schedule.entity.selectAll")}
          </Button>
          <Button size="sm" variant="ghost" disabled={disabled || selected.size === 0} onClick={() => props.setSelected(new Set())}>
            {t("schedule.entity.clearSelection")}
          </Button>
          <Button size="sm" variant="ghost" disabled={disabled || chosen.length === 0} onClick={() => void actions.setLocks(kind, entity.id, lockedHours, sortedHours([...lockedHours, ...chosen]))}>
            {t("schedule.entity.lockSelected")}
          </Button>
          <Button size="sm" variant="ghost" disabled={disabled || chosen.length === 0} onClick={() => void actions.setLocks(kind, entity.id, lockedHours, lockedHours.filter((h) => !selected.has(h)))}>
            {t("schedule.entity.unlockSelected")}
          </Button>
          <Button size="sm" variant="ghost" disabled={disabled || chosen.length === 0} onClick={removeSelected}>
            {t("schedule.entity.removeSelected")}
          </Button>
        </div>
      </div>
      <div className="flex flex-col gap-3 xl:flex-row">
        <div className="min-w-0 flex-1">
          <WeekGrid
            cells={cells}
            kind={kind}
            selected={selected}
            painting={painting}
            readOnly={props.solving}
            target={(hour) => (armedLesson ? check(armedLesson.classSubjectId, hour) : undefined)}
            colour={model.colour}
            sharedClasses={shared}
            onCell={onCell}
            onToggle={toggle}
            onDay={(d) => addAll(openHours.filter((h) => Math.floor(h / 100) === d))}
            onPeriod={(p) => addAll(openHours.filter((h) => h % 100 === p))}
            onDrop={onDrop}
            onDelete={onDelete}
          />
          {painting && (
            <div className="mt-2 flex gap-3 text-xs" data-testid="paint-legend">
              <span className={cn("rounded border-2 border-dashed px-1", TARGET_STYLE.free)}>{t("schedule.placement.legend.free")}</span>
              <span className={cn("rounded border-2 border-dashed px-1", TARGET_STYLE.warned)}>{t("schedule.placement.legend.warn")}</span>
              <span className="rounded border px-1 opacity-40">{t("schedule.placement.legend.blocked")}</span>
            </div>
          )}
        </div>
        {panelCell && props.panelHour !== null && !painting && (
          <div className="xl:w-72">
            <CellPanel
              hour={props.panelHour}
              cell={panelCell}
              lessons={lessons}
              check={check}
              names={model.names}
              sharedClasses={shared(props.panelHour)}
              groupOf={(id) => model.groupOf.get(id)}
              disabled={props.solving}
              onToggleLock={() => toggleLock(props.panelHour!)}
              onRemove={(id) => removeLesson(id, props.panelHour!)}
              onPlace={(id) => void actions.place(id, props.panelHour!)}
            />
          </div>
        )}
      </div>
      <div>
        <h3 className="mb-1 text-sm font-semibold">{t("schedule.detail.lessons")}</h3>
        {lessons.length === 0 && <p className="text-sm text-muted-foreground">{t("schedule.detail.noLessonsForItem")}</p>}
        <div className="flex flex-wrap gap-1" data-testid="lesson-chips">
          {lessons.map((l) => {
            const complete = l.placed >= l.needed;
            return (
              <button
                key={l.classSubjectId}
                type="button"
                data-testid="lesson-chip"
                data-lesson={l.classSubjectId}
                aria-pressed={armed === l.classSubjectId}
                disabled={complete || props.solving}
                draggable={!complete && !props.solving}
                onDragStart={(e) => {
                  e.dataTransfer.setData(DRAG_TYPE, JSON.stringify({ classSubjectId: l.classSubjectId } satisfies DragLesson));
                  e.dataTransfer.effectAllowed = "copyMove";
                  setOpaqueDragImage(e.dataTransfer, e.currentTarget, e.clientX, e.clientY);
                }}
                onClick={(e) => arm(l, e.detail === 0)}
                className={cn(
                  "flex items-center gap-1 rounded-full border px-2 py-0.5 text-xs",
                  complete && "border-emerald-500 text-emerald-700",
                  armed === l.classSubjectId && "ring-2 ring-sky-500",
                )}
              >
                <span className="size-2 rounded-full" style={{ background: model.colour(l.subjectCode) }} />
                {l.isGroup && <span aria-hidden>⧉</span>}
                <span className="font-medium">{l.subjectCode}</span>
                {l.groupName && <span>{l.groupName}</span>}
                {kind !== "class" && <span className="text-muted-foreground">{l.className}</span>}
                <span>
                  {l.placed}/{l.needed}
                </span>
              </button>
            );
          })}
        </div>
      </div>
    </div>
  );
}
