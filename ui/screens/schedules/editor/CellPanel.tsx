// The panel of one hour of one entity: lock or unlock it, remove what is placed there, or
// assign one of the entity's lessons that still miss hours, each marked by its check.
import { useTranslation } from "react-i18next";
import { cn } from "@/components/ui/cn";
import { Button } from "@/components/ui/button";
import type { GridCell, LessonRef } from "@/lib/api/scheduleGrid";
import type { EditorLesson } from "./editorModel";
import type { Names } from "./names";
import { teacherLine } from "./cellLabel";
import type { Target } from "./WeekGrid";

export interface CellPanelProps {
  hour: number;
  cell: GridCell;
  lessons: readonly EditorLesson[];
  check(classSubjectId: number, hour: number): Target;
  names: Names;
  sharedClasses: string[];
  groupOf(classSubjectId: number): number | undefined;
  disabled: boolean;
  onToggleLock(): void;
  onRemove(classSubjectId: number): void;
  onPlace(classSubjectId: number): void;
}

function LessonLine({ l }: { l: LessonRef }) {
  return (
    <div className="min-w-0">
      <div className="font-medium">
        {l.subject_code}
        {l.group_name ? ` · ${l.group_name}` : ""}
      </div>
      <div className="text-xs text-muted-foreground">
        {[l.class_name, teacherLine(l.teachers), l.classrooms.map((r) => r.code || r.name).join(", ")].filter(Boolean).join(" · ")}
      </div>
    </div>
  );
}

export function CellPanel(props: CellPanelProps) {
  const { t } = useTranslation();
  const { cell, hour } = props;
  const days = t("days.long", { returnObjects: true }) as unknown as string[];
  const locked = cell.kind === "locked_empty" || (cell.kind === "assigned" && cell.is_locked);
  const title = `${days[Math.floor(hour / 100)] ?? ""} ${(hour % 100) + 1}`;
  return (
    <div data-testid="cell-panel" className="space-y-3 rounded-lg border p-3 text-sm">
      <div className="flex items-center justify-between gap-2">
        <span className="font-semibold">{title}</span>
        <div className="flex gap-1">
          {cell.kind !== "off" && (
            <Button size="sm" variant="outline" disabled={props.disabled} onClick={props.onToggleLock}>
              {locked ? t("schedule.cell.unlock") : t("schedule.cell.lock")}
            </Button>
          )}
          {cell.kind === "assigned" && cell.parallel.length === 0 && cell.conflicts.length === 0 && (
            <Button size="sm" variant="destructive" disabled={props.disabled} data-track="schedule.cell.remove_one" onClick={() => props.onRemove(cell.class_subject_id)}>
              {t("schedule.cell.remove")}
            </Button>
          )}
        </div>
      </div>
      {cell.kind === "locked_empty" && <p className="text-muted-foreground">{t("schedule.cell.lockEmpty")}</p>}
      {cell.kind === "assigned" && <AssignedBody {...props} cell={cell} />}
      {cell.kind === "free" && <FreeBody {...props} />}
    </div>
  );
}

function AssignedBody(props: CellPanelProps & { cell: Extract<GridCell, { kind: "assigned" }> }) {
  const { t } = useTranslation();
  const { cell } = props;
  const lessons = [cell, ...cell.parallel];
  const several = lessons.length > 1;
  const linked = lessons.some((l) => props.names.lesson(l.class_subject_id)?.parallel_link_id != null);
  const shared = props.groupOf(cell.class_subject_id) !== undefined && props.sharedClasses.length > 0;
  return (
    <div className="space-y-2">
      {several && <p className="font-medium">{t("schedule.cell.parallelTitle", { count: lessons.length })}</p>}
      {lessons.map((l) => (
        <div key={l.class_subject_id} className="flex items-start justify-between gap-2">
          <LessonLine l={l} />
          {several && (
            <Button size="sm" variant="outline" disabled={props.disabled} data-track="schedule.cell.remove_one" onClick={() => props.onRemove(l.class_subject_id)}>
              {t("schedule.cell.remove")}
            </Button>
          )}
        </div>
      ))}
      {several && <p className="text-xs text-muted-foreground">{t("schedule.cell.parallelHint")}</p>}
      {several && linked && <p className="text-xs text-muted-foreground">{t("schedule.cell.linkedHint")}</p>}
      {shared && (
        <p className="text-xs">
          {t("schedule.placement.groupWith", { classes: props.sharedClasses.join(", ") })} {t("schedule.placement.groupRemoveHint")}
        </p>
      )}
      {cell.conflicts.length > 0 && (
        <div className="space-y-1 rounded border border-amber-500 bg-amber-500/10 p-2">
          <p className="font-medium">{t("schedule.cell.conflictTitle")}</p>
          {cell.conflicts.map((l) => (
            <div key={l.class_subject_id} className="flex items-start justify-between gap-2">
              <LessonLine l={l} />
              <Button size="sm" variant="outline" disabled={props.disabled} onClick={() => props.onRemove(l.class_subject_id)}>
                {t("schedule.cell.remove")}
              </Button>
            </div>
          ))}
          <p className="text-xs">{t("schedule.cell.conflictHint")}</p>
        </div>
      )}
    </div>
  );
}

function FreeBody(props: CellPanelProps) {
  const { t } = useTranslation();
  const open = props.lessons.filter((l) => l.placed < l.needed);
  return (
    <div className="space-y-1">
      <p className="font-medium">{t("schedule.cell.assignLesson")}</p>
      {open.length === 0 && <p className="text-muted-foreground">{t("schedule.cell.noAssignable")}</p>}
      {open.map((l) => {
        const check = props.check(l.classSubjectId, props.hour);
        const blocked = check.state === "blocked";
        return (
          <button
            key={l.classSubjectId}
            type="button"
            data-testid="assign-lesson"
            data-state={check.state}
            disabled={blocked || props.disabled}
            title={check.reasons || undefined}
            onClick={() => props.onPlace(l.classSubjectId)}
            className={cn(
              "flex w-full items-center justify-between rounded border px-2 py-1 text-left",
              blocked ? "cursor-not-allowed opacity-50" : "hover:bg-accent",
              check.state === "warned" && "border-amber-500",
            )}
          >
            <span>
              {l.subjectCode}
              {l.groupName ? ` · ${l.groupName}` : ""} <span className="text-xs text-muted-foreground">{l.className}</span>
            </span>
            <span className="text-xs">
              {l.placed}/{l.needed}
            </span>
          </button>
        );
      })}
    </div>
  );
}
