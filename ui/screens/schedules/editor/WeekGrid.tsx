// The week grid of one entity: days as columns, periods as rows, only those with a school
// hour. One Tab stop; the arrow keys move between cells, Enter or Space acts on the cell
// (places the armed lesson on a target, else selects the hour and opens its panel), Delete
// removes the lesson of the cell. Lessons are dragged from the lesson chips or from a
// placed cell onto another cell; the drop goes to the native side, which may refuse it.
import { useMemo, useRef, useState, type DragEvent, type KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import { Lock, TriangleAlert } from "lucide-react";
import { cn } from "@/components/ui/cn";
import type { Cells, EntityKind, GridCell } from "@/lib/api/scheduleGrid";
import { dayOf, hourCode, periodOf, sortedHours } from "@/lib/hours";
import { cellLines } from "./cellLabel";
import { setOpaqueDragImage } from "./dragImage";
import { TARGET_STYLE, type CheckState } from "./wording";

export const DRAG_TYPE = "application/x-orvanta-lesson";

export interface DragLesson {
  classSubjectId: number;
  // Set when a placed hour is moved: the assignment it leaves.
  fromHour?: number;
}

export interface Target {
  state: CheckState;
  reasons: string;
}

export interface WeekGridProps {
  cells: Cells;
  kind: EntityKind;
  selected: ReadonlySet<number>;
  painting: boolean;
  readOnly: boolean;
  target(hour: number): Target | undefined;
  colour(code: string): string;
  sharedClasses(hour: number): string[];
  onCell(hour: number): void;
  onToggle(hour: number): void;
  onDay(day: number): void;
  onPeriod(period: number): void;
  onDrop(hour: number, lesson: DragLesson): void;
  onDelete(hour: number): void;
}

const isLocked = (c: GridCell | undefined) => c?.kind === "locked_empty" || (c?.kind === "assigned" && c.is_locked);

export function WeekGrid(props: WeekGridProps) {
  const { t } = useTranslation();
  const days = t("days.short", { returnObjects: true }) as unknown as string[];
  const { cells } = props;
  const { dayList, periodList } = useMemo(() => {
    const open = Object.entries(cells)
      .filter(([, c]) => c.kind !== "off")
      .map(([h]) => Number(h));
    return { dayList: sortedHours(open.map(dayOf)), periodList: sortedHours(open.map(periodOf)) };
  }, [cells]);
  const [focus, setFocus] = useState<number | null>(null);
  const grid = useRef<HTMLDivElement>(null);
  const first = dayList.length > 0 && periodList.length > 0 ? hourCode(dayList[0], periodList[0]) : null;
  const current = focus !== null && cells[String(focus)] ? focus : first;

  const move = (dx: number, dy: number) => {
    if (current === null) return;
    const d = Math.min(dayList.length - 1, Math.max(0, dayList.indexOf(dayOf(current)) + dx));
    const p = Math.min(periodList.length - 1, Math.max(0, periodList.indexOf(periodOf(current)) + dy));
    const next = hourCode(dayList[d], periodList[p]);
    setFocus(next);
    grid.current?.querySelector<HTMLElement>(`[data-hour="${next}"]`)?.focus();
  };

  const onKey = (e: KeyboardEvent, hour: number) => {
    const arrows: Record<string, [number, number]> = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    if (arrows[e.key]) {
      e.preventDefault();
      move(...arrows[e.key]);
    } else if (e.key === "Enter" || e.key === " ") {
      e.preventDefault();
      props.onCell(hour);
    } else if (e.key === "Delete" || e.key === "Backspace") {
      e.preventDefault();
      props.onDelete(hour);
    }
  };

  const onDragStart = (e: DragEvent, hour: number, cell: GridCell) => {
    if (cell.kind !== "assigned" || props.readOnly) return;
    e.dataTransfer.setData(DRAG_TYPE, JSON.stringify({ classSubjectId: cell.class_subject_id, fromHour: hour } satisfies DragLesson));
    e.dataTransfer.effectAllowed = "move";
    setOpaqueDragImage(e.dataTransfer, e.currentTarget as HTMLElement, e.clientX, e.clientY);
  };
  const onDrop = (e: DragEvent, hour: number) => {
    const raw = e.dataTransfer.getData(DRAG_TYPE);
    if (!raw) return;
    e.preventDefault();
    try {
      props.onDrop(hour, JSON.parse(raw) as DragLesson);
    } catch {
      // not one of our lessons
    }
  };

  if (current === null) return null;
  // The grid is a control, not text: a press on a lesson that moves before its drag begins
  // would otherwise select the letters under the pointer, and the selection outlives the drop.
  return (
    <div ref={grid} role="grid" aria-label={t("schedule.entity.grid")} data-testid="week-grid" className={cn("overflow-x-auto select-none", props.readOnly && "opacity-60")}>
      <table className="w-full table-fixed border-separate border-spacing-1 text-xs">
        <thead>
          <tr>
            <th className="w-10" />
            {dayList.map((d) => (
              <th key={d} className="font-medium">
                <button
                  type="button"
                  className="w-full rounded px-1 py-0.5 hover:bg-accent disabled:hover:bg-transparent"
                  title={t("schedule.selectDay")}
                  disabled={props.painting || props.readOnly}
                  onClick={() => props.onDay(d)}
                >
                  {days[d]}
                </button>
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {periodList.map((p) => (
            <tr key={p}>
              <th className="font-medium">
                <button
                  type="button"
                  className="w-full rounded px-1 py-0.5 hover:bg-accent disabled:hover:bg-transparent"
                  title={t("schedule.selectPeriod")}
                  disabled={props.painting || props.readOnly}
                  onClick={() => props.onPeriod(p)}
                >
                  {p + 1}
                </button>
              </th>
              {dayList.map((d) => {
                const hour = hourCode(d, p);
                return (
                  <td key={d} className="p-0">
                    <Cell
                      {...props}
                      hour={hour}
                      cell={cells[String(hour)] ?? { kind: "off" }}
                      tabIndex={hour === current ? 0 : -1}
                      onFocus={() => setFocus(hour)}
                      onKeyDown={(e) => onKey(e, hour)}
                      onDragStart={onDragStart}
                      onDropCell={onDrop}
                      dayName={days[d]}
                    />
                  </td>
                );
              })}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

function Cell(
  props: WeekGridProps & {
    hour: number;
    cell: GridCell;
    tabIndex: number;
    dayName: string;
    onFocus(): void;
    onKeyDown(e: KeyboardEvent): void;
    onDragStart(e: DragEvent, hour: number, cell: GridCell): void;
    onDropCell(e: DragEvent, hour: number): void;
  },
) {
  const { t } = useTranslation();
  const { hour, cell } = props;
  const selected = props.selected.has(hour);
  const locked = isLocked(cell);
  const target = props.painting ? props.target(hour) : undefined;
  const isTarget = props.painting && cell.kind === "free" && target !== undefined && target.state !== "blocked";
  const label = `${props.dayName} ${(hour % 100) + 1}`;
  if (cell.kind === "off") return <div data-hour={hour} data-state="off" tabIndex={props.tabIndex} onFocus={props.onFocus} onKeyDown={props.onKeyDown} className="h-12 rounded bg-muted/40" aria-label={label} />;
  const assigned = cell.kind === "assigned" ? cell : null;
  const conflict = assigned !== null && assigned.conflicts.length > 0;
  const [line1, line2] = assigned ? cellLines(assigned, props.kind, props.sharedClasses(hour), t) : ["", ""];
  return (
    <div
      role="gridcell"
      data-hour={hour}
      data-state={cell.kind}
      data-target={isTarget ? (target?.state ?? "free") : undefined}
      data-locked={locked ? "true" : undefined}
      aria-selected={selected}
      aria-label={[label, line1, line2].filter(Boolean).join(" · ")}
      title={target?.reasons || undefined}
      tabIndex={props.tabIndex}
      onFocus={props.onFocus}
      onKeyDown={props.onKeyDown}
      draggable={assigned !== null && !props.readOnly}
      onDragStart={(e) => props.onDragStart(e, hour, cell)}
      onDragOver={(e) => e.preventDefault()}
      onDrop={(e) => props.onDropCell(e, hour)}
      onClick={() => props.onCell(hour)}
      data-track={props.painting ? (isTarget ? "schedule.grid.assign" : "schedule.grid.closed_tap") : "schedule.grid.cell"}
      className={cn(
        "relative flex h-12 cursor-pointer flex-col justify-center overflow-hidden rounded border px-1 text-left outline-none focus-visible:ring-2 focus-visible:ring-ring",
        locked && "border-red-500 bg-red-500/15",
        conflict && "ring-2 ring-amber-500",
        selected && "ring-2 ring-sky-500",
        isTarget && `border-2 border-dashed ${TARGET_STYLE[target.state === "warned" ? "warned" : "free"]}`,
        props.painting && !isTarget && "opacity-40",
      )}
      style={assigned ? { borderLeft: `4px solid ${props.colour(assigned.subject_code)}` } : undefined}
    >
      {!props.painting && (
        <input
          type="checkbox"
          tabIndex={-1}
          aria-label={t("schedule.selectHour")}
          className="absolute top-0.5 right-0.5 size-3"
          checked={selected}
          onClick={(e) => e.stopPropagation()}
          onChange={() => props.onToggle(hour)}
        />
      )}
      {locked && <Lock className="absolute bottom-0.5 right-0.5 size-3 text-red-600" aria-hidden />}
      {conflict && <TriangleAlert className="absolute bottom-0.5 left-1 size-3 text-amber-600" aria-hidden />}
      {assigned && (
        <>
          <span className="truncate font-semibold">{line1}</span>
          <span className="truncate text-[10px] text-muted-foreground">{line2}</span>
        </>
      )}
    </div>
  );
}
