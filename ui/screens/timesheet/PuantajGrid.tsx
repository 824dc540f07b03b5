// The month's grid: one row per teacher, one cell per day, the totals and the foot row. One
// listener on the grid serves every cell (tooltip and clicks), so that a large school's
// thousands of cells stay plain table cells.
import { memo, startTransition, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type PointerEvent, type MouseEvent, type RefObject } from "react";
import { useTranslation } from "react-i18next";
import { Lock } from "lucide-react";
import { cn } from "@/components/ui/cn";
import type { PuantajDay, PuantajMonth, PuantajTeacherRow } from "@/lib/api/puantaj";
import { currentLanguage } from "@/lib/i18n";
import { useBoxWidth } from "@/lib/useBoxWidth";
import { longDate } from "@/lib/dateText";
import {
  cellMarks,
  cellStatus,
  cellText,
  cellTone,
  columnSums,
  countsFigures,
  puantajLetters,
  showsHours,
  totalColumns,
  type CellTone,
  type PuantajLetters,
  type PuantajView,
  type TotalColumn,
} from "./puantajModel";
import { rightOffsets, totalWidths, widthSum } from "./totalWidths";

const TONE: Record<Exclude<CellTone, null>, string> = {
  "reason-R": "font-semibold text-red-600",
  "reason-M": "font-semibold text-amber-600",
  "reason-I": "font-semibold text-blue-600",
  "reason-G": "font-semibold text-violet-600",
  "reason-D": "font-semibold text-gray-500",
  dropped: "font-semibold text-red-600",
  dim: "text-muted-foreground/60",
  holiday: "text-amber-700",
};

const DAY_BACK: Record<PuantajDay["kind"], string> = {
  off: "bg-muted",
  holiday: "bg-amber-50",
  no_schedule: "bg-[repeating-linear-gradient(45deg,transparent_0_4px,rgb(0_0_0/0.06)_4px_6px)]",
  future: "",
  school: "",
};

export interface GridTarget {
  kind: "cell" | "day";
  row: number;
  day: number;
  anchor: Element;
}

const clickableCell = (day: PuantajDay) => countsFigures(day);

// The month's 31 days and every total fit the content of a 1366-px window beside the
// sidebar (about 1,100 px): the days share what the teacher column and the totals leave,
// at least 22 px each (a two-digit day and "Çar" or "Wed" below it) and at most 34. A grid
// too narrow for the whole set of totals beside the month shows the short set; one too
// narrow for that still scrolls the days sideways between the teacher column and the
// totals, which both stay in view. The totals' heads longer than a letter or two stand
// upright, so that their columns need only the room of their widest figure (totalWidths.ts).
const TEACHER_PX = 112;
const DAY_MIN_PX = 22;
const DAY_MAX_PX = 34;
const tableWidth = (days: number, totalsPx: number, dayPx: number) => TEACHER_PX + days * dayPx + totalsPx;

// A totals column kept at the grid's right edge: its distance from the edge, and a line on
// the left of the first, where the days pass beneath.
function totalAtRight(i: number, rights: readonly number[]) {
  return {
    className: cn("sticky", i === 0 && "shadow-[-1px_0_0_var(--color-border)]"),
    style: { right: rights[i] },
  };
}

// The width of one digit as the totals draw them (the grid's size, semibold, tabular), read
// from a probe in the grid, so that each totals column fits its figures in whatever font
// the window draws; a guess until the probe is laid out.
const DIGIT_PX_GUESS = 7.5;
function useDigitWidth(probe: RefObject<HTMLElement | null>): number {
  const [px, setPx] = useState(DIGIT_PX_GUESS);
  useLayoutEffect(() => {
    const el = probe.current;
    if (!el) return;
    const read = () => {
      const width = el.getBoundingClientRect().width / DIGIT_PROBE.length;
      if (width > 0) setPx(width);
    };
    read();
    let live = true;
    // The web font may come after the first layout, with other widths.
    void document.fonts?.ready.then(() => live && read());
    return () => {
      live = false;
    };
  }, [probe]);
  return px;
}
const DIGIT_PROBE = "0000000000";

const Row = memo(function Row({
  row,
  index,
  days,
  view,
  columns,
  rights,
  letters,
  locked,
}: {
  row: PuantajTeacherRow;
  index: number;
  days: PuantajDay[];
  view: PuantajView;
  columns: TotalColumn[];
  rights: readonly number[];
  letters: PuantajLetters;
  locked: boolean;
}) {
  return (
    <tr data-teacher={row.teacher_id}>
      <th
        scope="row"
        data-teacher-name
        className="sticky left-0 z-10 border-r border-b bg-background px-2 py-1 text-left font-normal"
      >
        <div className="truncate font-medium">{row.label}</div>
        {row.code && <div className="truncate text-[10px] text-muted-foreground">{row.code}</div>}
      </th>
      {row.cells.map((cell, d) => {
        const day = days[d];
        const text = cellText(day, cell, view, letters);
        const marks = cellMarks(day, cell);
        const tone = cellTone(day, cell, view);
        const clickable = !locked && clickableCell(day);
        return (
          <td
            key={day.date}
            data-r={index}
            data-d={d}
            data-date={day.date}
            data-track={clickable ? "puantaj.grid.cell" : undefined}
            className={cn(
              "relative h-8 border-r border-b text-center tabular-nums",
              DAY_BACK[day.kind],
              tone && TONE[tone],
              clickable && "cursor-pointer hover:bg-accent",
            )}
          >
            {text}
            {marks.plus && <span className="absolute top-0 right-0.5 text-[9px] leading-none text-emerald-600" data-mark="sub">+</span>}
            {marks.dot && <span className="absolute bottom-0.5 left-1/2 size-1 -translate-x-1/2 rounded-full bg-current" data-mark="partial" />}
          </td>
        );
      })}
      {columns.map((c, i) => {
        const v = c.value(row.totals);
        const edge = totalAtRight(i, rights);
        return (
          <td
            key={c.key}
            data-total={c.key}
            style={edge.style}
            className={cn(edge.className, "z-10 border-r border-b bg-background text-center tabular-nums", v === 0 && "text-muted-foreground/60")}
          >
            {v}
          </td>
        );
      })}
    </tr>
  );
});

function Tip({ month, target }: { month: PuantajMonth; target: { row: number; day: number; rect: DOMRect } }) {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  const teacher = month.teachers[target.row];
  const day = month.days[target.day];
  const cell = teacher.cells[target.day];
  const width = 240;
  const left = target.rect.right + 6 + width > window.innerWidth ? target.rect.left - width - 6 : target.rect.right + 6;
  const top = Math.min(target.rect.bottom + 4, window.innerHeight - 190);
  const hours = (count: number) => t("pages.puantaj.tip.hoursUnit", { count });
  const lines: [string, string][] =
    countsFigures(day) && showsHours(day, cell)
      ? [
          [t("pages.puantaj.tip.planned"), hours(cell.planned)],
          [t("pages.puantaj.tip.absent"), hours(cell.absent)],
          [t("pages.puantaj.tip.sub"), hours(cell.sub)],
          [t("pages.puantaj.tip.actual"), hours(cell.planned - cell.absent + cell.sub)],
          [t("pages.puantaj.tip.duty"), cell.duty > 0 ? t("pages.puantaj.tip.yes") : t("pages.puantaj.tip.no")],
        ]
      : [];
  return (
    <div
      role="tooltip"
      data-puantaj-tip
      className="pointer-events-none fixed z-50 rounded-md border bg-popover p-2 text-xs text-popover-foreground shadow-md"
      style={{ left: Math.max(4, left), top: Math.max(4, top), width }}
    >
      <div className="font-semibold">{teacher.label}</div>
      <div className="text-muted-foreground">{longDate(day.date, lang)}</div>
      <div className="mt-1">
        <span className="text-muted-foreground">{t("pages.puantaj.tip.status")}: </span>
        <span data-tip-status>{cellStatus(day, cell, t)}</span>
      </div>
      {lines.length > 0 && (
        <dl className="mt-1 grid grid-cols-[1fr_auto] gap-x-3">
          {lines.map(([k, v]) => (
            <div key={k} className="contents">
              <dt className="text-muted-foreground">{k}</dt>
              <dd className="text-right tabular-nums">{v}</dd>
            </div>
          ))}
        </dl>
      )}
      {day.kind === "no_schedule" && <div className="mt-1 text-amber-700">{t("pages.puantaj.tip.noSchedule")}</div>}
    </div>
  );
}

const TIP_DELAY_MS = 300;
// A large school's month is drawn a screenful first and the other rows right after, so that
// the screen shows its first rows without waiting for thousands of cells.
const FIRST_ROWS = 30;

export function PuantajGrid({
  month,
  view,
  popoverOpen,
  onTarget,
}: {
  month: PuantajMonth;
  view: PuantajView;
  popoverOpen: boolean;
  onTarget(target: GridTarget): void;
}) {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  const box = useRef<HTMLDivElement>(null);
  const probe = useRef<HTMLSpanElement>(null);
  const boxWidth = useBoxWidth(box);
  const digitPx = useDigitWidth(probe);
  const days = month.days.length;
  const fullColumns = useMemo(() => totalColumns(t, false), [t]);
  const fullWidths = useMemo(() => totalWidths(fullColumns, month.teachers, digitPx), [fullColumns, month.teachers, digitPx]);
  // Chosen again only when the answer changes, so that resizing the window does not draw
  // every row anew.
  const short = tableWidth(days, widthSum(fullWidths), DAY_MIN_PX) > boxWidth;
  const columns = useMemo(() => (short ? totalColumns(t, true) : fullColumns), [t, short, fullColumns]);
  const widths = useMemo(() => (short ? totalWidths(columns, month.teachers, digitPx) : fullWidths), [short, columns, month.teachers, digitPx, fullWidths]);
  const rights = useMemo(() => rightOffsets(widths), [widths]);
  const totalsPx = widthSum(widths);
  const locked = month.lock !== null;
  const [rowCount, setRowCount] = useState(() => Math.min(month.teachers.length, FIRST_ROWS));
  useEffect(() => {
    if (rowCount >= month.teachers.length) return;
    const id = window.setTimeout(() => startTransition(() => setRowCount(month.teachers.length)), 0);
    return () => window.clearTimeout(id);
  }, [rowCount, month.teachers.length]);
  const [tip, setTip] = useState<{ row: number; day: number; rect: DOMRect } | null>(null);
  // Warm once the first tooltip has shown: moving on to another cell shows its own at once.
  const warm = useRef(false);
  const timer = useRef<number | undefined>(undefined);
  const pending = useRef<{ row: number; day: number; rect: DOMRect } | null>(null);
  const cold = useCallback(() => {
    window.clearTimeout(timer.current);
    timer.current = undefined;
    warm.current = false;
    pending.current = null;
    setTip(null);
  }, []);
  useEffect(() => {
    if (popoverOpen) cold();
  }, [popoverOpen, cold]);
  useEffect(() => () => window.clearTimeout(timer.current), []);
  useEffect(cold, [month, cold]);

  const onPointerOver = (e: PointerEvent) => {
    if (popoverOpen) return;
    const el = e.target as Element;
    if (el.closest("[data-teacher-name]")) return cold();
    const td = el.closest("td[data-d]");
    if (!td) return setTip(null);
    const target = { row: Number(td.getAttribute("data-r")), day: Number(td.getAttribute("data-d")), rect: td.getBoundingClientRect() };
    if (warm.current) return setTip(target);
    pending.current = target;
    if (timer.current !== undefined) return;
    timer.current = window.setTimeout(() => {
      timer.current = undefined;
      warm.current = true;
      setTip(pending.current);
    }, TIP_DELAY_MS);
  };

  const onClick = (e: MouseEvent) => {
    if (locked) return;
    const el = e.target as Element;
    const head = el.closest("[data-day-header]");
    if (head) {
      const d = Number(head.getAttribute("data-day-index"));
      if (month.days[d].kind !== "off") onTarget({ kind: "day", row: -1, day: d, anchor: head });
      return;
    }
    const td = el.closest("td[data-d]");
    if (!td) return;
    const d = Number(td.getAttribute("data-d"));
    if (!clickableCell(month.days[d])) return;
    cold();
    onTarget({ kind: "cell", row: Number(td.getAttribute("data-r")), day: d, anchor: td });
  };

  const sums = columnSums(month.teachers, columns);
  const weekdays = t("days.short", { returnObjects: true }) as unknown as string[];
  const letters = useMemo(() => puantajLetters(t), [t]);
  return (
    <div
      ref={box}
      className="max-h-[calc(100vh-15rem)] min-h-48 overflow-auto rounded-lg border"
      onPointerOver={onPointerOver}
      onPointerLeave={cold}
      onClick={onClick}
      data-puantaj-grid
      data-view={view}
    >
      <table
        className="w-full table-fixed border-separate border-spacing-0 text-xs"
        style={{ minWidth: tableWidth(days, totalsPx, DAY_MIN_PX), maxWidth: tableWidth(days, totalsPx, DAY_MAX_PX) }}
      >
        <colgroup>
          <col style={{ width: TEACHER_PX }} />
          {month.days.map((day) => (
            <col key={day.date} />
          ))}
          {columns.map((c, i) => (
            <col key={c.key} style={{ width: widths[i] }} />
          ))}
        </colgroup>
        <thead>
          <tr>
            <th className="sticky top-0 left-0 z-30 border-r border-b bg-background px-2 py-1 text-left align-bottom">
              {t("entityType.teacher")}
            </th>
            {month.days.map((day, d) => {
              const open = !locked && day.kind !== "off";
              return (
                <th
                  key={day.date}
                  className={cn("sticky top-0 z-20 border-r border-b bg-background p-0 align-bottom font-normal", DAY_BACK[day.kind])}
                  data-kind={day.kind}
                >
                  <button
                    type="button"
                    data-day-header={day.date}
                    data-day-index={d}
                    disabled={!open}
                    title={day.holiday_name ?? undefined}
                    aria-label={longDate(day.date, lang)}
                    className={cn("flex w-full flex-col items-center py-1 leading-tight", open && "hover:bg-accent", day.kind === "holiday" && "text-amber-700")}
                  >
                    <span className="font-semibold">{Number(day.date.slice(8))}</span>
                    <span className="text-[9px] text-muted-foreground">{day.kind === "holiday" ? letters.holiday : weekdays[day.weekday]}</span>
                  </button>
                </th>
              );
            })}
            {columns.map((c, i) => {
              const edge = totalAtRight(i, rights);
              return (
                <th
                  key={c.key}
                  title={c.long}
                  style={edge.style}
                  className={cn(edge.className, "top-0 z-30 border-r border-b bg-background px-0 py-1 text-center align-bottom font-semibold")}
                >
                  <span className={cn("inline-block whitespace-nowrap", c.short.length > 2 && "rotate-180 [writing-mode:vertical-rl]")}>{c.short}</span>
                </th>
              );
            })}
          </tr>
        </thead>
        <tbody>
          {month.teachers.slice(0, Math.max(rowCount, FIRST_ROWS)).map((row, i) => (
            <Row key={row.teacher_id} row={row} index={i} days={month.days} view={view} columns={columns} rights={rights} letters={letters} locked={locked} />
          ))}
        </tbody>
        <tfoot>
          <tr data-foot>
            <th scope="row" className="sticky bottom-0 left-0 z-20 border-r bg-muted px-2 py-1 text-left font-semibold">
              <span className="flex items-center gap-1">
                {locked && <Lock className="size-3" aria-label={t("pages.puantaj.lockedShort")} data-foot-lock />}
                {t("pages.puantaj.totals.sum")}
              </span>
            </th>
            {month.days.map((day) => (
              <td key={day.date} className="sticky bottom-0 z-10 border-r bg-muted" />
            ))}
            {sums.map((v, i) => {
              const edge = totalAtRight(i, rights);
              return (
                <td
                  key={columns[i].key}
                  data-sum={columns[i].key}
                  style={edge.style}
                  className={cn(edge.className, "bottom-0 z-20 border-r bg-muted text-center font-semibold tabular-nums", v === 0 && "text-muted-foreground/60")}
                >
                  {v}
                </td>
              );
            })}
          </tr>
        </tfoot>
      </table>
      {tip && !popoverOpen && <Tip month={month} target={tip} />}
      <span ref={probe} aria-hidden className="pointer-events-none invisible absolute top-0 left-0 text-xs font-semibold whitespace-nowrap tabular-nums">
        {DIGIT_PROBE}
      </span>
    </div>
  );
}
