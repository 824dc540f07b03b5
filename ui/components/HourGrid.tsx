// The day x period picker. Pressing on a cell starts a drag; every cell the pointer enters
// flips the rectangle between the start cell and that cell against the selection at the
// start of the drag. From the keyboard the grid is one Tab stop: the arrow keys move
// between its cells, Enter or Space flips one cell.
import { useEffect, useMemo, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { cn } from "@/components/ui/cn";
import { dayOf, flipRectangle, gridAxes, hourCode, periodOf, sortedHours } from "@/lib/hours";

export type HourGridSize = "mini" | "small" | "medium";
export type HourGridTone = "positive" | "danger" | "warn";

export interface HourGridProps {
  available: readonly number[];
  value: readonly number[];
  onChange?(hours: number[]): void;
  readOnly?: boolean;
  size?: HourGridSize;
  renderCell?(hour: number, selected: boolean, available: boolean): ReactNode;
  onCellClick?(hour: number): void;
  danger?: readonly number[];
  dangerSolid?: readonly number[];
  warn?: readonly number[];
  warnFaint?: readonly number[];
  tone?: HourGridTone;
  fullWidth?: boolean;
  label?: string;
}

const TONES: Record<HourGridTone, string> = {
  positive: "bg-emerald-500 text-white border-emerald-600 dark:bg-emerald-600",
  danger: "bg-red-500 text-white border-red-600",
  warn: "bg-amber-400 text-black border-amber-500",
};

const ARROWS: Record<string, [number, number]> = {
  ArrowLeft: [-1, 0],
  ArrowRight: [1, 0],
  ArrowUp: [0, -1],
  ArrowDown: [0, 1],
};

// The next cell from `from` in a direction that can take the focus, passing over the ones
// that cannot; none at the edge.
export function nextCell(
  days: readonly number[],
  periods: readonly number[],
  from: number,
  [dx, dy]: [number, number],
  focusable: (hour: number) => boolean,
): number | undefined {
  let d = days.indexOf(dayOf(from));
  let p = periods.indexOf(periodOf(from));
  for (;;) {
    d += dx;
    p += dy;
    if (d < 0 || p < 0 || d >= days.length || p >= periods.length) return undefined;
    const h = hourCode(days[d], periods[p]);
    if (focusable(h)) return h;
  }
}

const ROW: Record<HourGridSize, string> = { mini: "h-[10px] w-[10px]", small: "h-6", medium: "h-9" };

export function HourGrid(props: HourGridProps) {
  const { t } = useTranslation();
  const size = props.size ?? "medium";
  const editable = !props.readOnly && props.onChange !== undefined;
  const available = useMemo(() => new Set(props.available), [props.available]);
  const selected = useMemo(() => new Set(props.value), [props.value]);
  const sets = useMemo(
    () => ({
      danger: new Set(props.danger ?? []),
      dangerSolid: new Set(props.dangerSolid ?? []),
      warn: new Set(props.warn ?? []),
      warnFaint: new Set(props.warnFaint ?? []),
    }),
    [props.danger, props.dangerSolid, props.warn, props.warnFaint],
  );
  const marks = [...sets.danger, ...sets.dangerSolid, ...sets.warn, ...sets.warnFaint];
  const live = gridAxes(props.available, props.value, marks);
  // The rows stay as they were while a drag runs, so the grid does not move under the pointer.
  const drag = useRef<{ from: number; start: number[]; periods: number[] } | null>(null);
  const periods = drag.current?.periods ?? live.periods;
  const days = live.days;
  const dayNames = t("days.short", { returnObjects: true }) as string[];
  const changeRef = useRef(props.onChange);
  changeRef.current = props.onChange;

  useEffect(() => {
    const end = () => {
      drag.current = null;
    };
    window.addEventListener("pointerup", end);
    window.addEventListener("pointercancel", end);
    return () => {
      window.removeEventListener("pointerup", end);
      window.removeEventListener("pointercancel", end);
    };
  }, []);

  const apply = (to: number) => {
    const d = drag.current;
    if (!d) return;
    changeRef.current?.(flipRectangle(d.start, d.from, to, available));
  };
  const flipOne = (h: number) => {
    const next = new Set(selected);
    if (next.has(h)) next.delete(h);
    else next.add(h);
    changeRef.current?.(sortedHours(next));
  };

  const cellLook = (h: number) => {
    const isAvail = available.has(h);
    if (selected.has(h)) return TONES[props.tone ?? "positive"];
    if (!isAvail) {
      if (sets.dangerSolid.has(h)) return "bg-red-600 border-red-700";
      if (sets.danger.has(h)) return "bg-red-200 border-red-300 dark:bg-red-900/60";
      if (sets.warn.has(h)) return "bg-amber-300 border-amber-400 dark:bg-amber-700/70";
      if (sets.warnFaint.has(h)) return "bg-amber-100 border-amber-200 dark:bg-amber-900/40";
      return "bg-muted/40 border-transparent opacity-40";
    }
    if (sets.danger.has(h)) return "bg-red-50 border-red-200 dark:bg-red-950/50";
    if (sets.warnFaint.has(h)) return "bg-amber-50 border-amber-200 dark:bg-amber-950/40";
    return "bg-background hover:bg-accent";
  };

  const canFocus = (h: number) =>
    available.has(h) &&
    (editable || props.onCellClick !== undefined || props.renderCell?.(h, selected.has(h), true) !== undefined);
  const shownCells = periods.flatMap((p) => days.map((d) => hourCode(d, p)));
  const [active, setActive] = useState<number | null>(null);
  // The one cell in the Tab order: the last one moved to, else the first that can take it.
  const tabStop = active !== null && shownCells.includes(active) && canFocus(active) ? active : shownCells.find(canFocus);
  const table = useRef<HTMLTableElement>(null);
  const move = (e: KeyboardEvent, from: number) => {
    const to = nextCell(days, periods, from, ARROWS[e.key], canFocus);
    e.preventDefault();
    if (to === undefined) return;
    setActive(to);
    table.current?.querySelector<HTMLElement>(`[data-hour="${to}"]`)?.focus();
  };

  const headers = size !== "mini";
  const interactive = shownCells.some(canFocus);
  return (
    <div className={cn("overflow-x-auto", props.fullWidth && "w-full")}>
      <table
        className={cn("border-separate border-spacing-1 select-none", props.fullWidth && "w-full")}
        ref={table}
        role={interactive ? "grid" : undefined}
        aria-label={props.label}
        data-hour-grid
      >
        {headers && (
          <thead>
            <tr>
              <th className="w-8" />
              {days.map((d) => (
                <th key={d} className="px-1 text-xs font-medium text-muted-foreground">
                  {dayNames[d] ?? d}
                </th>
              ))}
            </tr>
          </thead>
        )}
        <tbody>
          {periods.map((p) => (
            <tr key={p}>
              {headers && <th className="pr-1 text-right text-xs font-medium text-muted-foreground tabular-nums">{p + 1}</th>}
              {days.map((d) => {
                const h = hourCode(d, p);
                const isAvail = available.has(h);
                const isSel = selected.has(h);
                const custom = props.renderCell?.(h, isSel, isAvail);
                const clickable =
                  isAvail && (editable || props.onCellClick !== undefined || custom !== undefined);
                const useClick = props.onCellClick !== undefined && (!editable || custom !== undefined);
                return (
                  <td
                    key={d}
                    data-hour={h}
                    data-selected={isSel || undefined}
                    role={clickable ? "gridcell" : undefined}
                    aria-selected={clickable ? isSel : undefined}
                    aria-label={headers ? `${dayNames[dayOf(h)] ?? ""} ${periodOf(h) + 1}` : undefined}
                    tabIndex={clickable ? (h === tabStop ? 0 : -1) : undefined}
                    onFocus={() => clickable && setActive(h)}
                    className={cn(
                      "rounded border text-center text-xs transition-colors",
                      ROW[size],
                      size !== "mini" && "min-w-10",
                      cellLook(h),
                      clickable ? "cursor-pointer" : "cursor-default",
                    )}
                    onPointerDown={(e) => {
                      if (!clickable || e.button !== 0) return;
                      if (useClick) return props.onCellClick?.(h);
                      if (!editable) return;
                      e.preventDefault();
                      // A touch captures the pointer to its first cell; the drag needs the others.
                      if (e.currentTarget.hasPointerCapture?.(e.pointerId)) e.currentTarget.releasePointerCapture(e.pointerId);
                      drag.current = { from: h, start: [...props.value], periods: live.periods };
                      apply(h);
                    }}
                    onPointerEnter={() => {
                      if (drag.current && isAvail) apply(h);
                    }}
                    onKeyDown={(e) => {
                      if (clickable && e.key in ARROWS) return move(e, h);
                      if (!clickable || (e.key !== "Enter" && e.key !== " ")) return;
                      e.preventDefault();
                      if (props.onCellClick) props.onCellClick(h);
                      else if (editable) flipOne(h);
                    }}
                  >
                    {custom}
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
